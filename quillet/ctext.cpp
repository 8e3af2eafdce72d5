// Reading C and C++ text: comments, literals, nested brackets, class heads.
#include "quillet/ctext.h"

#include <cstring>
#include <initializer_list>
#include <vector>

namespace ctext {

// Tells a quote inside a number from one that opens a character literal, by walking back to the
// start of the run it stands in. ulPos must be the position of a single quote. In "1'000" the run
// starts with the digit 1, so the answer is true; in "L'a'" it starts with L, so it is false.
bool IsDigitSeparator(const char *p, size_t ulPos)
{
    if (ulPos == 0 || !IsIdentChar(p[ulPos - 1]))
        return false;
    size_t ulStart = ulPos;
    // Earlier quotes belong to the run, so the second separator of "1'000'000" still leads back to
    // the leading 1.
    while (ulStart > 0 && (IsIdentChar(p[ulStart - 1]) || p[ulStart - 1] == '\''))
        --ulStart;
    // a number ("1'000", "0xFF'FF"); a prefix such as L or u8 opens a literal
    return p[ulStart] >= '0' && p[ulStart] <= '9';
}

// The end of a raw string literal R"delim( ... )delim" whose quote stands at
// ulPos, or npos if the quote opens no raw string.
static size_t SkipRawString(const char *p, size_t cb, size_t ulPos)
{
    if (ulPos == 0 || p[ulPos - 1] != 'R')
        return npos;
    // R alone, or behind one of the prefixes u8, u, U, L
    size_t ulWord = ulPos - 1;
    // The whole word before the quote is taken, so an identifier that merely ends in R, as in
    // FOOR"x", gives the prefix "FOO" and is read as an ordinary literal.
    while (ulWord > 0 && IsIdentChar(p[ulWord - 1]))
        --ulWord;
    std::string strPrefix(p + ulWord, ulPos - 1 - ulWord);
    if (!strPrefix.empty() && strPrefix != "u8" && strPrefix != "u" && strPrefix != "U"
        && strPrefix != "L")
        return npos;
    size_t ulParen = ulPos + 1;
    while (ulParen < cb && ulParen - ulPos <= 17 && p[ulParen] != '(' && p[ulParen] != '"'
           && !IsBlank(p[ulParen]))
        ++ulParen;
    if (ulParen >= cb || p[ulParen] != '(')
        return npos;
    // The delimiter is repeated at the end: for R"x(a)x" the text searched for is )x". Escapes,
    // line ends and plain quotes in the body therefore have no effect.
    std::string strEnd = ")" + std::string(p + ulPos + 1, ulParen - ulPos - 1) + "\"";
    for (size_t ul = ulParen + 1; ul + strEnd.size() <= cb; ++ul)
        if (memcmp(p + ul, strEnd.data(), strEnd.size()) == 0)
            return ul + strEnd.size();
    // An unclosed raw string takes the rest of the text. Returning npos here would make
    // SkipLiteral read it again as an ordinary literal.
    return cb;
}

// Returns the position behind the literal whose quote stands at ulPos, which must be below cb. The
// result is greater than ulPos even for an unclosed literal, and the scanning loops rely on that
// to move forward.
size_t SkipLiteral(const char *p, size_t cb, size_t ulPos)
{
    char cQuote = p[ulPos];
    if (cQuote == '"')
    {
        size_t ulRaw = SkipRawString(p, cb, ulPos);
        if (ulRaw != npos)
            return ulRaw;
    }
    size_t ul = ulPos + 1;
    while (ul < cb)
    {
        char c = p[ul];
        // The character after a backslash is skipped unseen, so \" does not close the literal and
        // a backslash before a line end carries it on to the next line. Without a backslash, a
        // line end stops the literal and is not consumed, so a stray apostrophe spoils only its
        // own line.
        if (c == '\\' && ul + 1 < cb)
            ul += 2;
        else if (c == cQuote)
            return ul + 1;
        else if (c == '\n')
            return ul;
        else
            ++ul;
    }
    return cb;
}

// Overwrites comments with spaces and keeps line ends, so the result has the same length and every
// offset in it is valid in the original text too. Literals are stepped over, which keeps a "//"
// inside a string.
std::string BlankComments(const char *p, size_t cb)
{
    std::string str(p, cb);
    size_t ul = 0;
    while (ul < cb)
    {
        char c = p[ul];
        if (c == '/' && ul + 1 < cb && p[ul + 1] == '/')
        {
            for (; ul < cb && p[ul] != '\n'; ++ul)
                str[ul] = ' ';
        }
        else if (c == '/' && ul + 1 < cb && p[ul + 1] == '*')
        {
            size_t ulEnd = ul + 2;
            while (ulEnd + 1 < cb && !(p[ulEnd] == '*' && p[ulEnd + 1] == '/'))
                ++ulEnd;
            // An unclosed block comment is blanked up to the end of the text.
            ulEnd = ulEnd + 1 < cb ? ulEnd + 2 : cb;
            for (; ul < ulEnd; ++ul)
                if (p[ul] != '\n')
                    str[ul] = ' ';
        }
        else if ((c == '"' || c == '\'') && !(c == '\'' && IsDigitSeparator(p, ul)))
            ul = SkipLiteral(p, cb, ul);
        else
            ++ul;
    }
    return str;
}

// Returns the position of the closing bracket itself, not the one behind it, or npos if the group
// is not closed before ulEnd. ulOpen must point at an opening bracket, because the depth is
// unsigned and starts at 0. Comments must be blanked beforehand, since brackets and quotes in them
// would count. For "f(a[1], ')')" with ulOpen 1 the result is 11.
size_t FindGroupEnd(const std::string &str, size_t ulOpen, size_t ulEnd)
{
    if (ulEnd == npos || ulEnd > str.size())
        ulEnd = str.size();
    const char *p = str.data();
    // One counter serves all three kinds of bracket; whether the kinds match is not checked.
    size_t cDepth = 0;
    for (size_t ul = ulOpen; ul < ulEnd;)
    {
        char c = p[ul];
        if (c == '(' || c == '[' || c == '{')
            ++cDepth;
        else if (c == ')' || c == ']' || c == '}')
        {
            if (--cDepth == 0)
                return ul;
        }
        else if ((c == '"' || c == '\'') && !(c == '\'' && IsDigitSeparator(p, ul)))
        {
            ul = SkipLiteral(p, ulEnd, ul);
            continue;
        }
        ++ul;
    }
    return npos;
}

// The ">" that closes the template argument list opening at ulOpen, with
// brackets inside counted (a ">" inside parentheses compares); npos if none.
static size_t AngleEnd(const std::string &str, size_t ulOpen)
{
    std::vector<char> Closers;
    const char *p = str.data();
    for (size_t ul = ulOpen; ul < str.size();)
    {
        char c = p[ul];
        if (c == '<')
            Closers.push_back('>');
        else if (c == '(')
            Closers.push_back(')');
        else if (c == '[')
            Closers.push_back(']');
        else if ((c == '>' || c == ')' || c == ']') && !Closers.empty())
        {
            // A ">" while a parenthesis or square bracket is open is a comparison and is passed
            // over, as in "<(a > b)>". A mismatched ")" or "]" means that this is no argument
            // list. In "<A<B>>" each ">" closes one level, and the last one is returned.
            if (Closers.back() == c)
                Closers.pop_back();
            else if (c != '>')
                return npos;
            if (Closers.empty())
                return ul;
        }
        else if ((c == '"' || c == '\'') && !(c == '\'' && IsDigitSeparator(p, ul)))
        {
            ul = SkipLiteral(p, str.size(), ul);
            continue;
        }
        ++ul;
    }
    return npos;
}

static size_t SkipBlanks(const std::string &str, size_t ul)
{
    while (ul < str.size() && IsBlank(str[ul]))
        ++ul;
    return ul;
}

// The identifier at ul, with "::" qualification; ul moves behind it.
// Empty if none starts there.
static std::string ReadQualifiedName(const std::string &str, size_t &ul)
{
    size_t ulBegin = ul;
    for (;;)
    {
        // A leading "::" is accepted as well. ul may equal the length of str but must not exceed
        // it, or compare throws.
        if (str.compare(ul, 2, "::") == 0)
            ul += 2;
        if (ul >= str.size() || !IsIdentStart(str[ul]))
            break;
        while (ul < str.size() && IsIdentChar(str[ul]))
            ++ul;
        if (str.compare(ul, 2, "::") != 0)
            break;
    }
    // A name that breaks off after "::", such as "A::", comes back empty although ul has moved, so
    // callers must test the result before they use ul.
    return ul > ulBegin && IsIdentChar(str[ul - 1]) ? str.substr(ulBegin, ul - ulBegin)
                                                     : std::string();
}

// The parentheses behind these words form an attribute, which may follow the class name; any other
// word with parentheses is treated as a macro call.
static bool IsAttributeWord(const std::string &strWord)
{
    return strWord == "__attribute__" || strWord == "__attribute" || strWord == "__declspec"
           || strWord == "alignas" || strWord == "_Alignas";
}

// Reads what follows the class keyword: it collects words, attributes and macro calls up to a
// single colon or the end, then picks the name from the back. In " API_X Foo<int> final : public
// Bar" it skips "final" and takes "Foo<int>". Positions in Head are relative to strHead. False
// means that the text cannot be a class head; a missing name still gives true.
bool ReadClassHead(const std::string &strHead, ClassHead &Head)
{
    enum Kind { WORD, ATTRIBUTE, MACRO, FINAL };
    struct Item
    {
        size_t ulBegin, ulEnd;
        Kind kind;
    };
    std::vector<Item> Items;
    Head = ClassHead();
    size_t ul = 0;
    for (;;)
    {
        ul = SkipBlanks(strHead, ul);
        if (ul >= strHead.size())
            break;
        char c = strHead[ul];
        // A single colon opens the base list, so reading stops there and the bases are not
        // examined.
        if (c == ':' && strHead.compare(ul, 2, "::") != 0)
        {
            Head.ulColon = ul;
            break;
        }
        if (c == '[' && strHead.compare(ul, 2, "[[") == 0)
        {
            size_t ulEnd = FindGroupEnd(strHead, ul);
            if (ulEnd == npos)
                return false;
            Items.push_back({ul, ulEnd + 1, ATTRIBUTE});
            ul = ulEnd + 1;
            continue;
        }
        size_t ulBegin = ul;
        std::string strWord = ReadQualifiedName(strHead, ul);
        if (strWord.empty())
            return false;
        size_t ulNext = SkipBlanks(strHead, ul);
        if (ulNext < strHead.size() && strHead[ulNext] == '<')
        {
            size_t ulEnd = AngleEnd(strHead, ulNext);
            if (ulEnd == npos)
                return false;
            // Moving ul behind the ">" makes the template arguments part of the item, so a
            // specialization keeps them in its name.
            ul = ulEnd + 1;
            ulNext = SkipBlanks(strHead, ul);
        }
        if (ulNext < strHead.size() && strHead[ulNext] == '(')
        {
            size_t ulEnd = FindGroupEnd(strHead, ulNext);
            if (ulEnd == npos)
                return false;
            Items.push_back({ulBegin, ulEnd + 1, IsAttributeWord(strWord) ? ATTRIBUTE : MACRO});
            ul = ulEnd + 1;
            continue;
        }
        Items.push_back({ulBegin, ul, strWord == "final" ? FINAL : WORD});
    }

    // the name: the last word, with "final" and attributes behind it skipped
    size_t k = Items.size();
    // A "final" that is the only item left is not skipped, because "struct final" names a class
    // that way.
    while (k > 0 && (Items[k - 1].kind == ATTRIBUTE || (Items[k - 1].kind == FINAL && k > 1)))
        --k;
    if (k == 0)
        return true;   // no name
    const Item &Name = Items[k - 1];
    // This also turns away functions that return a class type: in "struct Foo f(int a)" the last
    // item is "f(int a)", so the text is no class head.
    if (Name.kind == MACRO)
        return false;
    Head.ulNameBegin = Name.ulBegin;
    Head.ulNameEnd = Name.ulEnd;
    return true;
}

// Whether the cb characters at p hold one of the words (as plain text).
static bool HoldsAny(const char *p, size_t cb, std::initializer_list<const char *> Words)
{
    for (const char *pcsz : Words)
    {
        size_t cbWord = strlen(pcsz);
        // The remaining length is checked before memcmp, so a word cut off by the end of the range
        // is not read past it. The words must not be empty.
        for (const char *q = p; (q = (const char *)memchr(q, *pcsz, (size_t)(p + cb - q))) != nullptr;
             ++q)
            if ((size_t)(p + cb - q) >= cbWord && memcmp(q, pcsz, cbWord) == 0)
                return true;
    }
    return false;
}

bool IsClassHead(const char *p, size_t cb)
{
    // A cheap test before the text is copied. A hit inside a longer identifier passes too; the
    // full reading below decides.
    if (!HoldsAny(p, cb, {"class", "struct", "union"}))
        return false;
    std::string str = BlankComments(p, cb);
    size_t ulBrace = str.find('{');
    if (ulBrace == std::string::npos)
        return false;
    str.resize(ulBrace);
    return ReadClassHeadName(str, nullptr);
}

// Accepts an optional "typedef", then an optional template parameter list, then the class keyword.
// "enum class E" fails because its first word is "enum". pstrName may be null; it is left
// untouched on failure and emptied for a class without a name.
bool ReadClassHeadName(const std::string &str, std::string *pstrName)
{
    size_t ul = SkipBlanks(str, 0);
    std::string strWord = ReadQualifiedName(str, ul);
    if (strWord == "typedef")
    {
        ul = SkipBlanks(str, ul);
        strWord = ReadQualifiedName(str, ul);
    }
    if (strWord == "template")
    {
        ul = SkipBlanks(str, ul);
        if (ul >= str.size() || str[ul] != '<')
            return false;
        size_t ulEnd = AngleEnd(str, ul);
        if (ulEnd == npos)
            return false;
        ul = SkipBlanks(str, ulEnd + 1);
        strWord = ReadQualifiedName(str, ul);
    }
    if (strWord != "class" && strWord != "struct" && strWord != "union")
        return false;
    ClassHead Head;
    std::string strHead = str.substr(ul);
    if (!ReadClassHead(strHead, Head))
        return false;
    if (pstrName)
    {
        pstrName->clear();
        if (Head.ulNameBegin != npos)
            for (size_t i = Head.ulNameBegin; i < Head.ulNameEnd; ++i)
            {
                char c = IsBlank(strHead[i]) ? ' ' : strHead[i];
                // Runs of blanks shrink to one space and leading ones are dropped, so a name
                // spread over lines gets a single spelling.
                if (c != ' ' || (!pstrName->empty() && pstrName->back() != ' '))
                    *pstrName += c;
            }
        while (!pstrName->empty() && pstrName->back() == ' ')
            pstrName->pop_back();
    }
    return true;
}

// The ";" that ends the statement from ulFrom on in a text without
// comments, with brackets and literals skipped; npos if a "{" or the end
// comes first.
static size_t StatementEnd(const std::string &str, size_t ulFrom)
{
    const char *p = str.data();
    for (size_t ul = ulFrom; ul < str.size(); ++ul)
    {
        char c = p[ul];
        if (c == ';')
            return ul;
        if (c == '{')
            return npos;
        if (c == '(' || c == '[')
        {
            size_t ulEnd = FindGroupEnd(str, ul);
            if (ulEnd == npos)
                return npos;
            // The loop's own increment steps behind the bracket. SkipLiteral already returns the
            // position behind the literal, hence the minus one there.
            ul = ulEnd;
        }
        else if (c == '"' || (c == '\'' && !IsDigitSeparator(p, ul)))
            ul = SkipLiteral(p, str.size(), ul) - 1;
    }
    return npos;
}

// Returns the offset behind any leading access labels and complete using, typedef, friend or
// static_assert statements. For "public: typedef int T; void f()" the label moves the start to 7
// and the typedef to 22, where "void" ends the loop. The offset may point at blanks before the
// declaration.
size_t DeclarationStart(const char *p, size_t cb)
{
    // most declarations begin with a word of their own: look at the first
    // word before copying anything
    size_t ulFirst = 0;
    for (;;)
    {
        while (ulFirst < cb && IsBlank(p[ulFirst]))
            ++ulFirst;
        if (ulFirst + 1 < cb && p[ulFirst] == '/' && p[ulFirst + 1] == '/')
            while (ulFirst < cb && p[ulFirst] != '\n')
                ++ulFirst;
        else
            break;
    }
    static const char *const apcszWords[] = {"public", "protected", "private", "using",
                                             "typedef", "friend", "static_assert"};
    bool fWord = false;
    for (const char *pcsz : apcszWords)
    {
        size_t cbWord = strlen(pcsz);
        // The character behind the word is tested so that "publicKey" is not taken for "public".
        if (cb - ulFirst >= cbWord && memcmp(p + ulFirst, pcsz, cbWord) == 0
            && !(cb - ulFirst > cbWord && IsIdentChar(p[ulFirst + cbWord])))
            fWord = true;
    }
    if (!fWord)
        return 0;
    std::string str = BlankComments(p, cb);
    size_t ulStart = 0;
    for (;;)
    {
        size_t ul = SkipBlanks(str, ulStart);
        size_t ulWord = ul;
        while (ul < str.size() && IsIdentChar(str[ul]))
            ++ul;
        std::string strWord = str.substr(ulWord, ul - ulWord);
        if (strWord == "public" || strWord == "protected" || strWord == "private")
        {
            size_t ulColon = SkipBlanks(str, ul);
            if (ulColon < str.size() && str[ulColon] == ':' && str.compare(ulColon, 2, "::") != 0)
            {
                ulStart = ulColon + 1;
                continue;
            }
            break;
        }
        if (strWord == "using" || strWord == "typedef" || strWord == "friend"
            || strWord == "static_assert")
        {
            size_t ulEnd = StatementEnd(str, ul);
            // A "{" before any ";" means that the statement is itself the declaration with a body,
            // as in "typedef struct { ... } T;", so the start stays in front of it.
            if (ulEnd == npos)
                break;
            ulStart = ulEnd + 1;
            continue;
        }
        break;
    }
    return ulStart;
}

bool HasStatementEnd(const char *p, size_t cb, size_t ulFrom)
{
    // ulFrom is an offset into p and still fits the copy, because blanking comments keeps the
    // length.
    return StatementEnd(BlankComments(p, cb), ulFrom) != npos;
}

bool IsPrototype(const char *p, size_t cb, size_t ulOpen)
{
    return IsPrototypeCode(BlankComments(p, cb), ulOpen);
}

// Tells whether the parameter list opening at ulOpen belongs to a declaration that ends before
// further code. str must have its comments blanked. "int f(int) { return 1; }" gives false, as the
// brace comes before any ";".
bool IsPrototypeCode(const std::string &str, size_t ulOpen)
{
    if (str.find(';', ulOpen) == std::string::npos)
        return false;
    size_t ulClose = FindGroupEnd(str, ulOpen);
    if (ulClose == npos)
        return false;
    size_t ulLast = npos;
    // Moves from one ";" to the next and keeps the last one before a "{", since an old-style
    // definition may declare several parameters there.
    for (size_t ul = ulClose + 1; (ul = StatementEnd(str, ul)) != npos; ++ul)
        ulLast = ul;
    if (ulLast == npos)
        return false;
    size_t ulBrace = str.find('{', ulLast);
    size_t ulRest = SkipBlanks(str, ulLast + 1);
    // Something other than a brace must follow the last ";". In "int f(int); int g() {" the rest
    // starts at 12, before the brace at 20, so f is a prototype. In "int f(a) int a; {" both are
    // 16, so it is a definition. If nothing follows the ";", the result is false as well.
    return ulRest < (ulBrace == std::string::npos ? str.size() : ulBrace);
}

}   // namespace ctext
