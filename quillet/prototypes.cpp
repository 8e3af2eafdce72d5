// Prototypes (-p): a tagged comment before a function declaration that
// ends in ";" documents the function as a definition would. The text up to
// the ";" is read by the function reader itself, so a prototype gets the
// same name, parameters, class and overrides as its definition would;
// only what tells a prototype from other statements ending in ";" is
// decided here.
#include "quillet/prototypes.h"

#include <cctype>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "quillet/changes.h"
#include "quillet/ctext.h"
#include "quillet/diagnostics.h"
#include "quillet/format.h"
#include "quillet/model.h"
#include "quillet/protoheads.h"
#include "quillet/run.h"

namespace
{

const ULONG npos = BSString::npos;

// Statements that stand between a comment and its prototype (an access
// label, an alias, ...) that are looked behind; a run of them longer than
// this ends the search, so that a comment costs little however long the
// text behind it.
const int MAX_SKIPPED_STATEMENTS = 8;

bool IsNameChar(char c)
{
    return isalnum((unsigned char)c) || c == '_';
}

// The ";" that ends the statement at p, outside parentheses, brackets and
// comments; null when a "{" outside parentheses, a tagged comment or the
// end of the text comes first (a definition, a class, the next
// declaration's comment).
const char *FindStatementEnd(const char *p)
{
    int iDepth = 0;
    for (; *p; ++p)
    {
        if (p[0] == '/' && p[1] == '/')
        {
            p = strchr(p, '\n');
            if (!p)
                return nullptr;
        }
        else if (p[0] == '/' && p[1] == '*')
        {
            // A plain comment may stand inside the statement; a tagged
            // one starts the next declaration's documentation.
            const char *pClose = strstr(p + 2, "*/");
            if (!pClose)
                return nullptr;
            const char *pTag = strstr(p + 2, "@@");
            if (!iDepth && pTag && pTag < pClose)
                return nullptr;
            p = pClose + 1;
        }
        else if (*p == '"' || *p == '\'')
        {
            // a literal (a default argument), its escapes skipped
            char cQuote = *p;
            while (p[1] && p[1] != cQuote && p[1] != '\n')
                p += (p[1] == '\\' && p[2]) ? 2 : 1;
            if (p[1] == cQuote)
                ++p;
        }
        else if (*p == '(' || *p == '[')
            ++iDepth;
        else if ((*p == ')' || *p == ']') && iDepth)
            --iDepth;
        else if (*p == '{' && !iDepth)
            return nullptr;
        else if (*p == ';' && !iDepth)
            return p;
    }
    return nullptr;
}

// The text with its line comments left out and blanks normalized.
std::string Flattened(const char *p, const char *pEnd)
{
    std::string str;
    while (p < pEnd)
    {
        if (p + 1 < pEnd && p[0] == '/' && p[1] == '/')
        {
            while (p < pEnd && *p != '\n')
                ++p;
            continue;
        }
        char c = (*p == '\n' || *p == '\t' || *p == '\r') ? ' ' : *p;
        if (!(c == ' ' && (str.empty() || str.back() == ' ')))
            str += c;
        ++p;
    }
    while (!str.empty() && str.back() == ' ')
        str.pop_back();
    return str;
}

bool HasWord(const std::string &str, const char *pcszWord)
{
    size_t cb = strlen(pcszWord);
    for (size_t ul = str.find(pcszWord); ul != std::string::npos; ul = str.find(pcszWord, ul + 1))
        if ((ul == 0 || !IsNameChar(str[ul - 1])) && !IsNameChar(str[ul + cb]))
            return true;
    return false;
}

// The name of a class without its outer classes ("Inner" of
// "Outer::Inner"): the name of its constructors.
std::string LastNamePart(const BSString &strName)
{
    std::string str(strName.c_str());
    size_t ul = str.rfind("::");
    return ul == std::string::npos ? str : str.substr(ul + 2);
}

// Whether the statement (flattened, without its ";") declares a function:
// a head that ends in the function's name, then its parameter list. Left
// out are variables and their initialisers, typedefs and using-
// declarations, pointers to functions, and macro calls (a name alone
// written as macros are, or another name than the class's in a class
// body).
bool IsPrototype(const std::string &strStatement, const std::string &strClass, bool fInClass)
{
    size_t ulOpen = strStatement.find('(');
    if (ulOpen == std::string::npos || ulOpen == 0)
        return false;
    std::string strHead = strStatement.substr(0, ulOpen);
    while (!strHead.empty() && strHead.back() == ' ')
        strHead.pop_back();
    // "int (*pfn)": a pointer; a conversion to a pointer type is none.
    bool fOperator = HasWord(strHead, "operator");
    if (strHead.empty() || strHead.back() == '('
        || ((strHead.back() == '*' || strHead.back() == '&') && !fOperator))
        return false;
    if (strHead.find('=') != std::string::npos && !fOperator)
        return false;
    for (const char *pcszWord : {"typedef", "using", "return", "friend class", "static_assert"})
        if (HasWord(strHead, pcszWord))
            return false;
    if (strHead.find_first_of("#;{}") != std::string::npos)
        return false;
    // Behind the parameter list, a second one makes a pointer to a
    // function: "int (*pfn)(int)".
    int iDepth = 0;
    size_t ulClose = std::string::npos;
    for (size_t ul = ulOpen; ul < strStatement.size(); ++ul)
    {
        if (strStatement[ul] == '"' || strStatement[ul] == '\'')
            ul = LiteralClose(strStatement, ul);
        else if (strStatement[ul] == '(')
            ++iDepth;
        else if (strStatement[ul] == ')' && --iDepth == 0)
        {
            ulClose = ul;
            break;
        }
    }
    if (ulClose == std::string::npos)
        return false;
    size_t ulNext = strStatement.find_first_not_of(' ', ulClose + 1);
    if (ulNext != std::string::npos && (strStatement[ulNext] == '(' || strStatement[ulNext] == '['))
        return false;
    if (strHead.find(' ') == std::string::npos && strHead.find("::") == std::string::npos)
    {
        // A name alone: a constructor or destructor of the class around
        // it; outside the classes the walk knows of (a body it did not
        // read), a name written as macros are (in capitals, or with
        // capitals and underscores) is a macro call, any other one a
        // constructor.
        if (fInClass)
            return strHead == strClass || strHead == "~" + strClass;
        if (strHead[0] == '~')
            return true;
        bool fCapital = strHead.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") != std::string::npos;
        return !(LooksLikeMacro(strHead) || IsNoFunctionName(strHead)
                 || (fCapital && strHead.find('_') != std::string::npos));
    }
    return true;
}

template <class T, class Pred>
void RemoveIf(QLList<T> &List, Pred fnRemove)
{
    std::vector<T *> Kept;
    Kept.reserve(List.Count());
    bool fRemoved = false;
    for (T *p : List)
    {
        if (fnRemove(p))
            fRemoved = true;
        else
            Kept.push_back(p);
    }
    if (!fRemoved)
        return;
    List.Clear();
    for (T *p : Kept)
        List.Append(p);
}

} // namespace

QLDeclBase *ParseWithPrototypes(QLSourceFile *pSourceFile, QLClass *pClass,
                                const BSString *pstrScope, BSString &strComment,
                                const char **ppcszPos, QLDeclBase *pDecl)
{
    if (pDecl)
    {
        if (pDecl->IsA(QLDefine::tClass))
            ReadMacroValue(static_cast<QLDefine *>(pDecl), *ppcszPos);
        return pDecl;
    }
    // The classes around the comment: those the walk knows of, else the
    // class whose text is walked.
    BSString strScope;
    if (pstrScope)
        strScope = *pstrScope;
    else if (pClass)
        strScope = pClass->strName;
    pDecl = ParseEnumeration(pSourceFile, strScope.length() ? &strScope : nullptr, strComment,
                             ppcszPos);
    if (!pDecl)
        pDecl = ParsePrototype(pSourceFile, pClass, pstrScope, strComment, *ppcszPos);
    return pDecl;
}

QLFunction *ParsePrototype(QLSourceFile *pSourceFile, QLClass *pClass,
                           const BSString *pstrScope, BSString &strComment,
                           const char *pcszAfter)
{
    // Access labels, aliases, typedefs, friend declarations and static
    // assertions before it are no part of it, as for a definition.
    const char *pSemicolon = nullptr;
    for (int i = 0; i < MAX_SKIPPED_STATEMENTS; ++i)
    {
        pSemicolon = FindStatementEnd(pcszAfter);
        if (!pSemicolon)
            return nullptr;
        size_t ulStart = ctext::DeclarationStart(pcszAfter, pSemicolon + 1 - pcszAfter);
        if (!ulStart)
            break;
        pcszAfter += ulStart;
        pSemicolon = nullptr;
    }
    if (!pSemicolon)
        return nullptr;
    std::string strStatement(pcszAfter, pSemicolon);
    BlankCommentsAndDirectives(strStatement);
    // The name of the constructors of the class around the comment.
    std::string strClass = pstrScope ? LastNamePart(*pstrScope)
                           : pClass  ? LastNamePart(pClass->strPlainName)
                                     : std::string();
    if (!HideMacroCalls(strStatement, strClass)
        || !IsPrototype(Flattened(strStatement.data(), strStatement.data() + strStatement.size()),
                        strClass, pClass || pstrScope))
        return nullptr;
    // Read as the text of a definition up to its body; a "//" comment
    // behind the ";" on its line is the last parameter's, as one behind
    // the ")" of a definition is.
    BSString strDeclText(strStatement.data(), strStatement.data() + strStatement.size());
    const char *p = pSemicolon + 1;
    while (*p == ' ' || *p == '\t')
        ++p;
    if (p[0] == '/' && p[1] == '/')
    {
        const char *pEOL = strchr(p, '\n');
        strDeclText += " ";
        strDeclText.append(p, pEOL ? pEOL : p + strlen(p));
        strDeclText += "\n";
    }
    strDeclText += "{";
    QLDeclPlace Place;
    Place.pstrScope = pstrScope;
    QLFunction *pFunction =
        QLFunction::CreateFunction(pSourceFile, pClass, strComment, strDeclText, &Place);
    if (pFunction)
    {
        pFunction->fPrototype = TRUE;
        ShowMacroCalls(pFunction);
        TypeUnnamedParameters(pFunction);
        MoveMarksToReturn(pFunction);
    }
    return pFunction;
}

void MergePrototypes(QuilletRun &run)
{
    std::unordered_map<std::string, QLFunction *> Definitions;
    bool fAnyPrototype = false;
    for (QLFunction *pFunction : run.Functions)
    {
        if (pFunction->fPrototype)
            fAnyPrototype = true;
        else
            Definitions.emplace(PlainFunctionName(pFunction->strName), pFunction);
    }
    if (!fAnyPrototype || Definitions.empty())
        return;

    std::unordered_map<QLDeclBase *, QLFunction *> Merged;   // prototype -> definition
    for (QLFunction *pFunction : run.Functions)
    {
        if (!pFunction->fPrototype)
            continue;
        auto it = Definitions.find(PlainFunctionName(pFunction->strName));
        if (it == Definitions.end())
            continue;
        Merged.emplace(pFunction, it->second);
        DiagReportAbout(run, it->second,
                        "\"%s\" is documented at its definition; the tagged comment of its "
                        "prototype at %s:%lu is not used",
                        it->second->strName.c_str(), pFunction->pSourceFile->strFullPath.c_str(),
                        (unsigned long)DiagLineOf(run, pFunction));
    }
    if (Merged.empty())
        return;

    auto IsMerged = [&](QLDeclBase *p) { return Merged.count(p) != 0; };
    auto IsMergedEntry = [&](QLChangeLogEntry *p) { return p->pDecl && Merged.count(p->pDecl); };
    for (auto &Pair : Merged)
    {
        QLFunction *pPrototype = static_cast<QLFunction *>(Pair.first);
        run.MergedPrototypes.push_back(pPrototype);   // the run frees it
        QLSourceFile *pFile = pPrototype->pSourceFile;
        pFile->cDeclarations--;
        for (QLCategory *p = pPrototype->pCategory; p; p = p->pParent)
        {
            if (p == pPrototype->pCategory)
                p->cItems--;
            p->cAllItems--;
        }
    }
    RemoveIf(run.Functions, IsMerged);
    RemoveIf(run.Declarations, IsMerged);
    RemoveIf(run.ChangeLogEntries, IsMergedEntry);
    for (QLSourceFile *pFile : run.SourceFiles)
    {
        RemoveIf(pFile->Functions, IsMerged);
        RemoveIf(pFile->Declarations, IsMerged);
        RemoveIf(pFile->FileChangeLogs, IsMergedEntry);
    }
    for (QLCategory *pCategory : run.Categories)
        RemoveIf(pCategory->Declarations, IsMerged);
}

std::string PlainFunctionName(const BSString &strName)
{
    std::string str;
    str.reserve(strName.length());
    const char *p = strName.c_str();
    bool fNameStart = true;   // at the start, or behind "::"
    for (; *p && *p != '('; ++p)
    {
        if (fNameStart && (*p == '*' || *p == '&'))
            continue;
        fNameStart = p[0] == ':' && p[1] == ':';
        if (fNameStart)
        {
            str += "::";
            ++p;
            continue;
        }
        str += *p;
    }
    return str + p;
}

BSString EscapedCode(const BSString &strCode)
{
    BSString str = strCode;
    EscapeCode(str);
    return str;
}
