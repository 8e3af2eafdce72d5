/* Defines a macro with the value 1, usable in #if and #ifdef. */
#define KNOWN 1
