// Double-byte code page awareness: searches that skip the trail byte of a
// double-byte character, by a lead-byte table that the caller passes (null:
// the host's code page).
#ifndef LIB_DBCS_H
#define LIB_DBCS_H

#include "lib/types.h"

// Which bytes lead a double-byte character, and whether any does.
struct DBCSTABLE {
    bool fDouble = false;
    bool afLeadByte[256] = {};
};

// The table of the host's code page. This host has no double-byte code
// pages (hostQueryDBCS answers none), so it is a constant single-byte
// table; a port whose host has them fills a table once with
// dbcsSetLeadByteRanges from its query and hands it to the searches.
const DBCSTABLE &dbcsHostTable(void);
// Sets the table from (first, last) pairs ended by a 0,0 pair: double byte
// if any range is given, else single byte. A null pbRanges means single
// byte.
void dbcsSetLeadByteRanges(DBCSTABLE *pTable, const BYTE *pbRanges);

// TRUE if the code page of the table has lead bytes.
BOOL dbcsQueryActive(const DBCSTABLE *pTable = nullptr);
// First occurrence of c at a single-byte position, or null.
PSZ dbcsStrChr(PCSZ psz, CHAR c, const DBCSTABLE *pTable = nullptr);
// Last occurrence of c at a single-byte position, or null.
PSZ dbcsStrRChr(PCSZ psz, CHAR c, const DBCSTABLE *pTable = nullptr);

#endif
