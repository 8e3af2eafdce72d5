/*
 *@@sourcefile tok.h:
 *      the token record.
 *@@include #include "tok.h"
 */

/*
 *@@category: Aux
 */

/*
 *@@category: Tools\Data
 *      records.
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
