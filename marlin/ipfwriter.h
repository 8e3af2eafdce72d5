// The writer of the IPF output file: the document reaches it piece by piece
// while it is composed, gets its carriage returns on the way and goes into
// a temporary file that replaces the output only when all of it is written.
#ifndef MARLIN_IPFWRITER_H
#define MARLIN_IPFWRITER_H

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "lib/dosfile.h"
#include "lib/hostfs.h"
#include "lib/types.h"
#include "lib/xstring.h"

// The pieces are converted and written by a thread of the writer's own, so
// that the composing of the document goes on meanwhile; at most two pieces
// wait for it. Where no thread can be started, each piece is written at
// once. Everything is written in the order it was handed over, and every
// failure is reported when the writing is finished, as it would be without
// the thread.

class IpfWriter
{
public:
    // Without fThread every piece is written at once on the composing
    // thread, with the same file and the same reports: for a caller that
    // runs many small conversions in one process (the fuzz target), where
    // starting a thread costs more than the run.
    // The file is written on the file system fs.
    IpfWriter(HostFs &fs, const std::string &strOutput, bool fThread = true);
    // A run that ends early leaves the output as it was.
    ~IpfWriter();
    IpfWriter(const IpfWriter &) = delete;
    IpfWriter &operator=(const IpfWriter &) = delete;

    // The output name as reported.
    const std::string &Output() const { return m_strOutput; }
    // Finds the output and holds its folder (links followed under the owner
    // rule; *pfRefused, optional, tells a refused link), without touching
    // it; 0 or the error code, which stays the writer's. Write does it if
    // it was not done.
    ULONG Open(PBOOL pfRefused);
    // Hands over the document composed so far and empties pxstrIPF. The
    // temporary file is made with the first piece, so that a run that fails
    // before composing never touches the output.
    void Write(PXSTRING pxstrIPF);
    // Waits until everything handed over is written; 0 or the first error
    // of opening or writing (ERROR_NOT_ENOUGH_MEMORY if the thread ran out).
    ULONG Finish();
    // Puts the finished file in place; 0 or the error code, *pcbWritten.
    ULONG Commit(PULONG pcbWritten);
    // Stops the writing and leaves the output as it was; also the way out
    // after a processor exception, which unwinds no destructors.
    void Abandon();

private:
    struct PIECE
    {
        PSZ p;     // malloc'ed, freed once written
        ULONG cb;
    };
    void WriteNow(PCSZ p, ULONG cb);
    void Run();
    void StopThread();

    HostFs &m_Fs;
    std::string m_strOutput;
    bool m_fThread;
    HNEWFILE m_hFile = nullptr;
    ULONG m_ulrc = NO_ERROR;     // first failure; the thread's while it runs
    bool m_fStarted = false;
    bool m_fOpened = false;
    BOOL m_fRefused = FALSE;
    std::string m_strChunk;      // one piece with CR LF line ends

    std::thread m_thread;
    std::mutex m_mtx;
    std::condition_variable m_cv;      // a piece or the stop is there
    std::condition_variable m_cvDone;  // a piece was written
    std::deque<PIECE> m_queue;         // the first one is being written
    bool m_fStop = false;
};

#endif
