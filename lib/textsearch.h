// The byte search under every pattern search of the tool chain, with the
// Quick Search shift table callers cache per pattern, its whole-word test,
// and small helpers for zero-terminated strings.
#ifndef LIB_TEXTSEARCH_H
#define LIB_TEXTSEARCH_H

#include "lib/types.h"

// First occurrence of the needle bytes in the haystack bytes, or null.
// pShiftTable (256 entries) is filled when pfValid is null or *pfValid is
// FALSE, which then becomes TRUE. Only the cbHay bytes are read. An empty
// needle finds the haystack start.
PSZ strxMemFind(PCSZ pHay, ULONG cbHay, PCSZ pNeedle, ULONG cbNeedle,
                PULONG pShiftTable, PBOOL pfValid);
// TRUE if the occurrence pFound (cbFound bytes inside the text beginning at
// pcszStart) stands as a whole word: preceded by the start or a byte of
// pcszBeginChars, followed by NUL or a byte of pcszEndChars that is not
// doubled ("::", "..").
BOOL strxIsWord(PCSZ pcszStart, PCSZ pFound, ULONG cbFound,
                PCSZ pcszBeginChars, PCSZ pcszEndChars);
// First "/*" (strxFindCommentOpen) or "*/" (strxFindCommentClose) of a
// zero-terminated text, or null: strstr's answers, found by jumping from
// one "/" to the next, which is rare in code and in comment text.
PCSZ strxFindCommentOpen(PCSZ psz);
PCSZ strxFindCommentClose(PCSZ psz);
// First byte that is NUL, LF or CR; *pulOfs (optional) = its offset.
PSZ strxFindEOL(PCSZ psz, PULONG pulOfs);
// Copies at most cbMax bytes of the source (up to its NUL) and terminates;
// the target needs cbMax + 1 bytes. Returns the bytes copied.
ULONG strxCopyN(PSZ pszTarget, PCSZ pcszSource, ULONG cbMax);
// malloc'ed copy of [pBegin, pEnd), terminated; null if pEnd <= pBegin.
PSZ strxSubstr(PCSZ pBegin, PCSZ pEnd);
// malloc'ed copy of psz; null for a null or empty psz. *pulLen (optional) =
// length, 0 for null.
PSZ strxDup(PCSZ psz, PULONG pulLen);

#endif
