/* Defines one global int, which starts at zero as it has no initializer. */
int x;
