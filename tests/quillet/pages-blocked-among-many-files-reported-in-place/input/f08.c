/*
 *@@ Run08:
 *      runs Run00 without any history.
 */

void Run08(void)
{
}
