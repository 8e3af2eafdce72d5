// Heap allocation of the helper library and the converter. Every request
// goes through these functions, which count the requests that failed: a
// program that must not go on after running out of memory compares the
// count before and after a piece of work instead of checking each result of
// the helpers, many of which answer a failed growth like an empty input.
#ifndef LIB_MEMORY_H
#define LIB_MEMORY_H

#include <cstddef>

#include "lib/types.h"

// malloc, calloc and realloc; null (and one more failure counted) when the
// request cannot be met. memRealloc leaves the old block as it is then.
void *memAlloc(size_t cb);
void *memCalloc(size_t cItems, size_t cbItem);
void *memRealloc(void *p, size_t cb);

// A heap copy of the cb bytes at p with a null behind them (memAlloc's
// block); null if memory ran out.
PSZ memCopyText(PCSZ p, size_t cb);

// Number of requests that failed since the process started.
ULONG memFailures(void);

// Test seam: the n-th request from now on fails as if memory had run out
// (n = 1 is the next one); 0 turns it off. One request fails, the ones after
// it are met again, so that a caller who misses a single failure shows.
void memFailRequest(ULONG ulNth);

#endif
