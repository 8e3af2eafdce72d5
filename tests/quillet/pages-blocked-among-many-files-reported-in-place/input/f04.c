/*
 *@@ Run04:
 *      runs Run00 without any history.
 */

void Run04(void)
{
}
