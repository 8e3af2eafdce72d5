// Declarations other than functions: case labels, #define statements,
// structures and classes with their base classes, templates and typedefs.
#include "quillet/declparse.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "lib/textsearch.h"
#include "quillet/ctext.h"
#include "quillet/diagnostics.h"
#include "quillet/format.h"
#include "quillet/model.h"
#include "quillet/run.h"
#include "quillet/scopes.h"

static const ULONG npos = BSString::npos;

// ---------------------------------------------------------------------------
// Lookahead kept for one walk
//
// A case label runs to the next colon anywhere behind it, and a class body
// to its matching brace and on to the next semicolon, however far that is.
// Where these are missing, every comment followed by such a text would scan
// to the end of the file again. So what such a scan finds out about the
// rest of the text is kept for the rest of the walk:
// - a character searched for that does not occur from some point on, and
// - the brace structure of the text behind the first class comment: every
//   brace the body scan counts, with the one that closes it. The scan of
//   a body that starts at one of these braces counts exactly what the
//   structure has counted (same characters, same comment rules from the
//   same starting state), so its end is looked up instead of scanned.
// Each search gives the same result as the plain scan it replaces.
//
// The cache belongs to one walk over one text of one source file. The
// comment walk reads each file's text once while that text lives, and
// ParseClass sets the cache aside while it walks a class text of its own,
// so a text that is gone is never consulted.
// ---------------------------------------------------------------------------

// The cache for the walk over pFile's text; another file's walk starts a
// new one.
static ScanCache &CacheFor(const QLSourceFile *pFile)
{
    ScanCache &Cache = pFile->run.Walk.Scan;
    if (Cache.pFile != pFile)
    {
        Cache = ScanCache();
        Cache.pFile = pFile;
    }
    return Cache;
}

// Sets the cache of the current walk aside while a nested walk runs, and
// puts it back afterwards.
class NestedWalkCache
{
public:
    explicit NestedWalkCache(ScanCache &Cache) : _Cache(Cache) { std::swap(_Saved, _Cache); }
    ~NestedWalkCache() { std::swap(_Saved, _Cache); }
    NestedWalkCache(const NestedWalkCache &) = delete;
    NestedWalkCache &operator=(const NestedWalkCache &) = delete;

private:
    ScanCache &_Cache;
    ScanCache _Saved;
};

// The first c at or after p, or null, as strchr; a search that finds
// nothing is remembered in Absent, and a later one from further up stops
// where the remembered stretch begins.
static const char *FindInRest(const char *p, char c, AbsentFrom &Absent)
{
    if (Absent.pFrom && p >= Absent.pFrom && p <= Absent.pEnd)
        return nullptr;
    if (Absent.pFrom && p < Absent.pFrom)
    {
        const char *q = p;
        while (q < Absent.pFrom && *q && *q != c)
            ++q;
        if (q == Absent.pFrom)
        {
            Absent.pFrom = p;
            return nullptr;
        }
        if (*q == c)
            return q;
        // the text ended before: the stretch was another text's
    }
    const char szSet[2] = { c, 0 };
    const char *pFound = p + strcspn(p, szSet);
    if (*pFound)
        return pFound;
    Absent.pFrom = p;
    Absent.pEnd = pFound;
    return nullptr;
}

// The progress mark of a define: a dot below verbosity 3 (also at 0), the
// found text from 3 on.
static void ReportDefine(QuilletRun &run, const char *pcszFormat, const BSString &strName)
{
    if (run.ulVerbosity >= 3)
        printf(pcszFormat, strName.c_str());
    else
    {
        printf(".");
        fflush(stdout);
    }
}

const char *SkipBlanksAndBreaks(const char *p)
{
    while (*p == ' ' || *p == '\n' || *p == '\r')
        ++p;
    return p;
}

QLDefine *ParseCase(QLSourceFile *pSourceFile, const char *p)
{
    QuilletRun &run = pSourceFile->run;
    p = SkipBlanksAndBreaks(p + 4);
    const char *pColon = FindInRest(p, ':', CacheFor(pSourceFile).NoColon);
    if (!pColon)
        return nullptr;
    BSString strLabel(p, pColon);
    strLabel.normalize_spaces();
    ReportDefine(run, "Found case: %s\n", strLabel);
    return run.Add(new QLDefine(pSourceFile, strLabel));
}

// The words of the preprocessor lines that may stand between a comment and
// the define it documents: the guard of a default ("#ifndef MAX_LINE") and
// the branches of a condition.
static bool IsConditionWord(const char *p, size_t cb)
{
    static const char *const apcsz[] = {"if", "ifdef", "ifndef", "elif", "else"};
    for (const char *pcsz : apcsz)
        if (strlen(pcsz) == cb && memcmp(p, pcsz, cb) == 0)
            return true;
    return false;
}

// The start of the next line behind the line of p, with the lines that a
// backslash at the end continues.
static const char *SkipPreprocessorLine(const char *p)
{
    for (;;)
    {
        const char *pEOL = strchr(p, '\n');
        if (!pEOL)
            return p + strlen(p);
        const char *pLast = pEOL;
        while (pLast > p && (pLast[-1] == ' ' || pLast[-1] == '\t'))
            --pLast;
        bool fContinued = pLast > p && pLast[-1] == '\\';
        p = pEOL + 1;
        if (!fContinued)
            return p;
    }
}

const char *FindDefine(const char *pcszAfter)
{
    const char *p = SkipBlanksAndBreaks(pcszAfter);
    // "#define" at once: the word need not end there.
    if (strncmp(p, "#define", 7) == 0)
        return p + 7;
    while (*p == '#')
    {
        const char *pWord = p + 1;
        while (*pWord == ' ' || *pWord == '\t')
            ++pWord;
        size_t cb = 0;
        while (isalpha((unsigned char)pWord[cb]))
            ++cb;
        const char cAfter = pWord[cb];
        bool fWordEnds = !(isalnum((unsigned char)cAfter) || cAfter == '_');
        if (cb == 6 && memcmp(pWord, "define", 6) == 0 && (cAfter == ' ' || cAfter == '\t'))
            return pWord + 6;
        if (!fWordEnds || !IsConditionWord(pWord, cb))
            return nullptr;
        p = SkipBlanksAndBreaks(SkipPreprocessorLine(pWord + cb));
    }
    return nullptr;
}

QLDefine *ParseDefine(QLSourceFile *pSourceFile, const char *pAfterWord)
{
    QuilletRun &run = pSourceFile->run;
    const char *p = pAfterWord;
    while (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t')
        ++p;
    const char *pFirst = p + strcspn(p, "( \t\n");
    BSString strName;
    if (*pFirst == '(')
    {
        // a macro: named only if its line also holds a ")"
        if (p[strcspn(p, ")\n")] == ')')
            strName.assign(p, pFirst);
    }
    else if (*pFirst == ' ' || *pFirst == '\t')
        strName.assign(p, pFirst);
    if (!strName.length())
        return nullptr;
    ReportDefine(run, "Found #define: %s\n", strName);
    strName.normalize_spaces();
    return run.Add(new QLDefine(pSourceFile, strName));
}


// ---------------------------------------------------------------------------
// Classes
// ---------------------------------------------------------------------------

// Appends the base-class names of a base list (the first line behind the
// colon): every word but "public" and "virtual", cut at its first "<".
// The words are those that nth_word numbers, taken in one walk instead of
// one search from the start per word.
static void ReadBaseWords(const BSString &strBases, QLClass *pClass)
{
    ULONG ulPos = 0;
    while (ulPos != npos)
    {
        ULONG ulStart = strBases.find_first_not_of(G_pcszLinkBeginChars, ulPos);
        if (ulStart == npos)
            break;
        ulPos = strBases.find_first_of(G_pcszLinkEndChars, ulStart + 1);
        BSString strWord(strBases.c_str() + ulStart,
                         strBases.c_str() + (ulPos == npos ? strBases.length() : ulPos));
        if (strWord == "public" || strWord == "virtual")
            continue;
        ULONG ulAngle = strWord.find('<');
        BSString *pName = new BSString(ulAngle == npos ? strWord : BSString(strWord.c_str(), strWord.c_str() + ulAngle));
        pClass->ParentNames.Append(pName);
    }
}

// Appends the base-class names of a whole base list (the code from behind
// the colon to the "{", comments blanked): one name per base, the bases
// separated by the commas outside brackets. "public" and "virtual" before
// a base are skipped, "private" and "protected" are taken as names of
// their own, as the word reading above does. A base that is one word
// ("Base<T>") loses its template arguments as there; a name that word
// reading would have split ("std::streambuf", "Map<int, char>") is kept
// whole.
static void ReadBaseList(const std::string &strBases, QLClass *pClass)
{
    static const char s_szSplitChars[] = " ():/\\-,.;*&'";
    size_t ulStart = 0;
    ULONG cAngles = 0;
    for (size_t ul = 0; ul <= strBases.size(); ++ul)
    {
        if (ul < strBases.size())
        {
            char c = strBases[ul];
            if (c == '(' || c == '[' || c == '{')
            {
                size_t ulEnd = ctext::FindGroupEnd(strBases, ul);
                ul = ulEnd == ctext::npos ? strBases.size() - 1 : ulEnd;
                continue;
            }
            if (c == '<')
                ++cAngles;
            else if (c == '>' && cAngles)
                --cAngles;
            if (c != ',' || cAngles)
                continue;
        }
        BSString strBase(strBases.c_str() + ulStart, strBases.c_str() + ul);
        ulStart = ul + 1;
        strBase.normalize_spaces();
        // the access and virtual words in front
        for (;;)
        {
            ULONG ulBlank = strBase.find(' ');
            if (ulBlank == npos)
                break;
            BSString strWord(strBase.c_str(), strBase.c_str() + ulBlank);
            if (strWord == "private" || strWord == "protected")
                pClass->ParentNames.Append(new BSString(strWord));
            else if (strWord != "public" && strWord != "virtual")
                break;
            strBase = BSString(strBase, ulBlank + 1);
        }
        if (!strBase.length() || strBase == "public" || strBase == "virtual")
            continue;
        ULONG ulAngle = strBase.find('<');
        if (ulAngle != npos && strBase.find_first_of(s_szSplitChars) == npos)
            strBase = BSString(strBase.c_str(), strBase.c_str() + ulAngle);
        pClass->ParentNames.Append(new BSString(strBase));
    }
}

// The body scan: from p on, "/*" comments are skipped to their "*/" and
// "//" comments to their line break; fnBrace is called for every other
// brace. Stops where fnBrace returns true (and returns that brace), at an
// unterminated "/*" or at the end of the text (and returns null; *ppStop
// then tells where the scan stopped).
template <class FN>
static const char *ScanBraces(const char *p, FN fnBrace, const char **ppStop)
{
    for (; *p; ++p)
    {
        if (p[0] == '/' && p[1] == '*')
        {
            const char *pEnd = strxFindCommentClose(p + 2);
            if (!pEnd)
                break;
            p = pEnd + 1;
        }
        else if (p[0] == '/' && p[1] == '/')
        {
            while (p[1] && p[1] != '\n')
                ++p;
        }
        else if ((*p == '{' || *p == '}') && fnBrace(p))
            return p;
    }
    *ppStop = p;
    return nullptr;
}

// The brace that closes the body opening at pOpen, or null, by counting.
static const char *CountToClose(const char *pOpen)
{
    ULONG cDepth = 0;
    const char *pStop;
    return ScanBraces(pOpen, [&](const char *p) {
        return *p == '{' ? (++cDepth, false) : --cDepth == 0;
    }, &pStop);
}

// Counts every brace from pOpen to the end of the text once and pairs each
// opening brace with the first later one that brings the count below its
// own level: the brace that the body scan from there would stop at.
static void BuildBraceStructure(ScanCache &Cache, const char *pOpen)
{
    struct Level
    {
        uint32_t ulIndex;
        int64_t llDepth;   // the count after that brace
    };
    std::vector<Level> Open;   // indices whose closing brace is still ahead
    std::vector<CountedBrace> &Braces = Cache.Braces;
    Braces.clear();
    int64_t llDepth = 0;
    const char *pStop = nullptr;
    Cache.fBracesCut = false;
    const char *pCut = ScanBraces(pOpen, [&](const char *p) {
        // Offsets are 32 bits wide; beyond that the bodies are counted
        // directly.
        if ((uint64_t)(p - pOpen) >= NO_CLOSE)
            return Cache.fBracesCut = true;
        uint32_t ulIndex = (uint32_t)Braces.size();
        Braces.push_back({ (uint32_t)(p - pOpen), NO_CLOSE });
        llDepth += (*p == '{') ? 1 : -1;
        while (!Open.empty() && llDepth < Open.back().llDepth)
        {
            Braces[Open.back().ulIndex].ulClose = ulIndex;
            Open.pop_back();
        }
        if (*p == '{')
            Open.push_back({ ulIndex, llDepth });
        return false;
    }, &pStop);
    Cache.pBraceBase = pOpen;
    Cache.pBraceEnd = pCut ? pCut : pStop;
}

// The brace that closes the body opening at pOpen, or null: looked up in
// the structure when the scan from pOpen counts what the structure counted,
// else counted directly.
static const char *FindClose(ScanCache &Cache, const char *pOpen)
{
    if (!Cache.pBraceBase || pOpen < Cache.pBraceBase || pOpen >= Cache.pBraceEnd)
        BuildBraceStructure(Cache, pOpen);
    uint32_t ulOffset = (uint32_t)(pOpen - Cache.pBraceBase);
    auto it = std::lower_bound(Cache.Braces.begin(), Cache.Braces.end(), ulOffset,
                               [](const CountedBrace &b, uint32_t ul) { return b.ulOffset < ul; });
    if (it == Cache.Braces.end() || it->ulOffset != ulOffset)
        return CountToClose(pOpen);   // inside what the structure took for a comment
    if (it->ulClose == NO_CLOSE)
        return Cache.fBracesCut ? CountToClose(pOpen) : nullptr;
    return Cache.pBraceBase + Cache.Braces[it->ulClose].ulOffset;
}

// The end of a declaration in the source text: the ";" behind the brace
// that closes the first "{", with comments skipped while counting. Null if
// the body or the semicolon is missing; *ppClose receives the brace.
static const char *FindDeclarationEnd(ScanCache &Cache, const char *pStart, const char **ppClose)
{
    const char *pOpen = strchr(pStart, '{');
    if (!pOpen)
        return nullptr;
    const char *pClose = FindClose(Cache, pOpen);
    if (!pClose)
        return nullptr;
    *ppClose = pClose;
    return FindInRest(pClose, ';', Cache.NoSemicolon);
}

// Finds "struct " or else "class " at or after ulFrom; sets cbKeyword.
static ULONG FindKeyword(const BSString &str, ULONG ulFrom, ULONG &cbKeyword)
{
    ULONG ul = str.find("struct ", ulFrom);
    cbKeyword = 7;
    if (ul == npos)
    {
        ul = str.find("class ", ulFrom);
        cbKeyword = 6;
    }
    return ul;
}

// "typedef struct" followed by the body's "{" on a later line, with
// nothing but white space between: the keyword's position (cbKeyword is the
// word's length), or npos.
static ULONG FindUnnamedKeyword(const BSString &str, ULONG &cbKeyword)
{
    ULONG ulTypedef = str.find("typedef");
    if (ulTypedef == npos)
        return npos;
    const char *pcsz = str.c_str();
    const char *p = pcsz + ulTypedef + 7;
    while (*p == ' ' || *p == '\n' || *p == '\t')
        ++p;
    if (strncmp(p, "struct", 6) != 0)
        return npos;
    const char *q = p + 6;
    while (*q == ' ' || *q == '\n' || *q == '\t')
        ++q;
    if (*q != '{' || q == p + 6)
        return npos;
    cbKeyword = 6;
    return (ULONG)(p - pcsz);
}

// The template arguments of a template head and the keyword behind them.
// False (after the message) if the head cannot be read.
static bool ReadTemplate(QuilletRun &run, const BSString &strDeclText, const BSString &strHead,
                         BSString &strArgs, ULONG &ulKeyword, ULONG &cbKeyword)
{
    // the ">" that closes the template head, with "<" and ">" inside it
    // counted ("class H = std::hash<K>")
    ULONG ulOpen = strHead.find('<');
    ULONG ulClose = strHead.find('>');
    if (ulOpen != npos && ulClose != npos)
    {
        ULONG cDepth = 0;
        for (ULONG ul = ulOpen; ul < strHead.length(); ++ul)
            if (strHead[ul] == '<')
                ++cDepth;
            else if (strHead[ul] == '>' && --cDepth == 0)
            {
                ulClose = ul;
                break;
            }
    }
    if (ulOpen != npos && ulClose != npos)
        ulKeyword = FindKeyword(strDeclText, ulClose, cbKeyword);
    // a keyword behind the body's "{" belongs to the body, not to the head
    if (ulKeyword != npos && ulKeyword + cbKeyword > strHead.length())
        ulKeyword = npos;
    if (ulOpen == npos || ulClose == npos || ulKeyword == npos)
    {
        if (!DiagReportedElsewhere(run))
            printf("\n:Cannot handle template \"%s\"", strHead.c_str());
        return false;
    }
    if (ulClose > ulOpen)
        strArgs.assign(strHead.c_str() + ulOpen + 1, strHead.c_str() + ulClose);
    if (run.ulVerbosity >= 2)
        printf("\nfound template \"%s\"", strArgs.c_str());
    return true;
}

// Reads the class name behind the keyword; ulNameEnd receives its end.
static bool ReadClassName(QuilletRun &run, const BSString &strDeclText, ULONG ulKeyword,
                          ULONG cbKeyword, ULONG ulBrace, BSString &strName, ULONG &ulNameEnd)
{
    ULONG ulName = strDeclText.find_first_not_of(' ', ulKeyword + cbKeyword);
    if (ulName != npos && ulName <= ulBrace)
    {
        ulNameEnd = strDeclText.find(' ', ulName);
        if (ulNameEnd == npos || ulNameEnd > ulBrace)
            ulNameEnd = ulBrace;
        strName.assign(strDeclText.c_str() + ulName, strDeclText.c_str() + ulNameEnd);
        strName.normalize_spaces();
    }
    if (!strName.length())
    {
        if (!DiagReportedElsewhere(run))
            printf("\n  warning: cannot handle class/struct \"%s\"", strDeclText.c_str());
        return false;
    }
    return true;
}

// "typedef struct _X { ... } X, *PX;" also declares the type name X.
static void ReadTypedef(QLSourceFile *pSourceFile, const BSString &strClassText,
                        ULONG ulBrace, QLClass *pClass)
{
    // Only a class text that starts as a typedef declares one: a typedef
    // in the body is a member.
    ULONG ulTypedef = strClassText.find("typedef ");
    if (ulTypedef == npos || ulTypedef > strClassText.find('{'))
        return;
    // "} *PX;" declares the pointer type PX
    ULONG ulStart = strClassText.find_first_not_of(" *&", ulBrace + 1);
    if (ulStart == npos)
        ulStart = strClassText.length();
    ULONG ulEnd = strClassText.find_first_of(" ,;", ulStart);
    if (ulEnd == npos)
        ulEnd = strClassText.length();
    BSString strTypedef;
    if (ulEnd > ulStart)
        strTypedef.assign(strClassText.c_str() + ulStart, strClassText.c_str() + ulEnd);
    QLTypedef *pTypedef = pSourceFile->run.Add(new QLTypedef(pSourceFile, strTypedef, pClass));

    // Its declaration for its page: the class text without the body.
    const char *pcsz = strClassText.c_str();
    ULONG ulOpen = strClassText.find('{');
    BSString strHead(pcsz, pcsz + (ulOpen == npos ? 0 : ulOpen));
    BSString strTail(pcsz + ulBrace + 1, pcsz + strClassText.length());
    strHead.normalize_spaces();
    strTail.normalize_spaces();
    std::string strDecl(strHead.c_str());
    size_t ulName = strDecl.rfind(pClass->strPlainName.c_str());
    strDecl += ' ';
    strDecl += strTail.c_str();
    pTypedef->strDeclaration = strDecl.c_str();
    if (ulName != std::string::npos && pClass->strPlainName.length())
        pTypedef->ulClassNamePos = (ULONG)ulName;
}

// "typedef struct { ... } NAME;": a structure without a name of its own is
// named by the typedef, the first word behind its body. False (and nothing
// said) for any other declaration, or when the body or the name is missing.
static bool ReadTypedefName(QLSourceFile *pSourceFile, const BSString &strDeclText,
                            ULONG ulKeyword, ULONG cbKeyword, ULONG ulBrace,
                            const char *pcszPos, BSString &strName)
{
    ULONG ulTypedef = strDeclText.find("typedef ");
    if (ulTypedef == npos || ulTypedef > ulKeyword)
        return false;
    for (ULONG ul = ulKeyword + cbKeyword; ul < ulBrace; ++ul)
        if (strDeclText[ul] != ' ' && strDeclText[ul] != '\n' && strDeclText[ul] != '\t')
            return false;
    const char *pStart = pcszPos;
    while (*pStart == ' ')
        ++pStart;
    const char *pClose = nullptr;
    if (!FindDeclarationEnd(CacheFor(pSourceFile), pStart, &pClose))
        return false;
    const char *p = pClose + 1;
    while (*p == ' ' || *p == '\n' || *p == '\t')
        ++p;
    const char *pEnd = p + strcspn(p, " \t\n,;");
    strName.assign(p, pEnd);
    return strName.length() != 0;
}

QLClass *ParseClass(QLSourceFile *pSourceFile,
                    BSString &strComment,
                    BSString &strDeclText,
                    const char **ppcszPos,
                    QLClass *pOuter,
                    const BSString *pstrScope,
                    const BSString *pstrPlainScope)
{
    QuilletRun &run = pSourceFile->run;
    (void)strComment;
    if (run.ulVerbosity >= 4)
    {
        printf("\n  Entering ParseClass");
        fflush(stdout);
    }

    ULONG cbKeyword = 0;
    ULONG ulKeyword = FindKeyword(strDeclText, 0, cbKeyword);
    if (ulKeyword == npos)
        ulKeyword = FindUnnamedKeyword(strDeclText, cbKeyword);
    if (ulKeyword == npos)
        return nullptr;
    ULONG ulBrace = strDeclText.find('{', ulKeyword);
    if (ulBrace == npos)
        return nullptr;
    BSString strHead(strDeclText.c_str(), strDeclText.c_str() + ulBrace);

    BSString strArgs;
    bool fTemplate = strHead.find("template") != npos;
    if (fTemplate && !ReadTemplate(run, strDeclText, strHead, strArgs, ulKeyword, cbKeyword))
        return nullptr;

    // The head as C++ reads it; a head that does not read so (or has no
    // name) is taken word by word.
    BSString strName;
    ULONG ulNameEnd = 0;
    ULONG ulAfterKeyword = ulKeyword + cbKeyword;
    std::string strHeadCode = ctext::BlankComments(strDeclText.c_str() + ulAfterKeyword,
                                                   ulBrace - ulAfterKeyword);
    ctext::ClassHead Head;
    bool fHeadRead = ctext::ReadClassHead(strHeadCode, Head) && Head.ulNameBegin != ctext::npos;
    bool fNamedByTypedef = false;
    if (fHeadRead)
    {
        strName.assign(strHeadCode.c_str() + Head.ulNameBegin, strHeadCode.c_str() + Head.ulNameEnd);
        strName.normalize_spaces();
    }
    else if ((fNamedByTypedef = !fTemplate && ReadTypedefName(pSourceFile, strDeclText, ulKeyword,
                                                              cbKeyword, ulBrace, *ppcszPos,
                                                              strName)))
        ulNameEnd = ulBrace;
    else if (!ReadClassName(run, strDeclText, ulKeyword, cbKeyword, ulBrace, strName, ulNameEnd))
        return nullptr;
    BSString strPlainName(strName);
    if (pstrScope && pstrPlainScope)
    {
        strName = *pstrScope + "::" + strName;
        strPlainName = *pstrPlainScope + "::" + strPlainName;
    }
    else if (pOuter)
    {
        strName = pOuter->strName + "::" + strName;
        strPlainName = pOuter->strPlainName + "::" + strPlainName;
    }
    if (fTemplate)
        strName = strPlainName + "<" + strArgs + ">";

    if (run.ulVerbosity >= 3)
        printf("\n  Found struct/class: \"%s\"", strName.c_str());
    else if (run.ulVerbosity >= 1)
    {
        printf(".");
        fflush(stdout);
    }

    BSString strBases;
    ULONG ulColon = fHeadRead ? npos : strDeclText.find(':', ulNameEnd);
    if (ulColon != npos && ulColon < ulBrace)
    {
        ULONG ulBases = strDeclText.find_first_not_of(' ', ulColon + 1);
        ULONG ulBasesEnd = strDeclText.find_first_of("\n{", ulBases);
        if (ulBases != npos && ulBasesEnd > ulBases)
            strBases.assign(strDeclText.c_str() + ulBases, strDeclText.c_str() + ulBasesEnd);
    }

    const char *pStart = *ppcszPos;
    while (*pStart == ' ')
        ++pStart;
    const char *pClose = nullptr;
    const char *pSemicolon = FindDeclarationEnd(CacheFor(pSourceFile), pStart, &pClose);
    if (!pSemicolon)
        return nullptr;

    BSString strClassText(pStart, pSemicolon + 1);
    BSString strDefinition(strClassText);
    FormatDefinition(strDefinition);
    QLClass *pClass = run.Add(new QLClass(pSourceFile, strName, strPlainName, strDefinition));
    if (fHeadRead && Head.ulColon != ctext::npos)
        ReadBaseList(strHeadCode.substr(Head.ulColon + 1), pClass);
    else
        ReadBaseWords(strBases, pClass);
    if (!fNamedByTypedef)
        ReadTypedef(pSourceFile, strClassText, (ULONG)(pClose - pStart), pClass);

    // The members' comments are walked here, with the class, and not again
    // by the caller's walk, which goes on behind the declaration.
    {
        NestedWalkCache Aside(run.Walk.Scan);
        DiagTextCopy Copy(run, strClassText.c_str(), pStart);
        ScopeWalk Walk(run, strClassText.c_str(), strClassText.length(), pStart);
        pSourceFile->ParseText(strClassText.c_str(), pClass);
    }
    *ppcszPos = pSemicolon + 1;
    return pClass;
}
