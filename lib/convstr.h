// The converter's string helpers: case-insensitive comparison and search and
// the readers of tag attributes.
#ifndef LIB_CONVSTR_H
#define LIB_CONVSTR_H

#include <charconv>
#include <cstddef>
#include <cstdint>

#include "lib/types.h"

// The one ASCII case fold: "A" to "Z" become "a" to "z", every other byte
// stays (the fold of strcasecmp in the C locale, in which the programs run).
struct STRXFOLDTABLE
{
    unsigned char ab[256];
};
constexpr STRXFOLDTABLE strxMakeFoldTable()
{
    STRXFOLDTABLE t = {};
    for (int b = 0; b < 256; ++b)
        t.ab[b] = (unsigned char)(b >= 'A' && b <= 'Z' ? b - 'A' + 'a' : b);
    return t;
}
// A table rather than a comparison: the indexes fold every byte of every
// name they hash and compare.
inline constexpr STRXFOLDTABLE g_strxFold = strxMakeFoldTable();
inline unsigned char strxFoldAscii(unsigned char b)
{
    return g_strxFold.ab[b];
}

// Whether the cb bytes at pA and pB are the same under strxFoldAscii.
inline bool strxSameFolded(PCSZ pA, PCSZ pB, size_t cb)
{
    for (size_t i = 0; i < cb; ++i)
        if (strxFoldAscii((unsigned char)pA[i]) != strxFoldAscii((unsigned char)pB[i]))
            return false;
    return true;
}

// The one integer formatter: writes ll at pszOut (STRX_DECIMAL_MAX bytes at
// least) with a null behind it and returns the end (the null). In decimal
// it writes what "%0*lld" does with the width cchMin, in base 16 what
// "%0*llX" does with the bits of ll (upper-case digits); a width above
// STRX_DECIMAL_MAX - 1 counts as that. Positions, line numbers, ids and
// page names are many in the outputs, so the format is spared.
#define STRX_DECIMAL_MAX 24
inline PSZ strxFormatInteger(int64_t ll, PSZ pszOut, int cchMin = 1, int iBase = 10)
{
    // The plain decimal text goes straight to its place.
    if (cchMin <= 1 && iBase == 10)
    {
        PSZ pEnd = std::to_chars(pszOut, pszOut + STRX_DECIMAL_MAX - 1, ll).ptr;
        *pEnd = '\0';
        return pEnd;
    }
    bool fMinus = iBase == 10 && ll < 0;
    uint64_t ull = fMinus ? 0 - (uint64_t)ll : (uint64_t)ll;
    char achDigits[STRX_DECIMAL_MAX];
    char *pDigitsEnd = std::to_chars(achDigits, achDigits + sizeof(achDigits), ull, iBase).ptr;
    int cchDigits = (int)(pDigitsEnd - achDigits);
    PSZ p = pszOut;
    if (fMinus)
        *p++ = '-';
    int cchMax = STRX_DECIMAL_MAX - 1;
    for (int cch = cchDigits + (fMinus ? 1 : 0); cch < cchMin && cch < cchMax; ++cch)
        *p++ = '0';
    for (int i = 0; i < cchDigits; ++i)
    {
        char c = achDigits[i];
        *p++ = c >= 'a' ? (char)(c - 'a' + 'A') : c;
    }
    *p = '\0';
    return p;
}

// Decimal, as "%lld" does.
inline PSZ strxFormatDecimal(int64_t ll, PSZ pszOut)
{
    return strxFormatInteger(ll, pszOut);
}

// Occurrences of the byte c in psz (single-byte positions, see dbcsStrChr);
// 0 for c == 0 or a null psz.
ULONG strxCountChar(PCSZ psz, CHAR c);
// Case-insensitive three-way comparison, -1, 0 or 1; null sorts before every
// string, two nulls are equal. Usable as a tree comparator through a cast of
// the keys.
int strxCompareI(PCSZ pszA, PCSZ pszB);
// Case-insensitive substring search; pointer into pszIn, or null.
PSZ strxFindI(PCSZ pszIn, PCSZ pszFind);
// Where the value of attribute pszAttr starts inside the tag text pszText
// (after blanks, '=', CR and LF), or null if no token begins with the name.
PSZ strxFindAttr(PCSZ pszText, PCSZ pszAttr);
// malloc'ed copy of the attribute's value (quoted or up to a blank or an
// unmatched '>'), or null if absent or empty. *pulOfs (optional) = offset of
// the value in pszText.
PSZ strxGetAttrValue(PCSZ pszText, PCSZ pszAttr, PULONG pulOfs);
// The same value in place: where it starts in pszText and its length in
// *pcbValue, or null (and *pcbValue untouched) if absent or empty.
PCSZ strxFindAttrValue(PCSZ pszText, PCSZ pszAttr, PULONG pcbValue);

#endif
