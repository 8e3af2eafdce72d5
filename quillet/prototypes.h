// What -p documents besides definitions: function prototypes (a tagged
// comment before a declaration that ends in ";", also in a class body),
// enumerations, and the values of defines. Without -p none of this runs,
// and the reading of the source files is the one without it.
//
//   prototypes.cpp   prototypes, and one page for a function tagged at its
//                    prototype and at its definition
//   protoheads.cpp   the head of a prototype around the function reader:
//                    macros around the name, unnamed parameters
//                    (quillet/protoheads.h)
//   enumerations.cpp enumerations and their pages (QLEnumeration)
//   macrovalues.cpp  the values of defines
#ifndef QUILLET_PROTOTYPES_H
#define QUILLET_PROTOTYPES_H

#include <cstdio>
#include <string>

#include "lib/types.h"
#include "strings/bsstring.h"

class QLClass;
class QLDeclBase;
class QLDefine;
class QLEnumeration;
class QLFunction;
class QLSourceFile;
class QuilletRun;

// The declaration comment's reading with -p, after the case label or
// define that was found (pDecl, or null): a define gets its value; where
// nothing was found, an enumeration or else a prototype is looked for.
// pClass is the class whose text is walked, pstrScope (or null) names the
// classes whose bodies hold the comment ("Outer::Inner"). Returns what
// documents the comment, or null for the reading without -p.
QLDeclBase *ParseWithPrototypes(QLSourceFile *pSourceFile, QLClass *pClass,
                                const BSString *pstrScope, BSString &strComment,
                                const char **ppcszPos, QLDeclBase *pDecl);

// An enumeration right behind a comment: "enum", "enum class", "enum
// struct" or "typedef enum", with its body. An enumeration without a name
// takes the one on the comment's title line ("@@ Flags:"); one in a class
// body is named "Class::Name" (pstrScope, the classes around it, or null).
// Returns the new enumeration and moves *ppcszPos behind its ";", or
// returns null and leaves it.
QLEnumeration *ParseEnumeration(QLSourceFile *pSourceFile, const BSString *pstrScope,
                                const BSString &strComment, const char **ppcszPos);

// A prototype right behind a comment, where nothing else was found: the
// text up to its ";" read as a function definition is read, the function
// marked as a prototype. pClass is the class whose body is walked, or
// null; pstrScope names the classes around the comment, or is null.
// Returns the new function or null.
QLFunction *ParsePrototype(QLSourceFile *pSourceFile, QLClass *pClass,
                           const BSString *pstrScope, BSString &strComment,
                           const char *pcszAfter);

// Reads the value of the "#define" behind a comment into pDefine (nothing
// for a case label).
void ReadMacroValue(QLDefine *pDefine, const char *pcszAfter);

// The define's line on its page, with its value: "NAME(a, b) value".
void WriteMacroDefinition(FILE *pFile, QLDefine *pDefine);

// After the analysis: a function documented both at a prototype and at
// its definition keeps the definition alone; the prototype leaves every
// list (with -W a diagnostic at the definition names it).
void MergePrototypes(QuilletRun &run);

// A function's name without the "*" and "&" that the reading of its head
// leaves before the name or after a "::" ("*Store::Open(int)" and
// "Store::*Open(int)" are both "Store::Open(int)"): the name by which a
// prototype and its definition, and a short link, find a function.
std::string PlainFunctionName(const BSString &strName);

// A copy of code to be shown on a page, through EscapeCode.
BSString EscapedCode(const BSString &strCode);

#endif
