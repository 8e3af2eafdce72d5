/*
 *@@sourcefile main.c:
 *@@header util.h
 */
