#include "lib/guard.h"

#include <cstdio>
#include <cstring>

// The four processor-fault signals the guard takes over.
static const int G_aiGuardSignals[EXCGUARD_SIGNALS] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE};

// The innermost active guard; a fault returns to it.
static PEXCGUARD G_pGuardTop = nullptr;

// Faults that jumped back; written only by the handler.
static volatile sig_atomic_t G_cGuardFaults = 0;

// Jumps back to the innermost guard. Without one (a fault after the last
// guard was left but before its handlers were restored cannot happen, but a
// stray signal might), the default action ends the process as usual.
static void excHandlerQuiet(int iSignal)
{
    PEXCGUARD pGuard = G_pGuardTop;
    if (pGuard && pGuard->fInstalled) {
        pGuard->iSignal = iSignal;
        G_cGuardFaults = G_cGuardFaults + 1;
        siglongjmp(pGuard->jmpState, iSignal);
    }
    signal(iSignal, SIG_DFL);
    raise(iSignal);
}

ULONG excGuardFaultCount(void)
{
    return (ULONG)G_cGuardFaults;
}

void excGuardInstall(PEXCGUARD pGuard)
{
    memset(static_cast<void *>(pGuard), 0, sizeof(*pGuard));
    struct sigaction sa;
    memset(&sa, 0, sizeof(sa));
    sa.sa_handler = excHandlerQuiet;
    sigemptyset(&sa.sa_mask);
    int iInstalled = 0;
    for (; iInstalled < EXCGUARD_SIGNALS; iInstalled++)
        if (sigaction(G_aiGuardSignals[iInstalled], &sa, &pGuard->aOld[iInstalled]) != 0)
            break;
    if (iInstalled < EXCGUARD_SIGNALS) {
        // Undo the part that succeeded; the section then runs unguarded.
        while (iInstalled-- > 0)
            sigaction(G_aiGuardSignals[iInstalled], &pGuard->aOld[iInstalled], nullptr);
        fputs("\a", stdout);
        fflush(stdout);
    } else {
        pGuard->fInstalled = TRUE;
    }
    pGuard->pPrev = G_pGuardTop;
    G_pGuardTop = pGuard;
}

void excGuardLeave(PEXCGUARD pGuard)
{
    if (!pGuard)
        return;
    if (pGuard->fInstalled) {
        for (int i = 0; i < EXCGUARD_SIGNALS; i++)
            sigaction(G_aiGuardSignals[i], &pGuard->aOld[i], nullptr);
        pGuard->fInstalled = FALSE;
    }
    // Normally the innermost guard leaves first; otherwise unlink it where
    // it stands.
    for (PEXCGUARD *pp = &G_pGuardTop; *pp; pp = &(*pp)->pPrev) {
        if (*pp == pGuard) {
            *pp = pGuard->pPrev;
            break;
        }
    }
}
