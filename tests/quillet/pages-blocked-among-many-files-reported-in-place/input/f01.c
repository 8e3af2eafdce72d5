/*
 *@@ Run01:
 *      runs Run00 without any history.
 */

void Run01(void)
{
}
