/*
 *@@sourcefile io.c:
 *      forms that quillet reads differently than meant. See
 *      ioCopy for copying.
 */

/*
 *@@ ioSize:
 *      the size of a file. Only a prototype follows.
 */

long ioSize(const char *pszFile);

/*
 *@@ ioOpen:
 *      opens a file. The return type is wrapped in a macro.
 */

EXPORT(int) ioOpen(const char *pszFile)     // in: the file
{
    return 0;
}

/*
 *@@ ioClose:
 *      closes a file. A plain comment stands between.
 */

/* keep this in step with ioOpen */
int ioClose(int h)      // in: the handle
{
    return 0;
}

/*
 *@@ ioCopy:
 *      copies bytes. Its name is written without the
 *      parameter types above.
 */

int ioCopy(int hTo, int hFrom, long cb)
{
    return 0;
}

/*
 *@@ ioSeek:
 *      moves the position. The comment of the second
 *      parameter goes on on the next line.
 *@@reviewed V1.0.0 [carl]: fine.
 */

long ioSeek(int h,          // in: the handle
            long lOfs,      // in: the offset from
                            // the start
            int fFromEnd)   // in: 1: from the end
{
    return 0;
}

/*
 *@@ IO_DEBUG:
 *      compiles the traces in.
 */

#define IO_DEBUG

/*
 *@@ ioFlush:
 *      writes what is buffered.
 *@@category: Files
 */

int ioFlush(int h)      // in: the handle
{
    return 0;
}
