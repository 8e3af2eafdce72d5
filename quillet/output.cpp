// Output files through one writer thread. The calling thread composes a
// page into a memory stream and queues the finished text; the writer
// creates the file (unless that was done already), writes the text with one
// call and closes it. A file that is there already is compared first and
// written over only if it differs; an equal one only gets the time of a
// write, so that a run after a small change rewrites only what changed. Queued notes for standard output are printed by the
// writer in their place among the pages, so every report stands where it
// would stand if the pages were written one by one on the calling thread.
// Files foreseen are created by one more thread ahead of the writer, which
// then finds them open.
#include "quillet/output.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <stdio_ext.h>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "lib/hashindex.h"
#include "lib/host.h"
#include "lib/hostsignals.h"
#include "lib/hostopen.h"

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
    HREMOVAL hRemoval = NO_REMOVAL;   // of the file created at once
    BOOL fExisted = FALSE;            // ... which was there before the run
    BOOL fMadeAhead = FALSE;          // made empty ahead, closed again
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
    int fd = -1;             // created already, or -1
    BOOL fExisted = FALSE;   // fd is a file that was there before: its
                             // content is replaced unless it is the same
    BOOL fMadeAhead = FALSE; // the file was made (empty) ahead and closed
                             // again: it is opened as a new one
    HREMOVAL hRemoval = NO_REMOVAL;  // removes the page if a signal ends
                                     // the run before it is written
    char *pBuf = nullptr;    // the page's text (malloc'ed) or null
    size_t cb = 0;
    size_t cbAlloc = 0;      // size of pBuf
    ULONG ulReport = 0;      // report this code for the path, write nothing
    std::string strNote;     // text for standard output
    bool fFlush = false;
};

// Pending pages are held back when this much text waits, so a slow disk
// cannot make the queue hold the whole output. While the files are still
// being created, the passes run this far ahead of the writer, which lets
// the index pages be composed before the last files are there.
const size_t MAX_QUEUED_BYTES = 8u << 20;
const size_t MAX_QUEUED_JOBS = 2048;
const size_t WAKE_JOBS = 16;
const size_t WAKE_BYTES = 256u << 10;

// Open streams, a few at most; each on the heap, because its stream keeps
// its address.
std::vector<std::unique_ptr<Composing>> G_Composing;
// A closed stream is only flushed and kept here for the next page, so that
// a page costs no stream and no stream buffer of its own (ResetOutput
// closes them).
std::vector<std::unique_ptr<Composing>> G_Idle;

// Texts the writer is done with, kept for the next pages: a buffer freed on
// the writer's thread would go back to the calling thread's heap under the
// lock of that heap, which the calling thread takes for every allocation of
// its own. The writer hands them back under G_Mutex (at most
// MAX_SPARE_BYTES, none larger than MAX_SPARE_TEXT), the calling thread
// takes them all at once when it queues a page.
struct SpareText
{
    char *pBuf;
    size_t cbAlloc;
};
const size_t MAX_SPARE_BYTES = 1u << 20;
const size_t MAX_SPARE_TEXT = 64u << 10;
std::vector<SpareText> G_Spares;        // under G_Mutex
size_t G_cbSpares = 0;
std::vector<SpareText> G_CallerSpares;  // the calling thread's

void FreeSpares(std::vector<SpareText> &Spares)
{
    for (const SpareText &t : Spares)
        free(t.pBuf);
    Spares.clear();
}

std::mutex G_Mutex;
std::condition_variable G_cvWork, G_cvRoom, G_cvAhead;
std::deque<Job> G_Queue;
size_t G_cbQueued = 0;
bool G_fStop = false;
bool G_fWriterWaits = false;   // the writer sleeps on an empty queue
bool G_fRoomWanted = false;    // the caller sleeps on a full queue
std::thread *G_pWriter = nullptr;
std::thread *G_pAhead = nullptr;      // creates ahead (CreateForeseenOutputs)
bool G_fAheadWaits = false;           // ... and sleeps

// Writer threads to start; 0 writes on the calling thread.
const unsigned DEFAULT_WRITERS = 1;
unsigned G_cWriters = DEFAULT_WRITERS;
// No writer thread could be started (no room for its stack, say): the
// calling thread writes until the reset.
bool G_fNoThread = false;
bool G_fSignalIgnored = false;

// Writes that a file-size limit stops fail like any other write (the
// setting is the process's: made once).
void IgnoreFileSizeSignal()
{
    if (!G_fSignalIgnored)
    {
        hostIgnoreFileSizeSignal();
        G_fSignalIgnored = true;
    }
}

// Written on the calling thread, a page's text buffer is kept for the next
// page, so that a small page costs no large allocation (the largest one
// written so far is kept; ResetOutput frees it).
char *G_pSpare = nullptr;
size_t G_cbSpare = 0;

bool OnCallingThread()
{
    return (!G_cWriters || G_fNoThread) && !G_pWriter;
}

// Written by the writer only while it runs, read after it has ended.
ULONG G_ulFirstFailure = 0;
ULONG G_cFailed = 0;

// The output folder, opened once (its link followed under the owner rule)
// by ForeseeOutputFolder or CreateOutputFolder: every page in it is made
// by name relative to it, so no link planted at the folder later leads the
// pages elsewhere. The writer threads read it; it is closed only after
// they have ended. A folder that could not be opened gives its code to
// every page in it.
std::string G_strOutFolder;
HHOSTFOLDER G_hOutFolder = nullptr;
ULONG G_ulOutFolderError = 0;

// The files met ahead are there from an earlier run (the last one was):
// set by the thread that creates ahead (under G_Mutex), read by the writer.
std::atomic<bool> G_fAheadFindsFiles{false};

// The name of a path in the output folder, or null for a path elsewhere.
const char *NameInOutFolder(const char *pcszPath)
{
    size_t cch = G_strOutFolder.size();
    if (!cch || strncmp(pcszPath, G_strOutFolder.c_str(), cch) || pcszPath[cch] != '/'
        || strchr(pcszPath + cch + 1, '/'))
        return nullptr;
    return pcszPath + cch + 1;
}

// Opens the output folder for pages (once per run).
void OpenOutFolder(const char *pcszFolder)
{
    if (G_hOutFolder || (G_ulOutFolderError && G_strOutFolder == pcszFolder))
        return;
    G_strOutFolder = pcszFolder;
    G_ulOutFolderError = hostFolderOpen(pcszFolder, &G_hOutFolder, nullptr);
}

// Creates the output file of a path, or opens the one that is there for
// its content to be replaced (*pfExisted): a page by its name in the output
// folder, any other file (CHANGELOG) from the current folder; links are
// followed under the owner rule. An existing file is not emptied: a page
// that comes out the same is left as it is but for its time.
ULONG CreateOutput(const char *pcszPath, int *pfd, BOOL *pfExisted, BOOL fMadeAhead)
{
    if (const char *pcszName = NameInOutFolder(pcszPath))
    {
        if (G_ulOutFolderError)
            return G_ulOutFolderError;
        // A file this run made empty ahead has nothing to compare: it is
        // opened and written as a new one.
        if (G_hOutFolder && fMadeAhead)
        {
            *pfExisted = FALSE;
            return hostCreateOutputFileIn(G_hOutFolder, pcszName, pfd);
        }
        // Unless the files met ahead were there already, a page is most
        // likely new.
        if (G_hOutFolder)
            return hostOpenOutputFileIn(G_hOutFolder, pcszName, pfd, pfExisted, nullptr,
                                        !G_fAheadFindsFiles);
    }
    return hostOpenOutputFileIn(nullptr, pcszPath, pfd, pfExisted);
}

// Notes an output file for removal should a signal end the run before it
// is complete: a page by its name in the output folder, like its creation.
HREMOVAL NoteOutput(const char *pcszPath)
{
    const char *pcszName = NameInOutFolder(pcszPath);
    if (pcszName && G_hOutFolder)
        return hostRemovalNote(pcszName, hostFolderFd(G_hOutFolder));
    return hostRemovalNote(pcszPath);
}

// Removes an output file that is not to stay.
void DeleteOutput(const char *pcszPath)
{
    const char *pcszName = NameInOutFolder(pcszPath);
    if (pcszName && G_hOutFolder)
        hostDeleteFileIn(G_hOutFolder, pcszName);
    else if (!pcszName)
        hostDeleteFile(pcszPath);
}

// Files created ahead (ForeseeOutputFile): a thread of their own makes
// them empty while the passes still run, so that the kernel's work of adding them to
// the folder overlaps with the passes. A file created ahead stays open, so
// that its output later only writes and closes it; past a share of the
// descriptors the process may hold it is closed again and opened once more
// when its output comes (the output then opens the empty file it finds). One that no output claims is removed at the end, and so is the
// folder if it was made ahead and the run never came to create it. Only
// names where nothing is yet are created, and only while the file system
// has ample room, so that no output fails where it would not have failed
// without this.
const unsigned long long AHEAD_MIN_FREE_BYTES = 4ull << 30;
const unsigned long long AHEAD_MIN_FREE_FILES = 1000000;
// At most this many files created ahead are kept open, and never more
// than leave the descriptors the rest of the program may need
// (ExpectForeseenOutputs).
const size_t AHEAD_MAX_OPEN = 1u << 16;

// The names foreseen, in the order they were, with what became of each,
// and their index by name. Used under G_Mutex only; the creating thread makes a few files at a time
// without the lock (TakeNames, then Created for each).
class AheadFiles
{
public:
    enum State : uint8_t
    {
        WAITING,    // not created yet
        CREATING,   // being created now
        OPEN,       // created ahead, fd open
        CLOSED,     // created ahead and closed again: no descriptor to spare
        DONE        // claimed by an output, or never to be created
    };

    void RaiseMaxOpen(size_t cMax) { cMaxOpen = std::max(cMaxOpen, cMax); }

    // Adds a name (a name noted before stays as it is).
    void Add(const char *pcszPath)
    {
        if (Index.Find(pcszPath))
            return;
        File f;
        f.ofsName = (uint32_t)strText.size();
        strText.append(pcszPath).push_back('\0');
        Files.push_back(f);
        Index.Add(&Files.back());
    }

    bool HasWaiting() const { return iNext < Files.size(); }
    // How many more files may be kept open.
    size_t OpenRoom() const { return cOpen < cMaxOpen ? cMaxOpen - cOpen : 0; }

    // Copies up to cMax names still waiting into strNames (each ended by a
    // zero byte), marks them as being created and notes them for removal
    // on a signal (the notes, one holder each, into pahRemoval); returns
    // the place of the first.
    size_t TakeNames(size_t cMax, std::string &strNames, HREMOVAL *pahRemoval)
    {
        size_t iFirst = iNext;
        strNames.clear();
        for (; iNext < Files.size() && cMax; ++iNext)
        {
            File &f = Files[iNext];
            if (f.state != WAITING)
                continue;
            f.state = CREATING;
            strNames.append(strText.c_str() + f.ofsName).push_back('\0');
            f.hRemoval = *pahRemoval++ = NoteOutput(strText.c_str() + f.ofsName);
            --cMax;
        }
        return iFirst;
    }

    // The outcome of creating a name of TakeNames (the next one marked
    // CREATING from iFrom on, which is updated): fd is the open file or -1
    // if it was not created; fExisted tells that fd is a file that was
    // there before, opened as it is. Returns the descriptor to close now
    // (the name was claimed meanwhile, or no more may be kept open), or -1.
    int Created(size_t &iFrom, int fd, bool fExisted)
    {
        while (Files[iFrom].state != CREATING)
            ++iFrom;
        File &f = Files[iFrom++];
        // An output that came for it meanwhile opens it on its own (and
        // holds the note of its own); a file that was there is opened again
        // by its output when no descriptor is to spare.
        if (fd < 0 || f.fClaimed || (fExisted && cOpen >= cMaxOpen))
        {
            f.state = DONE;
            hostRemovalRelease(f.hRemoval);
            f.hRemoval = NO_REMOVAL;
            return fd;
        }
        f.fExisted = fExisted;
        if (cOpen >= cMaxOpen)
        {
            f.state = CLOSED;
            return fd;
        }
        f.state = OPEN;
        f.fd = fd;
        ++cOpen;
        return -1;
    }

    // Marks a name as taken by an output: the open file of a name created
    // (or opened, *pfExisted) ahead (the output writes into it), else -1
    // (the output creates or opens the file itself). *phRemoval gets the
    // note of a file created (or being created) ahead, which the output
    // then holds.
    int Claim(const char *pcszPath, HREMOVAL *phRemoval, BOOL *pfExisted, BOOL *pfMadeAhead)
    {
        File *pFile = Index.Find(pcszPath);
        if (!pFile)
            return -1;
        File &f = *pFile;
        int fd = -1;
        switch (f.state)
        {
        case OPEN:
            fd = f.fd;
            *pfExisted = f.fExisted;
            f.fd = -1;
            --cOpen;
            f.state = DONE;
            *phRemoval = f.hRemoval;
            f.hRemoval = NO_REMOVAL;
            break;
        case CLOSED:
            f.state = DONE;
            *pfMadeAhead = TRUE;
            *phRemoval = f.hRemoval;
            f.hRemoval = NO_REMOVAL;
            break;
        case CREATING:
            f.fClaimed = true;
            hostRemovalShare(f.hRemoval);
            *phRemoval = f.hRemoval;
            break;
        default:
            f.state = DONE;
            break;
        }
        return fd;
    }

    // Closes and removes every file created ahead that no output claimed
    // (one that was there is only closed) and forgets all names.
    void RemoveUnclaimed()
    {
        for (const File &f : Files)
            if (f.state == OPEN || f.state == CLOSED)
            {
                if (f.state == OPEN)
                    hostCloseFile(f.fd);
                if (!f.fExisted)
                    DeleteOutput(strText.c_str() + f.ofsName);
                hostRemovalFinish(f.hRemoval);
            }
        Index.Clear(0);
        std::string().swap(strText);
        // (clear, not a new deque: making one allocates, and this runs
        // where memory may have run out)
        Files.clear();
        iNext = 0;
        cOpen = 0;
        cMaxOpen = 0;
    }

private:
    struct File
    {
        uint32_t ofsName = 0;
        int fd = -1;
        HREMOVAL hRemoval = NO_REMOVAL;   // while created ahead
        State state = WAITING;
        bool fClaimed = false;   // claimed while CREATING
        bool fExisted = false;   // OPEN on a file that was there before
    };

    // A name is found in the text of all names (which may move as it
    // grows) by its offset there.
    struct FileName
    {
        const std::string *pstrText;
        std::string_view operator()(const File *pFile) const
        {
            return std::string_view(pstrText->c_str() + pFile->ofsName);
        }
    };

    std::string strText;
    std::deque<File> Files;
    HashIndex<File, std::string_view, FileName> Index{FileName{&strText}};
    size_t iNext = 0;        // Files before this are no longer WAITING
    size_t cOpen = 0;
    size_t cMaxOpen = 0;
};

AheadFiles G_Ahead;
bool G_fAheadStopped = false;    // a creation ahead failed: no more of them

// On the calling thread: the folder of ForeseeOutputFolder, whether it was
// made there, whether CreateOutputFolder has come for it since, and the
// names not yet handed to the writer.
std::string G_strAheadFolder;
bool G_fForesee = false;
bool G_fFolderMadeAhead = false;
bool G_fFolderClaimed = false;
std::string G_strAheadBatch;
size_t G_cAheadBatch = 0;        // names in it
bool G_fAheadExpected = false;   // ExpectForeseenOutputs came

// The page or reported file of a job; a note has none.
const char *PathOf(const Job &job)
{
    return job.pcszPath ? job.pcszPath : job.strPath.c_str();
}

bool IsNote(const Job &job)
{
    return !*PathOf(job);
}

void Report(const char *pcszPath, ULONG ulCode)
{
    printf("quillet: Unable to create output file \"%s\", skipping.", pcszPath);
    fflush(stdout);
    if (!G_cFailed++)
        G_ulFirstFailure = ulCode;
}

// Creates a page file or opens the one there (*pfExisted), noted
// (*phRemoval, unless the file created ahead brought a note) so that a
// signal that ends the run before the page is written removes it: a new
// file at once, one that was there only once its content is being replaced
// (an equal one never). On failure the note is let go.
ULONG CreatePage(const char *pcszPath, int *pfd, HREMOVAL *phRemoval, BOOL *pfExisted,
                 BOOL fMadeAhead)
{
    if (*phRemoval == NO_REMOVAL)
        *phRemoval = NoteOutput(pcszPath);
    ULONG ulrc;
    {
        HostRemovalSection Section;
        ulrc = CreateOutput(pcszPath, pfd, pfExisted, fMadeAhead);
        if (ulrc == NO_ERROR && !*pfExisted)
            hostRemovalArm(*phRemoval);
    }
    if (ulrc != NO_ERROR)
    {
        hostRemovalRelease(*phRemoval);
        *phRemoval = NO_REMOVAL;
    }
    return ulrc;
}

// Creates (if need be), writes and closes one page; a page that was there
// already is written over only if it differs (else only its time is set).
// A page that fails part way is removed, so that no cut-short page stays
// behind; one left as it was stays.
void WritePage(Job &job)
{
    ULONG ulrc = NO_ERROR;
    if (job.fd < 0)
        ulrc = CreatePage(PathOf(job), &job.fd, &job.hRemoval, &job.fExisted, job.fMadeAhead);
    if (ulrc == NO_ERROR)
    {
        BOOL fChanged = TRUE;
        if (job.fExisted)
            ulrc = hostReplaceFileContent(job.fd, job.pBuf, job.cb, job.hRemoval, &fChanged);
        else
            ulrc = hostWriteFile(job.fd, job.pBuf, job.cb);
        ULONG ulClose = hostCloseFile(job.fd);
        if (ulrc == NO_ERROR)
            ulrc = ulClose;
        if (ulrc != NO_ERROR && fChanged)
            DeleteOutput(PathOf(job));
        hostRemovalFinish(job.hRemoval);
        job.hRemoval = NO_REMOVAL;
    }
    if (ulrc != NO_ERROR)
        Report(PathOf(job), ulrc);
}

void Run(Job &job)
{
    if (job.ulReport)
        Report(PathOf(job), job.ulReport);
    else if (IsNote(job))
    {
        fputs(job.strNote.c_str(), stdout);
        if (job.fFlush)
            fflush(stdout);
    }
    else
        WritePage(job);
}

// (G_fAheadFindsFiles, above: opening files of an earlier run ahead is of
// use only while they can be kept open for their outputs, so the thread
// waits while all the descriptors it may hold are taken, and the writer
// wakes it once it has claimed a good many of them.)
const size_t AHEAD_REOPEN_ROOM = 256;

bool CanCreateAhead()
{
    return !G_fAheadStopped && G_Ahead.HasWaiting()
           && !(G_fAheadFindsFiles && G_Ahead.OpenRoom() == 0);
}

// Takes the file created (or opened) ahead for an output (under G_Mutex):
// fd is its descriptor, or stays -1 when the output creates or opens the
// file itself; hRemoval the note of a file created ahead; fExisted whether
// fd is a file that was there before.
void ClaimAhead(const char *pcszPath, int &fd, HREMOVAL &hRemoval, BOOL &fExisted,
                BOOL &fMadeAhead)
{
    fd = G_Ahead.Claim(pcszPath, &hRemoval, &fExisted, &fMadeAhead);
}

// Creates the next few names ahead (called and returning with G_Mutex
// locked, unlocked meanwhile), so that an output queued meanwhile waits
// for a few creations only. A creation that fails for any other reason
// than an entry that is there already ends the creating ahead.
void CreateAhead(std::unique_lock<std::mutex> &Lock)
{
    const size_t NAMES_AT_ONCE = 16;
    std::string strNames;
    HREMOVAL ahRemoval[NAMES_AT_ONCE];
    size_t iFile = G_Ahead.TakeNames(NAMES_AT_ONCE, strNames, ahRemoval);
    if (strNames.empty())
        return;
    Lock.unlock();
    // The room is looked at again after every few hundred files, far less
    // than the margin asked for.
    const size_t NAMES_PER_ROOM_CHECK = 256;
    static size_t s_cSinceRoomCheck = 0;
    bool fStop = false;
    if (iFile == 0 || s_cSinceRoomCheck >= NAMES_PER_ROOM_CHECK)
    {
        fStop = !hostHasRoom(G_strAheadFolder.c_str(), AHEAD_MIN_FREE_BYTES, AHEAD_MIN_FREE_FILES);
        s_cSinceRoomCheck = 0;
    }
    s_cSinceRoomCheck += NAMES_AT_ONCE;
    int Fds[NAMES_AT_ONCE];
    bool afExisted[NAMES_AT_ONCE];
    size_t cFds = 0;
    // After a name that was there, the next is looked for first (a run
    // into a folder of an earlier run finds most of its files there).
    bool fLastExisted = G_fAheadFindsFiles;
    for (size_t ofs = 0; ofs < strNames.size(); ofs += strlen(strNames.c_str() + ofs) + 1)
    {
        int fd = -1;
        BOOL fExisted = FALSE;
        const char *pcszName = NameInOutFolder(strNames.c_str() + ofs);
        if (!fStop && pcszName)
        {
            HostRemovalSection Section;
            // A file there from an earlier run is opened for its output as
            // it is (not emptied, not armed): its output compares it and
            // writes it only if it differs. One that cannot be opened so is
            // left to the output, which reports it.
            if (fLastExisted)
            {
                if (hostOpenOutputFileIn(G_hOutFolder, pcszName, &fd, &fExisted) != NO_ERROR)
                    fd = -1;
            }
            else if (hostCreateNewFileIn(G_hOutFolder, pcszName, &fd, &fExisted) != NO_ERROR)
            {
                if (!fExisted)
                    fStop = true;
                else if (hostOpenOutputFileIn(G_hOutFolder, pcszName, &fd, &fExisted) != NO_ERROR)
                    fd = -1;
            }
            if (fd >= 0 && !fExisted)
                hostRemovalArm(ahRemoval[cFds]);
            fLastExisted = fExisted;
        }
        afExisted[cFds] = fd >= 0 && fExisted;
        Fds[cFds++] = fd;
    }
    Lock.lock();
    if (fStop)
        G_fAheadStopped = true;
    G_fAheadFindsFiles = fLastExisted;
    for (size_t i = 0; i < cFds; ++i)
        Fds[i] = G_Ahead.Created(iFile, Fds[i], afExisted[i]);
    Lock.unlock();
    for (size_t i = 0; i < cFds; ++i)
        if (Fds[i] >= 0)
            hostCloseFile(Fds[i]);
    Lock.lock();
}

// The writer: the queued outputs in their order.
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
        // A few jobs at a time, so that the lock, which the calling thread
        // takes for every page it queues, is taken a few times less.
        const size_t JOBS_AT_ONCE = 16;
        Job aJobs[JOBS_AT_ONCE];
        size_t cJobs = 0;
        while (cJobs < JOBS_AT_ONCE && !G_Queue.empty())
        {
            Job &job = aJobs[cJobs++];
            job = std::move(G_Queue.front());
            G_Queue.pop_front();
            G_cbQueued -= job.cbAlloc;
            if (!IsNote(job) && !job.ulReport && job.fd < 0)
                ClaimAhead(PathOf(job), job.fd, job.hRemoval, job.fExisted, job.fMadeAhead);
        }
        // Waking a thread is a system call: only when it sleeps, and the
        // caller only once half the queue is free, so that it does not
        // wake for every page.
        if (G_fRoomWanted && G_cbQueued <= MAX_QUEUED_BYTES / 2
            && G_Queue.size() <= MAX_QUEUED_JOBS / 2)
            G_cvRoom.notify_one();
        if (G_fAheadWaits && G_fAheadFindsFiles && G_Ahead.OpenRoom() >= AHEAD_REOPEN_ROOM
            && CanCreateAhead())
            G_cvAhead.notify_one();
        Lock.unlock();
        for (size_t i = 0; i < cJobs; ++i)
            Run(aJobs[i]);
        Lock.lock();
        for (size_t i = 0; i < cJobs; ++i)
        {
            Job &job = aJobs[i];
            if (!job.pBuf)
                continue;
            if (job.cbAlloc <= MAX_SPARE_TEXT && G_cbSpares + job.cbAlloc <= MAX_SPARE_BYTES)
            {
                G_Spares.push_back({job.pBuf, job.cbAlloc});
                G_cbSpares += job.cbAlloc;
            }
            else
                free(job.pBuf);
            job.pBuf = nullptr;
        }
    }
}

// The thread that creates ahead, beside the writer: the kernel's adding of
// a file to its folder is most of the cost of an output, and it goes on
// here while the writer fills and closes the files created before. It
// stops when the end is asked for.
void AheadLoop()
{
    std::unique_lock<std::mutex> Lock(G_Mutex);
    while (true)
    {
        while (!G_fStop && !CanCreateAhead())
        {
            G_fAheadWaits = true;
            G_cvAhead.wait(Lock);
            G_fAheadWaits = false;
        }
        if (G_fStop)
            return;
        CreateAhead(Lock);
    }
}

void StartWriter()
{
    IgnoreFileSizeSignal();
    {
        std::lock_guard<std::mutex> Lock(G_Mutex);
        G_fStop = false;
    }
    try
    {
        G_pWriter = new std::thread(WriterLoop);
    }
    catch (const std::system_error &)
    {
        G_fNoThread = true;
    }
}

void Queue(Job &&job)
{
    if (!G_pWriter && G_cWriters && !G_fNoThread)
        StartWriter();
    if (!G_pWriter)
    {
        IgnoreFileSizeSignal();
        // Nothing is pending, so this job's place is now; a file created
        // ahead for it is taken as the writer would take it.
        if (G_fForesee && !IsNote(job) && !job.ulReport && job.fd < 0)
        {
            std::lock_guard<std::mutex> Lock(G_Mutex);
            ClaimAhead(PathOf(job), job.fd, job.hRemoval, job.fExisted, job.fMadeAhead);
        }
        Run(job);
        if (job.cbAlloc > G_cbSpare)
        {
            std::swap(job.pBuf, G_pSpare);
            G_cbSpare = job.cbAlloc;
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
    std::unique_lock<std::mutex> Lock(G_Mutex);
    while (!G_Queue.empty()
           && (G_cbQueued >= MAX_QUEUED_BYTES || G_Queue.size() >= MAX_QUEUED_JOBS))
    {
        G_fRoomWanted = true;
        G_cvRoom.wait(Lock);
        G_fRoomWanted = false;
    }
    G_cbQueued += job.cbAlloc;
    G_Queue.push_back(std::move(job));
    if (G_CallerSpares.empty() && !G_Spares.empty())
    {
        G_CallerSpares.swap(G_Spares);
        G_cbSpares = 0;
    }
    // A sleeping writer is woken for some work at once (FinishOutput
    // wakes it for the rest).
    if (G_fWriterWaits && (G_Queue.size() >= WAKE_JOBS || G_cbQueued >= WAKE_BYTES))
        G_cvWork.notify_one();
}

} // namespace

void SetOutputWriters(unsigned cWriters)
{
    FinishOutput(nullptr);
    G_cWriters = cWriters;
}

void ForeseeOutputFolder(PCSZ pcszFolder)
{
    if (!G_cWriters || G_fNoThread || G_fForesee)
        return;
    std::string strParent(pcszFolder);
    size_t ulSlash = strParent.rfind('/');
    strParent = ulSlash == std::string::npos ? std::string(".") : strParent.substr(0, ulSlash + 1);
    if (!hostHasRoom(strParent.c_str(), AHEAD_MIN_FREE_BYTES, AHEAD_MIN_FREE_FILES))
        return;
    if (hostCreateDir(pcszFolder) == NO_ERROR)
        G_fFolderMadeAhead = true;
    OpenOutFolder(pcszFolder);
    if (!G_hOutFolder)
        return;
    G_strAheadFolder = pcszFolder;
    G_fFolderClaimed = false;
    G_fForesee = true;
}

void ExpectForeseenOutputs(size_t cFiles)
{
    if (!G_fForesee)
        return;
    G_fAheadExpected = true;
    // Files created ahead never take a descriptor that an output could
    // need: all the rest of the program may hold (pages waiting in the
    // queue with the files created for them at once, the streams being
    // composed, the standard ones) stays free twice over. The room for
    // them is made before the thread runs.
    const size_t OTHER_DESCRIPTORS = MAX_QUEUED_JOBS + 128;
    size_t cLimit = hostMakeRoomForOpenFiles(0);
    size_t cMaxOpen = cLimit > 2 * OTHER_DESCRIPTORS ? cLimit / 2 - OTHER_DESCRIPTORS : 0;
    cMaxOpen = std::min<size_t>(cMaxOpen, std::min<size_t>(cFiles, AHEAD_MAX_OPEN));
    if (cMaxOpen)
        hostMakeRoomForOpenFiles(cMaxOpen + 64);
    std::lock_guard<std::mutex> Lock(G_Mutex);
    G_Ahead.RaiseMaxOpen(cMaxOpen);
}

bool OutputsForeseen()
{
    return G_fForesee;
}

void ForeseeOutputFile(PCSZ pcszPath)
{
    if (!G_fForesee)
        return;
    G_strAheadBatch.append(pcszPath).push_back('\0');
    // The first names are created while the rest are still noted.
    const size_t NAMES_HANDED_OVER = 256;
    if (++G_cAheadBatch >= NAMES_HANDED_OVER)
        CreateForeseenOutputs();
}

void CreateForeseenOutputs()
{
    if (!G_fForesee || G_strAheadBatch.empty())
        return;
    if (!G_fAheadExpected)
        ExpectForeseenOutputs(G_cAheadBatch);
    std::lock_guard<std::mutex> Lock(G_Mutex);
    for (size_t ofs = 0; ofs < G_strAheadBatch.size(); ofs += strlen(G_strAheadBatch.c_str() + ofs) + 1)
        G_Ahead.Add(G_strAheadBatch.c_str() + ofs);
    G_strAheadBatch.clear();
    G_cAheadBatch = 0;
    if (!G_pAhead && !G_fAheadStopped)
    {
        G_fStop = false;
        try
        {
            G_pAhead = new std::thread(AheadLoop);
        }
        catch (const std::system_error &)
        {
            // Nothing is created ahead then: every output makes its file.
            G_fAheadStopped = true;
        }
    }
    else if (G_fAheadWaits)
        G_cvAhead.notify_one();
}

ULONG CreateOutputFolder(PCSZ pcszFolder)
{
    // A folder made ahead for this run stands for its creation now.
    if (G_fFolderMadeAhead && !G_fFolderClaimed && G_strAheadFolder == pcszFolder)
    {
        G_fFolderClaimed = true;
        return NO_ERROR;
    }
    ULONG ulrc = hostCreateDir(pcszFolder);
    OpenOutFolder(pcszFolder);
    return ulrc;
}

FILE *OpenOutputFile(const char *pcszPath, bool fCreateNow)
{
    std::unique_ptr<Composing> pNew;
    if (!G_Idle.empty())
    {
        pNew = std::move(G_Idle.back());
        G_Idle.pop_back();
    }
    else
        pNew.reset(new Composing);
    if (fCreateNow)
    {
        ULONG ulrc = NO_ERROR;
        if (G_fForesee)
        {
            std::lock_guard<std::mutex> Lock(G_Mutex);
            ClaimAhead(pcszPath, pNew->fd, pNew->hRemoval, pNew->fExisted, pNew->fMadeAhead);
        }
        if (pNew->fd < 0)
            ulrc = CreatePage(pcszPath, &pNew->fd, &pNew->hRemoval, &pNew->fExisted,
                              pNew->fMadeAhead);
        if (ulrc != NO_ERROR)
        {
            Job job;
            job.pcszPath = pcszPath;
            job.ulReport = ulrc;
            if (pNew->pStream)
                G_Idle.push_back(std::move(pNew));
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
        std::swap(pNew->pBuf, G_pSpare);
        std::swap(pNew->cbAlloc, G_cbSpare);
    }
    else if (!pNew->pBuf && !G_CallerSpares.empty())
    {
        pNew->pBuf = G_CallerSpares.back().pBuf;
        pNew->cbAlloc = G_CallerSpares.back().cbAlloc;
        G_CallerSpares.pop_back();
    }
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
    bool fKeep = !fFailed;
    if ((fKeep ? fflush(pFile) : fclose(pFile)) != 0 || fFailed)
    {
        if (fKeep)
            fclose(pFile);
        free(c.pBuf);
        if (c.fd >= 0)
            hostCloseFile(c.fd);
        G_Composing.erase(G_Composing.begin() + (long)i);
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
    job.fd = c.fd;
    job.hRemoval = c.hRemoval;
    job.fExisted = c.fExisted;
    job.fMadeAhead = c.fMadeAhead;
    job.pBuf = c.pBuf;
    job.cb = c.cb;
    job.cbAlloc = c.cbAlloc;
    if (fKeep)
    {
        c.pBuf = nullptr;
        c.cb = c.cbAlloc = 0;
        c.fd = -1;
        c.hRemoval = NO_REMOVAL;
        c.fExisted = FALSE;
        c.fMadeAhead = FALSE;
        G_Idle.push_back(std::move(G_Composing[i]));
    }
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
        if (!G_Queue.empty() && IsNote(G_Queue.back()))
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
    if (G_pWriter || G_pAhead)
    {
        {
            std::lock_guard<std::mutex> Lock(G_Mutex);
            G_fStop = true;
        }
        for (std::thread **ppThread : {&G_pWriter, &G_pAhead})
            if (*ppThread)
            {
                G_cvWork.notify_one();
                G_cvAhead.notify_one();
                (*ppThread)->join();
                delete *ppThread;
                *ppThread = nullptr;
            }
    }
    // What was created ahead and not written goes again.
    {
        std::lock_guard<std::mutex> Lock(G_Mutex);
        G_Ahead.RemoveUnclaimed();
        FreeSpares(G_Spares);
        G_cbSpares = 0;
    }
    FreeSpares(G_CallerSpares);
    std::string().swap(G_strAheadBatch);
    G_cAheadBatch = 0;
    G_fAheadExpected = false;
    hostFolderClose(G_hOutFolder);
    G_hOutFolder = nullptr;
    G_ulOutFolderError = 0;
    G_strOutFolder.clear();
    if (G_fFolderMadeAhead && !G_fFolderClaimed)
        hostRemoveDir(G_strAheadFolder.c_str());
    G_fFolderMadeAhead = false;
    G_fForesee = false;
    G_fAheadStopped = false;
    G_fAheadFindsFiles = false;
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
        hostRemovalRelease(p->hRemoval);
    }
    G_Composing.clear();
    for (auto &p : G_Idle)
        fclose(p->pStream);
    G_Idle.clear();
    free(G_pSpare);
    G_pSpare = nullptr;
    G_cbSpare = 0;
    G_cWriters = DEFAULT_WRITERS;
    G_fNoThread = false;
    G_ulFirstFailure = 0;
    G_cFailed = 0;
}
