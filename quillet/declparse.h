// Declarations other than functions: case labels and #define statements,
// structures and classes (also templates and typedef'd structures) with
// their base classes and member functions.
//
// Also defined in declparse.cpp (declared with its class in quillet/model.h):
//
//   QLDefine *QLSourceFile::ParseCaseOrDefine(BSString &strComment,
//                                             const char *pcszAfter);
//       Creates a define from a "case LABEL:" or "#define NAME" that
//       follows the comment (pcszAfter points right behind it); null if
//       the text is neither.
#ifndef QUILLET_DECLPARSE_H
#define QUILLET_DECLPARSE_H

#include "lib/types.h"
#include "strings/bsstring.h"

class QLClass;
class QLSourceFile;

// Creates a class from a documented struct or class declaration.
// strDeclText runs from the end of the comment up to and including the first
// "{"; *ppcszPos is the comment walk's position in the source text (right
// behind the comment). On success the class text is walked for documented
// members, *ppcszPos moves behind the declaration's ";" and the class is
// returned (with a QLTypedef for "typedef struct ... NAME;"). Otherwise null
// and *ppcszPos is unchanged.
//
// This and ParseCaseOrDefine remember, for the source file whose text is
// being walked, what they found out about the rest of that text (where a
// colon, a semicolon or a closing brace is missing), so that the next
// comment of the walk does not scan it again. They rely on the walk: one
// text per source file, unchanged and alive while its comments are handed
// over.
//
// pOuter is the documented class whose body holds the declaration, if
// any: the class is then named "Outer::Name". pstrScope and pstrPlainScope,
// where given, name all the classes around it instead ("Outer::Inner",
// with and without template arguments).
QLClass *ParseClass(QLSourceFile *pSourceFile,
                    BSString &strComment,
                    BSString &strDeclText,
                    const char **ppcszPos,
                    QLClass *pOuter = nullptr,
                    const BSString *pstrScope = nullptr,
                    const BSString *pstrPlainScope = nullptr);

// The "#define" that the text behind a comment begins with, blanks and
// line breaks skipped, also behind preprocessor condition lines ("#if",
// "#ifdef", "#ifndef", "#elif", "#else", each up to its line end with its
// continuation lines) and with blanks or tabs between "#" and "define":
// where the text behind the word "define" begins; null for any other text.
const char *FindDefine(const char *pcszAfter);

// Forgets what was remembered about the text of the last walk, for callers
// that delete the source files and start over (a new file object at the
// old address would otherwise inherit it).
void ResetDeclarationScan();

#endif
