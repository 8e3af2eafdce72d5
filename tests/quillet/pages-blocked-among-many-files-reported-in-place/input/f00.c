/*
 *@@ Run00:
 *      runs Run00 without any history.
 */

void Run00(void)
{
}
