// Comment formatting: plain-text comments in the documenter's visual style
// (leading asterisks, blank separator lines, "--" list items, "+" lines
// shown preformatted) turned into HTML, and the automatic links between
// documented names.
#ifndef QUILLET_FORMAT_H
#define QUILLET_FORMAT_H

#include "lib/types.h"
#include "strings/bsstring.h"

class QLDeclBase;
class QLSourceFile;
class QuilletRun;

// Characters that may stand before / after a linked name (blank included).
// nth_word and find_whole_word are called with these throughout the
// documenter.
extern const char G_pcszLinkBeginChars[];   // "\r\n ()/\\-,.;*"
extern const char G_pcszLinkEndChars[];     // "\r\n ()/\\-,.:;*&'"

// Cuts the description out of a raw comment ("/*" to "*/" inclusive) and
// turns it into HTML in strOutput: the line holding the first colon is left
// out, entities are replaced, paragraphs formatted, and the first visible
// character is capitalised. A comment without "*/" gives an empty result
// and a warning.
void FormatComment(QuilletRun &run, BSString &strOutput, const BSString &strComment);
BSString FormatComment(QuilletRun &run, const BSString &strComment);

// Escapes "<" and ">" except for the tags <B>, </B>, <I>, </I> (bold comes
// out in lower case), keeps "&" as it is, turns the code page 850 umlauts and
// sharp s and "(C)" into HTML entities. In place.
void ReplaceEntities(BSString &str);

// Code for a page: every "<" and ">" becomes "&lt;" and "&gt;", and an
// "&" followed by a letter, a digit or "#" becomes "&amp;"; nothing else
// changes (an "&" before a blank, a comma or ")" stays as it is). Every text
// taken from the source code (names, prototypes, return and parameter
// texts, defines, class and typedef declarations) goes through this on its
// way into a page; comment texts keep ReplaceEntities. In place; returns
// FALSE, with str untouched, when nothing needed it.
BOOL EscapeCode(BSString &str);

// Turns the line structure of a comment into paragraphs, one level of list
// and preformatted blocks. In place.
void FormatParagraphs(BSString &str);

// Prepares a class definition for a preformatted block: CR before LF becomes
// a blank, then EscapeCode and ReplaceEntities. In place.
void FormatDefinition(BSString &str);

// Replaces every whole-word occurrence of every declaration's reference key
// (in run.Declarations order), then of every documented source file's name,
// by a link. Occurrences of the declaration whose strRefKey equals
// *pstrSelfName are underlined instead. pstrSelfName may be null.
void InsertCrossLinks(QuilletRun &run, BSString &str, const BSString *pstrSelfName);

// The building blocks of InsertCrossLinks, for resolvers that find the
// occurrences by other means but must produce the same text.
// The replacement text for an occurrence of pDecl's key: "<U>%s</U>" when
// fSelf, a link to the target class's page for a typedef, else a link to
// pDecl's own page.
BSString QueryDeclLink(const QLDeclBase *pDecl, BOOL fSelf);
// "<a href=\"target\">text</A>", the form of every automatic link.
BSString LinkTo(const BSString &strTarget, const BSString &strText);
// The replacement text for an occurrence of pFile's name.
BSString QueryFileLink(const QLSourceFile *pFile);
// Replaces every whole-word occurrence of strKey (link delimiter sets) from
// the start of str by strLink, continuing after each inserted text.
// Returns the number of replacements.
ULONG ReplaceWholeWords(BSString &str, const BSString &strKey, const BSString &strLink);

#endif
