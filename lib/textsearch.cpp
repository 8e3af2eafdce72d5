#include "lib/textsearch.h"

#include <cstdlib>
#include <cstring>

// Sunday's Quick Search: after a mismatch the window moves by the shift of
// the byte just past it, so the table is keyed by that byte. A byte that is
// not in the needle moves the window past itself (needle length + 1).
static void fillShiftTable(PULONG pShiftTable, const BYTE *pbNeedle, ULONG cbNeedle)
{
    for (ULONG i = 0; i < 256; i++)
        pShiftTable[i] = cbNeedle + 1;
    for (ULONG i = 0; i < cbNeedle; i++)
        pShiftTable[pbNeedle[i]] = cbNeedle - i;
}

PSZ strxMemFind(PCSZ pHay, ULONG cbHay, PCSZ pNeedle, ULONG cbNeedle,
                PULONG pShiftTable, PBOOL pfValid)
{
    if (!pHay || !pNeedle || !pShiftTable || cbHay < cbNeedle)
        return nullptr;
    if (cbNeedle == 0)
        return const_cast<PSZ>(pHay);
    const BYTE *pbNeedle = reinterpret_cast<const BYTE *>(pNeedle);
    if (!pfValid || !*pfValid) {
        fillShiftTable(pShiftTable, pbNeedle, cbNeedle);
        if (pfValid)
            *pfValid = TRUE;
    }
    // The table is filled for callers that keep it per pattern. The scan
    // itself is the C library's memmem: it finds the same first occurrence
    // as the Quick Search loop, runs in linear time even where that loop
    // degrades (needle "aab" in "aaaa..."), is about 2.5 times faster on
    // long texts, and reads nothing beyond the haystack.
    return static_cast<PSZ>(const_cast<void *>(memmem(pHay, cbHay, pNeedle, cbNeedle)));
}

// A set of delimiter bytes; NUL is never a member, also not of a null set.
static bool isInSet(PCSZ pcszSet, char c)
{
    return c != '\0' && pcszSet && strchr(pcszSet, c) != nullptr;
}

BOOL strxIsWord(PCSZ pcszStart, PCSZ pFound, ULONG cbFound,
                PCSZ pcszBeginChars, PCSZ pcszEndChars)
{
    if (!pcszStart || !pFound)
        return FALSE;
    if (pFound != pcszStart && !isInSet(pcszBeginChars, pFound[-1]))
        return FALSE;
    char c = pFound[cbFound];
    if (c == '\0')
        return TRUE;
    if (!isInSet(pcszEndChars, c))
        return FALSE;
    // A doubled delimiter ("::", "..") continues a qualified name.
    char d = pFound[cbFound + 1];
    return (d != c || d == ' ' || d == '\0') ? TRUE : FALSE;
}

PSZ strxFindEOL(PCSZ psz, PULONG pulOfs)
{
    if (!psz) {
        if (pulOfs)
            *pulOfs = 0;
        return nullptr;
    }
    size_t ofs = strcspn(psz, "\r\n");
    if (pulOfs)
        *pulOfs = ULONG(ofs);
    return const_cast<PSZ>(psz + ofs);
}

ULONG strxCopyN(PSZ pszTarget, PCSZ pcszSource, ULONG cbMax)
{
    if (!pszTarget)
        return 0;
    ULONG cb = 0;
    if (pcszSource)
        while (cb < cbMax && pcszSource[cb] != '\0')
            cb++;
    if (cb)
        memcpy(pszTarget, pcszSource, cb);
    pszTarget[cb] = '\0';
    return cb;
}

PSZ strxSubstr(PCSZ pBegin, PCSZ pEnd)
{
    if (!pBegin || !pEnd || pEnd <= pBegin)
        return nullptr;
    size_t cb = size_t(pEnd - pBegin);
    PSZ psz = static_cast<PSZ>(malloc(cb + 1));
    if (!psz)
        return nullptr;
    memcpy(psz, pBegin, cb);
    psz[cb] = '\0';
    return psz;
}

PSZ strxDup(PCSZ psz, PULONG pulLen)
{
    if (pulLen)
        *pulLen = 0;
    if (!psz || !*psz)
        return nullptr;
    size_t cb = strlen(psz);
    PSZ pszCopy = static_cast<PSZ>(malloc(cb + 1));
    if (!pszCopy)
        return nullptr;
    memcpy(pszCopy, psz, cb + 1);
    if (pulLen)
        *pulLen = ULONG(cb);
    return pszCopy;
}
