/*
 *@@ Run:
 *      runs without any history.
 */

void Run(void)
{
}
