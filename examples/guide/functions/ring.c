/*
 *@@sourcefile ring.c:
 *      a ring buffer of bytes.
 */

typedef struct _RING RING, *PRING;

/*
 *@@ ringInit:
 *      prepares a ring over the storage that the caller
 *      provides. The ring starts empty.
 *
 *      Returns 0 if cb is too small.
 */

int ringInit(unsigned char *pb,    // in: storage owned by the
                                   // caller, at least cb bytes
             unsigned long cb,     // in: size of the storage
             PRING pRing)          // out: the ring to prepare
{
    return 0;
}

/*
 *@@ ringClear:
 *      empties the ring; the storage stays.
 */

static void ringClear(PRING pRing)
                                   // in/out: the ring
{
}

/*
 *@@ ringCount:
 *      counts the rings made so far.
 */

extern unsigned long ringCount(void)
{
    return 0;
}
