/*
 *@@ Run07:
 *      runs Run00 without any history.
 */

void Run07(void)
{
}
