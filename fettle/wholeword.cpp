// fettle's whole-word test (-w): which bytes make a word.
#include "fettle/wholeword.h"

BOOL IsWordByte(BYTE b)
{
    return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9')
           || b == '_' || b > 0x7F;
}

BOOL StandsAsWord(int iBefore, int iAfter)
{
    // Cast to BYTE, -1 would be 0xFF, a word byte.
    return (iBefore < 0 || !IsWordByte(BYTE(iBefore))) && (iAfter < 0 || !IsWordByte(BYTE(iAfter)));
}
