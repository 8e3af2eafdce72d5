/* Defines a single global int, named b although the file is A.c. */
int b;
