// Exception guard: protects a section of code against processor faults
// (SIGSEGV, SIGBUS, SIGILL, SIGFPE). Entering the section installs handlers
// for these four signals; a fault inside the section jumps back to the point
// of entry, whose test then comes out true instead of false. Leaving the
// section restores the handlers that were installed before. Every other
// signal keeps its handling. If the handlers cannot be installed, a BEL is
// written to standard output and the section runs unguarded.
//
// The jump target has to be saved in the guarded function's own frame, and
// sigsetjmp may only be called in a few plain places, such as compared with
// a constant as the whole condition of an if. So entering takes two lines:
// install the handlers, then test excGuardFaulted as the whole condition of
// an if (never inside a larger expression, an assignment or a declaration):
//
//     EXCGUARD guard;
//     excGuardInstall(&guard);
//     if (excGuardFaulted(&guard)) {
//         // a fault happened inside the section: recovery path,
//         // guard.iSignal holds the signal number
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
// BEL on standard output if the installation fails. Follow it at once with
// excGuardFaulted in the same function.
void excGuardInstall(PEXCGUARD pGuard);
// Removes pGuard and restores the handlers found when it was installed.
void excGuardLeave(PEXCGUARD pGuard);

// How many faults have jumped back to a guard since the process started;
// lets a caller that only sees the section's result (a test, a fuzz
// target) tell a caught fault from an ordinary failure.
ULONG excGuardFaultCount(void);

// Saves the point of entry: false now, true when a fault jumped back (the
// signal number is then in iSignal). Only as the whole condition of an if.
#define excGuardFaulted(pGuard) sigsetjmp((pGuard)->jmpState, 1) != 0

#endif
