#include "lib/memory.h"

#include <cstring>

#include <cstdlib>

static ULONG G_cFailures = 0;
static ULONG G_ulFailCountdown = 0;

// True when this request is the one the seam makes fail.
static bool failByRequest(void)
{
    if (G_ulFailCountdown == 0)
        return false;
    return --G_ulFailCountdown == 0;
}

// A request for no bytes may be answered with null; that is no failure.
static void *counted(void *p, size_t cb)
{
    if (!p && cb)
        G_cFailures++;
    return p;
}

void *memAlloc(size_t cb)
{
    return counted(failByRequest() ? nullptr : malloc(cb), cb);
}

void *memCalloc(size_t cItems, size_t cbItem)
{
    return counted(failByRequest() ? nullptr : calloc(cItems, cbItem), cItems * cbItem);
}

PSZ memCopyText(PCSZ p, size_t cb)
{
    PSZ psz = (PSZ)memAlloc(cb + 1);
    if (psz)
    {
        memcpy(psz, p, cb);
        psz[cb] = '\0';
    }
    return psz;
}

void *memRealloc(void *p, size_t cb)
{
    return counted(failByRequest() ? nullptr : realloc(p, cb), cb);
}

ULONG memFailures(void)
{
    return G_cFailures;
}

void memFailRequest(ULONG ulNth)
{
    G_ulFailCountdown = ulNth;
}
