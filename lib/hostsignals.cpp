// Removal of unfinished output files when a signal ends the process.
//
// The notes are plain records in a table that only sections change (under
// a mutex of their own). The handler reads the table only once it knows
// that no section is open and none will open again: it raises the dying
// flag, then waits for the count of open sections to reach 0; a section
// that begins counts itself and then looks at the flag (seq_cst both ways,
// so one of the two sees the other). A handler that interrupts a section of
// its own thread cannot wait for it; it leaves the signal to the end of
// the section.
#include "lib/hostsignals.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "lib/host.h"

namespace
{

enum : unsigned char
{
    SLOT_FREE,
    SLOT_NOTED,      // noted, not armed: the file is not ours (yet)
    SLOT_ARMED,      // ours and unfinished: removed by a signal
    SLOT_FINISHED    // complete: stays
};

struct Slot
{
    char *pszPath = nullptr;
    int fdDir = AT_FDCWD;
    unsigned cHolders = 0;
    unsigned char state = SLOT_FREE;
};

// The table of noted files is what the signal handler reads: a handler
// takes no argument, so it and everything that guards it are the
// process's, at file scope. G_Mutex guards the table (G_Slots, and the
// free places G_FreeSlots, kept so that a note needs no allocation in the
// section); G_fInstalled tells that the handlers are in place (installed
// once per process, at the first note).
std::mutex G_Mutex;
std::vector<Slot> G_Slots;
std::vector<size_t> G_FreeSlots;
bool G_fInstalled = false;

// The sections of all threads open now, which the handler waits for before
// it reads the table, and whether a handler is ending the process already.
std::atomic<int> G_cOpenSections{0};
std::atomic<int> G_fDying{0};
// Sections open on this thread, and a signal left to their end.
thread_local volatile int t_cDepth = 0;
thread_local volatile sig_atomic_t t_iPending = 0;

const int CLEANUP_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};

// Removes the armed files and ends the process with iSignal's default
// action. Runs once: a second thread that comes here returns and the first
// ends the process.
void CleanUpAndEnd(int iSignal)
{
    if (G_fDying.exchange(1) != 0)
        return;
    // Sections of other threads are a system call long; one that is held
    // up (by a lock that the interrupted thread holds) is waited for a
    // second, and then the table is not read at all.
    struct timespec ts = {0, 1000000};
    for (int i = 0; i < 1000 && G_cOpenSections.load() != 0; ++i)
        nanosleep(&ts, nullptr);
    if (G_cOpenSections.load() == 0)
        for (const Slot &slot : G_Slots)
            if (slot.state == SLOT_ARMED)
                unlinkat(slot.fdDir, slot.pszPath, 0);
    struct sigaction sa;
    memset(&sa, 0, sizeof(sa));
    sa.sa_handler = SIG_DFL;
    sigemptyset(&sa.sa_mask);
    sigaction(iSignal, &sa, nullptr);
    // In the handler the signal is blocked until it returns, and is taken
    // then; at the end of a section it ends the process at once.
    raise(iSignal);
}

void OnSignal(int iSignal)
{
    int iErrno = errno;
    if (t_cDepth > 0)
        t_iPending = iSignal;
    else
        CleanUpAndEnd(iSignal);
    errno = iErrno;
}

// Under G_Mutex.
void InstallHandlers()
{
    if (G_fInstalled)
        return;
    G_fInstalled = true;
    for (int iSignal : CLEANUP_SIGNALS)
    {
        struct sigaction saOld;
        if (sigaction(iSignal, nullptr, &saOld) != 0 || saOld.sa_handler != SIG_DFL
            || (saOld.sa_flags & SA_SIGINFO))
            continue;
        struct sigaction sa;
        memset(&sa, 0, sizeof(sa));
        sa.sa_handler = OnSignal;
        sa.sa_flags = SA_RESTART;
        sigemptyset(&sa.sa_mask);
        for (int iOther : CLEANUP_SIGNALS)
            sigaddset(&sa.sa_mask, iOther);
        sigaction(iSignal, &sa, nullptr);
    }
}

// Under G_Mutex, in a section: one holder less, and the slot goes with the
// last.
void DropHolder(Slot &slot, size_t i)
{
    if (--slot.cHolders)
        return;
    free(slot.pszPath);
    slot = Slot();
    G_FreeSlots.push_back(i);
}

bool Valid(HREMOVAL h)
{
    return h >= 0 && (size_t)h < G_Slots.size() && G_Slots[(size_t)h].cHolders;
}

} // namespace

void hostRemovalEnter(void)
{
    ++t_cDepth;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    if (t_cDepth > 1)
        return;
    G_cOpenSections.fetch_add(1);
    if (G_fDying.load())
    {
        // The process is being ended by a signal on another thread.
        G_cOpenSections.fetch_sub(1);
        for (;;)
            pause();
    }
}

void hostRemovalLeave(void)
{
    if (t_cDepth == 1)
        G_cOpenSections.fetch_sub(1);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    --t_cDepth;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    if (t_cDepth == 0 && t_iPending)
    {
        int iSignal = t_iPending;
        t_iPending = 0;
        CleanUpAndEnd(iSignal);
    }
}

HREMOVAL hostRemovalNote(PCSZ pcszPath, int fdDir)
{
    if (!pcszPath)
        return NO_REMOVAL;
    char *pszPath = strdup(pcszPath);
    if (!pszPath)
        return NO_REMOVAL;
    HostRemovalSection Section;
    std::lock_guard<std::mutex> Lock(G_Mutex);
    InstallHandlers();
    size_t i;
    try
    {
        if (G_FreeSlots.empty())
        {
            G_FreeSlots.reserve(G_Slots.size() + 1);
            G_Slots.emplace_back();
            i = G_Slots.size() - 1;
        }
        else
        {
            i = G_FreeSlots.back();
            G_FreeSlots.pop_back();
        }
    }
    catch (const std::bad_alloc &)
    {
        free(pszPath);
        return NO_REMOVAL;
    }
    Slot &slot = G_Slots[i];
    slot.pszPath = pszPath;
    slot.fdDir = fdDir < 0 ? AT_FDCWD : fdDir;
    slot.cHolders = 1;
    slot.state = SLOT_NOTED;
    return (HREMOVAL)i;
}

void hostRemovalShare(HREMOVAL h)
{
    HostRemovalSection Section;
    std::lock_guard<std::mutex> Lock(G_Mutex);
    if (Valid(h))
        ++G_Slots[(size_t)h].cHolders;
}

void hostRemovalArm(HREMOVAL h)
{
    HostRemovalSection Section;
    std::lock_guard<std::mutex> Lock(G_Mutex);
    if (Valid(h) && G_Slots[(size_t)h].state == SLOT_NOTED)
        G_Slots[(size_t)h].state = SLOT_ARMED;
}

void hostRemovalFinish(HREMOVAL h)
{
    HostRemovalSection Section;
    std::lock_guard<std::mutex> Lock(G_Mutex);
    if (!Valid(h))
        return;
    G_Slots[(size_t)h].state = SLOT_FINISHED;
    DropHolder(G_Slots[(size_t)h], (size_t)h);
}

void hostRemovalRelease(HREMOVAL h)
{
    HostRemovalSection Section;
    std::lock_guard<std::mutex> Lock(G_Mutex);
    if (Valid(h))
        DropHolder(G_Slots[(size_t)h], (size_t)h);
}
