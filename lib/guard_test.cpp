/*
 * Checks that a guarded section turns a fatal signal into an ordinary return, puts back the signal
 * handlers it found, and can be nested. Sections install the guard, test it for a fault, do the
 * work, then leave. A fault in the work brings control back to that test, so both branches call
 * excGuardLeave.
 */
#include "lib/guard.h"

#include <csignal>

#include <gtest/gtest.h>

namespace {

// Kept out of the optimiser's sight, so the faults really happen.
volatile int *volatile G_piNull = nullptr;
volatile int G_iZero = 0;

void (*currentHandler(int iSignal))(int)
{
    struct sigaction sa;
    // A null new action makes this a query that changes nothing.
    sigaction(iSignal, nullptr, &sa);
    return sa.sa_handler;
}

int runGuarded(void (*pfnWork)())
{
    EXCGUARD guard;
    excGuardInstall(&guard);
    if (excGuardFaulted(&guard)) {
        excGuardLeave(&guard);
        return guard.iSignal;
    }
    pfnWork();
    excGuardLeave(&guard);
    return 0;
}

TEST(Guard, FaultsReturnToTheRecoveryPath)
{
    ULONG cFaultsBefore = excGuardFaultCount();
    EXPECT_EQ(runGuarded([] { raise(SIGSEGV); }), SIGSEGV);
    EXPECT_EQ(runGuarded([] { *G_piNull = 1; }), SIGSEGV);
    EXPECT_EQ(runGuarded([] { G_iZero = 10 / G_iZero; }), SIGFPE);
    EXPECT_EQ(runGuarded([] { raise(SIGBUS); }), SIGBUS);
    EXPECT_EQ(runGuarded([] { raise(SIGILL); }), SIGILL);
    // The guard still works after a recovery.
    EXPECT_EQ(runGuarded([] { *G_piNull = 2; }), SIGSEGV);
    EXPECT_EQ(runGuarded([] {}), 0);
    // Six of the seven sections above fault; the empty one must not count.
    EXPECT_EQ(excGuardFaultCount(), cFaultsBefore + 6);
}

TEST(Guard, LeavingRestoresTheHandlersFound)
{
    void (*pfnMine)(int) = [](int) {};
    // A handler other than SIG_DFL tells restoring what was found from merely resetting to the
    // default.
    signal(SIGFPE, pfnMine);
    void (*pfnBefore)(int) = currentHandler(SIGSEGV);
    EXCGUARD guard;
    excGuardInstall(&guard);
    if (excGuardFaulted(&guard)) {
        excGuardLeave(&guard);
        FAIL() << "no fault was raised";
    }
    EXPECT_NE(currentHandler(SIGSEGV), pfnBefore);
    EXPECT_EQ(currentHandler(SIGINT), SIG_DFL); // other signals untouched
    excGuardLeave(&guard);
    EXPECT_EQ(currentHandler(SIGSEGV), pfnBefore);
    EXPECT_EQ(currentHandler(SIGFPE), pfnMine);
    signal(SIGFPE, SIG_DFL);

    // Leaving after a fault must restore the handlers too.
    EXPECT_EQ(runGuarded([] { raise(SIGSEGV); }), SIGSEGV);
    EXPECT_EQ(currentHandler(SIGSEGV), pfnBefore);
}

TEST(Guard, InnermostSectionRecovers)
{
    EXCGUARD outer;
    volatile int iInner = -1;
    excGuardInstall(&outer);
    if (excGuardFaulted(&outer)) {
        excGuardLeave(&outer);
        FAIL() << "the outer section should not see the fault";
    }
    // The inner section recovers and leaves while the outer guard is still installed.
    iInner = runGuarded([] { raise(SIGSEGV); });
    excGuardLeave(&outer);
    EXPECT_EQ(iInner, SIGSEGV);
}

} // namespace
