// The replacement itself, piece by piece or over one buffer: the same
// bytes and positions either way.
#include "fettle/replace.h"

#include <algorithm>
#include <cstring>

#include "fettle/fettle.h"
#include "fettle/wholeword.h"
#include "lib/textsearch.h"

size_t ReplaceStep(FettleRun *pRun, REPLACESTATE *ps, PCSZ p, size_t cb, BOOL fEnd, const REPLACESINK *pSink)
{
    ps->pPiece = p;
    ps->ulPieceOfs = ps->ulIn;
    size_t cbFind = pRun->strSearch.ulLen;
    size_t ofsKept = 0;     // bytes before it have gone to the sink
    size_t ofsSearch = 0;   // the next search starts here
    size_t cbDecided = cb;
    while (cbFind) {
        PCSZ pFound = strxMemFind(p + ofsSearch, ULONG(cb - ofsSearch), pRun->strSearch.pszText,
                                  ULONG(cbFind), pRun->aulShiftTable, &pRun->fShiftTableValid);
        if (!pFound) {
            // An occurrence may begin in the last cbFind - 1 bytes and go on
            // in the next piece.
            if (!fEnd)
                cbDecided = std::max(ofsKept, cb - std::min(cb, cbFind - 1));
            break;
        }
        size_t ofsFound = size_t(pFound - p);
        size_t ofsEnd = ofsFound + cbFind;
        if (pRun->fWholeWords) {
            // The byte behind it decides, and it has not come yet.
            if (ofsEnd == cb && !fEnd) {
                cbDecided = ofsFound;
                break;
            }
            int iBefore = ofsFound ? BYTE(p[ofsFound - 1]) : ps->iBefore;
            int iAfter = ofsEnd < cb ? BYTE(p[ofsEnd]) : -1;
            if (!StandsAsWord(iBefore, iAfter)) {
                ofsSearch = ofsFound + 1;
                continue;
            }
        }
        if (ofsFound > ofsKept)
            pSink->pfnKeep(pSink->pUser, p + ofsKept, ofsFound - ofsKept);
        ps->ulOut += (ofsFound - ofsKept) + pRun->strReplace.ulLen;
        ps->cReplaced++;
        pSink->pfnReplace(pSink->pUser, pRun->strReplace.pszText, pRun->strReplace.ulLen, ps->ulOut);
        ofsKept = ofsSearch = ofsEnd;
    }
    if (cbDecided > ofsKept) {
        pSink->pfnKeep(pSink->pUser, p + ofsKept, cbDecided - ofsKept);
        ps->ulOut += cbDecided - ofsKept;
    }
    ps->ulIn += cbDecided;
    if (cbDecided)
        ps->iBefore = BYTE(p[cbDecided - 1]);
    return cbDecided;
}

APIRET ReplaceStream(FettleRun *pRun, PFNREADTEXT pfnRead, PVOID pReadUser, PSZ pBuffer, size_t cbBuffer,
                     const REPLACESINK *pSink, REPLACESTATE *ps)
{
    size_t cbCarried = 0;
    for (BOOL fEnd = FALSE; !fEnd;) {
        size_t cbRead = 0;
        APIRET arc = pfnRead(pReadUser, pBuffer + cbCarried, cbBuffer - cbCarried, &cbRead, &fEnd);
        if (arc != NO_ERROR)
            return arc;
        size_t cbHeld = cbCarried + cbRead;
        size_t cbDecided = ReplaceStep(pRun, ps, pBuffer, cbHeld, fEnd, pSink);
        cbCarried = cbHeld - cbDecided;
        memmove(pBuffer, pBuffer + cbDecided, cbCarried);
    }
    return NO_ERROR;
}

namespace {
struct WHOLEOUT {
    PXSTRING pxOut;
    // Once FALSE it stays so: later pieces are dropped, while counting and callbacks go on.
    BOOL fOK;
    PFNREPLACED pfnReplaced;
    PVOID pUser;
};

// Appends cb bytes. The storage at least doubles when it runs out, so a text
// built from many pieces is moved only a few times.
void appendBytes(WHOLEOUT *pOut, PCSZ p, size_t cb)
{
    PXSTRING px = pOut->pxOut;
    if (!px || !pOut->fOK || cb == 0)
        return;
    uint64_t cbNeed = uint64_t(px->ulLen) + cb + 1;
    if (cbNeed > 0xFFFFFFFFu) {
        pOut->fOK = FALSE;
        return;
    }
    if (cbNeed > px->cbAlloc) {
        // With 100 bytes allocated and 111 needed, this asks for 200.
        uint64_t cbGrow = std::max<uint64_t>(cbNeed, 2 * uint64_t(px->cbAlloc));
        if (!xsReserve(px, ULONG(std::min<uint64_t>(cbGrow, 0xFFFFFFFFu)))) {
            pOut->fOK = FALSE;
            return;
        }
    }
    if (!xsAppend(px, p, ULONG(cb)))
        pOut->fOK = FALSE;
}

void keepWhole(PVOID pUser, PCSZ p, size_t cb)
{
    appendBytes(static_cast<WHOLEOUT *>(pUser), p, cb);
}

void replaceWhole(PVOID pUser, PCSZ pReplace, size_t cb, uint64_t ulPosAfter)
{
    WHOLEOUT *pOut = static_cast<WHOLEOUT *>(pUser);
    appendBytes(pOut, pReplace, cb);
    if (pOut->pfnReplaced)
        pOut->pfnReplaced(pOut->pUser, ulPosAfter);
}
} // namespace

BOOL ReplaceAll(FettleRun *pRun, PCSZ pText, ULONG cbText, PXSTRING pxOut, PFNREPLACED pfnReplaced,
                PVOID pUser, PULONG pcReplaced)
{
    WHOLEOUT out = {pxOut, TRUE, pfnReplaced, pUser};
    if (pxOut) {
        // Room for the whole result when the replacement is not longer than
        // the search string.
        xsCopy(pxOut, "", 0);
        if (!xsReserve(pxOut, ULONG(std::min<uint64_t>(uint64_t(cbText) + 1, 0xFFFFFFFFu))))
            out.fOK = FALSE;
    }
    REPLACESINK sink = {keepWhole, replaceWhole, &out};
    REPLACESTATE st = {};
    st.iBefore = -1;
    ReplaceStep(pRun, &st, pText, cbText, TRUE, &sink);
    *pcReplaced = ULONG(st.cReplaced);
    return out.fOK;
}
