/*
 *@@sourcefile tok.h:
 *      the token record.
 *@@include #include "tok.h"
 */

/*
 *@@ _TOKEN:
 *      one token of a line.
 */

typedef struct _TOKEN
{
    int iStart;
    int cb;
} TOKEN, *PTOKEN;
