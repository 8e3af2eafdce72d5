/*
 *@@sourcefile events.c:
 *      the event queue of the demo shell: input from the
 *      keyboard is kept in a RING until the window procedure
 *      asks for it.
 *
 *      The queue is written in the pseudo-SOM style: every
 *      function whose name starts with "evq_" is a method of
 *      the class EventQueue.
 *
 *@@include #include "include/ringbuf.h"
 *@@somclass EventQueue evq_
 *@@added V0.1.0 (2025-02-12) [lkrause]
 *@@reviewed V0.1.0 (2025-03-01) [mbauer]: message codes checked.
 */

#include "include/ringbuf.h"

/*
 *@@category: Shell\Event queue
 *      how key strokes travel from the keyboard to the shell's
 *      window procedure.
 */

/*
 *@@gloss: evq_msg event message
 *      one of the message codes EVQ_CHAR, EVQ_FLUSH handled
 *      by evq_Dispatch.
 */

/*
 *@@ EVQ_CHAR:
 *      a key was pressed; the message parameter holds the
 *      character code.
 */

#define EVQ_CHAR        0x0101

/*
 *@@ EVQ_FLUSH:
 *      drop everything the queue holds.
 */

#define EVQ_FLUSH       0x0102

typedef struct _EVENTQUEUE
{
    RING ring;
    unsigned char ab[64];
} EVENTQUEUE;

/*
 *@@ evq_Init:
 *      prepares an empty queue.
 */

int evq_Init(EVENTQUEUE *pQueue)     // out: the queue
{
    return ringInit(&pQueue->ring, pQueue->ab, sizeof(pQueue->ab));
}

/*
 *@@ evq_Dispatch:
 *      the window procedure's entry into the queue: handles one
 *      @evq_msg and returns 1 if the message was understood.
 *
 *@@changed V0.2.0 (2025-06-02) [lkrause]: EVQ_FLUSH added.
 */

int evq_Dispatch(EVENTQUEUE *pQueue,   // in/out: the queue
                 unsigned msg,         // in: message code
                 unsigned mp)          // in: message parameter
{
    unsigned char c = (unsigned char)mp;
    unsigned char ab[64];
    switch (msg)
    {
        /*
         *@@ case EVQ_CHAR:
         *      appends the character; a full queue drops it
         *      silently (see @ring_full).
         */

        case EVQ_CHAR:
            ringWrite(&pQueue->ring, &c, 1);
            return 1;

        /*
         *@@ case EVQ_FLUSH:
         *      reads the ring empty.
         */

        case EVQ_FLUSH:
            while (ringRead(&pQueue->ring, ab, sizeof(ab)))
                ;
            return 1;
    }
    return 0;
}
