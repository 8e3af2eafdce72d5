#include "lib/memory.h"

#include <cstring>

#include <cstdlib>

// The requests that failed in this process (memFailures), and the test
// seam's countdown (memFailRequest). Both stay the process's: the
// allocator is called from deep in the library (its strings, lists and
// buffers), where no run is at hand, and a seam object would need a
// process-wide pointer to be found all the same, with one more load on
// every request. The count is the process's tally of failed requests, as
// errno is its last error; a program compares it before and after a piece
// of work.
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
