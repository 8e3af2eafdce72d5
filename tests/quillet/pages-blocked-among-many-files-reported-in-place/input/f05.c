/*
 *@@ Run05:
 *      runs Run00 without any history.
 */

void Run05(void)
{
}
