/*
 *@@sourcefile u.h:
 *      The header.
 */
