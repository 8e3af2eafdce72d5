/*
 *@@ Run11:
 *      runs Run00 without any history.
 */

void Run11(void)
{
}
