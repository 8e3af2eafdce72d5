/*
 *@@sourcefile buf.c:
 *      memory buffers. Start with bufInit(char *, int) and
 *      read about the @buffer first.
 */

/*
 *@@gloss: buffer memory buffer
 *      a piece of memory with a known size.
 */

/*
 *@@ BUF_MAX:
 *      the largest size that bufInit(char *, int) accepts.
 */

#define BUF_MAX 4096

/*
 *@@ bufInit:
 *      prepares a @buffer of at most BUF_MAX bytes;
 *      bufFree(char *) gives it back. Written as bufFree,
 *      bufFree() or bufFree(char*), the name stays text.
 *      The page's own name, bufInit(char *, int), is
 *      underlined. The file buf.c is linked too.
 */

int bufInit(char *p,    // in: the memory
            int cb)     // in: its size
{
    return 0;
}

/*
 *@@ bufFree:
 *      gives a @buffer back.
 */

void bufFree(char *p)   // in: the memory
{
}
