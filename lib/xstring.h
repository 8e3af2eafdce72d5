// XSTRING: a growable, zero-terminated byte string kept in a plain record.
// Storage is malloc'ed, owned by the record and released by xsClear.
// Wherever a source length is taken, 0 means "the zero-terminated length".
#ifndef LIB_XSTRING_H
#define LIB_XSTRING_H

#include <cstdarg>
#include <string>

#include "lib/types.h"

typedef struct XSTRING {
    PSZ pszText;    // the characters, or null without storage
    ULONG ulLen;    // length without the terminator
    ULONG cbAlloc;  // bytes allocated for pszText
    ULONG ulGrowBy; // growth step; 0 grows to exactly the size needed
} XSTRING, *PXSTRING;

// Zeroes the record; with cb > 0 allocates cb bytes (empty text) and sets the
// growth step to a tenth of cb.
void xsInit(PXSTRING px, ULONG cb);
// Takes over the heap string psz without copying (len 0: its strlen); step a
// tenth of the length. A null psz zeroes the record.
void xsInitTake(PXSTRING px, PSZ psz, ULONG len);
// xsClear, then xsInitTake; returns the new length (0 for a null record).
ULONG xsTake(PXSTRING px, PSZ psz, ULONG len);
// Frees the storage and zeroes all four fields.
void xsClear(PXSTRING px);
// Makes room for at least cb bytes following the growth rule; returns cbAlloc
// afterwards (0 with null storage if the allocation failed).
ULONG xsReserve(PXSTRING px, ULONG cb);
// Replaces the content by len bytes of psz; returns the new length.
ULONG xsCopy(PXSTRING px, PCSZ psz, ULONG len);
// Appends len bytes of psz; returns the new length, 0 if nothing was appended.
ULONG xsAppend(PXSTRING px, PCSZ psz, ULONG len);
// Appends the whole of another record; 0 for a null source.
ULONG xsAppendX(PXSTRING px, const XSTRING *pxSrc);
// Appends one byte; returns the new length, 0 for c == 0 or a null record.
ULONG xsAppendChar(PXSTRING px, CHAR c);
// Appends printf-formatted text of any length; result as xsAppend.
ULONG xsAppendVPrintf(PXSTRING px, PCSZ pcszFormat, va_list args);
// The same for a std::string, whose storage comes from operator new: a
// message put together while memAlloc fails still gets its text.
void strAppendVPrintf(std::string *pstr, PCSZ pcszFormat, va_list args);
ULONG xsAppendPrintf(PXSTRING px, PCSZ pcszFormat, ...)
    __attribute__((format(printf, 2, 3)));
// Replaces the content by printf-formatted text; result as xsCopy.
ULONG xsCopyPrintf(PXSTRING px, PCSZ pcszFormat, ...)
    __attribute__((format(printf, 2, 3)));
// Replaces cbOld bytes at ofs by cbNew bytes of pszNew; returns the new
// length, 0 if refused (range beyond the text, null pszNew with cbNew > 0).
ULONG xsReplaceRange(PXSTRING px, ULONG ofs, ULONG cbOld, PCSZ pszNew, ULONG cbNew);
// Replaces the next occurrence of pxFind at or after *pOfs by pxRepl and moves
// *pOfs behind the inserted text. pShiftTable (256 entries) and *pfValid cache
// the search table of pxFind across calls. Returns the new length, 0 if
// nothing was replaced.
ULONG xsFindReplace(PXSTRING px, PULONG pOfs, const XSTRING *pxFind,
                    const XSTRING *pxRepl, PULONG pShiftTable, PBOOL pfValid);
// xsFindReplace with zero-terminated strings and a fresh table on each call.
ULONG xsFindReplaceC(PXSTRING px, PULONG pOfs, PCSZ pszFind, PCSZ pszRepl);
// First whole-word occurrence of pxFind at or after ofs (word borders as in
// strxIsWord); pointer into pszText, or null.
PSZ xsFindWord(const XSTRING *px, ULONG ofs, const XSTRING *pxFind,
               PULONG pShiftTable, PBOOL pfValid,
               PCSZ pszBeginChars, PCSZ pszEndChars);
// fToLF TRUE: every CR LF becomes LF; FALSE: every LF becomes CR LF. Returns 0.
ULONG xsConvertLineEnds(PXSTRING px, BOOL fToLF);

#endif
