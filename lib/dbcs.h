// Double-byte code page awareness: a lead-byte table filled on first use from
// the host (which answers single byte here), or set through
// dbcsSetLeadByteRanges for tests and ports.
#ifndef LIB_DBCS_H
#define LIB_DBCS_H

#include "lib/types.h"

// TRUE if the current code page has lead bytes (queried once, then cached).
BOOL dbcsQueryActive(void);
// First occurrence of c at a single-byte position, or null.
PSZ dbcsStrChr(PCSZ psz, CHAR c);
// Last occurrence of c at a single-byte position, or null.
PSZ dbcsStrRChr(PCSZ psz, CHAR c);
// Sets the lead-byte table from (first, last) pairs ended by a 0,0 pair and
// replaces the cached answer: double byte if any range is given, else single
// byte. A null pbRanges means single byte.
void dbcsSetLeadByteRanges(const BYTE *pbRanges);

#endif
