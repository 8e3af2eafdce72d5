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
 *@@ g_Size:
 *      a variable of a structure without any name.
 */

struct
{
    int cx, cy;
} g_Size;

//@@ Helper: a line comment is no documentation.
int Helper(void)
{
    return 0;
}
