// quillet's "--help" and "--version", and the list of its options that the
// usage text does not show.
#ifndef QUILLET_HELP_H
#define QUILLET_HELP_H

// Answers "--help" or "--version" when it is the first and only argument
// and returns the exit code 0; returns -1 for every other command line.
int QuilletStdOptions(int argc, char *argv[]);

#endif
