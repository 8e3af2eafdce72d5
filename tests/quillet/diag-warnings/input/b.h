/*
 *@@sourcefile b.h:
 *      the header.
 */
