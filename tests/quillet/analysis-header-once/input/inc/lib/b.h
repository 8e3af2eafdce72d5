/*
 *@@sourcefile b.h:
 *      the second header.
 */

/*
 *@@ B_MAX:
 *      the largest b.
 */

#define B_MAX 2
