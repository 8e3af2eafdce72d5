/* Defines a single global int, named a although the file is b.c. */
int a;
