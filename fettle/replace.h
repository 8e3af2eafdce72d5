// The replacement itself: a run's search string by its replacement, over a
// text that arrives whole or in pieces. Both ways give the same bytes and
// positions, so the streaming rewrite of a file of any size and the
// replacement in one buffer are the same operation.
#ifndef FETTLE_REPLACE_H
#define FETTLE_REPLACE_H

#include <cstdint>

#include "lib/types.h"
#include "lib/xstring.h"

struct FettleRun;

// Where the new text goes: the bytes of the original that stay, in order,
// and each replacement with the offset in the new text just behind it.
typedef struct REPLACESINK {
    void (*pfnKeep)(PVOID pUser, PCSZ p, size_t cb);
    void (*pfnReplace)(PVOID pUser, PCSZ pReplace, size_t cb, uint64_t ulPosAfter);
    PVOID pUser;
} REPLACESINK;

// The progress of one text. Zero it (REPLACESTATE st = {}) before the first
// piece.
typedef struct REPLACESTATE {
    uint64_t ulIn;      // bytes of the original decided so far
    uint64_t ulOut;     // bytes of the new text so far
    uint64_t cReplaced; // replacements so far
    int iBefore;        // the last byte decided; before the first, 0 or -1,
                        // which like the start of the text are no word
    PCSZ pPiece;        // the piece being replaced and the offset of its
    uint64_t ulPieceOfs; // first byte in the original (for the sink)
} REPLACESTATE;

// Replaces in the cb bytes at p, which continue the text that ps has seen
// so far; fEnd tells that no byte follows them. Every occurrence is
// replaced left to right, matching exact and byte for byte, each search
// resuming behind the replaced occurrence (so a replacement is never
// searched again); with the run's whole-word setting only occurrences that stand as whole
// words count. Returns how many of the bytes are decided and handed to the
// sink; the rest (at most the search length) may still begin an occurrence
// and must come again at the start of the next piece. With fEnd all are.
size_t ReplaceStep(FettleRun *pRun, REPLACESTATE *ps, PCSZ p, size_t cb, BOOL fEnd, const REPLACESINK *pSink);

// Fills pBuffer with up to cb bytes of the text; *pfEnd = TRUE when nothing
// follows the bytes read. 0 or an error code.
typedef APIRET (*PFNREADTEXT)(PVOID pUser, PSZ pBuffer, size_t cb, size_t *pcbRead,
                              PBOOL pfEnd);

// Replaces in a text read piece by piece through the cbBuffer bytes at
// pBuffer (more than the search length; a few of them are carried from one
// read to the next). Returns the first read error, after which the sink has
// seen a part of the text only.
APIRET ReplaceStream(FettleRun *pRun, PFNREADTEXT pfnRead, PVOID pReadUser, PSZ pBuffer, size_t cbBuffer,
                     const REPLACESINK *pSink, REPLACESTATE *ps);

typedef void (*PFNREPLACED)(PVOID pUser, uint64_t ulPos);

// The whole-buffer form: replaces in the cbText bytes at pText. pxOut
// (optional, an initialised record whose storage is reused) receives the
// new text; pfnReplaced (optional) the offset behind each replacement;
// *pcReplaced the number of replacements. FALSE if the new text did not fit
// in memory.
BOOL ReplaceAll(FettleRun *pRun, PCSZ pText, ULONG cbText, PXSTRING pxOut, PFNREPLACED pfnReplaced,
                PVOID pUser, PULONG pcReplaced);

#endif
