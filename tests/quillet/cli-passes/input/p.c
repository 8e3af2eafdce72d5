/*
 *@@category: Top
 */

/*
 *@@ Box:
 *      A box.
 */

class Box
{
    /*
     *@@ Size:
     *      Its size.
     */

    int Size(void)
    {
        return 0;
    }
};
