/*
 *@@ Run02:
 *      runs Run00 without any history.
 */

void Run02(void)
{
}
