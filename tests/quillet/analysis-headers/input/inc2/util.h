/*
 *@@ TWO:
 *@@added V2.0.0
 */
#define TWO 2
