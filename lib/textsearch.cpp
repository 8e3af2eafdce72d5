#include "lib/textsearch.h"

#include <cstdlib>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "lib/memory.h"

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

// Needles up to this length are scanned with the Quick Search loop itself.
static const ULONG QUICK_SEARCH_MAX_NEEDLE = 32;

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
    // Short needles take the Quick Search loop with the caller's table: no
    // setup per call, which matters to callers that find thousands of
    // matches in a row, and at most cbNeedle comparisons per byte. Long
    // needles go to the C library's memmem, which stays linear where the
    // loop would degrade ("aab...b" in "aaaa..."). Both find the first
    // occurrence, and neither reads beyond the haystack: the last window
    // needs no shift.
    if (cbNeedle > QUICK_SEARCH_MAX_NEEDLE)
        return static_cast<PSZ>(const_cast<void *>(memmem(pHay, cbHay, pNeedle, cbNeedle)));
    // A single byte shifts the window by at most 2; memchr finds the same
    // first occurrence several times faster and needs no setup either.
    if (cbNeedle == 1)
        return static_cast<PSZ>(const_cast<void *>(memchr(pHay, pbNeedle[0], cbHay)));
    const BYTE *pb = reinterpret_cast<const BYTE *>(pHay);
    const BYTE *pbLast = pb + (cbHay - cbNeedle);
    const BYTE bFirst = pbNeedle[0];
#ifdef __SSE2__
    // Sixteen windows at a time: only where the first, the second and the
    // last byte of the needle all match are the bytes between compared. On
    // text this is several times faster than shifting one window after the
    // other (two bytes alone still let common letter pairs through), and it
    // still compares at most cbNeedle bytes per window.
    const __m128i vFirst = _mm_set1_epi8(char(bFirst));
    const __m128i vSecond = _mm_set1_epi8(char(pbNeedle[1]));
    const __m128i vLast = _mm_set1_epi8(char(pbNeedle[cbNeedle - 1]));
    while (pbLast - pb >= 16) {
        __m128i vStarts = _mm_loadu_si128(reinterpret_cast<const __m128i *>(pb));
        __m128i vSeconds = _mm_loadu_si128(reinterpret_cast<const __m128i *>(pb + 1));
        __m128i vEnds = _mm_loadu_si128(reinterpret_cast<const __m128i *>(pb + cbNeedle - 1));
        __m128i vHits = _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi8(vStarts, vFirst),
                                                    _mm_cmpeq_epi8(vSeconds, vSecond)),
                                      _mm_cmpeq_epi8(vEnds, vLast));
        unsigned uMask = unsigned(_mm_movemask_epi8(vHits));
        while (uMask) {
            unsigned i = unsigned(__builtin_ctz(uMask));
            if (memcmp(pb + i + 1, pbNeedle + 1, cbNeedle - 2) == 0)
                return reinterpret_cast<PSZ>(const_cast<BYTE *>(pb + i));
            uMask &= uMask - 1;
        }
        pb += 16;
    }
#endif
    for (;;) {
        if (*pb == bFirst && memcmp(pb + 1, pbNeedle + 1, cbNeedle - 1) == 0)
            return reinterpret_cast<PSZ>(const_cast<BYTE *>(pb));
        if (pb == pbLast)
            return nullptr;
        ULONG ulShift = pShiftTable[pb[cbNeedle]];
        if (ulShift > ULONG(pbLast - pb))
            return nullptr;
        pb += ulShift;
    }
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

PCSZ strxFindCommentOpen(PCSZ psz)
{
    for (PCSZ p = psz; (p = strchr(p, '/')) != nullptr; p++)
        if (p[1] == '*')
            return p;
    return nullptr;
}

PCSZ strxFindCommentClose(PCSZ psz)
{
    if (!*psz)
        return nullptr;
    for (PCSZ p = psz + 1; (p = strchr(p, '/')) != nullptr; p++)
        if (p[-1] == '*')
            return p - 1;
    return nullptr;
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
    PSZ psz = static_cast<PSZ>(memAlloc(cb + 1));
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
    PSZ pszCopy = static_cast<PSZ>(memAlloc(cb + 1));
    if (!pszCopy)
        return nullptr;
    memcpy(pszCopy, psz, cb + 1);
    if (pulLen)
        *pulLen = ULONG(cb);
    return pszCopy;
}
