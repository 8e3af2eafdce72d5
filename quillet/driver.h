// The documenter's driver: reads the command line into the run settings,
// turns every file mask into source-file objects and runs the passes
// (analysis, resolution, then the HTML pages or the plain-text change log).
#ifndef QUILLET_DRIVER_H
#define QUILLET_DRIVER_H

class QuilletRun;

// Runs the whole program and returns its exit code: 0 after a normal run,
// the error code of an operating-system failure, 1 after any other
// exception. Command-line errors print the usage text and end the process
// with exit code 2 right away.
int QuilletMain(int argc, char *argv[]);

// The same with a run the caller made (and may have set up, e.g. its
// writer threads; quillet/run.h); a run is used once.
int RunQuillet(QuilletRun &run, int argc, char *argv[]);

// Prints the banner and the usage text, as -h does, without ending the run.
void PrintUsage();

#endif
