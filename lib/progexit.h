// The end of a program's run: what it wrote to standard output must have
// arrived there, or the run does not count as a success.
#ifndef LIB_PROGEXIT_H
#define LIB_PROGEXIT_H

#include "lib/types.h"

// Exit code of a program whose standard output could not be written and
// which had no failure of its own: the OS/2 code for a write fault.
enum : int { PROG_EXIT_STDOUT_FAILED = 29 };

// Flushes standard output and checks its error state. When everything
// written has arrived, returns iExitCode unchanged. Otherwise prints
// "<program>: standard output could not be written." on standard error
// and returns iExitCode if that is a failure code already, else
// PROG_EXIT_STDOUT_FAILED. Meant as the last step of main.
int progExitCode(PCSZ pcszProgram, int iExitCode);

#endif
