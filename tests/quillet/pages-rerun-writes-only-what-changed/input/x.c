/*
 *@@ Run:
 *      runs with a long description, longer than the file-size
 *      limit of the case, so that its page is cut short on the disk.
 *
 *      Line 00 of the description goes on and on for a while.
 *      Line 01 of the description goes on and on for a while.
 *      Line 02 of the description goes on and on for a while.
 *      Line 03 of the description goes on and on for a while.
 *      Line 04 of the description goes on and on for a while.
 *      Line 05 of the description goes on and on for a while.
 *      Line 06 of the description goes on and on for a while.
 *      Line 07 of the description goes on and on for a while.
 *      Line 08 of the description goes on and on for a while.
 *      Line 09 of the description goes on and on for a while.
 *      Line 10 of the description goes on and on for a while.
 *      Line 11 of the description goes on and on for a while.
 *      Line 12 of the description goes on and on for a while.
 *      Line 13 of the description goes on and on for a while.
 *      Line 14 of the description goes on and on for a while.
 *      Line 15 of the description goes on and on for a while.
 *      Line 16 of the description goes on and on for a while.
 *      Line 17 of the description goes on and on for a while.
 *      Line 18 of the description goes on and on for a while.
 *      Line 19 of the description goes on and on for a while.
 *      Line 20 of the description goes on and on for a while.
 *      Line 21 of the description goes on and on for a while.
 *      Line 22 of the description goes on and on for a while.
 *      Line 23 of the description goes on and on for a while.
 *      Line 24 of the description goes on and on for a while.
 *      Line 25 of the description goes on and on for a while.
 *      Line 26 of the description goes on and on for a while.
 *      Line 27 of the description goes on and on for a while.
 *      Line 28 of the description goes on and on for a while.
 *      Line 29 of the description goes on and on for a while.
 *      Line 30 of the description goes on and on for a while.
 *      Line 31 of the description goes on and on for a while.
 *      Line 32 of the description goes on and on for a while.
 *      Line 33 of the description goes on and on for a while.
 *      Line 34 of the description goes on and on for a while.
 *      Line 35 of the description goes on and on for a while.
 *      Line 36 of the description goes on and on for a while.
 *      Line 37 of the description goes on and on for a while.
 *      Line 38 of the description goes on and on for a while.
 *      Line 39 of the description goes on and on for a while.
 */

void Run(void)
{
}
