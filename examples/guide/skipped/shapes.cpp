/*
 *@@sourcefile shapes.cpp:
 *      class forms that quillet reads differently than meant.
 */

class Shape
{
};

/*
 *@@ Square:
 *      the colon stands right behind the name.
 */

class Square: public Shape
{
    /*
     *@@ Corner:
     *      a class inside a documented class.
     */

    struct Corner
    {
        int x;
    };
};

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
 *@@ g_Size:
 *      a variable of a structure without any name.
 */

struct
{
    int cx, cy;
} g_Size;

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
