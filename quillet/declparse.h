// Declarations other than functions: case labels and #define statements,
// structures and classes (also templates and typedef'd structures) with
// their base classes and member functions.
//
// QLSourceFile::ParseCaseOrDefine (quillet/analysis.cpp, declared with
// its class in quillet/model.h) creates a define from a "case LABEL:" or
// "#define NAME" that follows the comment (pcszAfter points right behind
// it), through ParseCase and ParseDefine; null if the text is neither.
#ifndef QUILLET_DECLPARSE_H
#define QUILLET_DECLPARSE_H

#include <cstdint>
#include <vector>

#include "lib/types.h"
#include "strings/bsstring.h"

class QLClass;
class QLDefine;
class QLSourceFile;

// Blanks and line breaks (and carriage returns) skipped from p on.
const char *SkipBlanksAndBreaks(const char *p);

// p points to "case": the label runs to the next colon anywhere behind it
// and becomes a define; null when there is no colon.
QLDefine *ParseCase(QLSourceFile *pSourceFile, const char *p);

// "#define NAME value" or "#define NAME(args) ..." behind the word
// "define" (pAfterWord): the define, or null for a define without a value,
// which documents nothing. The line is read only up to its first "(" or
// blank (for a macro, up to a ")"), not to its end; a tab counts as a
// blank.
QLDefine *ParseDefine(QLSourceFile *pSourceFile, const char *pAfterWord);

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

// The lookahead kept for the walk of one text (QuilletRun::Walk): what a
// scan of the rest of the text found out.

// From pFrom up to pEnd (the text's terminating NUL) the character does not
// occur; pFrom is null while nothing is known.
struct AbsentFrom
{
    const char *pFrom = nullptr;
    const char *pEnd = nullptr;
};

// One brace counted by the body scan, at an offset from the structure's
// start, with the index of the brace that closes the body it opens.
struct CountedBrace
{
    uint32_t ulOffset;
    uint32_t ulClose;    // NO_CLOSE: the body does not end
};

constexpr uint32_t NO_CLOSE = UINT32_MAX;

struct ScanCache
{
    const QLSourceFile *pFile = nullptr;
    AbsentFrom NoColon;
    AbsentFrom NoSemicolon;
    const char *pBraceBase = nullptr;   // structure start (a "{"), or null
    const char *pBraceEnd = nullptr;    // where the counting stopped
    bool fBracesCut = false;            // stopped early: NO_CLOSE means unknown
    std::vector<CountedBrace> Braces;
};

#endif
