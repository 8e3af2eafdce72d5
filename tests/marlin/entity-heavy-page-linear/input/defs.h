/* Defines a macro for a one-character string literal, two bytes with its terminator. */
#define X "y"
