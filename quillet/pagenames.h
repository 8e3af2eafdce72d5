// The file names of the pages: what each entity's page is called in the
// HTML folder. The constructors of the entities ask for them.
#ifndef QUILLET_PAGENAMES_H
#define QUILLET_PAGENAMES_H

#include "lib/types.h"
#include "strings/bsstring.h"

// "xi<file>.htm": the source file's index in upper-case hexadecimal, at
// least 3 digits.
void NameSourceFilePage(BSString &strFile, ULONG ulFile);

// "xa<number>.htm": the category's number, at least 4 digits.
void NameCategoryPage(BSString &strFile, ULONG ulCategory);

// "x<letter><file><number>.htm": the kind letter, the index of the source
// file (at least 2 digits) and the declaration's number in the run (at
// least 4 digits).
void NameDeclarationPage(BSString &strFile, char cTypeLetter, ULONG ulFile, ULONG ulNumber);

#endif
