// The two options every program of the tool chain answers like any command
// of this system: "--help" and "--version", each only as the first and only
// argument. Anywhere else they keep the meaning the program gives them.
#ifndef LIB_STDOPTS_H
#define LIB_STDOPTS_H

#include "lib/types.h"

// One option of a program's "--help" list that its usage text does not show.
typedef struct _STDOPTION
{
    PCSZ pcszOption;    // as typed, e.g. "-W"
    PCSZ pcszText;      // one line of explanation
} STDOPTION;

// What "--help" and "--version" print for one program.
typedef struct _STDPROGRAM
{
    PCSZ pcszName;              // the program name, e.g. "quillet"
    void (*pfnPrintUsage)(void);  // prints the program's usage text
    const STDOPTION *paOptions; // the options beyond the usage text
    ULONG cOptions;
} STDPROGRAM;

// "--help": the usage text, then every option of the program's list and
// the two standard options, one line each. "--version": the program name
// and the version number on one line. Both go to standard output. Returns
// the exit code 0 when argv is exactly one of these, or -1 when the run
// goes on as usual.
int stdoptsHandle(int argc, char *argv[], const STDPROGRAM *pProgram);

#endif
