/*
 *@@ ONE:
 *@@added V1.0.0
 */
#define ONE 1
