/*
 *@@sourcefile other.c:
 *@@header "util.h"
 *@@header missing.h
 *@@header util.h
 */
