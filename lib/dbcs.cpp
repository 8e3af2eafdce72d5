#include "lib/dbcs.h"

#include <cstring>

namespace {
const DBCSTABLE G_HostTable;
} // namespace

const DBCSTABLE &dbcsHostTable(void)
{
    return G_HostTable;
}

void dbcsSetLeadByteRanges(DBCSTABLE *pTable, const BYTE *pbRanges)
{
    if (!pTable)
        return;
    memset(pTable->afLeadByte, 0, sizeof(pTable->afLeadByte));
    bool fAny = false;
    // Up to the 0,0 pair that ends the list; the query delivers at most 8
    // ranges, a caller may give more.
    for (const BYTE *p = pbRanges; p && (p[0] || p[1]); p += 2) {
        for (unsigned b = p[0]; b <= p[1]; b++) {
            pTable->afLeadByte[b] = true;
            fAny = true;
        }
    }
    pTable->fDouble = fAny;
}

BOOL dbcsQueryActive(const DBCSTABLE *pTable)
{
    return (pTable ? pTable : &G_HostTable)->fDouble ? TRUE : FALSE;
}

// Walks the characters of a double-byte text and calls fn for each byte at
// a single-byte position until fn returns true; a lead byte skips its trail.
template <typename Fn>
static void forEachSingle(const DBCSTABLE &table, PCSZ psz, Fn fn)
{
    for (PCSZ p = psz; *p; p++) {
        if (table.afLeadByte[static_cast<BYTE>(*p)]) {
            if (!p[1])
                break;
            p++;
            continue;
        }
        if (fn(p))
            return;
    }
}

PSZ dbcsStrChr(PCSZ psz, CHAR c, const DBCSTABLE *pTable)
{
    if (!psz)
        return nullptr;
    if (!dbcsQueryActive(pTable) || c == '\0')
        return const_cast<PSZ>(strchr(psz, c));
    PCSZ pFound = nullptr;
    forEachSingle(*pTable, psz, [&](PCSZ p) {
        if (*p != c)
            return false;
        pFound = p;
        return true;
    });
    return const_cast<PSZ>(pFound);
}

PSZ dbcsStrRChr(PCSZ psz, CHAR c, const DBCSTABLE *pTable)
{
    if (!psz)
        return nullptr;
    if (!dbcsQueryActive(pTable) || c == '\0')
        return const_cast<PSZ>(strrchr(psz, c));
    PCSZ pFound = nullptr;
    forEachSingle(*pTable, psz, [&](PCSZ p) {
        if (*p == c)
            pFound = p;
        return false;
    });
    return const_cast<PSZ>(pFound);
}
