// Output files through one writer thread. The calling thread composes a
// page into a memory stream and queues the finished text; the writer
// creates the file (unless that was done already), writes the text with one
// call and closes it. A file that is there already is compared first and
// written over only if it differs; an equal one only gets the time of a
// write, so that a run after a small change rewrites only what changed.
// Queued notes for standard output are printed by the writer in their
// place among the pages, so every report stands where it would stand if
// the pages were written one by one on the calling thread.
#include "quillet/output.h"

#include <condition_variable>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <stdio_ext.h>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "lib/host.h"
#include "quillet/ahead.h"
#include "quillet/outfolder.h"

namespace
{

// A stream being composed: the text the stream has handed over so far
// (malloc'ed, cbAlloc bytes large) and the file created at once for it.
struct Composing
{
    FILE *pStream = nullptr;
    char *pBuf = nullptr;
    size_t cb = 0;
    size_t cbAlloc = 0;
    OutputFile File;
    Composing *pNext = nullptr;   // in its StreamList
};

// Streams in a singly linked list (a run has a few at most), so that a
// writer allocates no container for them: a program that makes many small
// runs makes a writer for each.
class StreamList
{
public:
    bool empty() const { return !pFirst; }
    void Push(Composing *p)
    {
        p->pNext = pFirst;
        pFirst = p;
    }
    Composing *Pop()
    {
        Composing *p = pFirst;
        pFirst = p->pNext;
        p->pNext = nullptr;
        return p;
    }
    // Takes the stream of pFile out of the list (null if it is not there).
    Composing *Take(FILE *pFile)
    {
        for (Composing **pp = &pFirst; *pp; pp = &(*pp)->pNext)
            if ((*pp)->pStream == pFile)
            {
                Composing *p = *pp;
                *pp = p->pNext;
                p->pNext = nullptr;
                return p;
            }
        return nullptr;
    }

private:
    Composing *pFirst = nullptr;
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
    std::string strPath;     // page or reported file, once queued
    const char *pcszPath = nullptr;  // the same until then (no copy for a
                                     // job that is run at once)
    OutputFile File;         // the page's file, if made already
    char *pBuf = nullptr;    // the page's text (malloc'ed) or null
    size_t cb = 0;
    size_t cbAlloc = 0;      // size of pBuf
    ULONG ulReport = 0;      // report this code for the path, write nothing
    std::string strNote;     // text for standard output
    bool fFlush = false;

    // The page or reported file; a note has none.
    const char *Path() const { return pcszPath ? pcszPath : strPath.c_str(); }
    bool IsNote() const { return !*Path(); }
    bool IsPageToMake() const { return !IsNote() && !ulReport && File.fd < 0; }
};

// The jobs waiting for the writer, oldest first: a vector and the place
// of the oldest, which allocates nothing until a job is queued (a writer
// that writes on the calling thread queues none).
class JobQueue
{
public:
    bool empty() const { return iFront == Items.size(); }
    size_t size() const { return Items.size() - iFront; }
    Job &front() { return Items[iFront]; }
    Job &back() { return Items.back(); }
    void push_back(Job &&job) { Items.push_back(std::move(job)); }
    void pop_front()
    {
        if (++iFront == Items.size())
        {
            Items.clear();
            iFront = 0;
        }
        // (the jobs done go once they are half of them: each job is moved
        // at most once more on average)
        else if (iFront >= 1024 && iFront * 2 >= Items.size())
        {
            Items.erase(Items.begin(), Items.begin() + (long)iFront);
            iFront = 0;
        }
    }
    std::vector<Job>::const_iterator begin() const { return Items.begin() + (long)iFront; }
    std::vector<Job>::const_iterator end() const { return Items.end(); }

private:
    std::vector<Job> Items;
    size_t iFront = 0;
};

// Pending pages are held back when this much text waits, so a slow disk
// cannot make the queue hold the whole output. While the files are still
// being created, the passes run this far ahead of the writer, which lets
// the index pages be composed before the last files are there.
const size_t MAX_QUEUED_BYTES = 8u << 20;
const size_t MAX_QUEUED_JOBS = 2048;
const size_t WAKE_JOBS = 16;
const size_t WAKE_BYTES = 256u << 10;
// All the rest of the program may hold beside the files created ahead:
// pages waiting in the queue with the files created for them at once, the
// streams being composed, the standard ones.
const size_t OTHER_DESCRIPTORS = MAX_QUEUED_JOBS + 128;

// Texts the writer is done with, kept for the next pages: a buffer freed on
// the writer's thread would go back to the calling thread's heap under the
// lock of that heap, which the calling thread takes for every allocation of
// its own. The writer hands them back under the queue's lock (at most
// MAX_SPARE_BYTES, none larger than MAX_SPARE_TEXT), the calling thread
// takes them all at once when it queues a page.
struct SpareText
{
    char *pBuf;
    size_t cbAlloc;
};
const size_t MAX_SPARE_BYTES = 1u << 20;
const size_t MAX_SPARE_TEXT = 64u << 10;

void FreeSpares(std::vector<SpareText> &Spares)
{
    for (const SpareText &t : Spares)
        free(t.pBuf);
    Spares.clear();
}

// Writer threads to start; 0 writes on the calling thread.
const unsigned DEFAULT_WRITERS = 1;

} // namespace

class QLOutput::Writer
{
public:
    Writer() : Ahead(Folder, OTHER_DESCRIPTORS) {}
    void SetFileSystem(HostOutputs &fs) { Folder.SetFileSystem(fs); }
    ~Writer();

    void SetWriters(unsigned c);
    void ForeseeFolder(PCSZ pcszFolder);
    bool Foreseen() const { return Ahead.Foreseen(); }
    void ForeseeFile(PCSZ pcszPath) { Ahead.ForeseeFile(pcszPath); }
    void CreateForeseen() { Ahead.CreateForeseen(); }
    void Expect(size_t cFiles) { Ahead.Expect(cFiles); }
    ULONG CreateFolder(PCSZ pcszFolder);
    FILE *Open(const char *pcszPath, bool fCreateNow);
    void Close(FILE *pFile, const char *pcszPath);
    void Print(bool fFlush, const char *pcszFormat, va_list args);
    ULONG Finish(ULONG *pcFailed);

private:
    bool OnCallingThread() const { return (!cWriters || fNoThread) && !pThread; }
    void IgnoreFileSizeSignal();
    void Report(const char *pcszPath, ULONG ulCode);
    void WritePage(Job &job);
    void Run(Job &job);
    void Loop();
    void Start();
    void Queue(Job &&job);
    // Takes the file made ahead for an output that is written now, waiting
    // for it if it is still to be made.
    void ClaimNow(const char *pcszPath, OutputFile &f)
    {
        long iTicket = Ahead.Claim(pcszPath, f, true);
        if (iTicket >= 0)
            Ahead.Await(iTicket, f);
    }

    // The folder first: the files created ahead are made in it and it is
    // closed after them.
    OutputFolder Folder;
    OutputsAhead Ahead;

    // Open streams, a few at most; each on the heap, because its stream
    // keeps its address.
    StreamList Composings;
    // A closed stream is only flushed and kept here for the next page, so
    // that a page costs no stream and no stream buffer of its own.
    StreamList Idle;

    // Shared with the writer thread, under Mutex.
    std::mutex Mutex;
    std::condition_variable cvWork, cvRoom;
    JobQueue Jobs;
    size_t cbQueued = 0;
    bool fStop = false;
    bool fWriterWaits = false;   // the writer sleeps on an empty queue
    bool fRoomWanted = false;    // the caller sleeps on a full queue
    std::vector<SpareText> Spares;
    size_t cbSpares = 0;

    std::vector<SpareText> CallerSpares;  // the calling thread's
    std::thread *pThread = nullptr;
    unsigned cWriters = DEFAULT_WRITERS;
    // No writer thread could be started (no room for its stack, say): the
    // calling thread writes from then on.
    bool fNoThread = false;
    bool fSignalIgnored = false;

    // Written on the calling thread, a page's text buffer is kept for the
    // next page, so that a small page costs no large allocation (the
    // largest one written so far is kept).
    char *pSpare = nullptr;
    size_t cbSpare = 0;

    // Written by the writer only while it runs, read after it has ended.
    ULONG ulFirstFailure = 0;
    ULONG cFailed = 0;
};

// Writes that a file-size limit stops fail like any other write (the
// setting is the process's).
void QLOutput::Writer::IgnoreFileSizeSignal()
{
    if (!fSignalIgnored)
    {
        hostIgnoreFileSizeSignal();
        fSignalIgnored = true;
    }
}

void QLOutput::Writer::Report(const char *pcszPath, ULONG ulCode)
{
    printf("quillet: Unable to create output file \"%s\", skipping.", pcszPath);
    fflush(stdout);
    if (!cFailed++)
        ulFirstFailure = ulCode;
}

// Creates (if need be), writes and closes one page.
void QLOutput::Writer::WritePage(Job &job)
{
    ULONG ulrc = NO_ERROR;
    if (job.File.fd < 0)
        ulrc = Folder.CreatePage(job.Path(), job.File, !Ahead.FindsFiles());
    if (ulrc == NO_ERROR)
        ulrc = Folder.Fill(job.Path(), job.File, job.pBuf, job.cb);
    if (ulrc != NO_ERROR)
        Report(job.Path(), ulrc);
}

void QLOutput::Writer::Run(Job &job)
{
    if (job.ulReport)
        Report(job.Path(), job.ulReport);
    else if (job.IsNote())
    {
        fputs(job.strNote.c_str(), stdout);
        if (job.fFlush)
            fflush(stdout);
    }
    else
        WritePage(job);
}

// The writer: the queued outputs in their order.
void QLOutput::Writer::Loop()
{
    std::unique_lock<std::mutex> Lock(Mutex);
    while (true)
    {
        while (!fStop && Jobs.empty())
        {
            fWriterWaits = true;
            cvWork.wait(Lock);
            fWriterWaits = false;
        }
        if (Jobs.empty())
            return;
        // A few jobs at a time, so that the lock, which the calling thread
        // takes for every page it queues, is taken a few times less.
        const size_t JOBS_AT_ONCE = 16;
        Job aJobs[JOBS_AT_ONCE];
        size_t cJobs = 0;
        while (cJobs < JOBS_AT_ONCE && !Jobs.empty())
        {
            Job &job = aJobs[cJobs++];
            job = std::move(Jobs.front());
            Jobs.pop_front();
            cbQueued -= job.cbAlloc;
        }
        // Waking a thread is a system call: only when it sleeps, and the
        // caller only once half the queue is free, so that it does not
        // wake for every page.
        if (fRoomWanted && cbQueued <= MAX_QUEUED_BYTES / 2 && Jobs.size() <= MAX_QUEUED_JOBS / 2)
            cvRoom.notify_one();
        Lock.unlock();
        // The files of all of them are claimed first, so that those still
        // to be made ahead are made together.
        long aiTickets[JOBS_AT_ONCE];
        for (size_t i = 0; i < cJobs; ++i)
            aiTickets[i] = aJobs[i].IsPageToMake() ? Ahead.Claim(aJobs[i].Path(), aJobs[i].File)
                                                   : -1;
        for (size_t i = 0; i < cJobs; ++i)
        {
            if (aiTickets[i] >= 0)
                Ahead.Await(aiTickets[i], aJobs[i].File);
            Run(aJobs[i]);
        }
        Lock.lock();
        for (size_t i = 0; i < cJobs; ++i)
        {
            Job &job = aJobs[i];
            if (!job.pBuf)
                continue;
            if (job.cbAlloc <= MAX_SPARE_TEXT && cbSpares + job.cbAlloc <= MAX_SPARE_BYTES)
            {
                Spares.push_back({job.pBuf, job.cbAlloc});
                cbSpares += job.cbAlloc;
            }
            else
                free(job.pBuf);
            job.pBuf = nullptr;
        }
    }
}

void QLOutput::Writer::Start()
{
    IgnoreFileSizeSignal();
    {
        std::lock_guard<std::mutex> Lock(Mutex);
        fStop = false;
    }
    try
    {
        pThread = new std::thread(&Writer::Loop, this);
    }
    catch (const std::system_error &)
    {
        fNoThread = true;
    }
}

void QLOutput::Writer::Queue(Job &&job)
{
    if (!pThread && cWriters && !fNoThread)
        Start();
    if (!pThread)
    {
        IgnoreFileSizeSignal();
        // Nothing is pending, so this job's place is now; a file created
        // ahead for it is taken as the writer would take it.
        if (job.IsPageToMake())
            ClaimNow(job.Path(), job.File);
        Run(job);
        if (job.cbAlloc > cbSpare)
        {
            std::swap(job.pBuf, pSpare);
            cbSpare = job.cbAlloc;
        }
        free(job.pBuf);
        return;
    }
    // The path lives with the job from here on.
    if (job.pcszPath)
    {
        job.strPath = job.pcszPath;
        job.pcszPath = nullptr;
    }
    std::unique_lock<std::mutex> Lock(Mutex);
    while (!Jobs.empty() && (cbQueued >= MAX_QUEUED_BYTES || Jobs.size() >= MAX_QUEUED_JOBS))
    {
        fRoomWanted = true;
        cvRoom.wait(Lock);
        fRoomWanted = false;
    }
    cbQueued += job.cbAlloc;
    Jobs.push_back(std::move(job));
    if (CallerSpares.empty() && !Spares.empty())
    {
        CallerSpares.swap(Spares);
        cbSpares = 0;
    }
    // A sleeping writer is woken for some work at once (Finish wakes it
    // for the rest).
    if (fWriterWaits && (Jobs.size() >= WAKE_JOBS || cbQueued >= WAKE_BYTES))
        cvWork.notify_one();
}

void QLOutput::Writer::SetWriters(unsigned c)
{
    Finish(nullptr);
    cWriters = c;
}

void QLOutput::Writer::ForeseeFolder(PCSZ pcszFolder)
{
    if (cWriters && !fNoThread)
        Ahead.ForeseeFolder(pcszFolder);
}

ULONG QLOutput::Writer::CreateFolder(PCSZ pcszFolder)
{
    if (Ahead.ClaimFolder(pcszFolder))
        return NO_ERROR;
    ULONG ulrc = Folder.CreateFolder(pcszFolder);
    Folder.Open(pcszFolder);
    return ulrc;
}

FILE *QLOutput::Writer::Open(const char *pcszPath, bool fCreateNow)
{
    std::unique_ptr<Composing> pNew(Idle.empty() ? new Composing : Idle.Pop());
    if (fCreateNow)
    {
        ULONG ulrc = NO_ERROR;
        ClaimNow(pcszPath, pNew->File);
        if (pNew->File.fd < 0)
            ulrc = Folder.CreatePage(pcszPath, pNew->File, !Ahead.FindsFiles());
        if (ulrc != NO_ERROR)
        {
            Job job;
            job.pcszPath = pcszPath;
            job.ulReport = ulrc;
            pNew->File = OutputFile();
            if (pNew->pStream)
                Idle.Push(pNew.release());
            Queue(std::move(job));
            return nullptr;
        }
    }
    if (!pNew->pStream)
    {
        cookie_io_functions_t Functions = {nullptr, AppendToText, nullptr, nullptr};
        pNew->pStream = fopencookie(pNew.get(), "w", Functions);
        if (!pNew->pStream)
            throw std::bad_alloc();
        // Only the calling thread composes into the stream: no locking.
        __fsetlocking(pNew->pStream, FSETLOCKING_BYCALLER);
    }
    if (OnCallingThread())
    {
        std::swap(pNew->pBuf, pSpare);
        std::swap(pNew->cbAlloc, cbSpare);
    }
    else if (!pNew->pBuf && !CallerSpares.empty())
    {
        pNew->pBuf = CallerSpares.back().pBuf;
        pNew->cbAlloc = CallerSpares.back().cbAlloc;
        CallerSpares.pop_back();
    }
    Composings.Push(pNew.get());
    return pNew.release()->pStream;
}

void QLOutput::Writer::Close(FILE *pFile, const char *pcszPath)
{
    std::unique_ptr<Composing> pOwn(Composings.Take(pFile));
    if (!pOwn)
        return;
    Composing &c = *pOwn;
    // The stream fails only when memory runs out.
    bool fFailed = ferror(pFile) != 0;
    bool fKeep = !fFailed;
    if ((fKeep ? fflush(pFile) : fclose(pFile)) != 0 || fFailed)
    {
        if (fKeep)
            fclose(pFile);
        free(c.pBuf);
        if (c.File.fd >= 0)
            Folder.CloseFile(c.File.fd);
        throw std::bad_alloc();
    }
    // A page waiting in the queue holds no more memory than its text (so
    // that the queue holds as many pages as its bytes allow).
    if (c.cb && c.cb < c.cbAlloc && !OnCallingThread())
        if (char *pFit = static_cast<char *>(realloc(c.pBuf, c.cb)))
        {
            c.pBuf = pFit;
            c.cbAlloc = c.cb;
        }
    Job job;
    job.pcszPath = pcszPath;
    job.File = c.File;
    job.pBuf = c.pBuf;
    job.cb = c.cb;
    job.cbAlloc = c.cbAlloc;
    if (fKeep)
    {
        c.pBuf = nullptr;
        c.cb = c.cbAlloc = 0;
        c.File = OutputFile();
        Idle.Push(pOwn.release());
    }
    Queue(std::move(job));
}

void QLOutput::Writer::Print(bool fFlush, const char *pcszFormat, va_list args)
{
    if (!pThread)
    {
        vprintf(pcszFormat, args);
        if (fFlush)
            fflush(stdout);
        return;
    }
    char szShort[256];
    va_list args2;
    va_copy(args2, args);
    int cch = vsnprintf(szShort, sizeof(szShort), pcszFormat, args);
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
        std::lock_guard<std::mutex> Lock(Mutex);
        if (!Jobs.empty() && Jobs.back().IsNote())
        {
            Jobs.back().strNote += strNote;
            Jobs.back().fFlush |= fFlush;
            return;
        }
    }
    Job job;
    job.strNote = std::move(strNote);
    job.fFlush = fFlush;
    Queue(std::move(job));
}

ULONG QLOutput::Writer::Finish(ULONG *pcFailed)
{
    if (pThread)
    {
        // Nothing more is composed: of the files still to be made ahead,
        // only those of the pages that wait are made (in their order).
        {
            std::lock_guard<std::mutex> Lock(Mutex);
            for (const Job &job : Jobs)
                if (job.IsPageToMake())
                    Ahead.Want(job.Path());
            fStop = true;
        }
        Ahead.MakeOnlyWanted();
        cvWork.notify_one();
        pThread->join();
        delete pThread;
        pThread = nullptr;
    }
    // What was created ahead and not written goes again.
    Ahead.Finish();
    {
        std::lock_guard<std::mutex> Lock(Mutex);
        FreeSpares(Spares);
        cbSpares = 0;
    }
    FreeSpares(CallerSpares);
    Folder.Close();
    if (pcFailed)
        *pcFailed = cFailed;
    return cFailed ? ulFirstFailure : NO_ERROR;
}

QLOutput::Writer::~Writer()
{
    Finish(nullptr);
    while (!Composings.empty())
    {
        std::unique_ptr<Composing> p(Composings.Pop());
        fclose(p->pStream);
        free(p->pBuf);
        if (p->File.fd >= 0)
            Folder.CloseFile(p->File.fd);
        hostRemovalRelease(p->File.hRemoval);
    }
    while (!Idle.empty())
    {
        std::unique_ptr<Composing> p(Idle.Pop());
        fclose(p->pStream);
    }
    free(pSpare);
}

QLOutput::QLOutput() : pWriter(new Writer)
{
}

QLOutput::~QLOutput() = default;

void QLOutput::SetOutputWriters(unsigned cWriters)
{
    pWriter->SetWriters(cWriters);
}

void QLOutput::SetFileSystem(HostOutputs &fs)
{
    pWriter->SetFileSystem(fs);
}

void QLOutput::ForeseeOutputFolder(PCSZ pcszFolder)
{
    pWriter->ForeseeFolder(pcszFolder);
}

bool QLOutput::OutputsForeseen() const
{
    return pWriter->Foreseen();
}

void QLOutput::ForeseeOutputFile(PCSZ pcszPath)
{
    pWriter->ForeseeFile(pcszPath);
}

void QLOutput::CreateForeseenOutputs()
{
    pWriter->CreateForeseen();
}

void QLOutput::ExpectForeseenOutputs(size_t cFiles)
{
    pWriter->Expect(cFiles);
}

ULONG QLOutput::CreateOutputFolder(PCSZ pcszFolder)
{
    return pWriter->CreateFolder(pcszFolder);
}

FILE *QLOutput::OpenOutputFile(const char *pcszPath, bool fCreateNow)
{
    return pWriter->Open(pcszPath, fCreateNow);
}

void QLOutput::CloseOutputFile(FILE *pFile, const char *pcszPath)
{
    pWriter->Close(pFile, pcszPath);
}

void QLOutput::OutputPrintf(bool fFlush, const char *pcszFormat, ...)
{
    va_list args;
    va_start(args, pcszFormat);
    pWriter->Print(fFlush, pcszFormat, args);
    va_end(args);
}

ULONG QLOutput::FinishOutput(ULONG *pcFailed)
{
    return pWriter->Finish(pcFailed);
}
