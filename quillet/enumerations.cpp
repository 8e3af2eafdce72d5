// Enumerations (-p): "enum NAME { ... };", "enum class NAME : TYPE { ... };"
// (also "enum struct"), and "typedef enum [TAG] { ... } NAME;". The
// enumerators are read in their order with the value written behind "="
// and the comment that belongs to each: a comment on the line where the
// enumerator ends (behind its comma), or else the comment lines right
// before it.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "quillet/format.h"
#include "quillet/model.h"
#include "quillet/pages.h"
#include "quillet/prototypes.h"
#include "quillet/run.h"

namespace
{

bool IsNameChar(char c)
{
    return isalnum((unsigned char)c) || c == '_';
}

const char *SkipSpace(const char *p)
{
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r')
        ++p;
    return p;
}

// The word at p (name characters), or empty.
std::string WordAt(const char *p)
{
    const char *q = p;
    while (IsNameChar(*q))
        ++q;
    return std::string(p, q);
}

// Skips the keyword at p when it stands there as a whole word.
bool SkipKeyword(const char *&p, const char *pcszWord)
{
    size_t cb = strlen(pcszWord);
    if (strncmp(p, pcszWord, cb) != 0 || IsNameChar(p[cb]))
        return false;
    p = SkipSpace(p + cb);
    return true;
}

// Line breaks become blanks, blank runs one blank, no blanks at the ends.
std::string Normalized(const std::string &str)
{
    std::string strOut;
    for (char c : str)
    {
        if (c == '\n' || c == '\t' || c == '\r')
            c = ' ';
        if (c == ' ' && (strOut.empty() || strOut.back() == ' '))
            continue;
        strOut += c;
    }
    while (!strOut.empty() && strOut.back() == ' ')
        strOut.pop_back();
    return strOut;
}

// The text of a comment without its delimiters, the markers that
// documentation tools put behind them ("/**<", "///<", "//!<") and the
// asterisks that start its lines.
std::string CommentText(const char *pBegin, const char *pEnd)
{
    bool fBlock = pBegin[1] == '*';
    const char *p = pBegin + 2;
    const char *q = fBlock && pEnd - p >= 2 ? pEnd - 2 : pEnd;
    while (p < q && (*p == '*' || *p == '/' || *p == '!' || *p == '<'))
        ++p;
    std::string strText;
    bool fLineStart = false;
    for (; p < q; ++p)
    {
        if (*p == '\n')
            fLineStart = true;
        else if (fLineStart && (*p == ' ' || *p == '\t' || *p == '*'))
            continue;
        else
            fLineStart = false;
        strText += *p;
    }
    return Normalized(strText);
}

// Behind the character or string literal that starts at p (its escapes
// skipped), or pEnd when it does not end on its line.
const char *LiteralEnd(const char *p, const char *pEnd)
{
    char cQuote = *p++;
    while (p < pEnd && *p != cQuote && *p != '\n')
        p += (*p == '\\' && p + 1 < pEnd) ? 2 : 1;
    return p < pEnd && *p == cQuote ? p + 1 : p;
}

struct Comment
{
    const char *pBegin, *pEnd;
    ULONG ulLine;       // the line it starts on
    ULONG ulColumn;     // its column there
    bool fOwnLine;      // nothing but blanks before it on its line
};

struct Item
{
    std::string strCode;
    const char *pStart = nullptr;  // first character of its code
    ULONG ulEndLine = 0;           // line of its comma (or last character)
    std::string strTrailing, strLeading;
    ULONG ulTrailingColumn = 0, ulTrailingLine = 0;
};

// Splits the body between the braces into enumerators and the comments
// around them. Preprocessor lines are left out.
void ReadBody(const char *pBegin, const char *pEnd, std::vector<Item> &Items,
              std::vector<Comment> &Comments)
{
    ULONG ulLine = 1;
    const char *pLineStart = pBegin;
    bool fOnlyBlanks = true;   // nothing but blanks so far on this line
    int iDepth = 0;
    Item Current;
    auto Finish = [&](ULONG ulEndLine) {
        if (Normalized(Current.strCode).empty())
        {
            Current = Item();
            return;
        }
        Current.ulEndLine = ulEndLine;
        Items.push_back(Current);
        Current = Item();
    };
    for (const char *p = pBegin; p < pEnd;)
    {
        if (*p == '\n')
        {
            ++ulLine;
            pLineStart = p + 1;
            fOnlyBlanks = true;
            if (!Current.strCode.empty())
                Current.strCode += ' ';
            ++p;
            continue;
        }
        if (*p == '/' && p + 1 < pEnd && (p[1] == '/' || p[1] == '*'))
        {
            const char *q;
            if (p[1] == '/')
            {
                q = (const char *)memchr(p, '\n', pEnd - p);
                if (!q)
                    q = pEnd;
            }
            else
            {
                const char *pClose = strstr(p + 2, "*/");
                q = pClose && pClose < pEnd ? pClose + 2 : pEnd;
            }
            Comments.push_back(Comment{p, q, ulLine, (ULONG)(p - pLineStart), fOnlyBlanks});
            for (const char *r = p; r < q; ++r)
                if (*r == '\n')
                {
                    ++ulLine;
                    pLineStart = r + 1;
                }
            fOnlyBlanks = false;
            p = q;
            continue;
        }
        if (*p == '#' && fOnlyBlanks)
        {
            while (p < pEnd && *p != '\n')
                ++p;
            continue;
        }
        if (*p == '\'' || *p == '"')
        {
            // a literal, commas and brackets in it included
            const char *q = LiteralEnd(p, pEnd);
            if (Current.strCode.empty())
                Current.pStart = p;
            Current.strCode.append(p, q);
            Current.ulEndLine = ulLine;
            fOnlyBlanks = false;
            p = q;
            continue;
        }
        if (*p == ' ' || *p == '\t')
        {
            if (!Current.strCode.empty())
                Current.strCode += ' ';
            ++p;
            continue;
        }
        fOnlyBlanks = false;
        if (*p == '(' || *p == '[' || *p == '{')
            ++iDepth;
        else if ((*p == ')' || *p == ']' || *p == '}') && iDepth)
            --iDepth;
        if (*p == ',' && !iDepth)
        {
            Finish(ulLine);
            ++p;
            continue;
        }
        if (Current.strCode.empty())
            Current.pStart = p;
        Current.strCode += *p;
        Current.ulEndLine = ulLine;
        ++p;
    }
    Finish(Current.ulEndLine);
}

// Gives each comment to its enumerator: on the line where an enumerator
// ends, behind its start, it is that one's; lines of "//" comments right
// below, in the same column, continue it; any other comment is for the
// next enumerator.
void AssignComments(std::vector<Item> &Items, const std::vector<Comment> &Comments)
{
    size_t iNext = 0;   // first item that starts behind the comment
    for (const Comment &c : Comments)
    {
        while (iNext < Items.size() && Items[iNext].pStart < c.pBegin)
            ++iNext;
        std::string strText = CommentText(c.pBegin, c.pEnd);
        if (strText.empty())
            continue;
        Item *pPrev = iNext ? &Items[iNext - 1] : nullptr;
        std::string *pstrTarget = nullptr;
        if (pPrev && c.ulLine == pPrev->ulEndLine)
        {
            pstrTarget = &pPrev->strTrailing;
            pPrev->ulTrailingColumn = c.ulColumn;
            pPrev->ulTrailingLine = c.ulLine;
        }
        else if (pPrev && c.fOwnLine && !pPrev->strTrailing.empty()
                 && c.ulLine == pPrev->ulTrailingLine + 1 && c.ulColumn == pPrev->ulTrailingColumn)
        {
            pstrTarget = &pPrev->strTrailing;
            pPrev->ulTrailingLine = c.ulLine;
        }
        else if (iNext < Items.size())
            pstrTarget = &Items[iNext].strLeading;
        if (!pstrTarget)
            continue;
        if (!pstrTarget->empty())
            *pstrTarget += ' ';
        *pstrTarget += strText;
    }
}

// The end of the body that opens at pOpen (the "}" that closes it), with
// comments skipped; null if it does not close.
const char *FindBodyEnd(const char *pOpen)
{
    int iDepth = 0;
    for (const char *p = pOpen; *p; ++p)
    {
        if (p[0] == '/' && p[1] == '/')
        {
            p = strchr(p, '\n');
            if (!p)
                return nullptr;
        }
        else if (p[0] == '/' && p[1] == '*')
        {
            p = strstr(p + 2, "*/");
            if (!p)
                return nullptr;
            ++p;
        }
        else if (*p == '\'' || *p == '"')
            p = LiteralEnd(p, p + strlen(p)) - 1;
        else if (*p == '{')
            ++iDepth;
        else if (*p == '}' && --iDepth == 0)
            return p;
    }
    return nullptr;
}

// The name on the title line of a comment: the word between "@@" and the
// colon ("@@ Flags:"), or empty.
std::string TitleName(const BSString &strComment)
{
    const char *p = strstr(strComment.c_str(), "@@");
    if (!p)
        return std::string();
    p += 2;
    while (*p == ' ' || *p == '\t')
        ++p;
    std::string strWord = WordAt(p);
    const char *q = p + strWord.size();
    while (*q == ' ' || *q == '\t')
        ++q;
    return *q == ':' ? strWord : std::string();
}

BSString ToBS(const std::string &str)
{
    return BSString(str.data(), str.data() + str.size());
}

} // namespace

QLEnumeration *ParseEnumeration(QLSourceFile *pSourceFile, const BSString *pstrScope,
                                const BSString &strComment, const char **ppcszPos)
{
    const char *p = SkipSpace(*ppcszPos);
    bool fTypedef = SkipKeyword(p, "typedef");
    if (!SkipKeyword(p, "enum"))
        return nullptr;
    // The keyword as written: "enum", "enum class" or "enum struct".
    std::string strKeyword = "enum";
    std::string strScoped = WordAt(p);
    if (!fTypedef && (strScoped == "class" || strScoped == "struct"))
    {
        strKeyword += " " + strScoped;
        p = SkipSpace(p + strScoped.size());
    }
    std::string strTag = WordAt(p);
    p = SkipSpace(p + strTag.size());
    std::string strUnderlying;
    if (*p == ':' && p[1] != ':')
    {
        const char *pType = p + 1;
        const char *pBrace = strpbrk(pType, "{;");
        if (!pBrace || *pBrace != '{')
            return nullptr;
        strUnderlying = Normalized(std::string(pType, pBrace));
        p = pBrace;
    }
    // A declaration without a body ("enum class X : int;") is no page.
    if (*p != '{')
        return nullptr;
    const char *pClose = FindBodyEnd(p);
    if (!pClose)
        return nullptr;
    const char *pSemicolon = strchr(pClose, ';');
    if (!pSemicolon)
        return nullptr;

    std::vector<Item> Items;
    std::vector<Comment> Comments;
    ReadBody(p + 1, pClose, Items, Comments);
    AssignComments(Items, Comments);

    // The name: the typedef's, else the tag; an enumeration without either
    // takes the name its comment gives it, or that of its first enumerator.
    std::string strName = strTag;
    if (fTypedef)
    {
        std::string strTypedefName = WordAt(SkipSpace(pClose + 1));
        if (!strTypedefName.empty())
            strName = strTypedefName;
    }
    std::vector<QLEnumeration::Enumerator> Enumerators;
    for (const Item &It : Items)
    {
        std::string strCode = Normalized(It.strCode);
        size_t ulEquals = strCode.find('=');
        QLEnumeration::Enumerator E;
        E.strName = ToBS(Normalized(strCode.substr(0, ulEquals)));
        if (ulEquals != std::string::npos)
            E.strValue = ToBS(Normalized(strCode.substr(ulEquals + 1)));
        BSString strComment = ToBS(It.strTrailing.empty() ? It.strLeading : It.strTrailing);
        ReplaceEntities(strComment);
        E.strDescription = strComment;
        Enumerators.push_back(E);
    }
    if (strName.empty())
        strName = TitleName(strComment);
    if (strName.empty())
    {
        if (Enumerators.empty())
            return nullptr;
        strName = "enum { " + std::string(Enumerators[0].strName.c_str())
                  + (Enumerators.size() > 1 ? ", ... }" : " }");
    }

    // In a class body the enumeration is the class's, as a nested class is.
    BSString strPlain = ToBS(strName);
    QLEnumeration *pEnum = pSourceFile->run.Add(
        new QLEnumeration(pSourceFile, pstrScope ? *pstrScope + "::" + strPlain : strPlain));
    pEnum->strIdentifier = strPlain;
    pEnum->strKeyword = ToBS(fTypedef ? "typedef enum" : strKeyword);
    pEnum->strUnderlyingType = ToBS(strUnderlying);
    pEnum->fAnonymous = strTag.empty() && !fTypedef;
    pEnum->Enumerators = std::move(Enumerators);
    if (fTypedef && !strTag.empty())
        pEnum->strTag = ToBS(strTag);
    *ppcszPos = pSemicolon + 1;
    return pEnum;
}

const char *QLEnumeration::QueryTypeName()
{
    return "enumeration";
}

// "enum class Name : type", "typedef enum Tag { ... } Name", as the
// declaration reads, in the place of a prototype.
void QLEnumeration::WriteHTMLBody(FILE *pFile)
{
    BSString strHead = strKeyword;
    if (strKeyword == "typedef enum")
    {
        if (strTag.length())
            strHead += " " + strTag;
        strHead += " { ... } " + strIdentifier;
    }
    else if (fAnonymous)
        strHead += " { ... }";
    else
        strHead += " " + strIdentifier;
    if (strUnderlyingType.length())
        strHead += " : " + strUnderlyingType;
    PutTexts(pFile, {"\n\n<pre>", EscapedCode(strHead).c_str(), "</pre>\n"});
    if (strUnderlyingType.length())
        PutTexts(pFile, {"\n<p><b>Underlying type:</b> <CODE>",
                         EscapedCode(strUnderlyingType).c_str(), "</CODE>\n"});
    if (!Enumerators.empty())
    {
        PutTexts(pFile, {"\n<p><b>Enumerators:</b><dl>\n"});
        for (const Enumerator &E : Enumerators)
        {
            PutTexts(pFile, {"<dt><CODE>", EscapedCode(E.strName).c_str()});
            if (E.strValue.length())
                PutTexts(pFile, {" = ", EscapedCode(E.strValue).c_str()});
            PutTexts(pFile, {"</CODE>\n"});
            if (E.strDescription.length())
                PutTexts(pFile, {"<dd>", E.strDescription.c_str(), "\n"});
        }
        PutTexts(pFile, {"\n</dl>"});
    }
    QLDeclBase::WriteHTMLBody(pFile);
}

void QLEnumeration::ReleasePageTexts()
{
    QLDeclBase::ReleasePageTexts();
    Enumerators.clear();
    Enumerators.shrink_to_fit();
}
