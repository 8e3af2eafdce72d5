/*
 *@@ Run10:
 *      runs Run00 without any history.
 */

void Run10(void)
{
}
