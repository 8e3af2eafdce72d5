// Declarations other than functions: case labels, #define statements,
// structures and classes with their base classes, templates and typedefs.
#include "quillet/declparse.h"

#include <cstdio>
#include <cstring>

#include "quillet/format.h"
#include "quillet/model.h"

static const ULONG npos = BSString::npos;

// The progress mark of a define: a dot below verbosity 3 (also at 0), the
// found text from 3 on.
static void ReportDefine(const char *pcszFormat, const BSString &strName)
{
    if (G_ulVerbosity >= 3)
        printf(pcszFormat, strName.c_str());
    else
    {
        printf(".");
        fflush(stdout);
    }
}

static const char *SkipBlanksAndBreaks(const char *p)
{
    while (*p == ' ' || *p == '\n' || *p == '\r')
        ++p;
    return p;
}

// "case LABEL:" -- the label runs to the next colon anywhere behind it.
static QLDefine *ParseCase(QLSourceFile *pSourceFile, const char *p)
{
    p = SkipBlanksAndBreaks(p + 4);
    const char *pColon = strchr(p, ':');
    if (!pColon)
        return nullptr;
    BSString strLabel(p, pColon);
    strLabel.normalize_spaces();
    ReportDefine("Found case: %s\n", strLabel);
    return new QLDefine(pSourceFile, strLabel);
}

// "#define NAME value" or "#define NAME(args) ..."; a define without a
// value documents nothing.
static QLDefine *ParseDefine(QLSourceFile *pSourceFile, const char *p)
{
    p = SkipBlanksAndBreaks(p + 7);
    const char *pEOL = strchr(p, '\n');
    if (!pEOL)
        pEOL = p + strlen(p);
    BSString strLine(p, pEOL);
    ULONG ulParen = strLine.find('(');
    ULONG ulBlank = strLine.find(' ');
    BSString strName;
    if (ulParen != npos && (ulBlank == npos || ulBlank > ulParen))
    {
        if (strLine.find(')') != npos)
            strName.assign(p, p + ulParen);
    }
    else if (ulBlank != npos)
        strName.assign(p, p + ulBlank);
    if (!strName.length())
        return nullptr;
    ReportDefine("Found #define: %s\n", strName);
    strName.normalize_spaces();
    return new QLDefine(pSourceFile, strName);
}

QLDefine *QLSourceFile::ParseCaseOrDefine(BSString &strComment, const char *pcszAfter)
{
    (void)strComment;
    const char *p = SkipBlanksAndBreaks(pcszAfter);
    if (strncmp(p, "case", 4) == 0)
        return ParseCase(this, p);
    if (strncmp(p, "#define", 7) == 0)
        return ParseDefine(this, p);
    return nullptr;
}

// ---------------------------------------------------------------------------
// Classes
// ---------------------------------------------------------------------------

// Appends the base-class names of a base list (the first line behind the
// colon): every word but "public" and "virtual", cut at its first "<".
static void ReadBaseNames(const BSString &strBases, QLClass *pClass)
{
    BSString strWord;
    for (ULONG ul = 0;
         strBases.nth_word(ul, strWord, 0, G_pcszLinkBeginChars, G_pcszLinkEndChars);
         ++ul)
    {
        if (strWord == "public" || strWord == "virtual")
            continue;
        ULONG ulAngle = strWord.find('<');
        BSString *pName = new BSString(ulAngle == npos ? strWord : BSString(strWord.c_str(), strWord.c_str() + ulAngle));
        pClass->ParentNames.Append(pName);
    }
}

// The end of a declaration in the source text: the ";" behind the brace
// that closes the first "{", with comments skipped while counting. Null if
// the body or the semicolon is missing; *ppClose receives the brace.
static const char *FindDeclarationEnd(const char *pStart, const char **ppClose)
{
    const char *p = strchr(pStart, '{');
    if (!p)
        return nullptr;
    ULONG cDepth = 0;
    for (; *p; ++p)
    {
        if (p[0] == '/' && p[1] == '*')
        {
            const char *pEnd = strstr(p + 2, "*/");
            if (!pEnd)
                return nullptr;
            p = pEnd + 1;
        }
        else if (p[0] == '/' && p[1] == '/')
        {
            while (p[1] && p[1] != '\n')
                ++p;
        }
        else if (*p == '{')
            ++cDepth;
        else if (*p == '}' && --cDepth == 0)
        {
            *ppClose = p;
            return strchr(p, ';');
        }
    }
    return nullptr;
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

// The template arguments of a template head and the keyword behind them.
// False (after the message) if the head cannot be read.
static bool ReadTemplate(const BSString &strDeclText, const BSString &strHead,
                         BSString &strArgs, ULONG &ulKeyword, ULONG &cbKeyword)
{
    ULONG ulOpen = strHead.find('<');
    ULONG ulClose = strHead.find('>');
    if (ulOpen != npos && ulClose != npos)
        ulKeyword = FindKeyword(strDeclText, ulClose, cbKeyword);
    if (ulOpen == npos || ulClose == npos || ulKeyword == npos)
    {
        printf("\n:Cannot handle template \"%s\"", strHead.c_str());
        return false;
    }
    if (ulClose > ulOpen)
        strArgs.assign(strHead.c_str() + ulOpen + 1, strHead.c_str() + ulClose);
    if (G_ulVerbosity >= 2)
        printf("\nfound template \"%s\"", strArgs.c_str());
    return true;
}

// Reads the class name behind the keyword; ulNameEnd receives its end.
static bool ReadClassName(const BSString &strDeclText, ULONG ulKeyword, ULONG cbKeyword,
                          ULONG ulBrace, BSString &strName, ULONG &ulNameEnd)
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
        printf("\n  warning: cannot handle class/struct \"%s\"", strDeclText.c_str());
        return false;
    }
    return true;
}

// "typedef struct _X { ... } X, *PX;" also declares the type name X.
static void ReadTypedef(QLSourceFile *pSourceFile, const BSString &strClassText,
                        ULONG ulBrace, QLClass *pClass)
{
    if (strClassText.find("typedef ") == npos)
        return;
    ULONG ulStart = strClassText.find_first_not_of(' ', ulBrace + 1);
    if (ulStart == npos)
        ulStart = strClassText.length();
    ULONG ulEnd = strClassText.find_first_of(" ,;", ulStart);
    if (ulEnd == npos)
        ulEnd = strClassText.length();
    BSString strTypedef;
    if (ulEnd > ulStart)
        strTypedef.assign(strClassText.c_str() + ulStart, strClassText.c_str() + ulEnd);
    new QLTypedef(pSourceFile, strTypedef, pClass);
}

QLClass *ParseClass(QLSourceFile *pSourceFile,
                    BSString &strComment,
                    BSString &strDeclText,
                    const char **ppcszPos)
{
    (void)strComment;
    if (G_ulVerbosity >= 4)
    {
        printf("\n  Entering ParseClass");
        fflush(stdout);
    }

    ULONG cbKeyword = 0;
    ULONG ulKeyword = FindKeyword(strDeclText, 0, cbKeyword);
    if (ulKeyword == npos)
        return nullptr;
    ULONG ulBrace = strDeclText.find('{', ulKeyword);
    if (ulBrace == npos)
        return nullptr;
    BSString strHead(strDeclText.c_str(), strDeclText.c_str() + ulBrace);

    BSString strArgs;
    bool fTemplate = strHead.find("template") != npos;
    if (fTemplate && !ReadTemplate(strDeclText, strHead, strArgs, ulKeyword, cbKeyword))
        return nullptr;

    BSString strName;
    ULONG ulNameEnd = 0;
    if (!ReadClassName(strDeclText, ulKeyword, cbKeyword, ulBrace, strName, ulNameEnd))
        return nullptr;
    BSString strPlainName(strName);
    if (fTemplate)
        strName = strPlainName + "<" + strArgs + ">";

    if (G_ulVerbosity >= 3)
        printf("\n  Found struct/class: \"%s\"", strName.c_str());
    else if (G_ulVerbosity >= 1)
    {
        printf(".");
        fflush(stdout);
    }

    BSString strBases;
    ULONG ulColon = strDeclText.find(':', ulNameEnd);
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
    const char *pSemicolon = FindDeclarationEnd(pStart, &pClose);
    if (!pSemicolon)
        return nullptr;

    BSString strClassText(pStart, pSemicolon + 1);
    BSString strDefinition(strClassText);
    FormatDefinition(strDefinition);
    QLClass *pClass = new QLClass(pSourceFile, strName, strPlainName, strDefinition);
    ReadBaseNames(strBases, pClass);
    ReadTypedef(pSourceFile, strClassText, (ULONG)(pClose - pStart), pClass);

    // The members' comments are walked here, with the class, and not again
    // by the caller's walk, which goes on behind the declaration.
    pSourceFile->ParseText(strClassText.c_str(), pClass);
    *ppcszPos = pSemicolon + 1;
    return pClass;
}
