/*
 *@@sourcefile io.c:
 *      the same forms, written the way quillet reads them.
 *      See ioCopy(int, int, long) for copying.
 *
 *@@reviewed V1.0.0 [carl]: fine.
 */

/*
 *@@category: Files
 *      reading and writing files.
 */

/*
 *@@ ioSize:
 *      the size of a file. The comment stands before the
 *      definition.
 */

long ioSize(const char *pszFile)    // in: the file
{
    return 0;
}

/*
 *@@ ioOpen:
 *      opens a file. The macro is a plain word.
 */

EXPORT int ioOpen(const char *pszFile)     // in: the file
{
    return 0;
}

/*
 *@@ ioClose:
 *      closes a file. Keep it in step with
 *      ioOpen(const char *).
 */

int ioClose(int h)      // in: the handle
{
    // a line comment may stand anywhere
    return 0;
}

/*
 *@@ ioCopy:
 *      copies bytes. One parameter per line.
 */

int ioCopy(int hTo,     // in: the target
           int hFrom,   // in: the source
           long cb)     // in: bytes to copy
{
    return 0;
}

/*
 *@@ ioSeek:
 *      moves the position. Only the last parameter's
 *      comment goes on on the next line.
 */

long ioSeek(int h,          // in: the handle
            long lOfs,      // in: the offset
            int fFromEnd)   // in: 1: from the end,
                            // 0: from the start
{
    return 0;
}

/*
 *@@ IO_DEBUG:
 *      compiles the traces in.
 */

#define IO_DEBUG 1

/*
 *@@ ioFlush:
 *      writes what is buffered.
 */

int ioFlush(int h)      // in: the handle
{
    return 0;
}
