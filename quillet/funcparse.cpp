// Function declarations: name, class, return text and parameters of a
// function definition, read from the text between its comment and the
// opening brace of its body.
//
// The reading is line-oriented on purpose: parameters are expected one per
// line, each optionally followed by a "//" comment that describes it and
// may go on in further "//" lines.
#include "quillet/funcparse.h"

#include <cstdio>
#include <cstring>

#include "quillet/ctext.h"
#include "quillet/diagnostics.h"
#include "quillet/format.h"
#include "quillet/model.h"
#include "quillet/textpool.h"

static const ULONG npos = BSString::npos;

// A copy of str from ulOfs on in which every "//" and the rest of its line
// are blanks, so that a search cannot find anything inside a line comment.
static BSString BlankLineComments(const BSString &str, ULONG ulOfs)
{
    BSString strCopy(str, ulOfs);
    strCopy.reserve(0);
    char *p = const_cast<char *>(strCopy.c_str());
    ULONG cb = strCopy.length();
    for (ULONG ul = 0; ul + 1 < cb; ++ul)
        if (p[ul] == '/' && p[ul + 1] == '/')
            for (; ul < cb && p[ul] != '\n'; ++ul)
                p[ul] = ' ';
    return strCopy;
}

ULONG FindOutsideLineComments(const BSString &str, const char *pcszPattern, ULONG ulOfs)
{
    if (ulOfs >= str.length())
        return npos;
    ULONG ulFound = BlankLineComments(str, ulOfs).find(pcszPattern);
    return ulFound == npos ? npos : ulFound + ulOfs;
}

// Removes the first occurrence of pcszWord from str; true if there was one.
static bool RemoveFirst(BSString &str, const char *pcszWord)
{
    ULONG ul = str.find(pcszWord);
    if (ul == npos)
        return false;
    str.erase(ul, (ULONG)strlen(pcszWord));
    return true;
}

void StripReturnQualifiers(const BSString &strReturnText,
                           BSString &strReturn,
                           bool *pfStatic,
                           bool *pfVirtual)
{
    static const char *const apcszQualifiers[] = {
        "SOM_Scope", "SOMLINK", "EXPENTRY", "extern", "inline", "_System",
        "_Optlink", "_Pascal", "_Far32", "_Far16", "_Export"};

    *pfStatic = false;
    *pfVirtual = false;
    strReturn = strReturnText;
    if (!strReturnText.length())
        return;
    for (const char *pcsz : apcszQualifiers)
        RemoveFirst(strReturn, pcsz);
    strReturn.normalize_spaces();
    // No trimming after these two: "static BOOL" keeps the blank before BOOL.
    *pfStatic = RemoveFirst(strReturn, "static");
    *pfVirtual = RemoveFirst(strReturn, "virtual");
}

// ---------------------------------------------------------------------------
// QLArgument
// ---------------------------------------------------------------------------

// Replaces every pcszFrom (two characters) by pcszTo until none is left.
// Each replacement moves the mark one place to the right, so the search
// resumes one place before the last hit (a mark in front may now match).
static void ReplaceAll(BSString &str, const char *pcszFrom, const char *pcszTo)
{
    BSString strTo(pcszTo);
    ULONG ul = 0;
    while ((ul = str.find(pcszFrom, ul)) != npos)
    {
        str.replace(ul, 2, strTo);
        ul = ul ? ul - 1 : 0;
    }
}

QLArgument::QLArgument(const BSString &strDeclaration, const BSString &strComment, BOOL &fCounts)
    : BSRoot(&tClass)
{
    if (strDeclaration.find(' ') == npos)
        strType = strDeclaration;
    else
    {
        // Pointer and reference marks stick to the name: "char* p" and
        // "char * p" both split into "char *" and "p".
        BSString strCopy(strDeclaration);
        ReplaceAll(strCopy, "* ", " *");
        ReplaceAll(strCopy, "& ", " &");
        ULONG ulSplit = strCopy.rfind('*');
        if (ulSplit == npos)
            ulSplit = strCopy.rfind('&');
        if (ulSplit == npos)
            ulSplit = strCopy.rfind(' ');
        strType.assign(strCopy.c_str(), strCopy.c_str() + ulSplit + 1);
        strName.assign(strCopy.c_str() + ulSplit + 1, strCopy.c_str() + strCopy.length());
        strType.normalize_spaces();
        strName.normalize_spaces();
    }
    PoolText(strType);
    PoolText(strName);
    fCounts = strType.length() && strType != "VOID" && strType != "void";
    strDescription = strComment;
    FormatParagraphs(strDescription);
}

// ---------------------------------------------------------------------------
// Parameter list
// ---------------------------------------------------------------------------

// The text between two positions of str; empty when they coincide (or the
// end lies before the start).
static BSString Between(const BSString &str, ULONG ulBegin, ULONG ulEnd)
{
    if (ulEnd == npos || ulEnd > str.length())
        ulEnd = str.length();
    if (ulEnd <= ulBegin)
        return BSString();
    return BSString(str.c_str() + ulBegin, str.c_str() + ulEnd);
}

// Appends the "//" lines that continue a parameter's comment. ulLine is the
// start of the line after the parameter's line; returns the end of the
// last line read (npos when it had no line break), or ulLineEnd unchanged
// when nothing was appended.
static ULONG ReadContinuation(const BSString &strParams, const BSString &strBlanked,
                              ULONG ulLine, ULONG ulLineEnd, bool fLast, BSString &strComment)
{
    while (ulLine != npos && ulLine < strParams.length())
    {
        ULONG ulSlash = strParams.find("//", ulLine);
        if (ulSlash == npos)
            break;
        ULONG ulComma = strBlanked.find(',', ulLine);
        if (ulComma == npos)
        {
            // The last parameter takes everything behind the first
            // continuation "//", further lines included.
            if (fLast)
                strComment.append(Between(strParams, ulSlash + 2, npos));
            break;
        }
        if (ulSlash > ulComma)
            break;          // the comment of a later parameter
        ULONG ulEOL = strParams.find('\n', ulSlash);
        strComment.append(Between(strParams, ulSlash + 2, ulEOL));
        ulLineEnd = ulEOL;
        if (ulEOL == npos)
            break;
        ulLine = ulEOL + 1;
    }
    return ulLineEnd;
}

// The first "//" that starts in [ulFrom, ulTo) of str (ulTo npos: up to
// the end), or npos.
static ULONG FindSlashes(const BSString &str, ULONG ulFrom, ULONG ulTo)
{
    if (ulTo == npos || ulTo > str.length())
        ulTo = str.length();
    const char *p = str.c_str();
    for (ULONG ul = ulFrom; ul < ulTo; ++ul)
        if (p[ul] == '/' && p[ul + 1] == '/')
            return ul;
    return npos;
}

// Reads the parameters, one per line, into Arguments and builds the
// parameter-type list "(type, type)".
//
// Every search starts at the beginning of a line, where no line comment
// is open, so one copy with the line comments blanked out serves all the
// comma searches; and a comment is looked for on the parameter's own line
// only. Each step thus looks at the text up to the next comma or line
// end, and a long parameter list is read in one pass.
//
// With diagnostics on, LeftOut receives the parameters written behind a
// comma on a parameter's own line, which this reading skips.
static void ReadParameters(const BSString &strParams, QLList<QLArgument> &Arguments,
                           BSString &strTypes, std::vector<BSString> &LeftOut)
{
    strTypes = "(";
    bool fFirstType = true;
    BSString strBlanked = BlankLineComments(strParams, 0);
    ULONG ulPos = 0;
    for (;;)
    {
        ULONG ulComma = strBlanked.find(',', ulPos);
        ULONG ulEOL = strParams.find('\n', ulPos);
        bool fLast = (ulComma == npos);
        // The comment of a parameter counts only on its own line, except
        // for the last one, which runs to the end of the text.
        ULONG ulSlash = FindSlashes(strParams, ulPos, fLast ? npos : ulEOL);

        BSString strParam, strComment;
        ULONG ulLineEnd = ulEOL;   // end of the last line read
        if (fLast)
        {
            strParam = Between(strParams, ulPos, ulSlash);
            if (ulSlash != npos)
            {
                ulLineEnd = strParams.find('\n', ulSlash);
                strComment = Between(strParams, ulSlash + 2, ulLineEnd);
            }
        }
        else
        {
            strParam = Between(strParams, ulPos, ulComma);
            if (ulSlash != npos)
                strComment = Between(strParams, ulSlash + 2, ulEOL);
        }
        strParam.normalize_spaces();

        if (strComment.length() && ulLineEnd != npos)
            ulLineEnd = ReadContinuation(strParams, strBlanked, ulLineEnd + 1, ulLineEnd, fLast,
                                         strComment);

        if (strParam.length())
        {
            BOOL fCounts = FALSE;
            QLArgument *pArg = new QLArgument(strParam, strComment, fCounts);
            Arguments.Append(pArg);
            if (fCounts)
            {
                if (!fFirstType)
                    strTypes += ", ";
                strTypes += pArg->strType;
                fFirstType = false;
            }
        }

        if (!fLast)
            DiagCollectLeftOut(strBlanked, ulComma + 1, ulLineEnd, LeftOut);
        if (fLast || ulLineEnd == npos)
            break;
        ulPos = ulLineEnd + 1;
    }
    strTypes += ")";
}

// ---------------------------------------------------------------------------
// QLFunction::CreateFunction
// ---------------------------------------------------------------------------

static void Trace(ULONG ulLevel, const char *pcszText)
{
    if (G_ulVerbosity >= ulLevel)
    {
        printf("%s", pcszText);
        fflush(stdout);
    }
}

// The name qualified by the class being walked or by the pseudo-SOM class
// whose method prefix it carries.
static BSString QualifyName(QLSourceFile *pSourceFile, QLClass *pClass, const BSString &strName)
{
    if (pClass)
        return pClass->strName + "::" + strName;
    QLSomClass *pSom = nullptr;
    for (QLSomClass *p : pSourceFile->SomClasses)
        if (strncmp(strName.c_str(), p->strPrefix.c_str(), p->strPrefix.length()) == 0)
            pSom = p;   // the latest matching class wins
    Trace(4, "\n    Checked @@somclass");
    if (pSom)
        return pSom->strName + "::" + BSString(strName, pSom->strPrefix.length());
    return strName;
}

// The position behind a closing parenthesis (already blanked) and all
// blanks, line breaks and "//" comments that follow it.
static ULONG SkipToNextToken(const BSString &str, ULONG ul)
{
    const char *p = str.c_str();
    ULONG cb = str.length();
    while (ul < cb)
    {
        char c = p[ul];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r')
            ++ul;
        else if (c == '/' && ul + 1 < cb && p[ul + 1] == '/')
        {
            while (ul < cb && p[ul] != '\n')
                ++ul;
        }
        else
            break;
    }
    return ul;
}

// Words that may stand with a parenthesized group behind a parameter list.
static bool IsQualifierCall(const std::string &strWord)
{
    return strWord == "noexcept" || strWord == "throw" || strWord == "__attribute__"
           || strWord == "__attribute" || strWord == "__declspec" || strWord == "alignas";
}

// Reads what stands between the closing parenthesis at ulClose and the
// body: a function's qualifiers ("const", "volatile", "&", "&&",
// "noexcept(...)", "override", "final", "= 0", attributes, a trailing
// return type "-> T", a macro that is a plain word). ulStop receives where
// the text that is no qualifier begins: the "{", the ":" of an initializer
// list or "try". False when something else stands there (a parameter list
// behind a macro call's name, a ";", a "#"), which is then read as
// before.
static bool ReadQualifiers(const BSString &strDeclText, ULONG ulClose, ULONG &ulStop)
{
    ULONG ulFrom = ulClose + 1;
    std::string str = ctext::BlankComments(strDeclText.c_str() + ulFrom,
                                           strDeclText.length() - ulFrom);
    size_t ul = 0;
    for (;;)
    {
        while (ul < str.size() && ctext::IsBlank(str[ul]))
            ++ul;
        if (ul >= str.size() || str[ul] == '{')
            break;
        char c = str[ul];
        if (c == ':' && str.compare(ul, 2, "::") != 0)
            break;
        if (ctext::IsIdentStart(c))
        {
            size_t ulWord = ul;
            while (ul < str.size() && ctext::IsIdentChar(str[ul]))
                ++ul;
            std::string strWord = str.substr(ulWord, ul - ulWord);
            if (strWord == "try")
            {
                ul = ulWord;
                break;
            }
            size_t ulNext = ul;
            while (ulNext < str.size() && ctext::IsBlank(str[ulNext]))
                ++ulNext;
            if (ulNext < str.size() && str[ulNext] == '(')
            {
                size_t ulEnd = IsQualifierCall(strWord) ? ctext::FindGroupEnd(str, ulNext)
                                                        : ctext::npos;
                if (ulEnd == ctext::npos)
                    return false;
                ul = ulEnd + 1;
            }
            continue;
        }
        if (c == '&' || (c == '=' && str.compare(ul, 2, "==") != 0))
        {
            ++ul;
            continue;
        }
        if (c >= '0' && c <= '9')
        {
            while (ul < str.size() && ctext::IsIdentChar(str[ul]))
                ++ul;
            continue;
        }
        if (c == '[' && str.compare(ul, 2, "[[") == 0)
        {
            size_t ulEnd = ctext::FindGroupEnd(str, ul);
            if (ulEnd == ctext::npos)
                return false;
            ul = ulEnd + 1;
            continue;
        }
        if (str.compare(ul, 2, "->") == 0)
        {
            // the trailing return type runs to the body
            for (ul += 2; ul < str.size() && str[ul] != '{'; ++ul)
                if (str[ul] == ';' || str[ul] == '#')
                    return false;
                else if (str[ul] == '(' || str[ul] == '[')
                {
                    size_t ulEnd = ctext::FindGroupEnd(str, ul);
                    if (ulEnd == ctext::npos)
                        return false;
                    ul = ulEnd;
                }
            break;
        }
        return false;
    }
    ulStop = ulFrom + (ULONG)ul;
    return true;
}

// Checks the head "return-text name"; fills the two parts or warns.
static bool SplitHead(const BSString &strHead, BSString &strReturn, BSString &strName)
{
    bool fOK = strHead.find(';') == npos && strHead.find('#') == npos;
    if (fOK)
    {
        ULONG ulBlank = strHead.rfind(' ');
        if (ulBlank == npos)
            strName = strHead;
        else
        {
            strReturn.assign(strHead.c_str(), strHead.c_str() + ulBlank);
            strName.assign(strHead.c_str() + ulBlank + 1, strHead.c_str() + strHead.length());
        }
        fOK = strReturn.find("//") == npos && strReturn.find("/*") == npos && strName.length();
    }
    if (!fOK && !DiagReportedElsewhere())
        printf("\n  --> Warning: cannot handle \"%s\", skipping", strHead.c_str());
    return fOK;
}

// Everything from the name on: qualification, parameters, construction.
static QLFunction *BuildFunction(QLSourceFile *pSourceFile, QLClass *pClass,
                                 BSString &strDeclText, ULONG ulOpen,
                                 const BSString &strReturn, const BSString &strName)
{
    if (G_ulVerbosity >= 3)
        printf("\n  Found function: \"%s\"", strName.c_str());
    else if (G_ulVerbosity >= 1)
        printf(".");
    fflush(stdout);

    BSString strQualified = QualifyName(pSourceFile, pClass, strName);

    ULONG ulClose = FindOutsideLineComments(strDeclText, ")", ulOpen + 1);
    if (ulClose == npos)
    {
        printf("\nError in func \"%s\": Cannot find end of parameters. Skipping.\n",
               strName.c_str());
        return nullptr;
    }
    // The qualifiers behind the parameter list belong to the prototype.
    BSString strQualifiers;
    ULONG ulStop = npos;
    if (ReadQualifiers(strDeclText, ulClose, ulStop))
    {
        strQualifiers = Between(strDeclText, ulClose + 1, ulStop);
        BSString strCode(ctext::BlankComments(strQualifiers.c_str(), strQualifiers.length()).c_str());
        strQualifiers = strCode;
        strQualifiers.normalize_spaces();
    }

    strDeclText.reserve(0);
    char *pDecl = const_cast<char *>(strDeclText.c_str());
    pDecl[ulClose] = ' ';
    // The parameter text runs on to the next token (behind the
    // qualifiers, which become blanks in it), so a comment behind the
    // closing parenthesis belongs to the last parameter.
    BSString strParams;
    if (strQualifiers.length())
    {
        std::string strCode = ctext::BlankComments(pDecl + ulClose, ulStop - ulClose);
        BSString strCopy(strDeclText, ulOpen + 1, ulStop - ulOpen - 1);
        strCopy.reserve(0);
        char *pCopy = const_cast<char *>(strCopy.c_str());
        for (ULONG ul = ulClose; ul < ulStop; ++ul)
            if (strCode[ul - ulClose] != ' ' && strCode[ul - ulClose] != '\n')
                pCopy[ul - ulOpen - 1] = ' ';
        strParams = strCopy;
    }
    else
        strParams = Between(strDeclText, ulOpen + 1, SkipToNextToken(strDeclText, ulClose));
    if (G_ulVerbosity >= 4)
    {
        printf("\n    Checking params \"%s\"...", strParams.c_str());
        fflush(stdout);
    }

    QLList<QLArgument> Arguments;
    BSString strTypes;
    std::vector<BSString> LeftOut;
    ReadParameters(strParams, Arguments, strTypes, LeftOut);
    QLFunction *pFunction = new QLFunction(pSourceFile, strName, strQualified + strTypes,
                                           strReturn, strTypes, Arguments);
    if (strQualifiers.length())
    {
        PoolText(strQualifiers);
        pFunction->strQualifiers = strQualifiers;
    }
    DiagFunction(pFunction, LeftOut, strDeclText, ulClose);
    Trace(4, "\n    Done with params.");
    Trace(3, "OK");
    return pFunction;
}

QLFunction *QLFunction::CreateFunction(QLSourceFile *pSourceFile,
                                       QLClass *pClass,
                                       BSString &strComment,
                                       BSString &strDeclText)
{
    (void)strComment;   // the caller attaches it
    Trace(4, "\n  Entering QLFunction::CreateFunction(QLSourceFile*,QLClass*,string&,string&)");

    ULONG ulOpen = strDeclText.find('(');
    if (ulOpen == npos || ulOpen == 0)
    {
        if (G_ulVerbosity >= 4)
        {
            printf("\n    \"%s\" has no params; leaving ParseFunction", strDeclText.c_str());
            fflush(stdout);
        }
        return nullptr;
    }

    // "struct alignas(8) S {" is a structure, not a function "alignas".
    if (ctext::IsClassHead(strDeclText.c_str(), strDeclText.length()))
    {
        Trace(4, "\n    a class head; leaving ParseFunction");
        return nullptr;
    }

    BSString strHead(strDeclText, 0, ulOpen);
    strHead.normalize_spaces();
    if (G_ulVerbosity >= 4)
    {
        printf("\n    strBeforeBracket: \"%s\"", strHead.c_str());
        fflush(stdout);
    }

    QLFunction *pFunction = nullptr;
    BSString strReturn, strName;
    if (SplitHead(strHead, strReturn, strName))
        pFunction = BuildFunction(pSourceFile, pClass, strDeclText, ulOpen, strReturn, strName);

    Trace(3, " FuncDone");
    Trace(4, "\n  Leaving QLFunction::CreateFunction(QLSourceFile*,QLClass*,string&,string&)");
    return pFunction;
}
