/*
 *@@sourcefile ringbuf.c:
 *      a fixed-size ring buffer of bytes, used by the event queue
 *      of the demo shell to hold keyboard input until the reader
 *      catches up.
 *
 *      The buffer never allocates after ringInit: writes that do
 *      not fit are refused, so a producer can never overrun a slow
 *      consumer.
 *
 *@@include #include <stddef.h>
 *@@include #include "include/ringbuf.h"
 *@@header "ringbuf.h"
 *@@added V0.1.0 (2025-02-10) [mbauer]: first version.
 *@@changed V0.2.0 (2025-06-01) [mbauer]: ringPeek added.
 *@@reviewed V0.2.0 (2025-06-20) [lkrause]: no findings.
 */

#include <stddef.h>
#include "include/ringbuf.h"

/*
 *@@category: Containers\Buffers\Ring buffers
 *      functions that create, fill and drain a RING.
 *
 *      A ring keeps two positions, the read and the write
 *      position, which chase each other around the storage.
 */

/*
 *@@gloss: ring_full full ring
 *      a ring whose write position has caught up with its read
 *      position from behind: every further write is refused
 *      until something is read.
 */

/*
 *@@ ringInit:
 *      prepares a RING over the storage the caller provides.
 *      The ring starts empty.
 *
 *      Returns FALSE if cbStorage is below RING_MIN_SIZE.
 *
 *@@changed V0.2.0 (2025-05-28) [mbauer]: checks RING_MIN_SIZE.
 */

int ringInit(PRING pRing,          // out: the ring to prepare
             unsigned char *pb,    // in: storage owned by the caller
             size_t cbStorage)     // in: size of the storage
{
    if (cbStorage < RING_MIN_SIZE)
        return 0;
    pRing->pb = pb;
    pRing->cb = cbStorage;
    pRing->ulRead = pRing->ulWrite = pRing->cUsed = 0;
    return 1;
}

/*
 *@@ ringWrite:
 *      appends up to cb bytes to the ring. A write that does not
 *      fit completely is cut; the result tells how much was taken.
 *
 *      See @ring_full for when nothing is taken at all.
 */

size_t ringWrite(PRING pRing,          // in/out: the ring
                 const void *pv,       // in: bytes to append
                 size_t cb)            // in: their number
{
    const unsigned char *p = (const unsigned char *)pv;
    size_t c = 0;
    while (c < cb && pRing->cUsed < pRing->cb)
    {
        pRing->pb[pRing->ulWrite] = p[c++];
        pRing->ulWrite = (pRing->ulWrite + 1) % pRing->cb;
        pRing->cUsed++;
    }
    return c;
}

/*
 *@@ ringRead:
 *      removes up to cb bytes from the ring and copies them to pv.
 *
 *      Like ringWrite(PRING, const void *, size_t), this never
 *      blocks:
 *      --  an empty ring gives 0;
 *      --  a ring with fewer bytes than asked for gives what it has.
 */

size_t ringRead(PRING pRing,          // in/out: the ring
                void *pv,             // out: buffer for the bytes
                size_t cb)            // in: size of that buffer
{
    unsigned char *p = (unsigned char *)pv;
    size_t c = 0;
    while (c < cb && pRing->cUsed)
    {
        p[c++] = pRing->pb[pRing->ulRead];
        pRing->ulRead = (pRing->ulRead + 1) % pRing->cb;
        pRing->cUsed--;
    }
    return c;
}

/*
 *@@ ringPeek:
 *      returns the next byte without removing it, or -1 for an
 *      empty ring.
 *
 *@@added V0.2.0 (2025-06-01) [mbauer]
 */

int ringPeek(const RING *pRing)       // in: the ring
{
    return pRing->cUsed ? pRing->pb[pRing->ulRead] : -1;
}
