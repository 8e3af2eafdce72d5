/*
 *@@sourcefile ring.c:
 *      The ring buffer.
 */

/*
 *@@category: Rings
 */

/*
 *@@ ringPut:
 *      Appends cch bytes to the ring; returns the count
 *      written.
 *@@added V1.0.0 (2025-01-10)
 */

int ringPut(RING *pRing,            // in: the ring
            const char *pch,        // in: what to append
            unsigned cch)           // in: how many
{
    return 0;
}

void ringFree(RING *pRing)
{
}
