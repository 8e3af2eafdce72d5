/*
 *@@sourcefile third.c:
 *@@header "bad.h
 *@@header "util.h"
 */
