/*
 *@@sourcefile ringbuf.h:
 *      declarations of the ring buffer in ringbuf.c.
 */

#ifndef RINGBUF_H
#define RINGBUF_H

#include <stddef.h>

/*
 *@@category: Containers\Buffers\Ring buffers
 */

/*
 *@@ RING_MIN_SIZE:
 *      the smallest storage a RING accepts, in bytes.
 */

#define RING_MIN_SIZE 16

/*
 *@@ RING_IS_EMPTY:
 *      tells whether a ring holds no bytes.
 */

#define RING_IS_EMPTY(p) ((p)->cUsed == 0)

/*
 *@@ _RING:
 *      the state of one ring buffer. All fields are private to
 *      ringbuf.c; use the functions.
 *
 *+         pb   ulRead        ulWrite   pb + cb
 *+         |....XXXXXXXXXXXXXX.........|
 */

typedef struct _RING
{
    unsigned char *pb;      // storage
    size_t cb;              // size of the storage
    size_t ulRead;          // next byte to read
    size_t ulWrite;         // next byte to write
    size_t cUsed;           // bytes in the ring
} RING, *PRING;

int ringInit(PRING pRing, unsigned char *pb, size_t cbStorage);
size_t ringWrite(PRING pRing, const void *pv, size_t cb);
size_t ringRead(PRING pRing, void *pv, size_t cb);
int ringPeek(const RING *pRing);

#endif
