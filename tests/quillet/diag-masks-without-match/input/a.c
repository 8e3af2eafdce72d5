/*
 *@@ f:
 *      adds.
 */
int f(int a)
{
    return a;
}
