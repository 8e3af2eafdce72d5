// Diagnostics (-W): the checks and their messages. The checks only read
// the texts that the analysis hands over; they create nothing and change
// nothing, so the model is the same with and without -W.
#include "quillet/diagnostics.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <utility>

#include "lib/host.h"
#include "quillet/ctext.h"
#include "quillet/declparse.h"
#include "quillet/model.h"
#include "quillet/prototypes.h"
#include "quillet/run.h"

static const ULONG npos = BSString::npos;

void DiagEnable(QuilletRun &run, BOOL fErrors)
{
    run.fDiagnostics = TRUE;
    if (fErrors)
        run.fDiagnosticsAreErrors = TRUE;
    hostTrackStdoutLines();
}

void DiagFinish(QuilletRun &run)
{
    if (!hostStdoutAtLineStart())
        putchar('\n');
    printf("quillet: %lu diagnostics.\n", (unsigned long)run.cDiagnostics);
    fflush(stdout);
}

int DiagExitCode(QuilletRun &run, int iExitCode)
{
    // Standard output that could not be written is a failure of its own,
    // which the program's last step reports with its own code.
    bool fStdoutFailed = fflush(stdout) != 0 || ferror(stdout);
    if (iExitCode == 0 && run.fDiagnosticsAreErrors && run.cDiagnostics && !fStdoutFailed)
        return DIAG_EXIT_CODE;
    return iExitCode;
}

// Prints one diagnostic for pcszFile at ulLine.
static void ReportArgs(QuilletRun &run, const char *pcszFile, ULONG ulLine,
                       const char *pcszFormat, va_list Args)
{
    if (!hostStdoutAtLineStart())
        putchar('\n');
    printf("%s:%lu: warning: ", pcszFile, (unsigned long)ulLine);
    vprintf(pcszFormat, Args);
    putchar('\n');
    fflush(stdout);
    run.cDiagnostics++;
}

static void ReportAt(QuilletRun &run, const char *pcszFile, ULONG ulLine,
                     const char *pcszFormat, ...)
{
    va_list Args;
    va_start(Args, pcszFormat);
    ReportArgs(run, pcszFile, ulLine, pcszFormat, Args);
    va_end(Args);
}

#define REPORT(...) \
    ReportAt(run, run.Walk.Place.pFile->strFullPath.c_str(), run.Walk.Place.ulLine, __VA_ARGS__)

// ---------------------------------------------------------------------------
// Small text helpers (the same blank rules as the analysis)
// ---------------------------------------------------------------------------

static bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n';
}

static bool IsNameChar(char c)
{
    return isalnum((unsigned char)c) || c == '_';
}

// Line breaks become blanks, blank runs one blank, no blanks at the ends.
static std::string Normalized(const char *pBegin, const char *pEnd)
{
    std::string str;
    for (const char *p = pBegin; p < pEnd; ++p)
    {
        char c = *p == '\n' ? ' ' : *p;
        if (c == ' ' && (str.empty() || str.back() == ' '))
            continue;
        str += c;
    }
    while (!str.empty() && str.back() == ' ')
        str.pop_back();
    return str;
}

// The text with every "//" and the rest of its line left out.
static std::string WithoutLineComments(const char *pBegin, const char *pEnd)
{
    std::string str;
    for (const char *p = pBegin; p < pEnd; ++p)
    {
        if (p[0] == '/' && p + 1 < pEnd && p[1] == '/')
        {
            while (p < pEnd && *p != '\n')
                ++p;
            if (p == pEnd)
                break;
        }
        str += *p;
    }
    return str;
}

static bool StartsWith(const char *pcsz, const char *pcszPrefix)
{
    return strncmp(pcsz, pcszPrefix, strlen(pcszPrefix)) == 0;
}

static const char *SkipBlanks(const char *p)
{
    while (IsBlank(*p))
        ++p;
    return p;
}

// What the declaration tie looks at behind a comment: the text up to the
// next comment opener (or the end), and the first "{" in it, if any.
namespace {
struct Behind
{
    const char *pBegin;
    const char *pNextComment;   // null: no further comment
    const char *pEnd;           // the next comment or the end of the text
    const char *pBrace;         // null: no "{" before pEnd
};
}   // namespace

static Behind LookBehind(const char *pcszAfter)
{
    Behind b;
    b.pBegin = pcszAfter;
    b.pNextComment = strstr(pcszAfter, "/*");
    b.pEnd = b.pNextComment ? b.pNextComment : pcszAfter + strlen(pcszAfter);
    b.pBrace = (const char *)memchr(pcszAfter, '{', (size_t)(b.pEnd - pcszAfter));
    return b;
}

// The head of a function-like declaration text: the text before its first
// "(", normalized; empty when there is no "(" or it comes first.
static std::string FunctionHead(const char *pBegin, const char *pBrace)
{
    const char *pOpen = (const char *)memchr(pBegin, '(', (size_t)(pBrace - pBegin));
    if (!pOpen || pOpen == pBegin)
        return std::string();
    return Normalized(pBegin, pOpen);
}

static std::string LastWord(const std::string &str)
{
    size_t ul = str.rfind(' ');
    return ul == std::string::npos ? str : str.substr(ul + 1);
}

// The name of the declaration that stands right behind a comment, as the
// declaration tie would read it, or empty when none does.
static std::string DeclarationBehind(const char *pcszAfter)
{
    const char *p = pcszAfter;
    while (*p == ' ' || *p == '\n')
        ++p;
    if (StartsWith(p, "case"))
    {
        const char *pColon = strchr(p + 4, ':');
        return pColon ? Normalized(p + 4, pColon) : std::string();
    }
    if (const char *pDefine = FindDefine(p))
    {
        const char *pName = pDefine;
        while (IsBlank(*pName) || *pName == '\t')
            ++pName;
        const char *pNameEnd = pName;
        while (IsNameChar(*pNameEnd))
            ++pNameEnd;
        return std::string(pName, pNameEnd);
    }
    Behind b = LookBehind(pcszAfter);
    if (!b.pBrace)
        return std::string();
    std::string strHead = FunctionHead(b.pBegin, b.pBrace);
    if (!strHead.empty())
        return strHead.find_first_of(";#") == std::string::npos ? LastWord(strHead)
                                                                 : std::string();
    std::string strDecl(b.pBegin, b.pBrace);
    for (const char *pcszKeyword : {"struct ", "class "})
    {
        size_t ul = strDecl.find(pcszKeyword);
        if (ul != std::string::npos)
        {
            const char *pName = SkipBlanks(strDecl.c_str() + ul + strlen(pcszKeyword));
            const char *pNameEnd = pName;
            while (IsNameChar(*pNameEnd))
                ++pNameEnd;
            return std::string(pName, pNameEnd);
        }
    }
    return std::string();
}

// ---------------------------------------------------------------------------
// Places
// ---------------------------------------------------------------------------

void DiagFileStart(QuilletRun &run, QLSourceFile *pFile, const char *pcszText)
{
    if (!run.fDiagnostics)
        return;
    run.Walk.Place = DiagPlace();
    run.Walk.Place.pFile = pFile;
    run.Walk.Place.pcszText = pcszText;
    run.Walk.Place.pcszCounted = pcszText;
}

void DiagFileEnd(QuilletRun &run, QLSourceFile *pFile)
{
    if (!run.fDiagnostics)
        return;
    if (!pFile->fIsHeader && !run.Walk.Place.cTaggedComments)
        ReportAt(run, pFile->strFullPath.c_str(), 1, "no tagged comment in this file");
    run.Walk.Place = DiagPlace();
}

// The line of a position in the file's text (or in the copy being walked).
static ULONG LineOf(QuilletRun &run, const char *pcsz)
{
    if (run.Walk.Place.pcszCopy && pcsz >= run.Walk.Place.pcszCopy && pcsz <= run.Walk.Place.pcszCopyEnd)
        pcsz = run.Walk.Place.pcszOriginal + (pcsz - run.Walk.Place.pcszCopy);
    if (pcsz < run.Walk.Place.pcszCounted)
    {
        run.Walk.Place.pcszCounted = run.Walk.Place.pcszText;
        run.Walk.Place.ulCountedLine = 1;
    }
    for (const char *p = run.Walk.Place.pcszCounted; p < pcsz; ++p)
        if (*p == '\n')
            run.Walk.Place.ulCountedLine++;
    run.Walk.Place.pcszCounted = pcsz;
    return run.Walk.Place.ulCountedLine;
}

void DiagTaggedComment(QuilletRun &run, const char *pcszOpen)
{
    if (!run.fDiagnostics || !run.Walk.Place.pFile)
        return;
    run.Walk.Place.cTaggedComments++;
    run.Walk.Place.ulLine = LineOf(run, pcszOpen);
    run.Walk.Place.cDeclarationsBefore = run.cDeclarations;
}

// ---------------------------------------------------------------------------
// Warnings about the sources
// ---------------------------------------------------------------------------

BOOL DiagWarning(QuilletRun &run, const char *pcszFormat, ...)
{
    if (!run.fDiagnostics || !run.Walk.Place.pFile)
        return FALSE;
    va_list Args;
    va_start(Args, pcszFormat);
    ReportArgs(run, run.Walk.Place.pFile->strFullPath.c_str(), run.Walk.Place.ulLine, pcszFormat, Args);
    va_end(Args);
    return TRUE;
}

BOOL DiagWarningAt(QuilletRun &run, const char *pcszPos, const char *pcszFormat, ...)
{
    if (!run.fDiagnostics || !run.Walk.Place.pFile)
        return FALSE;
    ULONG ulLine = LineOf(run, pcszPos);
    va_list Args;
    va_start(Args, pcszFormat);
    ReportArgs(run, run.Walk.Place.pFile->strFullPath.c_str(), ulLine, pcszFormat, Args);
    va_end(Args);
    return TRUE;
}

BOOL DiagClassWarning(QuilletRun &run, const QLClass *pClass, const char *pcszFormat, ...)
{
    if (!run.fDiagnostics)
        return FALSE;
    auto it = run.DeclLines.find(pClass);
    // (a pseudo-SOM class is named by the file comment)
    ULONG ulLine = it == run.DeclLines.end() ? 1 : it->second;
    va_list Args;
    va_start(Args, pcszFormat);
    ReportArgs(run, pClass->pSourceFile->strFullPath.c_str(), ulLine, pcszFormat, Args);
    va_end(Args);
    return TRUE;
}

BOOL DiagReportedElsewhere(QuilletRun &run)
{
    return run.fDiagnostics && run.Walk.Place.pFile;
}

DiagTextCopy::DiagTextCopy(QuilletRun &run, const char *pcszCopy, const char *pcszOriginal)
    : _run(run), _pcszCopy(pcszCopy), _pcszCopyEnd(pcszCopy + strlen(pcszCopy)),
      _pcszOriginal(pcszOriginal), _pcszPrevCopy(run.Walk.Place.pcszCopy),
      _pcszPrevCopyEnd(run.Walk.Place.pcszCopyEnd), _pcszPrevOriginal(run.Walk.Place.pcszOriginal),
      _ulPrevLine(run.Walk.Place.ulLine)
{
    // A copy of a stretch of another copy (a class inside a class) maps
    // through that one to the file's text.
    if (_pcszPrevCopy && _pcszOriginal >= _pcszPrevCopy && _pcszOriginal <= _pcszPrevCopyEnd)
        _pcszOriginal = _pcszPrevOriginal + (_pcszOriginal - _pcszPrevCopy);
    run.Walk.Place.pcszCopy = _pcszCopy;
    run.Walk.Place.pcszCopyEnd = _pcszCopyEnd;
    run.Walk.Place.pcszOriginal = _pcszOriginal;
}

DiagTextCopy::~DiagTextCopy()
{
    QuilletRun &run = _run;
    run.Walk.Place.pcszCopy = _pcszPrevCopy;
    run.Walk.Place.pcszCopyEnd = _pcszPrevCopyEnd;
    run.Walk.Place.pcszOriginal = _pcszPrevOriginal;
    run.Walk.Place.ulLine = _ulPrevLine;
}

// ---------------------------------------------------------------------------
// Entry tags that make no entry
// ---------------------------------------------------------------------------

static const char *const s_apcszEntryTags[] = {"@@added", "@@changed", "@@reviewed"};

// Every entry tag of the comment with its position, in the order of the
// text.
static std::vector<std::pair<ULONG, const char *>> EntryTags(const BSString &strComment)
{
    std::vector<std::pair<ULONG, const char *>> Tags;
    for (const char *pcszTag : s_apcszEntryTags)
        for (ULONG ul = strComment.find(pcszTag); ul != npos;
             ul = strComment.find(pcszTag, ul + 1))
            Tags.emplace_back(ul, pcszTag);
    std::sort(Tags.begin(), Tags.end());
    return Tags;
}

// Entries are read from the formatted comment, which leaves out everything
// up to the line break behind the comment's first colon: the end of that
// title, or 0 when nothing is left out.
static ULONG TitleEnd(const BSString &strComment)
{
    ULONG ulColon = strComment.find(':');
    if (ulColon == npos)
        return 0;
    ULONG ulEOL = strComment.find('\n', ulColon);
    return ulEOL == npos ? 0 : ulEOL;
}

// pcszKind: the kind of comment that reads no entries at all; otherwise
// fReviews tells whether this comment records reviews.
static void CheckEntryTags(QuilletRun &run, const BSString &strComment, const char *pcszKind,
                           bool fReviews)
{
    ULONG ulTitleEnd = TitleEnd(strComment);
    for (const auto &Tag : EntryTags(strComment))
    {
        bool fReview = strcmp(Tag.second, "@@reviewed") == 0;
        if (pcszKind)
            REPORT("%s makes no entry in %s", Tag.second, pcszKind);
        else if (Tag.first < ulTitleEnd)
            REPORT("%s in the comment's title line (up to its first colon) makes no entry",
                   Tag.second);
        else if (fReview && !fReviews)
            REPORT("@@reviewed makes no entry in the comment of a declaration "
                   "(reviews are read from @@sourcefile comments)");
    }
}

// ---------------------------------------------------------------------------
// Comments
// ---------------------------------------------------------------------------

static ULONG CountOf(const BSString &str, const char *pcsz)
{
    ULONG c = 0;
    for (ULONG ul = str.find(pcsz); ul != npos; ul = str.find(pcsz, ul + 1))
        ++c;
    return c;
}

void DiagCategoryComment(QuilletRun &run, const BSString &strComment, const char *pcszAfter)
{
    if (!run.fDiagnostics || !run.Walk.Place.pFile)
        return;
    // A comment that carries a tag of its own besides the category is
    // meant to document what follows it.
    if (CountOf(strComment, "@@") > CountOf(strComment, "@@category"))
    {
        std::string strDecl = DeclarationBehind(pcszAfter);
        if (!strDecl.empty())
            REPORT("@@category in the comment of \"%s\": the comment is taken as a "
                   "category and \"%s\" is not documented",
                   strDecl.c_str(), strDecl.c_str());
    }
    CheckEntryTags(run, strComment, "a category comment", false);
}

void DiagGlossComment(QuilletRun &run, const BSString &strComment)
{
    if (!run.fDiagnostics || !run.Walk.Place.pFile)
        return;
    if (run.cDeclarations == run.Walk.Place.cDeclarationsBefore)
        REPORT("tagged comment documents nothing: the @@gloss: line does not hold an "
               "identifier and a readable name");
    else
        CheckEntryTags(run, strComment, "a glossary comment", false);
}

void DiagSourceFileComment(QuilletRun &run, const BSString &strComment)
{
    if (!run.fDiagnostics || !run.Walk.Place.pFile)
        return;
    CheckEntryTags(run, strComment, nullptr, true);
}

// A declaration that ends with ";": a prototype, unless -p reads
// prototypes, which then refused it.
static std::string NoBody(const QuilletRun &run)
{
    if (run.fPrototypes)
        return "the declaration behind it ends with ';' and is no function prototype "
               "(a variable, a pointer to a function, a macro call)";
    return "the next declaration has no body";
}

// Why a declaration comment documents nothing, looking at the text behind
// it as the declaration tie and the parsers do.
static std::string WhyNothing(const QuilletRun &run, const char *pcszAfter, bool fInClass)
{
    Behind b = LookBehind(pcszAfter);
    const char *pFirst = SkipBlanks(pcszAfter);
    if (!b.pBrace)
    {
        std::string strGap(b.pBegin, b.pEnd);
        if (strGap.find(';') != std::string::npos)
            return NoBody(run);
        if (b.pNextComment && pFirst == b.pNextComment)
        {
            const char *pClose = strstr(b.pNextComment + 2, "*/");
            std::string strNext(b.pNextComment,
                                pClose ? pClose : b.pNextComment + strlen(b.pNextComment));
            if (strNext.find("@@") == std::string::npos)
                return "a plain comment stands between it and the declaration";
        }
        if (pFirst >= b.pEnd)
            return "no declaration follows";
        if (FindDefine(pFirst))
            return "the #define behind it has no value";
        if (StartsWith(pFirst, "case"))
            return "the case label behind it has no ':'";
        if (b.pNextComment)
            return "a comment stands between it and the declaration's body";
        return "no function, class, case label or define follows";
    }

    // what stands before the declaration itself (an alias, an access
    // label) is no part of it
    const char *pDecl =
        b.pBegin + ctext::DeclarationStart(b.pBegin, (size_t)(b.pBrace + 1 - b.pBegin));
    std::string strHead = FunctionHead(pDecl, b.pBrace);
    if (!strHead.empty())
    {
        if (strHead.find_first_of(";#") != std::string::npos)
            return "a ';' or '#' in the head \"" + strHead + "\"";
        size_t ulBlank = strHead.rfind(' ');
        std::string strReturn = ulBlank == std::string::npos ? "" : strHead.substr(0, ulBlank);
        if (strReturn.find("//") != std::string::npos || strReturn.find("/*") != std::string::npos)
            return "the head \"" + strHead + "\" holds a comment";
        const char *pOpen = strchr(pDecl, '(');
        std::string strParams = WithoutLineComments(pOpen, b.pBrace);
        if (strParams.find(')') == std::string::npos)
            return "the parameter list of \"" + LastWord(strHead) + "\" does not end";
    }
    // a prototype or a variable, and the "{" of something later
    if (ctext::HasStatementEnd(pDecl, (size_t)(b.pBrace - pDecl)))
        return NoBody(run);
    std::string strDecl(pDecl, b.pBrace);
    if (strDecl.find("struct ") != std::string::npos || strDecl.find("class ") != std::string::npos)
        return "the structure or class behind it cannot be read (no name, a template "
               "that cannot be read, or no '}' and ';' at its end)";
    if (fInClass)
        return "no member function, case label or define follows";
    return "no function, class, case label or define follows";
}

void DiagDeclComment(QuilletRun &run, const BSString &strComment, const char *pcszAfter,
                     QLClass *pClass, QLDeclBase *pDecl)
{
    if (!run.fDiagnostics || !run.Walk.Place.pFile)
        return;
    if (!pDecl)
    {
        REPORT("tagged comment documents nothing: %s", WhyNothing(run, pcszAfter, pClass).c_str());
        return;
    }
    run.DeclLines[pDecl] = run.Walk.Place.ulLine;
    CheckEntryTags(run, strComment, nullptr, false);
}

void DiagEntryFailed(QuilletRun &run, const BSString &strLine)
{
    if (!run.fDiagnostics || !run.Walk.Place.pFile)
        return;
    REPORT("entry line cannot be read and makes no entry: %s", strLine.c_str());
}

// ---------------------------------------------------------------------------
// Functions
// ---------------------------------------------------------------------------

// Words that may stand between a parameter list and the body of a
// function (a method's qualifiers, a throw list).
static bool IsQualifierWord(const std::string &strWord)
{
    static const char *const apcsz[] = {"const", "volatile", "override", "final",
                                        "noexcept", "throw", "try", "mutable",
                                        "__attribute__"};
    for (const char *pcsz : apcsz)
        if (strWord == pcsz)
            return true;
    return false;
}

// Capitals, digits and underscores only, with at least one capital.
static bool WrittenAsMacro(const std::string &strWord)
{
    bool fCapital = false;
    for (char c : strWord)
    {
        if (!isupper((unsigned char)c) && !isdigit((unsigned char)c) && c != '_')
            return false;
        fCapital = fCapital || isupper((unsigned char)c);
    }
    return fCapital;
}

void DiagFunction(QuilletRun &run, const QLFunction *pFunction, const BSString &strDeclText,
                  ULONG ulClose)
{
    // Qualifiers read up to the body leave no name behind the list.
    if (!run.fDiagnostics || !run.Walk.Place.pFile || pFunction->strQualifiers.length())
        return;

    // "NAME(type) name(params) {": the first parenthesis was a macro's, and
    // the real name with its parameters stands behind it.
    const char *pcsz = strDeclText.c_str();
    ULONG ulBody = strDeclText.length() ? strDeclText.length() - 1 : 0;
    if (ulClose == npos || ulClose >= ulBody)
        return;
    std::string strCode = WithoutLineComments(pcsz + ulClose + 1, pcsz + ulBody);
    std::string strRest = Normalized(strCode.data(), strCode.data() + strCode.size());
    if (strRest.empty() || strRest.find(';') != std::string::npos
        || !(isalpha((unsigned char)strRest[0]) || strRest[0] == '_'))
        return;
    size_t ulWordEnd = 0;
    while (ulWordEnd < strRest.length() && IsNameChar(strRest[ulWordEnd]))
        ++ulWordEnd;
    std::string strWord = strRest.substr(0, ulWordEnd);
    if (IsQualifierWord(strWord))
        return;
    // A word in capitals behind a name that is none is an attribute macro
    // ("f(int a) GCC_PRINTFLIKE(1, 2)"), not the real name.
    if (WrittenAsMacro(strWord) && !WrittenAsMacro(pFunction->strIdentifier.c_str()))
        return;
    // The real name has its parameter list behind it, or the "function"
    // is a class or structure whose name a macro call precedes.
    size_t ulAfterWord = strRest.find_first_not_of(' ', ulWordEnd);
    bool fParams = ulAfterWord != std::string::npos && strRest[ulAfterWord] == '(';
    std::string strReturn(pFunction->strReturnRaw.c_str());
    bool fClass = strReturn.find("class") != std::string::npos
                  || strReturn.find("struct") != std::string::npos;
    if (!fParams && !fClass)
        return;
    REPORT("function name \"%s\" is taken from what looks like a macro call; "
           "the real name may be \"%s\"",
           pFunction->strName.c_str(), strWord.c_str());
}

// ---------------------------------------------------------------------------
// Resolution
// ---------------------------------------------------------------------------

void DiagUntaggedClass(QuilletRun &run, const QLFunction *pFunction)
{
    if (!run.fDiagnostics || !pFunction->pSourceFile)
        return;
    auto it = run.DeclLines.find(pFunction);
    if (it == run.DeclLines.end())
        return;
    ReportAt(run, pFunction->pSourceFile->strFullPath.c_str(), it->second,
             "\"%s\" is a member of class \"%s\", which has no tagged comment: its page "
             "names the class without a link",
             pFunction->strName.c_str(), pFunction->strClassName.c_str());
}

// ---------------------------------------------------------------------------
// Command line
// ---------------------------------------------------------------------------

BOOL DiagMaskWithoutMatch(QuilletRun &run, const char *pcszMask)
{
    if (!run.fDiagnostics)
        return FALSE;
    if (!hostStdoutAtLineStart())
        putchar('\n');
    printf("quillet: warning: no file matches \"%s\".\n", pcszMask);
    fflush(stdout);
    run.cDiagnostics++;
    return TRUE;
}

// ---------------------------------------------------------------------------
// Output
// ---------------------------------------------------------------------------

void DiagOutputFolder(QuilletRun &run, PCSZ pcszFolder, ULONG arc)
{
    if (!run.fDiagnostics || arc == NO_ERROR || run.Outputs().FolderExists(pcszFolder))
        return;
    ReportAt(run, pcszFolder, 1, "the output folder could not be created (DOS error %lu)",
             (unsigned long)arc);
}

void DiagReportAbout(QuilletRun &run, const QLBase *pEntity, const char *pcszFormat, ...)
{
    if (!run.fDiagnostics)
        return;
    const QLSourceFile *pFile = pEntity->IsA(QLSourceFile::tClass)
                                    ? static_cast<const QLSourceFile *>(pEntity)
                                    : pEntity->pSourceFile;
    if (!pFile)
        return;
    va_list Args;
    va_start(Args, pcszFormat);
    ReportArgs(run, pFile->strFullPath.c_str(), DiagLineOf(run, pEntity), pcszFormat, Args);
    va_end(Args);
}

ULONG DiagLineOf(QuilletRun &run, const QLBase *pEntity)
{
    auto it = run.DeclLines.find(pEntity);
    return it == run.DeclLines.end() ? 1 : it->second;
}
