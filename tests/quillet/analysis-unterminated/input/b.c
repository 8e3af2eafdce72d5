/*
 *@@ THIRD:
 *@@changed V1.1.0 [me]: later
 */
#define THIRD 3
