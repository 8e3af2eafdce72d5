// Reading C and C++ text the way a compiler groups it: comments, string and
// character literals, brackets that nest, and the head of a class. The
// declaration parsers use these where the words and brackets of a
// declaration matter (class names, parameter lists, what follows them).
#ifndef QUILLET_CTEXT_H
#define QUILLET_CTEXT_H

#include <cstddef>
#include <string>

namespace ctext {

const size_t npos = (size_t)-1;

inline bool IsIdentStart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

inline bool IsIdentChar(char c)
{
    return IsIdentStart(c) || (c >= '0' && c <= '9');
}

inline bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Whether the quote at ulPos of p is a digit separator (1'000'000) rather
// than the start of a character literal.
bool IsDigitSeparator(const char *p, size_t ulPos);

// The position behind the string or character literal whose quote stands
// at ulPos (escapes skipped). A literal that does not close on its line
// ends at the line break; at most up to cb.
size_t SkipLiteral(const char *p, size_t cb, size_t ulPos);

// A copy of the cb characters at p in which every comment ("//" up to its
// line break, "/*" up to its "*/") has become blanks; line breaks stay, and
// literals are copied as they are (a "//" inside one is no comment).
std::string BlankComments(const char *p, size_t cb);

// In a text without comments: the position of the bracket that closes the
// one at ulOpen ("(", "[" or "{"), counting all three kinds and skipping
// literals; npos if it does not close by ulEnd (npos: the end).
size_t FindGroupEnd(const std::string &str, size_t ulOpen, size_t ulEnd = npos);

// The head of a class behind its keyword, up to the "{": where its name
// stands and where its base list begins.
struct ClassHead
{
    size_t ulNameBegin = npos;   // npos: no name (an anonymous structure)
    size_t ulNameEnd = npos;
    size_t ulColon = npos;       // the base list's ":", or npos
};

// Reads a class head: the text (without comments) behind "class", "struct"
// or "union" up to, not including, its "{". The head is made of words
// (qualified with "::", with template arguments), attribute groups
// ("__attribute__((packed))", "alignas(16)", "[[nodiscard]]"), calls of
// macros, "final" and the base list behind a single ":". The name is the
// word that stands directly before "final", the ":" or the end, with
// attributes behind it skipped. False if the head holds anything else (a
// "*", "=", ";", a macro call in the name's place...).
bool ReadClassHead(const std::string &strHead, ClassHead &Head);

// Whether a declaration text (behind a comment, up to its "{") is the head
// of a class, structure or union: its first word, behind "typedef" or a
// template head, is such a keyword and the rest reads as a class head. A
// function that returns a structure ("struct S *make(int)") is none.
bool IsClassHead(const char *p, size_t cb);

// The same for a head without comments, up to (not including) its "{";
// *pstrName (if given) receives the class's name, without blanks, empty
// for an anonymous one.
bool ReadClassHeadName(const std::string &strHead, std::string *pstrName);

// Where the declaration in a declaration text (behind a comment, up to its
// "{") begins: behind the statements that are no part of it, an alias
// ("using X = ...;"), a "typedef ...;", a "friend ...;", a
// "static_assert(...);", and behind access labels ("public:"). 0 if
// nothing stands before it.
size_t DeclarationStart(const char *p, size_t cb);

// Whether a ";" ends a statement in the text (comments, literals and
// brackets skipped), from ulFrom on: a declaration ends there.
bool HasStatementEnd(const char *p, size_t cb, size_t ulFrom = 0);

// Whether the function whose parameter list opens at ulOpen of a
// declaration text is a prototype: a ";" behind its list ends it before
// the "{", which belongs to something later. Declarations of the
// parameters alone between the list and the "{" (an old-style definition,
// "int f(a) int a; {") make no prototype.
bool IsPrototype(const char *p, size_t cb, size_t ulOpen);
// The same for a text whose comments are blanks already.
bool IsPrototypeCode(const std::string &strCode, size_t ulOpen);

}   // namespace ctext

#endif
