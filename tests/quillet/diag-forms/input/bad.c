/*
 *@@sourcefile bad.c:
 *      tagged comments that document nothing, or not what they seem to.
 */

/*
 *@@ Proto:
 *      a prototype has no body.
 */

int Proto(int a);

/*
 *@@ Count:
 *      a variable stands before the function.
 */

int counter;
int Count(void)
{
    return counter;
}

/*
 *@@ Close:
 *      a plain comment stands between.
 */

/* closes the handle */
void Close(void)
{
}

/*
 *@@ Move:
 *      two parameters on the first line, both read.
 */

int Move(int x, int y,   // the place
         int z)          // the height
{
    return 0;
}

/*
 *@@ Export:
 *      the return type is wrapped in a macro.
 */

API_CALL(int) Export(int a)
{
    return a;
}

/*
 *@@ Reset:
 *      resets everything.
 *@@category: Tools\Reset
 */

void Reset(void)
{
}

/*
 *@@category: Tools\Misc
 *      odd tools.
 *@@added V1.0.0
 */

/*
 *@@ Flush:
 *      flushes.
 *@@reviewed V1.0.0 (2025-03-01) [bob]: checked.
 */

void Flush(void)
{
}

/* @@ Stop: @@added V1.0.0
 *      stops.
 */

void Stop(void)
{
}

/*
 *@@ Open:
 *      opens.
 *@@changed V1.0 (2025-01-01): broken version
 */

void Open(void)
{
}

/*
 *@@ Shape:
 *      a shape.
 */

class Shape
{
public:
    /*
     *@@ Shape::Size:
     *      declared only.
     */
    int Size(void);
};

/*
 *@@ Nothing:
 *      nothing follows.
 */
