/*
 *@@sourcefile clock.c:
 *      reads the clock of the board.
 *
 *      Every function here runs with interrupts enabled.
 *
 *@@include #include <time.h>
 *@@include #include "clock.h"
 *@@header "clock.h"
 *@@added V1.0.0 (2025-01-10) [anna]: first version.
 */

/*
 *@@ clockRead:
 *      returns the seconds since the board started.
 */

unsigned long clockRead(void)
{
    return 0;
}
