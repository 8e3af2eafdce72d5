/*
 *@@sourcefile shapes.cpp:
 *      the same class forms, written the way quillet reads
 *      them.
 */

static int G_cCalls = 0;

/*
 *@@ Counter:
 *      the variable stands before the comment.
 */

int Counter(void)
{
    return G_cCalls;
}

/*
 *@@ _SIZE:
 *      the structure has a name; SIZE is its typedef.
 */

typedef struct _SIZE
{
    int cx, cy;
} SIZE;

/*
 *@@ Helper:
 *      a block comment.
 */

int Helper(void)
{
    return 0;
}
