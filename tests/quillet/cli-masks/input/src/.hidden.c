/* Defines a single global int c, zero at program start. */
int c;
