// The converter's driver: command line, run order, the output file and
// the statistics.
#ifndef MARLIN_MARLIN_H
#define MARLIN_MARLIN_H

#include "lib/types.h"
#include "marlin/defines.h"
#include "marlin/messages.h"
#include "marlin/run.h"

// Exit codes of the run (999 shows as 231 in a POSIX shell).
#define MARLIN_EXIT_OK 0
#define MARLIN_EXIT_FAILED 1     // help shown, processing failed, exception
#define MARLIN_EXIT_NOMEMORY 8   // memory ran out; no output file
#define MARLIN_EXIT_NOINCLUDE 99 // "-i" without a file name
#define MARLIN_EXIT_USAGE 999    // any other command-line error

// Prints "marlin error: " and the formatted text (if pcszFormat is not
// null), then the banner and the usage text.
void Explain(PCSZ pcszFormat, ...);

// Prints "marlin " and the version text on one line.
void PrintBanner(void);

// The output name: the root name with the extension of its last path
// component replaced by ".ipf" (or ".ipf" appended). Heap text for the
// caller.
PSZ MakeOutputName(PCSZ pcszRootFile);

// TRUE once an allocation has failed since the run began: the run then
// ends with MARLIN_EXIT_NOMEMORY and writes nothing.
BOOL RunOutOfMemory(const MarlinRun *pRun);

// The whole program for the command line, one fresh run; the result is the
// process exit code.
int MarlinMain(int argc, char *argv[]);
// The same with a run the caller made (and may have given other settings,
// see MarlinRun); a run is used once.
int RunMarlin(MarlinRun *pRun, int argc, char *argv[]);

#endif
