// Exception guard: protects a section of code against processor faults
// (SIGSEGV, SIGBUS, SIGILL, SIGFPE). Entering the section installs handlers
// for these four signals; a fault inside the section jumps back to the point
// of entry, which then returns the signal number instead of 0. Leaving the
// section restores the handlers that were installed before. Every other
// signal keeps its handling. If the handlers cannot be installed, a BEL is
// written to standard output and the section runs unguarded.
//
// The jump target has to be saved in the guarded function's own frame, so
// entering is a macro around sigsetjmp:
//
//     EXCGUARD guard;
//     if (excGuardEnter(&guard) != 0) {
//         // a fault happened inside the section: recovery path
//         excGuardLeave(&guard);
//         report(...);
//         return 1;
//     }
//     ... guarded work ...
//     excGuardLeave(&guard);
//     return ulResult;
//
// Locals changed inside the section and read on the recovery path must be
// volatile (or globals), as with any sigsetjmp. Sections may nest; a fault
// returns to the innermost active one. The record must stay in scope until
// excGuardLeave.
#ifndef LIB_GUARD_H
#define LIB_GUARD_H

#include <csetjmp>
#include <csignal>

#include "lib/types.h"

#define EXCGUARD_SIGNALS 4

typedef struct EXCGUARD {
    struct EXCGUARD *pPrev;                     // the guard active before
    struct sigaction aOld[EXCGUARD_SIGNALS];    // handlers found on entry
    BOOL fInstalled;                            // handlers are ours
    volatile sig_atomic_t iSignal;              // fault that jumped back
    sigjmp_buf jmpState;                        // where the section began
} EXCGUARD, *PEXCGUARD;

// Installs the handlers and makes pGuard the innermost active guard; prints a
// BEL on standard output if the installation fails. Use excGuardEnter.
void excGuardInstall(PEXCGUARD pGuard);
// Removes pGuard and restores the handlers found when it was installed.
void excGuardLeave(PEXCGUARD pGuard);

// Enters the guarded section: 0 now, the signal number after a fault.
#define excGuardEnter(pGuard) \
    (excGuardInstall(pGuard), sigsetjmp((pGuard)->jmpState, 1))

#endif
