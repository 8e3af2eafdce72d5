// fettle's whole-word mode (-w): an occurrence counts only where it does not
// touch a word on either side.
#ifndef FETTLE_WHOLEWORD_H
#define FETTLE_WHOLEWORD_H

#include "lib/types.h"

// TRUE for a byte words are made of: an ASCII letter or digit, "_", or any
// byte above 0x7F (a part of a character of some code page).
BOOL IsWordByte(BYTE b);
// TRUE if an occurrence between the bytes iBefore and iAfter stands as a
// whole word; -1 stands for the start or the end of the text.
BOOL StandsAsWord(int iBefore, int iAfter);

#endif
