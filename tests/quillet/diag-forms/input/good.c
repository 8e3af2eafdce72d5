/*
 *@@sourcefile good.c:
 *      everything here is documented as meant.
 *
 *@@added V1.0.0 (2025-01-02) [ann]
 *@@reviewed V1.0.0 (2025-01-03) [bob]
 */

/*
 *@@category: Tools
 *      the tools.
 */

/*
 *@@gloss: ring ring buffer
 *      a buffer that wraps around.
 */

/*
 *@@ MAX_ITEMS:
 *      the most items.
 */

#define MAX_ITEMS 20

/*
 *@@ Show:
 *      shows the window.
 *@@changed V1.0.1 (2025-02-01): faster.
 */

BOOL Show(HWND hwnd,    // the window
          ULONG fl)     // the flags
{
    return TRUE;
}

/*
 *@@ Point:
 *      a point.
 */

struct Point
{
    /*
     *@@ Point::Area:
     *      the area of a point.
     */
    int Area(void) const
    {
        return 0;
    }
};
