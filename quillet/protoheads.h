// How -p reads the head of a prototype around the function reader
// (QLFunction::CreateFunction), which reads prototypes as it reads the
// heads of definitions: the text is prepared before it reads it, and the
// function it made is put right afterwards.
#ifndef QUILLET_PROTOHEADS_H
#define QUILLET_PROTOHEADS_H

#include <cstddef>
#include <string>

class QLFunction;

// The position of the quote that closes the character or string literal
// opening at ul (escapes skipped), or of the last character of its line
// when it does not close there.
size_t LiteralClose(const std::string &str, size_t ul);

// Words before a "(" that do not name a function (keywords, type words,
// "operator").
bool IsNoFunctionName(const std::string &strWord);

// A word written the way macros are: capitals, digits and underscores
// only, or a leading "__".
bool LooksLikeMacro(const std::string &strWord);

// Hides the parentheses in front of the parameter list of the statement
// (macro calls, template arguments) from the function reader; strClass is
// the name of the constructors of the class around it, or empty. Returns
// false for a variable whose type a macro call writes.
bool HideMacroCalls(std::string &str, const std::string &strClass);

// Puts the hidden parentheses back into every text of the function.
void ShowMacroCalls(QLFunction *pFunction);

// The plain block comments and preprocessor lines of the statement become
// blanks (line breaks stay).
void BlankCommentsAndDirectives(std::string &str);

// Parameters without a name ("const chtype") keep their whole type, and
// the function's name takes the parameter types anew.
void TypeUnnamedParameters(QLFunction *pFunction);

// The "*" and "&" read as the start of the name go to the return type.
void MoveMarksToReturn(QLFunction *pFunction);

#endif
