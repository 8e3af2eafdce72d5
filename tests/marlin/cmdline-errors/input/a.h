/* Defines a macro that expands to the integer 1, so an #if on it holds. */
#define NEVER 1
