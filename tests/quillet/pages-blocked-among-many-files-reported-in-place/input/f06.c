/*
 *@@ Run06:
 *      runs Run00 without any history.
 */

void Run06(void)
{
}
