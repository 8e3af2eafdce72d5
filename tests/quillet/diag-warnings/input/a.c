/*
 *@@sourcefile a.c:
 *      a file whose header is missing.
 *@@header "missing.h"
 */

/*
 *@@sourcefile a.c:
 *      a second file comment, with two headers.
 *@@header "b.h"
 *@@header "b.h"
 */

/*
 *@@ Derived:
 *      a class whose parent is not documented.
 */

class Derived : public Base
{
};

/*
 *@@ g_Point:
 *      a variable of a structure without a name.
 */

struct {
    int x;
} g_Point;
