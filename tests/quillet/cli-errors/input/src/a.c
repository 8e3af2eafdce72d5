/* Defines one zero-initialized int with external linkage. */
int y;
