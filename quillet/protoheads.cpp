// How -p reads the head of a prototype around the function reader: the
// macros written around a name, the comments and preprocessor lines
// inside a prototype, parameters without a name, and the marks before a
// name (quillet/protoheads.h).
#include "quillet/protoheads.h"

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "quillet/format.h"
#include "quillet/model.h"
#include "quillet/prototypes.h"

namespace
{

bool IsNameChar(char c)
{
    return isalnum((unsigned char)c) || c == '_';
}

} // namespace

// ---------------------------------------------------------------------------
// Macros around the name
//
// Headers wrap return types and names in macros that take arguments:
// "NCURSES_EXPORT(int) addch (const chtype);", "XMLPARSEAPI(XML_Parser)
// XML_ParserCreate(...)", "BZ_API(BZ2_bzRead) (int *bzerror, ...)", or
// the parameter list itself: "deflate OF((z_streamp strm, int flush))".
// The function reader takes the first "(" for the parameter list, so the
// parentheses of the macro calls in front of it are hidden from it (as
// HIDDEN_OPEN and HIDDEN_CLOSE) and put back into the texts of the
// function it made; the parentheses of a macro that only wraps the
// parameter list are left out, as the compiler leaves them.
// ---------------------------------------------------------------------------

namespace
{

const char HIDDEN_OPEN = '\x01';
const char HIDDEN_CLOSE = '\x02';

struct Group
{
    size_t ulOpen, ulClose;
    std::string strBefore;    // the word right before "(", or ")" behind a call
};

} // namespace
size_t LiteralClose(const std::string &str, size_t ul)
{
    char cQuote = str[ul];
    for (++ul; ul < str.size() && str[ul] != cQuote && str[ul] != '\n'; ++ul)
        if (str[ul] == '\\' && ul + 1 < str.size())
            ++ul;
    return ul < str.size() && str[ul] == cQuote ? ul : ul - 1;
}

bool IsNoFunctionName(const std::string &strWord)
{
    static const char *const apcszWords[] = {
        "decltype", "alignas", "alignof", "__attribute__", "__declspec", "noexcept", "throw",
        "sizeof", "typeof", "__typeof__", "_Alignas", "asm", "__asm__", "__asm", "_Pragma",
        "_Static_assert", "static_assert", "if", "while", "for", "switch",
        "void", "int", "char", "short", "long", "float", "double", "signed", "unsigned",
        "bool", "const", "volatile", "auto", "return", "operator"};
    for (const char *pcsz : apcszWords)
        if (strWord == pcsz)
            return true;
    return false;
}

// A word written the way macros are: capitals, digits and underscores
// only, or a leading "__".
bool LooksLikeMacro(const std::string &strWord)
{
    if (strWord.compare(0, 2, "__") == 0)
        return true;
    bool fCapital = false;
    for (char c : strWord)
    {
        if (islower((unsigned char)c))
            return false;
        fCapital = fCapital || isupper((unsigned char)c);
    }
    return fCapital;
}

namespace
{

// The parenthesised groups at the top level of a statement (outside
// comments and template arguments), with the word before each.
std::vector<Group> TopLevelGroups(const std::string &str)
{
    std::vector<Group> Groups;
    int iDepth = 0, iAngles = 0;
    size_t ulOpen = 0;
    for (size_t ul = 0; ul < str.size(); ++ul)
    {
        char c = str[ul];
        if (c == '/' && ul + 1 < str.size() && (str[ul + 1] == '/' || str[ul + 1] == '*'))
        {
            size_t ulEnd = str[ul + 1] == '/' ? str.find('\n', ul) : str.find("*/", ul + 2);
            if (ulEnd == std::string::npos)
                break;
            ul = str[ul + 1] == '/' ? ulEnd : ulEnd + 1;
            continue;
        }
        if (c == '"' || c == '\'')
        {
            ul = LiteralClose(str, ul);
            continue;
        }
        if (iDepth == 0 && c == '<' && ul && (IsNameChar(str[ul - 1]) || str[ul - 1] == ' ')
            && str.compare(ul >= 8 ? ul - 8 : 0, 8, "operator") != 0)
            ++iAngles;
        else if (iDepth == 0 && c == '>' && iAngles)
            --iAngles;
        else if (c == '(' && iDepth++ == 0)
            ulOpen = ul;
        else if (c == ')' && iDepth && --iDepth == 0 && !iAngles)
        {
            Group g{ulOpen, ul, ""};
            size_t ulEnd = ulOpen;
            while (ulEnd && (str[ulEnd - 1] == ' ' || str[ulEnd - 1] == '\t' || str[ulEnd - 1] == '\n'))
                --ulEnd;
            size_t ulStart = ulEnd;
            while (ulStart && IsNameChar(str[ulStart - 1]))
                --ulStart;
            if (ulStart < ulEnd)
                g.strBefore = str.substr(ulStart, ulEnd - ulStart);
            else if (ulEnd && str[ulEnd - 1] == ')')
                g.strBefore = ")";
            Groups.push_back(g);
        }
    }
    return Groups;
}

// Whether a group is the call of a macro: a word before it, which is no
// keyword, and no pointer inside it ("void (*pfn)(int)" is no call).
bool IsMacroCall(const std::string &str, const Group &g)
{
    if (g.strBefore.empty() || g.strBefore == ")" || IsNoFunctionName(g.strBefore))
        return false;
    size_t ulFirst = str.find_first_not_of(" \t\n", g.ulOpen + 1);
    return ulFirst == std::string::npos || !strchr("*&^", str[ulFirst]);
}

// Whether the word before a group stands behind a type: a type word, a
// "*" or "&", or a name in lower case that is no storage word ("int
// RUN_ALL(void)", "size_t COUNT(int)"): then the word written like a
// macro is the function's name.
bool BehindType(const std::string &str, const Group &g)
{
    size_t ulWord = g.ulOpen;
    while (ulWord && (str[ulWord - 1] == ' ' || str[ulWord - 1] == '\t' || str[ulWord - 1] == '\n'))
        --ulWord;
    ulWord -= g.strBefore.size();
    size_t ulEnd = ulWord;
    while (ulEnd && (str[ulEnd - 1] == ' ' || str[ulEnd - 1] == '\t' || str[ulEnd - 1] == '\n'))
        --ulEnd;
    if (!ulEnd)
        return false;
    if (str[ulEnd - 1] == '*' || str[ulEnd - 1] == '&')
        return true;
    size_t ulStart = ulEnd;
    while (ulStart && IsNameChar(str[ulStart - 1]))
        --ulStart;
    std::string strPrev = str.substr(ulStart, ulEnd - ulStart);
    if (strPrev.empty() || LooksLikeMacro(strPrev))
        return false;
    for (const char *pcsz : {"extern", "static", "inline", "virtual", "explicit", "friend"})
        if (strPrev == pcsz)
            return false;
    return true;
}

// Whether a group holds nothing but another one: "OF((int a))".
bool WrapsList(const std::string &str, const Group &g)
{
    size_t ulInner = str.find_first_not_of(" \t\n", g.ulOpen + 1);
    size_t ulLast = str.find_last_not_of(" \t\n", g.ulClose - 1);
    return ulInner != std::string::npos && str[ulInner] == '(' && ulLast != std::string::npos
           && str[ulLast] == ')';
}

// Whether a group right behind group i follows it as a parameter list
// follows a macro call ("BZ_API(name) (int a)").
bool CalledBefore(const std::vector<Group> &Groups, size_t i)
{
    return i + 1 < Groups.size() && Groups[i + 1].strBefore == ")";
}

void HideParentheses(std::string &str, size_t ulFrom, size_t ulTo)
{
    for (size_t ul = ulFrom; ul <= ulTo; ++ul)
        if (str[ul] == '(')
            str[ul] = HIDDEN_OPEN;
        else if (str[ul] == ')')
            str[ul] = HIDDEN_CLOSE;
}

} // namespace

// Hides the parentheses in front of the parameter list (of macro calls and
// inside template arguments). The list is the first group behind a word
// that names a function (the class's own name, the name of its
// constructors, or a word that is no keyword and not written as a macro)
// or behind a macro call or "operator()"; else the second group when the first is a macro's
// ("MACRO(int) NAME(int)"). Without one, a macro written between the name
// and a doubled parenthesis, "name OF((...))", is left out with its
// parentheses. Returns false for a variable whose type a macro call writes.
bool HideMacroCalls(std::string &str, const std::string &strClass)
{
    std::vector<Group> Groups = TopLevelGroups(str);
    for (size_t i = 0; i < Groups.size(); ++i)
    {
        const Group &g = Groups[i];
        bool fParams = g.strBefore == ")"
                           ? i > 0 && (IsMacroCall(str, Groups[i - 1])
                                       || Groups[i - 1].strBefore == "operator")
                           : g.strBefore == strClass
                                 || (!g.strBefore.empty() && !IsNoFunctionName(g.strBefore)
                                     && (!LooksLikeMacro(g.strBefore)
                                         || (BehindType(str, g) && !CalledBefore(Groups, i)
                                             && !WrapsList(str, g))));
        // "operator()" is a name: the list follows it.
        if (g.strBefore == "operator")
            fParams = false;
        if (!fParams)
            continue;
        if (g.ulOpen)
            HideParentheses(str, 0, g.ulOpen - 1);
        return true;
    }
    if (Groups.empty())
        return true;
    // "MACRO(type) NAME(...)": a name written like a macro after a call.
    if (Groups.size() >= 2 && LooksLikeMacro(Groups[0].strBefore) && !Groups[1].strBefore.empty()
        && Groups[1].strBefore != ")" && !IsNoFunctionName(Groups[1].strBefore))
    {
        HideParentheses(str, Groups[0].ulOpen, Groups[0].ulClose);
        return true;
    }
    const Group &g = Groups[0];
    if (LooksLikeMacro(g.strBefore) && WrapsList(str, g))
    {
        size_t ulWord = g.ulOpen;
        while (ulWord && str[ulWord - 1] != ' ' && str[ulWord - 1] != '\t' && str[ulWord - 1] != '\n')
            --ulWord;
        size_t ulBefore = str.find_last_not_of(" \t\n", ulWord ? ulWord - 1 : 0);
        if (ulWord && ulBefore != std::string::npos && IsNameChar(str[ulBefore]))
        {
            str.replace(ulWord, g.ulOpen + 1 - ulWord, g.ulOpen + 1 - ulWord, ' ');
            str[g.ulClose] = ' ';
            return true;
        }
    }
    // "MACRO(type) name;", "MACRO(type) name[];": a variable of a type
    // that a macro writes.
    if (LooksLikeMacro(g.strBefore) && g.strBefore != strClass)
    {
        size_t ulNext = str.find_first_not_of(" \t\n", g.ulClose + 1);
        if (ulNext != std::string::npos && IsNameChar(str[ulNext]))
        {
            size_t ulEnd = ulNext;
            while (ulEnd < str.size() && IsNameChar(str[ulEnd]))
                ++ulEnd;
            size_t ulAfter = str.find_first_not_of(" \t\n", ulEnd);
            if (ulAfter == std::string::npos || str[ulAfter] == '[' || str[ulAfter] == '=')
                return false;
        }
    }
    return true;
}

namespace
{

void ShowIn(BSString &str)
{
    if (!str.length() || (!strchr(str.c_str(), HIDDEN_OPEN) && !strchr(str.c_str(), HIDDEN_CLOSE)))
        return;
    BSString strShown;
    for (ULONG ul = 0; ul < str.length(); ++ul)
        strShown += str[ul] == HIDDEN_OPEN ? '(' : str[ul] == HIDDEN_CLOSE ? ')' : str[ul];
    str = strShown;
}

} // namespace

// Puts the hidden parentheses back into every text of the function.
void ShowMacroCalls(QLFunction *pFunction)
{
    for (BSString *pstr : {&pFunction->strName, &pFunction->strHTMLName, &pFunction->strIdentifier,
                           &pFunction->strRefKey, &pFunction->strRefText, &pFunction->strReturnRaw,
                           &pFunction->strReturn, &pFunction->strMethodName,
                           &pFunction->strClassName})
        ShowIn(*pstr);
}

// The plain block comments and the preprocessor lines ("#if ...") a
// statement may hold are no part of the prototype: they become blanks
// (their line breaks stay, for the reading of the parameters line by line).
void BlankCommentsAndDirectives(std::string &str)
{
    bool fLineStart = true;
    for (size_t ul = 0; ul < str.size(); ++ul)
    {
        if (str[ul] == '\n')
        {
            fLineStart = true;
            continue;
        }
        if (fLineStart && str[ul] == '#')
        {
            for (; ul < str.size() && str[ul] != '\n'; ++ul)
                str[ul] = ' ';
            --ul;
            continue;
        }
        if (str[ul] != ' ' && str[ul] != '\t')
            fLineStart = false;
        if (ul + 1 >= str.size())
            break;
        if (str[ul] == '/' && str[ul + 1] == '/')
        {
            // to the line break, which the loop meets next
            ul = str.find('\n', ul);
            if (ul == std::string::npos)
                return;
            --ul;
        }
        else if (str[ul] == '/' && str[ul + 1] == '*')
        {
            size_t ulEnd = str.find("*/", ul + 2);
            ulEnd = ulEnd == std::string::npos ? str.size() : ulEnd + 2;
            for (; ul < ulEnd; ++ul)
                if (str[ul] != '\n')
                    str[ul] = ' ';
            --ul;
        }
    }
}

// ---------------------------------------------------------------------------
// Parameters without a name
//
// Prototypes often leave their parameters unnamed. A parameter is split
// into type and name at its last blank, so "const chtype" would be the
// type "const" with the name "chtype", and "const unsigned" the name
// "unsigned". Where the type is nothing but such words, or the name is a
// word of a type, the whole text is the type, and the function's name
// takes the parameter types anew.
// ---------------------------------------------------------------------------

namespace
{

// Gives the function a new name (with its parameter types), and the
// texts made of it as its constructor makes them.
void Rename(QLFunction *pFunction, const BSString &strNewName)
{
    pFunction->strName = strNewName;
    BSString strHTML(strNewName);
    EscapeCode(strHTML);
    ReplaceEntities(strHTML);
    pFunction->strHTMLName = strHTML;
    pFunction->strRefText = strHTML;
    // A short key carries "()", as the constructor gives it.
    pFunction->strRefKey = strNewName;
    if (strNewName.length() < 6)
        pFunction->strRefKey += "()";
}

bool IsOnlyQualifiers(const BSString &strType)
{
    static const char *const apcszWords[] = {"const", "volatile", "struct", "enum", "union",
                                             "class"};
    std::string str(strType.c_str());
    size_t ulPos = 0;
    bool fAny = false;
    while (ulPos < str.size())
    {
        size_t ulEnd = str.find(' ', ulPos);
        if (ulEnd == std::string::npos)
            ulEnd = str.size();
        std::string strWord = str.substr(ulPos, ulEnd - ulPos);
        bool fQualifier = strWord.empty();
        for (const char *pcsz : apcszWords)
            fQualifier = fQualifier || strWord == pcsz;
        if (!fQualifier)
            return false;
        fAny = fAny || !strWord.empty();
        ulPos = ulEnd + 1;
    }
    return fAny;
}

bool IsTypeWord(const BSString &strName)
{
    for (const char *pcsz : {"unsigned", "signed", "int", "char", "short", "long", "float",
                             "double", "bool", "void", "wchar_t"})
        if (strName == pcsz)
            return true;
    return false;
}

} // namespace
void TypeUnnamedParameters(QLFunction *pFunction)
{
    bool fChanged = false;
    for (QLArgument *pArg : pFunction->Arguments)
    {
        if (pArg->strDisplay.length() || !pArg->strName.length()
            || !(IsOnlyQualifiers(pArg->strType) || IsTypeWord(pArg->strName)))
            continue;
        pArg->strType += " ";
        pArg->strType += pArg->strName;
        pArg->strName = BSString();
        fChanged = true;
    }
    if (!fChanged)
        return;
    BSString strParams("(");
    bool fFirst = true;
    for (QLArgument *pArg : pFunction->Arguments)
    {
        if (!pArg->strType.length() || pArg->strType == "void" || pArg->strType == "VOID")
            continue;
        if (!fFirst)
            strParams += ", ";
        strParams += pArg->strType;
        fFirst = false;
    }
    strParams += ")";
    const BSString strOld = pFunction->strParams;
    const BSString &strName = pFunction->strName;
    if (strName.length() < strOld.length()
        || BSString(strName, strName.length() - strOld.length()) != strOld)
        return;
    BSString strNewName(strName, 0, strName.length() - strOld.length());
    strNewName += strParams;
    if (pFunction->strMethodName.length() >= strOld.length())
    {
        BSString &strMethod = pFunction->strMethodName;
        strMethod = BSString(strMethod, 0, strMethod.length() - strOld.length()) + strParams;
    }
    pFunction->strParams = strParams;
    Rename(pFunction, strNewName);
}

// "const char *name(...)" is read with the name "*name"; a prototype's
// name is the name alone, and the marks belong to the return type.
void MoveMarksToReturn(QLFunction *pFunction)
{
    const char *pcszIdentifier = pFunction->strIdentifier.c_str();
    ULONG cchMarks = (ULONG)strspn(pcszIdentifier, "*&");
    if (!cchMarks || !pcszIdentifier[cchMarks])
        return;
    BSString strMarks(pcszIdentifier, pcszIdentifier + cchMarks);
    pFunction->strIdentifier = BSString(pFunction->strIdentifier, cchMarks);
    // With a blank before them, as the parameters show theirs.
    pFunction->strReturnRaw += " " + strMarks;
    pFunction->strReturn += " " + strMarks;
    std::string strPlain = PlainFunctionName(pFunction->strName);
    std::string strMethod = PlainFunctionName(pFunction->strMethodName);
    std::string strClass = PlainFunctionName(pFunction->strClassName);
    pFunction->strMethodName = BSString(strMethod.data(), strMethod.data() + strMethod.size());
    pFunction->strClassName = BSString(strClass.data(), strClass.data() + strClass.size());
    Rename(pFunction, BSString(strPlain.data(), strPlain.data() + strPlain.size()));
}

