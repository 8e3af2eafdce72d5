/*
 *@@ Run09:
 *      runs Run00 without any history.
 */

void Run09(void)
{
}
