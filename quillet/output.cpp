// Output files through one writer thread. The calling thread composes a
// page into a memory stream and queues the finished text; the writer
// creates the file (unless that was done already), writes the text with one
// call and closes it. Queued notes for standard output are printed by the
// writer in their place among the pages, so every report stands where it
// would stand if the pages were written one by one on the calling thread.
#include "quillet/output.h"

#include <condition_variable>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "lib/host.h"

namespace
{

// A stream being composed: the text the stream has handed over so far
// (malloc'ed, cbAlloc bytes large) and the descriptor of a file created at
// once (or -1).
struct Composing
{
    FILE *pStream = nullptr;
    char *pBuf = nullptr;
    size_t cb = 0;
    size_t cbAlloc = 0;
    int fd = -1;
};

// The stream's write function: appends the stream's buffered bytes to the
// text, doubling its size as needed. 0 (an error for the stream) when
// memory runs out. A stream of our own in place of a memory stream: that
// one clears a buffer of its own for every page and takes small texts a
// byte at a time.
ssize_t AppendToText(void *pCookie, const char *pData, size_t cb)
{
    Composing &c = *static_cast<Composing *>(pCookie);
    if (c.cb + cb > c.cbAlloc)
    {
        size_t cbNew = c.cbAlloc ? c.cbAlloc * 2 : 16384;
        while (cbNew < c.cb + cb)
            cbNew *= 2;
        char *pNew = static_cast<char *>(realloc(c.pBuf, cbNew));
        if (!pNew)
            return 0;
        c.pBuf = pNew;
        c.cbAlloc = cbNew;
    }
    memcpy(c.pBuf + c.cb, pData, cb);
    c.cb += cb;
    return (ssize_t)cb;
}

// One piece of work for the writer, in order: a page to write, a note to
// print, or (ulReport set) a file already known to be unwritable.
struct Job
{
    std::string strPath;     // page or reported file; empty for a note
    int fd = -1;             // created already, or -1
    char *pBuf = nullptr;    // the page's text (malloc'ed) or null
    size_t cb = 0;
    ULONG ulReport = 0;      // report this code for strPath, write nothing
    std::string strNote;     // text for standard output
    bool fFlush = false;
};

// Pending pages are held back when this much text waits, so a slow disk
// cannot make the queue hold the whole output.
const size_t MAX_QUEUED_BYTES = 4u << 20;
const size_t MAX_QUEUED_JOBS = 1024;

// Open streams, a few at most; each on the heap, because its stream keeps
// its address.
std::vector<std::unique_ptr<Composing>> G_Composing;

std::mutex G_Mutex;
std::condition_variable G_cvWork, G_cvRoom;
std::deque<Job> G_Queue;
size_t G_cbQueued = 0;
bool G_fStop = false;
bool G_fWriterWaits = false;   // the writer sleeps on an empty queue
bool G_fRoomWanted = false;    // the caller sleeps on a full queue
std::thread *G_pWriter = nullptr;

// Writer threads to start; 0 writes on the calling thread.
const unsigned DEFAULT_WRITERS = 1;
unsigned G_cWriters = DEFAULT_WRITERS;
bool G_fSignalIgnored = false;

// Written by the writer only while it runs, read after it has ended.
ULONG G_ulFirstFailure = 0;
ULONG G_cFailed = 0;

void Report(const std::string &strPath, ULONG ulCode)
{
    printf("quillet: Unable to create output file \"%s\", skipping.", strPath.c_str());
    fflush(stdout);
    if (!G_cFailed++)
        G_ulFirstFailure = ulCode;
}

// Creates (if need be), writes and closes one page; a page that fails part
// way is removed, so that no cut-short page stays behind.
void WritePage(Job &job)
{
    ULONG ulrc = NO_ERROR;
    if (job.fd < 0)
        ulrc = hostCreateOutputFile(job.strPath.c_str(), &job.fd);
    if (ulrc == NO_ERROR)
    {
        ulrc = hostWriteFile(job.fd, job.pBuf, job.cb);
        ULONG ulClose = hostCloseFile(job.fd);
        if (ulrc == NO_ERROR)
            ulrc = ulClose;
        if (ulrc != NO_ERROR)
            hostDeleteFile(job.strPath.c_str());
    }
    if (ulrc != NO_ERROR)
        Report(job.strPath, ulrc);
}

void Run(Job &job)
{
    if (job.ulReport)
        Report(job.strPath, job.ulReport);
    else if (job.strPath.empty())
    {
        fputs(job.strNote.c_str(), stdout);
        if (job.fFlush)
            fflush(stdout);
    }
    else
        WritePage(job);
    free(job.pBuf);
}

void WriterLoop()
{
    std::unique_lock<std::mutex> Lock(G_Mutex);
    while (true)
    {
        while (!G_fStop && G_Queue.empty())
        {
            G_fWriterWaits = true;
            G_cvWork.wait(Lock);
            G_fWriterWaits = false;
        }
        if (G_Queue.empty())
            return;
        Job job = std::move(G_Queue.front());
        G_Queue.pop_front();
        G_cbQueued -= job.cb;
        // Waking a thread is a system call: only when it sleeps.
        if (G_fRoomWanted)
            G_cvRoom.notify_one();
        Lock.unlock();
        Run(job);
        Lock.lock();
    }
}

void Queue(Job &&job)
{
    if (!G_pWriter)
    {
        if (!G_cWriters)
        {
            // Writes that a file-size limit stops fail like any other
            // write (the setting is the process's: made once).
            if (!G_fSignalIgnored)
            {
                hostIgnoreFileSizeSignal();
                G_fSignalIgnored = true;
            }
            // Nothing is pending, so this job's place is now.
            Run(job);
            return;
        }
        // Writes that a file-size limit stops fail like any other write.
        hostIgnoreFileSizeSignal();
        G_fStop = false;
        G_pWriter = new std::thread(WriterLoop);
    }
    std::unique_lock<std::mutex> Lock(G_Mutex);
    while (!G_Queue.empty()
           && (G_cbQueued >= MAX_QUEUED_BYTES || G_Queue.size() >= MAX_QUEUED_JOBS))
    {
        G_fRoomWanted = true;
        G_cvRoom.wait(Lock);
        G_fRoomWanted = false;
    }
    G_cbQueued += job.cb;
    G_Queue.push_back(std::move(job));
    if (G_fWriterWaits)
        G_cvWork.notify_one();
}

} // namespace

void SetOutputWriters(unsigned cWriters)
{
    FinishOutput(nullptr);
    G_cWriters = cWriters;
}

FILE *OpenOutputFile(const char *pcszPath, bool fCreateNow)
{
    std::unique_ptr<Composing> pNew(new Composing);
    if (fCreateNow)
    {
        ULONG ulrc = hostCreateOutputFile(pcszPath, &pNew->fd);
        if (ulrc != NO_ERROR)
        {
            Job job;
            job.strPath = pcszPath;
            job.ulReport = ulrc;
            Queue(std::move(job));
            return nullptr;
        }
    }
    cookie_io_functions_t Functions = {nullptr, AppendToText, nullptr, nullptr};
    pNew->pStream = fopencookie(pNew.get(), "w", Functions);
    if (!pNew->pStream)
        throw std::bad_alloc();
    G_Composing.push_back(std::move(pNew));
    return G_Composing.back()->pStream;
}

void CloseOutputFile(FILE *pFile, const char *pcszPath)
{
    size_t i = 0;
    while (i < G_Composing.size() && G_Composing[i]->pStream != pFile)
        ++i;
    if (i == G_Composing.size())
        return;
    Composing &c = *G_Composing[i];
    // The stream fails only when memory runs out.
    bool fFailed = ferror(pFile) != 0;
    if (fclose(pFile) != 0 || fFailed)
    {
        free(c.pBuf);
        if (c.fd >= 0)
            hostCloseFile(c.fd);
        G_Composing.erase(G_Composing.begin() + (long)i);
        throw std::bad_alloc();
    }
    // A page waiting in the queue holds no more memory than its text.
    if (c.cb && c.cb < c.cbAlloc)
        if (char *pFit = static_cast<char *>(realloc(c.pBuf, c.cb)))
            c.pBuf = pFit;
    Job job;
    job.strPath = pcszPath;
    job.fd = c.fd;
    job.pBuf = c.pBuf;
    job.cb = c.cb;
    G_Composing.erase(G_Composing.begin() + (long)i);
    Queue(std::move(job));
}

void OutputPrintf(bool fFlush, const char *pcszFormat, ...)
{
    va_list args;
    va_start(args, pcszFormat);
    if (!G_pWriter)
    {
        vprintf(pcszFormat, args);
        va_end(args);
        if (fFlush)
            fflush(stdout);
        return;
    }
    char szShort[256];
    va_list args2;
    va_copy(args2, args);
    int cch = vsnprintf(szShort, sizeof(szShort), pcszFormat, args);
    va_end(args);
    std::string strNote;
    if (cch >= (int)sizeof(szShort))
    {
        strNote.resize((size_t)cch);
        vsnprintf(&strNote[0], (size_t)cch + 1, pcszFormat, args2);
    }
    else if (cch > 0)
        strNote.assign(szShort, (size_t)cch);
    va_end(args2);
    {
        // A note behind a note still waiting joins it: one job, printed
        // (and flushed) in the same place.
        std::lock_guard<std::mutex> Lock(G_Mutex);
        if (!G_Queue.empty() && G_Queue.back().strPath.empty())
        {
            G_Queue.back().strNote += strNote;
            G_Queue.back().fFlush |= fFlush;
            return;
        }
    }
    Job job;
    job.strNote = std::move(strNote);
    job.fFlush = fFlush;
    Queue(std::move(job));
}

ULONG FinishOutput(ULONG *pcFailed)
{
    if (G_pWriter)
    {
        {
            std::lock_guard<std::mutex> Lock(G_Mutex);
            G_fStop = true;
        }
        G_cvWork.notify_one();
        G_pWriter->join();
        delete G_pWriter;
        G_pWriter = nullptr;
    }
    if (pcFailed)
        *pcFailed = G_cFailed;
    return G_cFailed ? G_ulFirstFailure : NO_ERROR;
}

void ResetOutput()
{
    FinishOutput(nullptr);
    for (auto &p : G_Composing)
    {
        fclose(p->pStream);
        free(p->pBuf);
        if (p->fd >= 0)
            hostCloseFile(p->fd);
    }
    G_Composing.clear();
    G_cWriters = DEFAULT_WRITERS;
    G_ulFirstFailure = 0;
    G_cFailed = 0;
}
