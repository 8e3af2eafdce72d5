/*
 *@@sourcefile shapes.cpp:
 *      class forms that quillet reads differently than meant.
 */

/*
 *@@ Counter:
 *      a variable stands between the comment and the
 *      function.
 */

static int G_cCalls = 0;

int Counter(void)
{
    return G_cCalls;
}

/*
 *@@ SIZE:
 *      a structure without a name of its own.
 */

typedef struct
{
    int cx, cy;
} SIZE;

/*
 *@@ sortAll:
 *      a parameter that is a function pointer.
 */

void sortAll(void **ppItems,                  // in/out: the items
             int (*pfnCompare)(void *, void *)) // in: the order
{
}

//@@ Helper: a line comment is no documentation.
int Helper(void)
{
    return 0;
}
