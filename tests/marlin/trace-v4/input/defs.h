/* Defines a macro that expands to a two-character string literal. */
#define X "ex"
