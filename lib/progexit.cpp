#include "lib/progexit.h"

#include <cstdio>

int progExitCode(PCSZ pcszProgram, int iExitCode)
{
    // A failed write that a flush of the past has reported leaves only the
    // error state behind, so both are asked.
    bool fFailed = fflush(stdout) != 0;
    if (ferror(stdout))
        fFailed = true;
    if (!fFailed)
        return iExitCode;
    fprintf(stderr, "%s: standard output could not be written.\n", pcszProgram);
    return iExitCode ? iExitCode : PROG_EXIT_STDOUT_FAILED;
}
