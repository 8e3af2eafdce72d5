#include "lib/dbcs.h"

#include <cstring>

#include "lib/host.h"

// The lead-byte table and whether the code page is double byte; filled on
// first use from the host, or set by dbcsSetLeadByteRanges.
namespace {
enum class DbcsState { Unknown, Single, Double };
DbcsState G_dbcsState = DbcsState::Unknown;
bool G_afLeadByte[256];
} // namespace

void dbcsSetLeadByteRanges(const BYTE *pbRanges)
{
    memset(G_afLeadByte, 0, sizeof(G_afLeadByte));
    bool fAny = false;
    // Up to the 0,0 pair that ends the list; the query delivers at most 8
    // ranges, a caller of this seam may give more.
    for (const BYTE *p = pbRanges; p && (p[0] || p[1]); p += 2) {
        for (unsigned b = p[0]; b <= p[1]; b++) {
            G_afLeadByte[b] = true;
            fAny = true;
        }
    }
    G_dbcsState = fAny ? DbcsState::Double : DbcsState::Single;
}

BOOL dbcsQueryActive(void)
{
    if (G_dbcsState == DbcsState::Unknown) {
        BYTE abRanges[8 * 2 + 2];
        if (hostQueryDBCS(abRanges, sizeof(abRanges)) == NO_ERROR) {
            abRanges[sizeof(abRanges) - 2] = 0; // never more than 8 ranges
            abRanges[sizeof(abRanges) - 1] = 0;
            dbcsSetLeadByteRanges(abRanges);
        } else {
            dbcsSetLeadByteRanges(nullptr);
        }
    }
    return G_dbcsState == DbcsState::Double ? TRUE : FALSE;
}

static bool isLead(char c)
{
    return G_afLeadByte[static_cast<BYTE>(c)];
}

// Walks the characters of a double-byte text and calls fn for each byte at
// a single-byte position until fn returns true; a lead byte skips its trail.
template <typename Fn>
static void forEachSingle(PCSZ psz, Fn fn)
{
    for (PCSZ p = psz; *p; p++) {
        if (isLead(*p)) {
            if (!p[1])
                break;
            p++;
            continue;
        }
        if (fn(p))
            return;
    }
}

PSZ dbcsStrChr(PCSZ psz, CHAR c)
{
    if (!psz)
        return nullptr;
    if (!dbcsQueryActive() || c == '\0')
        return const_cast<PSZ>(strchr(psz, c));
    PCSZ pFound = nullptr;
    forEachSingle(psz, [&](PCSZ p) {
        if (*p != c)
            return false;
        pFound = p;
        return true;
    });
    return const_cast<PSZ>(pFound);
}

PSZ dbcsStrRChr(PCSZ psz, CHAR c)
{
    if (!psz)
        return nullptr;
    if (!dbcsQueryActive() || c == '\0')
        return const_cast<PSZ>(strrchr(psz, c));
    PCSZ pFound = nullptr;
    forEachSingle(psz, [&](PCSZ p) {
        if (*p == c)
            pFound = p;
        return false;
    });
    return const_cast<PSZ>(pFound);
}
