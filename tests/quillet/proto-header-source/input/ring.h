/*
 *@@sourcefile ring.h:
 *      The interface of the ring buffer.
 */

/*
 *@@category: Rings
 *      Ring buffers.
 */

/*
 *@@ ringCreate:
 *      Creates a ring of cb bytes; documented here only.
 *@@added V1.0.0 (2025-01-10)
 */

RING *ringCreate(unsigned cb);      // in: size in bytes

/*
 *@@ ringPut:
 *      Header text of ringPut, which the definition's replaces.
 *@@added V0.9.0
 */

int ringPut(RING *pRing,            // in: the ring
            const char *pch,        // in: the bytes
            unsigned cch);          // in: their count

/*
 *@@ ringFree:
 *      Frees a ring; its definition has no tagged comment.
 */

void ringFree(RING *pRing);

int ringUntagged(RING *pRing);

/*
 *@@ ringCount:
 *      A variable: no prototype, said with -W.
 */

extern int ringCount;
