/*
 *@@sourcefile m.c:
 *@@header u.h
 */

/*
 *@@ run:
 *      See u.h and m.c.
 */

int run(void)
{
    return 0;
}
