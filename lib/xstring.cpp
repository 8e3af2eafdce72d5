/*
 * Builds, edits and searches byte strings whose whole state sits in the caller's record, which
 * xsInit or xsInitTake must have set up before the other calls read it. Copying and appending get
 * their room from xsReserve, which drops the text when memory runs out; xsReplaceRange allocates a
 * larger block itself and keeps the old text if that fails. While there is text, ulLen + 1 is at
 * most cbAlloc, so the terminator has its place. Growth can move the block, so pointers into
 * pszText do not survive it, while offsets do. Printf output is formatted completely before it
 * reaches a record, and searches run through strxMemFind.
 */
#include "lib/xstring.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "lib/memory.h"
#include "lib/textsearch.h"

void xsInit(PXSTRING px, ULONG cb)
{
    if (!px)
        return;
    // Zeroing comes first so that both early returns below leave a valid empty record.
    memset(px, 0, sizeof(*px));
    if (cb == 0)
        return;
    px->pszText = static_cast<PSZ>(memAlloc(cb));
    if (!px->pszText)
        return;
    px->pszText[0] = '\0';
    px->cbAlloc = cb;
    // The product is taken in 64 bits because cb * 10 can exceed 32. Integer division makes the
    // step 0 for cb below 10 and, for example, 2 for cb = 25.
    px->ulGrowBy = ULONG(uint64_t(cb) * 10 / 100);
}

void xsInitTake(PXSTRING px, PSZ psz, ULONG len)
{
    if (!px)
        return;
    memset(px, 0, sizeof(*px));
    if (!psz)
        return;
    px->pszText = psz;
    px->ulLen = len ? len : ULONG(strlen(psz));
    // The block is taken to hold the text and its terminator, no more, so the first append has to
    // grow it.
    px->cbAlloc = px->ulLen + 1;
    px->ulGrowBy = ULONG(uint64_t(px->ulLen) * 10 / 100);
}

ULONG xsTake(PXSTRING px, PSZ psz, ULONG len)
{
    if (!px)
        return 0;
    // The old text is freed before psz is taken over, so psz must not point into this record's own
    // block.
    xsClear(px);
    xsInitTake(px, psz, len);
    return px->ulLen;
}

void xsClear(PXSTRING px)
{
    if (!px)
        return;
    free(px->pszText);
    memset(px, 0, sizeof(*px));
}

// The size a block grows to for cb bytes: whole growth steps beyond the
// current size, which always exceeds cb; exactly cb without a step. 0 if the
// size does not fit the 32-bit fields.
static ULONG grownSize(const XSTRING *px, ULONG cb)
{
    uint64_t cbNew = cb;
    if (px->ulGrowBy) {
        uint64_t step = px->ulGrowBy;
        // Both callers ask only when cb exceeds cbAlloc, so the difference cannot wrap. With
        // cbAlloc 100 and step 10, cb = 125 gives (125 + 10 - 100) / 10 = 3 steps, so 130; cb =
        // 120 also gives 130.
        cbNew = px->cbAlloc + step * ((uint64_t(cb) + step - px->cbAlloc) / step);
    }
    return cbNew > 0xFFFFFFFFu ? 0 : ULONG(cbNew);
}

ULONG xsReserve(PXSTRING px, ULONG cb)
{
    if (!px)
        return 0;
    if (px->cbAlloc >= cb)
        return px->cbAlloc;
    ULONG cbNew = grownSize(px, cb);
    PSZ pszNew = cbNew ? static_cast<PSZ>(memRealloc(px->pszText, cbNew)) : nullptr;
    if (!pszNew) {
        // The old block is given up as well, so a failure loses the text. ulGrowBy stays, and the
        // record can be filled again.
        free(px->pszText);
        px->pszText = nullptr;
        px->cbAlloc = 0;
        px->ulLen = 0;
        return 0;
    }
    // A first allocation has no text to carry over; the terminator makes it a valid empty string.
    if (!px->pszText)
        pszNew[0] = '\0';
    px->pszText = pszNew;
    px->cbAlloc = cbNew;
    return cbNew;
}

ULONG xsCopy(PXSTRING px, PCSZ psz, ULONG len)
{
    if (!px)
        return 0;
    if (!psz)
        len = 0;
    else if (len == 0)
        len = ULONG(strlen(psz));
    // Null or empty input empties the text but keeps the block for reuse.
    if (len == 0) {
        if (px->pszText)
            px->pszText[0] = '\0';
        px->ulLen = 0;
        return 0;
    }
    // The first test keeps len + 1 from wrapping to 0. A source within the record's own text needs
    // no more than cbAlloc bytes, so xsReserve does not move it.
    if (len == 0xFFFFFFFFu || !xsReserve(px, len + 1)) {
        px->ulLen = 0;
        return 0;
    }
    // memmove: the source may be a part of the record's own text.
    memmove(px->pszText, psz, len);
    px->pszText[len] = '\0';
    px->ulLen = len;
    return len;
}

ULONG xsAppend(PXSTRING px, PCSZ psz, ULONG len)
{
    if (!px || !psz)
        return 0;
    if (len == 0)
        len = ULONG(strlen(psz));
    if (len == 0)
        return 0;
    // Summing in 64 bits refuses an oversized result here, so the 32-bit sums below cannot wrap.
    if (uint64_t(px->ulLen) + len + 1 > 0xFFFFFFFFu)
        return 0;
    if (px->pszText && px->ulLen + len + 1 <= px->cbAlloc) {
        // Room enough: nothing moves, so the source stays valid.
        memmove(px->pszText + px->ulLen, psz, len);
        px->ulLen += len;
        px->pszText[px->ulLen] = '\0';
        return px->ulLen;
    }
    // The source may lie inside our own text, which a reallocation moves.
    const char *pOld = px->pszText;
    // The position is kept as an offset, since the old address is useless after the move; psz is
    // rebuilt from it on the new block.
    bool fInside = pOld && psz >= pOld && psz < pOld + px->cbAlloc;
    size_t ofsInside = fInside ? size_t(psz - pOld) : 0;
    if (!xsReserve(px, px->ulLen + len + 1))
        return 0;
    if (fInside)
        psz = px->pszText + ofsInside;
    memmove(px->pszText + px->ulLen, psz, len);
    px->ulLen += len;
    px->pszText[px->ulLen] = '\0';
    return px->ulLen;
}

ULONG xsAppendX(PXSTRING px, const XSTRING *pxSrc)
{
    if (!pxSrc)
        return 0;
    // A record can be appended to itself: its length is passed by value before anything changes,
    // and xsAppend copes with a source that moves.
    return xsAppend(px, pxSrc->pszText, pxSrc->ulLen);
}

ULONG xsAppendChar(PXSTRING px, CHAR c)
{
    if (!px || c == '\0')
        return 0;
    // Two more bytes: the character and the terminator. With a growth step of 0, a full block
    // grows by just one byte per call.
    if (!xsReserve(px, px->ulLen + 2))
        return 0;
    px->pszText[px->ulLen++] = c;
    px->pszText[px->ulLen] = '\0';
    return px->ulLen;
}

// Formats into a 2000-byte scratch buffer; a longer result is formatted
// once more into a heap buffer of its exact size, so nothing is ever cut.
template <typename Sink>
static ULONG formatThen(PCSZ pcszFormat, va_list args, Sink sink)
{
    char szScratch[2000];
    va_list argsAgain;
    // The first vsnprintf uses up args, so the second pass needs a copy made beforehand.
    va_copy(argsAgain, args);
    int cch = vsnprintf(szScratch, sizeof(szScratch), pcszFormat, args);
    ULONG ulResult = 0;
    // The returned length excludes the terminator: 1999 characters still fit, 2000 go to the heap
    // buffer. A negative result skips the sink and yields 0.
    if (cch >= 0 && size_t(cch) < sizeof(szScratch)) {
        ulResult = sink(szScratch);
    } else if (cch >= 0) {
        std::vector<char> buf(size_t(cch) + 1);
        vsnprintf(buf.data(), buf.size(), pcszFormat, argsAgain);
        ulResult = sink(buf.data());
    }
    va_end(argsAgain);
    return ulResult;
}

ULONG xsAppendVPrintf(PXSTRING px, PCSZ pcszFormat, va_list args)
{
    if (!px || !pcszFormat)
        return 0;
    return formatThen(pcszFormat, args, [px](PCSZ psz) { return xsAppend(px, psz, 0); });
}

void strAppendVPrintf(std::string *pstr, PCSZ pcszFormat, va_list args)
{
    if (pcszFormat)
        formatThen(pcszFormat, args, [pstr](PCSZ psz) {
            pstr->append(psz);
            return ULONG(0);
        });
}

ULONG xsAppendPrintf(PXSTRING px, PCSZ pcszFormat, ...)
{
    va_list args;
    va_start(args, pcszFormat);
    ULONG ul = xsAppendVPrintf(px, pcszFormat, args);
    va_end(args);
    return ul;
}

ULONG xsCopyPrintf(PXSTRING px, PCSZ pcszFormat, ...)
{
    if (!px || !pcszFormat)
        return 0;
    va_list args;
    va_start(args, pcszFormat);
    // Arguments may point into px's own text, because xsCopy touches it only after formatting is
    // done.
    ULONG ul = formatThen(pcszFormat, args, [px](PCSZ psz) { return xsCopy(px, psz, 0); });
    va_end(args);
    return ul;
}

ULONG xsReplaceRange(PXSTRING px, ULONG ofs, ULONG cbOld, PCSZ pszNew, ULONG cbNew)
{
    // ofs equal to ulLen with cbOld 0 passes, which makes the call an append.
    if (!px || uint64_t(ofs) + cbOld > px->ulLen || (!pszNew && cbNew))
        return 0;
    uint64_t cbNeeded64 = uint64_t(px->ulLen) + cbNew - cbOld + 1;
    if (cbNeeded64 > 0xFFFFFFFFu)
        return 0;
    ULONG cbNeeded = ULONG(cbNeeded64);
    // With ulLen 10, ofs 4, cbOld 3 and cbNew 5, the tail is 10 - 4 - 3 + 1 = 4 bytes and cbNeeded
    // is 13.
    ULONG cbTail = px->ulLen - ofs - cbOld + 1; // with the terminator
    if (!px->pszText) {
        // Nothing stored: only an insertion at 0 is possible.
        if (!xsReserve(px, cbNeeded))
            return 0;
        px->pszText[0] = '\0';
    }
    if (cbNeeded > px->cbAlloc) {
        ULONG cbBlock = grownSize(px, cbNeeded);
        PSZ pszBlock = cbBlock ? static_cast<PSZ>(memAlloc(cbBlock)) : nullptr;
        if (!pszBlock)
            return 0;
        memcpy(pszBlock, px->pszText, ofs);
        if (cbNew)
            memcpy(pszBlock + ofs, pszNew, cbNew);
        memcpy(pszBlock + ofs + cbNew, px->pszText + ofs + cbOld, cbTail);
        free(px->pszText);
        px->pszText = pszBlock;
        px->cbAlloc = cbBlock;
    } else {
        // The tail moves first, or a longer replacement would overwrite its beginning. For the
        // same reason pszNew must lie outside this text.
        memmove(px->pszText + ofs + cbNew, px->pszText + ofs + cbOld, cbTail);
        if (cbNew)
            memmove(px->pszText + ofs, pszNew, cbNew);
    }
    px->ulLen = cbNeeded - 1;
    return px->ulLen;
}

ULONG xsFindReplace(PXSTRING px, PULONG pOfs, const XSTRING *pxFind,
                    const XSTRING *pxRepl, PULONG pShiftTable, PBOOL pfValid)
{
    if (!px || !pOfs || !pxFind || !pxRepl || !px->pszText
        || *pOfs >= px->ulLen || pxFind->ulLen == 0 || !pxFind->pszText)
        return 0;
    PSZ pFound = strxMemFind(px->pszText + *pOfs, px->ulLen - *pOfs,
                             pxFind->pszText, pxFind->ulLen, pShiftTable, pfValid);
    if (!pFound)
        return 0;
    // Kept as an offset because the replacement may move the block. Continuing behind the inserted
    // text lets a loop that replaces "a" by "aa" come to an end.
    ULONG ofsFound = ULONG(pFound - px->pszText);
    ULONG ulLen = xsReplaceRange(px, ofsFound, pxFind->ulLen,
                                 pxRepl->pszText, pxRepl->ulLen);
    // A length of 0 is also the proper result when the match was the entire text and pxRepl is
    // empty; only a text that is still there means refusal.
    if (ulLen == 0 && px->ulLen != 0)
        return 0; // refused: no memory
    *pOfs = ofsFound + pxRepl->ulLen;
    return ulLen;
}

ULONG xsFindReplaceC(PXSTRING px, PULONG pOfs, PCSZ pszFind, PCSZ pszRepl)
{
    if (!pszFind || !pszRepl)
        return 0;
    // Read-only wrappers around the caller's strings; never cleared.
    XSTRING xFind, xRepl;
    xsInitTake(&xFind, const_cast<PSZ>(pszFind), 0);
    // An empty pszRepl deletes the match, whereas an empty pszFind makes xsFindReplace return 0.
    xsInitTake(&xRepl, const_cast<PSZ>(pszRepl), 0);
    ULONG aTable[256];
    BOOL fValid = FALSE;
    return xsFindReplace(px, pOfs, &xFind, &xRepl, aTable, &fValid);
}

PSZ xsFindWord(const XSTRING *px, ULONG ofs, const XSTRING *pxFind,
               PULONG pShiftTable, PBOOL pfValid,
               PCSZ pszBeginChars, PCSZ pszEndChars)
{
    if (!px || !pxFind || !px->pszText || !pxFind->pszText
        || px->ulLen == 0 || pxFind->ulLen == 0 || ofs > px->ulLen)
        return nullptr;
    PCSZ pEnd = px->pszText + px->ulLen;
    PCSZ p = px->pszText + ofs;
    while (p < pEnd) {
        PSZ pFound = strxMemFind(p, ULONG(pEnd - p), pxFind->pszText, pxFind->ulLen,
                                 pShiftTable, pfValid);
        if (!pFound)
            return nullptr;
        // The start of the whole text is passed, not p, so that the byte before a match at ofs is
        // checked too.
        if (strxIsWord(px->pszText, pFound, pxFind->ulLen, pszBeginChars, pszEndChars))
            return pFound;
        // An occurrence overlapping the rejected one is not tested.
        p = pFound + pxFind->ulLen;
    }
    return nullptr;
}

// CR LF -> LF in one forward pass. Scanning left to right and continuing
// behind each replacement gives the same text as repeated find-and-replace.
static void convertToLF(PXSTRING px)
{
    PSZ psz = px->pszText;
    // Up to the first CR nothing changes (most texts hold none at all).
    PSZ pCR = static_cast<PSZ>(memchr(psz, '\r', px->ulLen));
    if (!pCR)
        return;
    ULONG ulOut = ULONG(pCR - psz);
    for (ULONG i = ulOut; i < px->ulLen; i++) {
        // A CR without an LF behind it stays, also as the last byte: CR CR LF becomes CR LF. ulOut
        // never passes i, so writing in place is harmless.
        if (psz[i] == '\r' && i + 1 < px->ulLen && psz[i + 1] == '\n')
            continue; // the LF that follows is kept
        psz[ulOut++] = psz[i];
    }
    psz[ulOut] = '\0';
    px->ulLen = ulOut;
}

// LF -> CR LF: the text grows once to its final size and is rewritten from
// the back, so the whole conversion is one pass.
static void convertToCRLF(PXSTRING px)
{
    ULONG cLF = 0;
    for (ULONG i = 0; i < px->ulLen; i++)
        cLF += px->pszText[i] == '\n';
    if (cLF == 0)
        return;
    uint64_t ulNew = uint64_t(px->ulLen) + cLF;
    // If xsReserve fails the record is left without text; a size beyond 32 bits leaves it
    // unchanged.
    if (ulNew + 1 > 0xFFFFFFFFu || !xsReserve(px, ULONG(ulNew + 1)))
        return;
    PSZ psz = px->pszText;
    ULONG iOut = ULONG(ulNew);
    psz[iOut] = '\0';
    // Going backwards, iOut stays at or above i, so no unread byte is overwritten. For "a", LF,
    // "b" the length goes from 3 to 4: "b" lands at 3, LF at 2, CR at 1. An LF that already
    // follows a CR gets another one.
    for (ULONG i = px->ulLen; i-- > 0;) {
        psz[--iOut] = psz[i];
        if (psz[i] == '\n')
            psz[--iOut] = '\r';
    }
    px->ulLen = ULONG(ulNew);
}

ULONG xsConvertLineEnds(PXSTRING px, BOOL fToLF)
{
    if (!px || !px->pszText || px->ulLen == 0)
        return 0;
    if (fToLF)
        convertToLF(px);
    else
        convertToCRLF(px);
    return 0;
}
