// Function declarations: name, class, return text and parameters of a
// function definition, read from the text between its comment and the
// opening brace of its body.
//
// The text is read as C and C++ group it (comments, literals, nested
// brackets); each parameter may be followed by a "//" comment that
// describes it and may go on in further "//" lines.
#include "quillet/funcparse.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "quillet/ctext.h"
#include "quillet/diagnostics.h"
#include "quillet/format.h"
#include "quillet/model.h"
#include "quillet/run.h"
#include "quillet/scopes.h"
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

static bool FindParameterCommas(const std::string &strCode, bool fAngles,
                                std::vector<size_t> &Commas);

// The last c of str outside brackets ((), [], <>), or npos; the plain
// rfind where str has no brackets.
static ULONG RFindOutsideBrackets(const BSString &str, char c)
{
    const char *p = str.c_str();
    ULONG ulFound = npos;
    LONG lDepth = 0;
    for (ULONG ul = 0; ul < str.length(); ++ul)
    {
        char ch = p[ul];
        if (ch == '(' || ch == '[' || ch == '<')
            ++lDepth;
        else if ((ch == ')' || ch == ']' || ch == '>') && lDepth > 0)
            --lDepth;
        else if (ch == c && lDepth == 0)
            ulFound = ul;
    }
    return ulFound;
}

// Splits a declaration into type and name: pointer and reference marks
// stick to the name ("char* p" and "char * p" both give "char *" and
// "p"); the name is what follows the last "*", else the last "&", else
// the last blank, outside brackets.
static void SplitTypeAndName(const BSString &strDeclaration, BSString &strType, BSString &strName)
{
    if (strDeclaration.find(' ') == npos)
    {
        strType = strDeclaration;
        strName = BSString();
        return;
    }
    BSString strCopy(strDeclaration);
    ReplaceAll(strCopy, "* ", " *");
    ReplaceAll(strCopy, "& ", " &");
    bool fBrackets = strCopy.find_first_of("([<") != npos;
    ULONG ulSplit = fBrackets ? RFindOutsideBrackets(strCopy, '*') : strCopy.rfind('*');
    if (ulSplit == npos)
        ulSplit = fBrackets ? RFindOutsideBrackets(strCopy, '&') : strCopy.rfind('&');
    if (ulSplit == npos)
        ulSplit = fBrackets ? RFindOutsideBrackets(strCopy, ' ') : strCopy.rfind(' ');
    if (ulSplit == npos)
    {
        strType = strDeclaration;
        strName = BSString();
        return;
    }
    strType.assign(strCopy.c_str(), strCopy.c_str() + ulSplit + 1);
    strName.assign(strCopy.c_str() + ulSplit + 1, strCopy.c_str() + strCopy.length());
    strType.normalize_spaces();
    strName.normalize_spaces();
}

// The "=" of a default argument: the first one outside brackets and
// literals that is no part of a comparison; npos if none.
static size_t FindDefault(const std::string &str)
{
    for (size_t ul = 0; ul < str.size(); ++ul)
    {
        char c = str[ul];
        if (c == '(' || c == '[' || c == '{' || c == '<')
        {
            size_t ulEnd = c == '<' ? str.find('>', ul) : ctext::FindGroupEnd(str, ul);
            if (ulEnd == ctext::npos)
                return ctext::npos;
            ul = ulEnd;
        }
        else if (c == '=' && (ul + 1 >= str.size() || str[ul + 1] != '=')
                 && !(ul && strchr("<>!=", str[ul - 1])))
            return ul;
    }
    return ctext::npos;
}

static bool IsTypeWord(const BSString &strWord)
{
    static const char *const apcsz[] = {"void", "char", "short", "int", "long", "float",
                                        "double", "signed", "unsigned", "bool", "const",
                                        "volatile", "wchar_t"};
    for (const char *pcsz : apcsz)
        if (strWord == pcsz)
            return true;
    return false;
}

// A parameter of a function type, as written, without its name: "void*
// arg" gives "void*", "int" stays "int".
static BSString WithoutName(const BSString &strParam)
{
    BSString strType, strName;
    SplitTypeAndName(strParam, strType, strName);
    if (!strName.length() || IsTypeWord(strName) || !ctext::IsIdentStart(strName[0]))
        return strParam;
    for (ULONG ul = 0; ul < strName.length(); ++ul)
        if (!ctext::IsIdentChar(strName[ul]))
            return strParam;
    ULONG ulEnd = strParam.length() - strName.length();
    if (strcmp(strParam.c_str() + ulEnd, strName.c_str()) != 0)
        return strParam;
    BSString strRest(strParam.c_str(), strParam.c_str() + ulEnd);
    strRest.normalize_spaces();
    return strRest;
}

// A declarator in parentheses: "void (*function)(void* arg)" is the name
// "function" of the type "void (*)(void*)" (the names of its parameters
// left out); also "int (&a)[3]" and "void (C::*pm)(int)". False for any
// other declaration.
static bool SplitParenthesizedDeclarator(const BSString &strDecl, BSString &strType,
                                         BSString &strName)
{
    std::string str(strDecl.c_str(), strDecl.length());
    size_t ulOpen = str.find('(');
    if (ulOpen == std::string::npos || str.find('<') < ulOpen)
        return false;
    size_t ulClose = ctext::FindGroupEnd(str, ulOpen);
    if (ulClose == ctext::npos)
        return false;
    size_t ulNext = ulClose + 1;
    while (ulNext < str.size() && str[ulNext] == ' ')
        ++ulNext;
    if (ulNext >= str.size() || (str[ulNext] != '(' && str[ulNext] != '['))
        return false;
    std::string strInner = str.substr(ulOpen + 1, ulClose - ulOpen - 1);
    size_t ulMark = strInner.find_first_of("*&^");
    if (ulMark == std::string::npos)
        return false;
    for (size_t ul = 0; ul < ulMark; ++ul)
        if (!(ctext::IsIdentChar(strInner[ul]) || strInner[ul] == ':' || strInner[ul] == ' '))
            return false;
    size_t ulNameEnd = strInner.size();
    while (ulNameEnd > 0 && strInner[ulNameEnd - 1] == ' ')
        --ulNameEnd;
    size_t ulName = ulNameEnd;
    while (ulName > ulMark && ctext::IsIdentChar(strInner[ulName - 1]))
        --ulName;
    std::string strNameText = strInner.substr(ulName, ulNameEnd - ulName);
    if (strNameText == "const" || strNameText == "volatile")
        strNameText.clear(), ulName = ulNameEnd;
    std::string strPrefix = strInner.substr(0, ulName);
    while (!strPrefix.empty() && strPrefix.back() == ' ')
        strPrefix.pop_back();

    // the parameters of the function type, without their names
    std::string strSuffix;
    size_t ul = ulNext;
    while (ul < str.size())
    {
        if (str[ul] != '(')
        {
            strSuffix += str[ul++];
            continue;
        }
        size_t ulEnd = ctext::FindGroupEnd(str, ul);
        if (ulEnd == ctext::npos)
            return false;
        std::string strList = str.substr(ul + 1, ulEnd - ul - 1);
        std::vector<size_t> Commas;
        if (!FindParameterCommas(strList, true, Commas))
            FindParameterCommas(strList, false, Commas);
        strSuffix += '(';
        for (size_t i = 0; i <= Commas.size(); ++i)
        {
            size_t ulBegin = i ? Commas[i - 1] + 1 : 0;
            size_t ulStop = i < Commas.size() ? Commas[i] : strList.size();
            BSString strParam(strList.c_str() + ulBegin, strList.c_str() + ulStop);
            strParam.normalize_spaces();
            if (i)
                strSuffix += ", ";
            strSuffix += WithoutName(strParam).c_str();
        }
        strSuffix += ')';
        ul = ulEnd + 1;
    }
    std::string strTypeText = str.substr(0, ulOpen) + "(" + strPrefix + ")" + strSuffix;
    strType = BSString(strTypeText.c_str());
    strType.normalize_spaces();
    strName = BSString(strNameText.c_str());
    return true;
}

QLArgument::QLArgument(QuilletRun &run, const BSString &strDeclaration, const BSString &strComment,
                       BOOL &fCounts)
    : BSRoot()
{
    // A default argument stays with its parameter: "Range b = Range()" is
    // the parameter b of the type Range.
    if (strDeclaration.find_first_of("=(") == npos)
        SplitTypeAndName(strDeclaration, strType, strName);
    else
        SplitDeclaration(strDeclaration);
    PoolText(run, strType);
    PoolText(run, strName);
    fCounts = strType.length() && strType != "VOID" && strType != "void";
    strDescription = strComment;
    FormatParagraphs(strDescription);
    PoolFileText(run, strDescription);
}

void QLArgument::SplitDeclaration(const BSString &strDeclaration)
{
    std::string strText(strDeclaration.c_str(), strDeclaration.length());
    size_t ulDefault = strText.find('=') == std::string::npos ? ctext::npos : FindDefault(strText);
    BSString strDecl(strDeclaration), strDefault;
    if (ulDefault != ctext::npos)
    {
        strDecl.assign(strText.c_str(), strText.c_str() + ulDefault);
        strDecl.normalize_spaces();
        strDefault.assign(strText.c_str() + ulDefault + 1, strText.c_str() + strText.size());
        strDefault.normalize_spaces();
    }
    if (SplitParenthesizedDeclarator(strDecl, strType, strName))
        strDisplay = strDecl;
    else
        SplitTypeAndName(strDecl, strType, strName);
    if (ulDefault != ctext::npos)
    {
        if (!strDisplay.length())
        {
            strDisplay = strType;
            strDisplay += " ";
            strDisplay += strName;
        }
        strDisplay += " = ";
        strDisplay += strDefault;
    }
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

// The commas that separate the parameters in a parameter text without
// comments: outside literals and ()[]{}; with fAngles also outside the
// template arguments of a name ("std::map<int, char>").
static bool FindParameterCommas(const std::string &strCode, bool fAngles,
                                std::vector<size_t> &Commas)
{
    Commas.clear();
    ULONG cAngles = 0;
    const char *p = strCode.c_str();
    for (size_t ul = 0; ul < strCode.size(); ++ul)
    {
        char c = p[ul];
        if (c == '(' || c == '[' || c == '{')
        {
            size_t ulEnd = ctext::FindGroupEnd(strCode, ul);
            if (ulEnd == ctext::npos)
                return false;
            ul = ulEnd;
        }
        else if (c == '"' || (c == '\'' && !ctext::IsDigitSeparator(p, ul)))
            ul = ctext::SkipLiteral(p, strCode.size(), ul) - 1;
        else if (fAngles && c == '<' && ul && ctext::IsIdentChar(p[ul - 1]))
            ++cAngles;
        else if (fAngles && c == '>' && cAngles && !(ul && p[ul - 1] == '-'))
            --cAngles;
        else if (c == ',' && !cAngles)
            Commas.push_back(ul);
    }
    return cAngles == 0;
}

// Reads the parameters into Arguments and builds the parameter-type list
// "(type, type)".
//
// Parameters are separated by the commas outside brackets, literals and
// template arguments, so several may stand on one line and one may hold
// a function pointer, a default argument or template arguments with
// commas. A "//" comment describes the parameter whose text (or comma)
// stands last before it: the last one on its line, or, on a line of its
// own, the one before it, whose comment it continues (joined without a
// blank). The last parameter's comment takes, from its first continuation
// "//" on, the rest of the text as it stands.
//
// strCode is the parameter text with its comments (and all that is not
// the parameters' text) blanked.
static void ReadParameters(QuilletRun &run, const BSString &strParams, const std::string &strCode,
                           QLList<QLArgument> &Arguments, BSString &strTypes)
{
    strTypes = "(";
    const char *p = strParams.c_str();
    size_t cb = strParams.length();
    std::vector<size_t> Commas;
    if (!FindParameterCommas(strCode, true, Commas))
        FindParameterCommas(strCode, false, Commas);
    size_t cParams = Commas.size() + 1;

    // the comments, each with the parameter it describes
    std::vector<BSString> Comments(cParams);
    std::vector<bool> HasComment(cParams, false);
    size_t ulParam = 0;          // parameter of the last text seen
    size_t ulCode = 0;           // where the search for text goes on
    for (size_t ul = 0; ul + 1 < cb; ++ul)
    {
        if (!(p[ul] == '/' && p[ul + 1] == '/' && strCode[ul] == ' '))
            continue;
        for (; ulCode < ul; ++ulCode)
        {
            char c = strCode[ulCode];
            if (c == ' ' || c == '\t' || c == '\n')
                continue;
            // a comma belongs to the parameter before it
            while (ulParam < Commas.size() && ulCode > Commas[ulParam])
                ++ulParam;
        }
        size_t ulEOL = strParams.find('\n', ul);
        if (!HasComment[ulParam])
        {
            Comments[ulParam] = Between(strParams, ul + 2, ulEOL);
            HasComment[ulParam] = true;
        }
        else if (ulParam + 1 == cParams)
        {
            Comments[ulParam].append(Between(strParams, ul + 2, npos));
            break;
        }
        else
            Comments[ulParam].append(Between(strParams, ul + 2, ulEOL));
        if (ulEOL == npos)
            break;
        ul = ulEOL;
    }

    bool fFirstType = true;
    for (size_t i = 0; i < cParams; ++i)
    {
        size_t ulBegin = i ? Commas[i - 1] + 1 : 0;
        size_t ulEnd = i < Commas.size() ? Commas[i] : cb;
        BSString strParam(strCode.c_str() + ulBegin, strCode.c_str() + ulEnd);
        strParam.normalize_spaces();
        if (!strParam.length())
            continue;
        BOOL fCounts = FALSE;
        QLArgument *pArg = new QLArgument(run, strParam, Comments[i], fCounts);
        Arguments.Append(pArg);
        if (fCounts)
        {
            if (!fFirstType)
                strTypes += ", ";
            strTypes += pArg->strType;
            fFirstType = false;
        }
    }
    strTypes += ")";
}

// ---------------------------------------------------------------------------
// QLFunction::CreateFunction
// ---------------------------------------------------------------------------

static void Trace(QuilletRun &run, ULONG ulLevel, const char *pcszText)
{
    if (run.ulVerbosity >= ulLevel)
    {
        printf("%s", pcszText);
        fflush(stdout);
    }
}

// The name qualified by the class being walked or by the pseudo-SOM class
// whose method prefix it carries.
static BSString QualifyName(QLSourceFile *pSourceFile, QLClass *pClass, const BSString &strName,
                            const QLDeclPlace *pPlace)
{
    QuilletRun &run = pSourceFile->run;
    if (pPlace && pPlace->pstrScope)
    {
        // a class without a page of its own is a class all the same
        RememberClassWithBody(run, std::string(pPlace->pstrScope->c_str(), pPlace->pstrScope->length()));
        return *pPlace->pstrScope + "::" + strName;
    }
    if (pClass)
        return pClass->strName + "::" + strName;
    QLSomClass *pSom = nullptr;
    for (QLSomClass *p : pSourceFile->SomClasses)
        if (strncmp(strName.c_str(), p->strPrefix.c_str(), p->strPrefix.length()) == 0)
            pSom = p;   // the latest matching class wins
    Trace(run, 4, "\n    Checked @@somclass");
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

// A name written as macros are ("GTEST_LOCK_EXCLUDED_"): capitals, digits
// and underscores, at least two capitals.
static bool IsMacroName(const std::string &strWord)
{
    ULONG cCapitals = 0;
    for (char c : strWord)
        if (c >= 'A' && c <= 'Z')
            ++cCapitals;
        else if (!(c == '_' || (c >= '0' && c <= '9')))
            return false;
    return cCapitals >= 2;
}

// Reads what stands between the closing parenthesis at ulClose and the
// body: a function's qualifiers ("const", "volatile", "&", "&&",
// "noexcept(...)", "override", "final", "= 0", attributes, a trailing
// return type "-> T", a macro that is a plain word or a call of a macro
// written in capitals). ulStop receives where the text that is no
// qualifier begins: the "{", the ":" of an initializer list or "try".
// False when something else stands there (a parameter list behind a
// function's name that follows a macro call, a ";", a "#"), which is then
// read as before.
static bool ReadQualifiers(const std::string &strCode, ULONG ulClose, ULONG &ulStop)
{
    ULONG ulFrom = ulClose + 1;
    std::string str = strCode.substr(ulFrom);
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
                size_t ulEnd = IsQualifierCall(strWord) || IsMacroName(strWord)
                                   ? ctext::FindGroupEnd(str, ulNext)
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

// The last blank of a head outside template arguments and parentheses
// ("int Foo<A, B>::Bar" splits before "Foo"); the last blank of all when
// the brackets do not pair ("operator<").
static ULONG LastBlankOutsideBrackets(const BSString &strHead)
{
    ULONG ulLast = strHead.rfind(' ');
    if (ulLast == npos || strHead.find_first_of("<(") == npos)
        return ulLast;
    const char *p = strHead.c_str();
    LONG lAngles = 0, lParens = 0;
    ULONG ulBlank = npos;
    for (ULONG ul = 0; ul < strHead.length(); ++ul)
    {
        char c = p[ul];
        if (c == '(')
            ++lParens;
        else if (c == ')')
            --lParens;
        else if (!lParens && c == '<')
            ++lAngles;
        else if (!lParens && c == '>')
            --lAngles;
        else if (c == ' ' && !lParens && !lAngles)
            ulBlank = ul;
        if (lAngles < 0 || lParens < 0)
            return ulLast;
    }
    return lAngles || lParens ? ulLast : ulBlank;
}

// Checks the head "return-text name"; fills the two parts or warns.
static bool SplitHead(QuilletRun &run, const BSString &strHead, BSString &strReturn,
                      BSString &strName)
{
    bool fOK = strHead.find(';') == npos && strHead.find('#') == npos;
    if (fOK)
    {
        ULONG ulBlank = LastBlankOutsideBrackets(strHead);
        // An operator's name runs from its qualified "operator" on
        // ("operator const char*", "A::operator new"); pointer and
        // reference marks before a name belong to the return type
        // ("char *Copy" returns "char *").
        const char *p = strHead.c_str();
        for (ULONG ul = strHead.find("operator"); ul != npos; ul = strHead.find("operator", ul + 1))
        {
            if ((ul && (ctext::IsIdentChar(p[ul - 1]) || p[ul - 1] == '~'))
                || ctext::IsIdentChar(p[ul + 8]))
                continue;
            while (ul && (ctext::IsIdentChar(p[ul - 1]) || p[ul - 1] == ':'))
                --ul;
            if (ulBlank != npos && ulBlank >= ul)
                ulBlank = ul ? ul - 1 : npos;
            break;
        }
        if (ulBlank != npos)
            while (ulBlank + 1 < strHead.length() && (p[ulBlank + 1] == '*' || p[ulBlank + 1] == '&'))
                ++ulBlank;
        if (ulBlank == npos)
            strName = strHead;
        else
        {
            strReturn.assign(strHead.c_str(), strHead.c_str() + (p[ulBlank] == ' ' ? ulBlank : ulBlank + 1));
            strName.assign(strHead.c_str() + ulBlank + 1, strHead.c_str() + strHead.length());
        }
        fOK = strReturn.find("//") == npos && strReturn.find("/*") == npos && strName.length();
    }
    if (!fOK && !DiagReportedElsewhere(run))
        printf("\n  --> Warning: cannot handle \"%s\", skipping", strHead.c_str());
    return fOK;
}

// Everything from the name on: qualification, parameters, construction.
static QLFunction *BuildFunction(QLSourceFile *pSourceFile, QLClass *pClass,
                                 BSString &strDeclText, ULONG ulOpen,
                                 const BSString &strReturn, const BSString &strName,
                                 const QLDeclPlace *pPlace)
{
    QuilletRun &run = pSourceFile->run;
    // the text without its comments, for the brackets and what follows
    // the parameter list
    std::string strCode = ctext::BlankComments(strDeclText.c_str(), strDeclText.length());
    // A prototype ("void f(int);") has no body: the "{" is a later one's.
    if (ctext::IsPrototypeCode(strCode, ulOpen))
    {
        Trace(run, 4, "\n    a prototype; leaving ParseFunction");
        return nullptr;
    }

    if (run.ulVerbosity >= 3)
        printf("\n  Found function: \"%s\"", strName.c_str());
    else if (run.ulVerbosity >= 1)
        printf(".");
    fflush(stdout);

    BSString strQualified = QualifyName(pSourceFile, pClass, strName, pPlace);

    // the parenthesis that closes the list, with the brackets and literals
    // of the parameters counted
    size_t ulGroupEnd = ctext::FindGroupEnd(strCode, ulOpen);
    ULONG ulClose = ulGroupEnd == ctext::npos ? npos : (ULONG)ulGroupEnd;
    if (ulClose == npos)
    {
        printf("\nError in func \"%s\": Cannot find end of parameters. Skipping.\n",
               strName.c_str());
        return nullptr;
    }
    // The qualifiers behind the parameter list belong to the prototype.
    BSString strQualifiers;
    ULONG ulStop = npos;
    if (ReadQualifiers(strCode, ulClose, ulStop))
    {
        strQualifiers.assign(strCode.c_str() + ulClose + 1, strCode.c_str() + ulStop);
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
        BSString strCopy(strDeclText, ulOpen + 1, ulStop - ulOpen - 1);
        strCopy.reserve(0);
        char *pCopy = const_cast<char *>(strCopy.c_str());
        for (ULONG ul = ulClose; ul < ulStop; ++ul)
            if (strCode[ul] != ' ' && strCode[ul] != '\n')
                pCopy[ul - ulOpen - 1] = ' ';
        strParams = strCopy;
    }
    else
    {
        ulStop = SkipToNextToken(strDeclText, ulClose);
        strParams = Between(strDeclText, ulOpen + 1, ulStop);
    }
    // the parameters' code: the closing parenthesis and the qualifiers
    // are blanks in it as in the text
    std::string strParamCode = strCode.substr(ulOpen + 1, ulStop - ulOpen - 1);
    for (ULONG ul = ulClose; ul < ulStop; ++ul)
        if (strParamCode[ul - ulOpen - 1] != '\n')
            strParamCode[ul - ulOpen - 1] = ' ';

    // "int b) {   // in: b": a comment behind the "{" on the line of the
    // closing parenthesis (also behind an initializer list or a body on
    // that line) describes the last parameter too.
    ULONG ulBrace = strDeclText.length() - 1;
    if (pPlace && pPlace->pcszAfterBrace && pDecl[ulBrace] == '{'
        && !memchr(pDecl + ulClose, '\n', ulBrace - ulClose))
    {
        const char *p = pPlace->pcszAfterBrace;
        while (*p && *p != '\n' && !(p[0] == '/' && p[1] == '/'))
        {
            if (*p == '"' || (*p == '\'' && !ctext::IsDigitSeparator(p - 1, 1)))
            {
                size_t cbLine = strcspn(p, "\n");
                p += ctext::SkipLiteral(p, cbLine, 0);
            }
            else
                ++p;
        }
        if (p[0] == '/' && p[1] == '/')
        {
            const char *pEOL = strchr(p, '\n');
            BSString strAfter(p, pEOL ? pEOL : p + strlen(p));
            strParams += " ";
            strParams += strAfter;
            strParamCode.append(strAfter.length() + 1, ' ');
        }
    }
    if (run.ulVerbosity >= 4)
    {
        printf("\n    Checking params \"%s\"...", strParams.c_str());
        fflush(stdout);
    }

    QLList<QLArgument> Arguments;
    BSString strTypes;
    ReadParameters(run, strParams, strParamCode, Arguments, strTypes);
    QLFunction *pFunction = run.Add(new QLFunction(pSourceFile, strName, strQualified + strTypes,
                                           strReturn, strTypes, Arguments));
    if (strQualifiers.length())
    {
        PoolText(run, strQualifiers);
        pFunction->strQualifiers = strQualifiers;
    }
    DiagFunction(run, pFunction, strDeclText, ulClose);
    Trace(run, 4, "\n    Done with params.");
    Trace(run, 3, "OK");
    return pFunction;
}

// In a declaration's code: the first "(" that stands outside template
// arguments ("std::enable_if<(sizeof(T) > 4)>::type f(T t)",
// "Mocker<R(Args...)>::Invoke(int)"), or npos when the angle brackets do not
// close before such a "(". Only looked for where the first "(" of all
// stands inside "<...>".
static size_t FindParenOutsideAngles(const std::string &strCode)
{
    ULONG cAngles = 0;
    const char *p = strCode.c_str();
    for (size_t ul = 0; ul < strCode.size(); ++ul)
    {
        char c = p[ul];
        if (c == '(')
        {
            if (!cAngles)
                return ul;
            ul = ctext::FindGroupEnd(strCode, ul);
            if (ul == ctext::npos)
                return ctext::npos;
        }
        else if (c == '<')
        {
            size_t ulBefore = ul;
            while (ulBefore && (p[ulBefore - 1] == ' ' || p[ulBefore - 1] == '\t'))
                --ulBefore;
            if (ulBefore && ctext::IsIdentChar(p[ulBefore - 1]))
                ++cAngles;
        }
        else if (c == '>' && cAngles)
            --cAngles;
        else if (c == '{' || c == ';')
            return ctext::npos;
    }
    return ctext::npos;
}

// Whether the code from ulFrom up to the "(" at ulOpen reads as the head of
// a declaration: a return text and a name, words (with "::", "*", "&" and
// template arguments) and nothing that ends or assigns ("EXPORT(int)
// ioOpen(" is none: its "ioOpen" is a name without a return text).
static bool IsDeclarationHead(const std::string &strCode, size_t ulFrom, size_t ulOpen)
{
    size_t cWords = 0;
    bool fInWord = false;
    for (size_t ul = ulFrom; ul < ulOpen; ++ul)
    {
        char c = strCode[ul];
        if (ctext::IsIdentChar(c))
        {
            if (!fInWord)
                ++cWords;
            fInWord = true;
            continue;
        }
        fInWord = false;
        if (!(ctext::IsBlank(c) || c == '*' || c == '&' || c == '<' || c == '>' || c == ','
              || (c == ':' && ((ul + 1 < ulOpen && strCode[ul + 1] == ':')
                               || (ul > ulFrom && strCode[ul - 1] == ':')))))
            return false;
    }
    return cWords >= 2 && ctext::IsIdentChar(strCode[ulOpen - 1 - (strCode[ulOpen - 1] == ' ')]);
}

// "MACRO(...) void f(int x)": a macro call before the return text (an
// attribute, a deprecation note) is part of the head when a declaration
// that reads as one follows it; the parameter list is the one behind that
// declaration's name. ulOpen is the first "(" outside template arguments;
// the result is where the parameter list opens.
static ULONG SkipLeadingMacroCall(const BSString &strDeclText, ULONG ulOpen)
{
    const char *p = strDeclText.c_str();
    ULONG ulWord = 0;
    while (ulWord < ulOpen && ctext::IsBlank(p[ulWord]))
        ++ulWord;
    ULONG ulWordEnd = ulWord;
    while (ulWordEnd < ulOpen && ctext::IsIdentChar(p[ulWordEnd]))
        ++ulWordEnd;
    if (ulWordEnd == ulWord || !ctext::IsIdentStart(p[ulWord]))
        return ulOpen;
    for (ULONG ul = ulWordEnd; ul < ulOpen; ++ul)
        if (p[ul] != ' ' && p[ul] != '\t')
            return ulOpen;
    std::string strCode = ctext::BlankComments(p, strDeclText.length());
    size_t ulClose = ctext::FindGroupEnd(strCode, ulOpen);
    if (ulClose == ctext::npos)
        return ulOpen;
    std::string strRest = strCode.substr(ulClose + 1);
    // "A(int x) noexcept(true) {": qualifiers, no declaration
    size_t ulFirst = strRest.find_first_not_of(" \t\r\n");
    if (ulFirst != std::string::npos)
    {
        size_t ulEnd = ulFirst;
        while (ulEnd < strRest.size() && ctext::IsIdentChar(strRest[ulEnd]))
            ++ulEnd;
        std::string strFirst = strRest.substr(ulFirst, ulEnd - ulFirst);
        for (const char *pcsz : {"const", "volatile", "noexcept", "throw", "override", "final",
                                 "try", "mutable"})
            if (strFirst == pcsz)
                return ulOpen;
    }
    size_t ulNext = strRest.find('(');
    size_t ulAngles = ulNext == std::string::npos ? ctext::npos : FindParenOutsideAngles(strRest);
    if (ulAngles == ctext::npos || strRest.find("operator") < ulAngles
        || !IsDeclarationHead(strRest, 0, ulAngles))
        return ulOpen;
    return (ULONG)(ulClose + 1 + ulAngles);
}

QLFunction *QLFunction::CreateFunction(QLSourceFile *pSourceFile,
                                       QLClass *pClass,
                                       BSString &strComment,
                                       BSString &strDeclText,
                                       const QLDeclPlace *pPlace)
{
    QuilletRun &run = pSourceFile->run;
    (void)strComment;   // the caller attaches it
    Trace(run, 4, "\n  Entering QLFunction::CreateFunction(QLSourceFile*,QLClass*,string&,string&)");

    ULONG ulOpen = strDeclText.find('(');
    // a "(" inside template arguments belongs to the return text or the
    // class ("std::enable_if<(sizeof(T) > 4)>::type f(T t)")
    if (ulOpen != npos)
    {
        const char *p = strDeclText.c_str();
        const char *pAngle = (const char *)memchr(p, '<', ulOpen);
        if (pAngle && !strstr(p, "operator"))
        {
            std::string strCode = ctext::BlankComments(p, strDeclText.length());
            size_t ulOutside = FindParenOutsideAngles(strCode);
            if (ulOutside != ctext::npos)
                ulOpen = (ULONG)ulOutside;
        }
    }
    ULONG ulFirstOpen = ulOpen;
    if (ulOpen != npos && ulOpen)
        ulOpen = SkipLeadingMacroCall(strDeclText, ulOpen);
    // "operator()(int x)": the parameter list is the second one
    if (ulOpen != npos && ulOpen >= 8 && strncmp(strDeclText.c_str() + ulOpen - 8, "operator", 8) == 0
        && strDeclText.c_str()[ulOpen + 1] == ')')
    {
        ULONG ulNext = strDeclText.find_first_not_of(" \t\n", ulOpen + 2);
        if (ulNext != npos && strDeclText[ulNext] == '(')
            ulOpen = ulNext;
    }
    if (ulOpen == npos || ulOpen == 0)
    {
        if (run.ulVerbosity >= 4)
        {
            printf("\n    \"%s\" has no params; leaving ParseFunction", strDeclText.c_str());
            fflush(stdout);
        }
        return nullptr;
    }

    // "struct alignas(8) S {" is a structure, not a function "alignas".
    if (ctext::IsClassHead(strDeclText.c_str(), strDeclText.length()))
    {
        Trace(run, 4, "\n    a class head; leaving ParseFunction");
        return nullptr;
    }

    BSString strHead(strDeclText, 0, ulOpen);
    // behind a macro call, a comment line may stand before the declaration
    if (ulOpen != ulFirstOpen)
        strHead = BSString(ctext::BlankComments(strDeclText.c_str(), ulOpen).c_str());
    strHead.normalize_spaces();
    if (run.ulVerbosity >= 4)
    {
        printf("\n    strBeforeBracket: \"%s\"", strHead.c_str());
        fflush(stdout);
    }

    QLFunction *pFunction = nullptr;
    BSString strReturn, strName;
    // A prototype ("void f(int);") has no body: the "{" is a later one's.
    if (SplitHead(run, strHead, strReturn, strName))
        pFunction = BuildFunction(pSourceFile, pClass, strDeclText, ulOpen, strReturn, strName,
                                  pPlace);

    Trace(run, 3, " FuncDone");
    Trace(run, 4, "\n  Leaving QLFunction::CreateFunction(QLSourceFile*,QLClass*,string&,string&)");
    return pFunction;
}
