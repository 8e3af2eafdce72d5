/*
 *@@sourcefile a.h:
 *      the first header.
 *@@header "lib/b.h"
 */

/*
 *@@ A_MAX:
 *      the largest a.
 */

#define A_MAX 1
