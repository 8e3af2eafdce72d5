/*
 *@@ Run03:
 *      runs Run00 without any history.
 */

void Run03(void)
{
}
