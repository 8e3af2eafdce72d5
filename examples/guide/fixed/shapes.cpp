/*
 *@@sourcefile shapes.cpp:
 *      the same class forms, written the way quillet reads
 *      them.
 */

/*
 *@@ Shape:
 *      the base class; documented too, so that the
 *      hierarchy is known.
 */

class Shape
{
};

/*
 *@@ Square:
 *      a blank before the colon.
 */

class Square : public Shape
{
};

/*
 *@@ Corner:
 *      the inner class documented on its own.
 */

struct Corner
{
    int x;
};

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

typedef int (FNCOMPARE)(void *, void *);

/*
 *@@ sortAll:
 *      the function pointer has a type name of its own.
 */

void sortAll(void **ppItems,            // in/out: the items
             FNCOMPARE *pfnCompare)     // in: the order
{
}

/*
 *@@ Helper:
 *      a block comment.
 */

int Helper(void)
{
    return 0;
}
