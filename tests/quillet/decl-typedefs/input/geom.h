/*
 *@@ SIZE:
 *      a structure named by its typedef.
 */

typedef struct {
    int cx, cy;
} SIZE;

/*
 *@@ _POINT:
 *      a structure with a name and two typedef names.
 */

typedef struct _POINT
{
    int x;
    int y;
} POINT, *PPOINT;
