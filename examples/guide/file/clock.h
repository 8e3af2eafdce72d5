/*
 *@@sourcefile clock.h:
 *      what other files need of the clock.
 */

/*
 *@@ CLOCK_HZ:
 *      ticks of the clock per second.
 */

#define CLOCK_HZ 100
