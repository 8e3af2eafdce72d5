// Output files created ahead of their outputs by a thread of their own,
// and handed to the outputs that come for them.
#include "quillet/ahead.h"

#include <algorithm>
#include <cstring>
#include <system_error>

#include "lib/host.h"

namespace
{

const unsigned long long AHEAD_MIN_FREE_BYTES = 4ull << 30;
const unsigned long long AHEAD_MIN_FREE_FILES = 1000000;
// At most this many files created ahead are kept open, and never more
// than leave the descriptors the rest of the program may need (Expect).
const size_t AHEAD_MAX_OPEN = 1u << 16;
// Opening files of an earlier run ahead is of use only while they can be
// kept open for their outputs, so the thread waits while all the
// descriptors it may hold are taken, and the outputs wake it once they
// have claimed a good many of them.
const size_t AHEAD_REOPEN_ROOM = 256;

} // namespace

OutputsAhead::Names::File *OutputsAhead::Names::AddFile(const char *pcszPath)
{
    if (File *pFile = Index.Find(pcszPath))
        return pFile;
    File f;
    f.ofsName = (uint32_t)strText.size();
    f.iPlace = (uint32_t)Files.size();
    strText.append(pcszPath).push_back('\0');
    Files.push_back(f);
    Index.Add(&Files.back());
    return &Files.back();
}

// Adds a name (a name noted before stays as it is).
void OutputsAhead::Names::Add(const char *pcszPath)
{
    AddFile(pcszPath);
}

void OutputsAhead::Names::WantFile(File &f)
{
    if (f.state == WAITING && !f.fWanted)
    {
        f.fWanted = true;
        Wanted.push_back(f.iPlace);
    }
}

void OutputsAhead::Names::Want(const char *pcszPath)
{
    if (File *pFile = Index.Find(pcszPath))
        WantFile(*pFile);
}

// Copies up to cMax names still waiting into strNames (each ended by a
// zero byte) and their places into paiFiles, marks them as being created
// and notes them for removal on a signal (the notes, one holder each, into
// pahRemoval); the names wanted first, then (fInOrder) the next in their
// order. Returns how many.
size_t OutputsAhead::Names::TakeNames(size_t cMax, bool fInOrder, std::string &strNames,
                                      size_t *paiFiles, HREMOVAL *pahRemoval,
                                      const OutputFolder &Folder)
{
    strNames.clear();
    size_t cTaken = 0;
    auto TakeOne = [&](File &f) {
        f.state = CREATING;
        strNames.append(strText.c_str() + f.ofsName).push_back('\0');
        paiFiles[cTaken] = f.iPlace;
        f.hRemoval = pahRemoval[cTaken] = Folder.Note(strText.c_str() + f.ofsName);
        ++cTaken;
    };
    for (; iWanted < Wanted.size() && cTaken < cMax; ++iWanted)
        if (Files[Wanted[iWanted]].state == WAITING)
            TakeOne(Files[Wanted[iWanted]]);
    if (iWanted == Wanted.size())
    {
        Wanted.clear();
        iWanted = 0;
    }
    for (; fInOrder && iNext < Files.size() && cTaken < cMax; ++iNext)
        if (Files[iNext].state == WAITING)
            TakeOne(Files[iNext]);
    // (the wanted names taken leave no gap behind iNext that is WAITING)
    while (iNext < Files.size() && Files[iNext].state != WAITING)
        ++iNext;
    return cTaken;
}

// The outcome of creating a name of TakeNames: fd is the open file or -1
// if it was not created; fExisted tells that fd is a file that was there
// before, opened as it is. Returns the descriptor to close now (no more
// may be kept open), or -1.
HOUTFILE OutputsAhead::Names::Created(size_t iFile, HOUTFILE fd, bool fExisted)
{
    File &f = Files[iFile];
    // A file that was there is opened again by its output when no
    // descriptor is to spare; one an output waits for goes to it at once.
    if (fd < 0 || (fExisted && cOpen >= cMaxOpen && !f.fAwaited))
    {
        f.state = DONE;
        hostRemovalRelease(f.hRemoval);
        f.hRemoval = NO_REMOVAL;
        return fd;
    }
    f.fExisted = fExisted;
    if (cOpen >= cMaxOpen && !f.fAwaited)
    {
        f.state = CLOSED;
        return fd;
    }
    f.state = OPEN;
    f.fd = fd;
    ++cOpen;
    return -1;
}

// Hands what became of a file to its output: an open one (fd), one made
// and closed again (opened anew by the output), or nothing (the output
// makes the file itself).
void OutputsAhead::Names::Take(File &f, OutputFile &out)
{
    if (f.state == OPEN)
    {
        out.fd = f.fd;
        out.fExisted = f.fExisted;
        f.fd = NO_OUTFILE;
        --cOpen;
    }
    else if (f.state == CLOSED)
        out.fMadeAhead = TRUE;
    out.hRemoval = f.hRemoval;
    f.hRemoval = NO_REMOVAL;
    f.state = DONE;
    f.fAwaited = false;
}

// Marks a name as taken by an output (see OutputsAhead::Claim); with
// fMayWait a name still to be made, or one not foreseen, is made next.
long OutputsAhead::Names::Claim(const char *pcszPath, OutputFile &out, bool fMayWait)
{
    File *pFile = fMayWait ? AddFile(pcszPath) : Index.Find(pcszPath);
    if (!pFile)
        return -1;
    File &f = *pFile;
    if (f.state == CREATING || (f.state == WAITING && fMayWait))
    {
        WantFile(f);
        f.fAwaited = true;
        return (long)f.iPlace;
    }
    if (f.state == WAITING)
        f.state = DONE;
    else if (f.state != DONE)
        Take(f, out);
    return -1;
}

// Takes the file of an output's ticket once it is made (true); false while
// it is still to be made, unless fMayWait is gone (the output then makes
// it itself).
bool OutputsAhead::Names::TakeAwaited(size_t iFile, OutputFile &out, bool fMayWait)
{
    File &f = Files[iFile];
    if (f.state == CREATING || (f.state == WAITING && fMayWait))
        return false;
    Take(f, out);
    return true;
}

// Closes and removes every file created ahead that no output claimed (one
// that was there is only closed) and forgets all names.
void OutputsAhead::Names::RemoveUnclaimed(const OutputFolder &Folder)
{
    for (const File &f : Files)
        if (f.state == OPEN || f.state == CLOSED)
        {
            if (f.state == OPEN)
                Folder.CloseFile(f.fd);
            if (!f.fExisted)
                Folder.Delete(strText.c_str() + f.ofsName);
            hostRemovalFinish(f.hRemoval);
        }
    Index.Clear(0);
    std::string().swap(strText);
    // (clear, not a new deque: making one allocates, and this runs where
    // memory may have run out)
    Files.clear();
    std::vector<uint32_t>().swap(Wanted);
    iWanted = 0;
    iNext = 0;
    cOpen = 0;
    cMaxOpen = 0;
}

void OutputsAhead::ForeseeFolder(PCSZ pcszFolder)
{
    if (fForesee)
        return;
    std::string strParent(pcszFolder);
    size_t ulSlash = strParent.rfind('/');
    strParent = ulSlash == std::string::npos ? std::string(".") : strParent.substr(0, ulSlash + 1);
    if (!Folder.HasRoom(strParent.c_str(), AHEAD_MIN_FREE_BYTES, AHEAD_MIN_FREE_FILES))
        return;
    if (Folder.CreateFolder(pcszFolder) == NO_ERROR)
        fFolderMade = true;
    Folder.Open(pcszFolder);
    if (!Folder.IsOpen())
        return;
    strFolder = pcszFolder;
    fFolderClaimed = false;
    fForesee = true;
}

void OutputsAhead::Expect(size_t cFiles)
{
    if (!fForesee)
        return;
    fExpected = true;
    // Files created ahead never take a descriptor that an output could
    // need: all the rest of the program may hold stays free twice over.
    // The room for them is made before the thread runs.
    size_t cLimit = hostMakeRoomForOpenFiles(0);
    size_t cMaxOpen = cLimit > 2 * cOtherFds ? cLimit / 2 - cOtherFds : 0;
    cMaxOpen = std::min<size_t>(cMaxOpen, std::min<size_t>(cFiles, AHEAD_MAX_OPEN));
    if (cMaxOpen)
        hostMakeRoomForOpenFiles(cMaxOpen + 64);
    std::lock_guard<std::mutex> Lock(Mutex);
    MakeList().RaiseMaxOpen(cMaxOpen);
}

void OutputsAhead::ForeseeFile(PCSZ pcszPath)
{
    if (!fForesee)
        return;
    strBatch.append(pcszPath).push_back('\0');
    // The first names are created while the rest are still noted.
    const size_t NAMES_HANDED_OVER = 256;
    if (++cBatch >= NAMES_HANDED_OVER)
        CreateForeseen();
}

void OutputsAhead::CreateForeseen()
{
    if (!fForesee || strBatch.empty())
        return;
    if (!fExpected)
        Expect(cBatch);
    std::lock_guard<std::mutex> Lock(Mutex);
    for (size_t ofs = 0; ofs < strBatch.size(); ofs += strlen(strBatch.c_str() + ofs) + 1)
        MakeList().Add(strBatch.c_str() + ofs);
    strBatch.clear();
    cBatch = 0;
    if (!pThread && !fStopped)
    {
        fStop = false;
        try
        {
            pThread = new std::thread(&OutputsAhead::Loop, this);
        }
        catch (const std::system_error &)
        {
            // Nothing is created ahead then: every output makes its file.
            fStopped = true;
        }
    }
    else if (fWaits)
        cvWork.notify_one();
}

// The list of names, made with the first of them (under Mutex).
OutputsAhead::Names &OutputsAhead::MakeList()
{
    if (!pList)
        pList.reset(new Names);
    return *pList;
}

bool OutputsAhead::ClaimFolder(PCSZ pcszFolder)
{
    if (fFolderMade && !fFolderClaimed && strFolder == pcszFolder)
    {
        fFolderClaimed = true;
        return true;
    }
    return false;
}

long OutputsAhead::Claim(const char *pcszPath, OutputFile &f, bool fNow)
{
    std::lock_guard<std::mutex> Lock(Mutex);
    if (!pList)
        return -1;
    // (a name elsewhere than in the folder is never made here)
    long iTicket = pList->Claim(pcszPath, f, !fNow && MayWait() && Folder.NameIn(pcszPath));
    if (fWaits && (iTicket >= 0 || (FindsFiles() && pList->OpenRoom() >= AHEAD_REOPEN_ROOM))
        && CanCreate())
        cvWork.notify_one();
    return iTicket;
}

void OutputsAhead::Await(long iTicket, OutputFile &f)
{
    std::unique_lock<std::mutex> Lock(Mutex);
    ++cAwaiting;
    while (!pList->TakeAwaited((size_t)iTicket, f, MayWait()))
        cvCreated.wait(Lock);
    --cAwaiting;
}

void OutputsAhead::Want(const char *pcszPath)
{
    std::lock_guard<std::mutex> Lock(Mutex);
    if (pList)
        pList->Want(pcszPath);
}

void OutputsAhead::MakeOnlyWanted()
{
    std::lock_guard<std::mutex> Lock(Mutex);
    fOnlyWanted = true;
    if (fWaits && CanCreate())
        cvWork.notify_one();
}

bool OutputsAhead::CanCreate() const
{
    if (fStopped || !pList)
        return false;
    if (pList->HasWanted())
        return true;
    return !fOnlyWanted && pList->HasWaiting() && !(FindsFiles() && pList->OpenRoom() == 0);
}

// Creates the next few names ahead (called and returning with Mutex
// locked, unlocked meanwhile), so that an output that comes meanwhile
// waits for a few creations only. A creation that fails for any other
// reason than an entry that is there already ends the creating ahead.
void OutputsAhead::CreateSome(std::unique_lock<std::mutex> &Lock)
{
    const size_t NAMES_AT_ONCE = 16;
    std::string strNames;
    size_t aiFiles[NAMES_AT_ONCE];
    HREMOVAL ahRemoval[NAMES_AT_ONCE];
    // Files of an earlier run are opened in their order only while they
    // may be kept open.
    bool fInOrder = !fOnlyWanted && !(FindsFiles() && pList->OpenRoom() == 0);
    size_t cNames = pList->TakeNames(NAMES_AT_ONCE, fInOrder, strNames, aiFiles, ahRemoval, Folder);
    if (!cNames)
        return;
    Lock.unlock();
    // The room is looked at again after every few hundred files, far less
    // than the margin asked for.
    const size_t NAMES_PER_ROOM_CHECK = 256;
    bool fStopNow = false;
    if (!fRoomChecked || cSinceRoomCheck >= NAMES_PER_ROOM_CHECK)
    {
        fStopNow = !Folder.HasRoom(strFolder.c_str(), AHEAD_MIN_FREE_BYTES, AHEAD_MIN_FREE_FILES);
        fRoomChecked = true;
        cSinceRoomCheck = 0;
    }
    cSinceRoomCheck += NAMES_AT_ONCE;
    HOUTFILE Fds[NAMES_AT_ONCE];
    bool afExisted[NAMES_AT_ONCE];
    size_t cFds = 0;
    // After a name that was there, the next is looked for first (a run
    // into a folder of an earlier run finds most of its files there).
    bool fLastExisted = FindsFiles();
    for (size_t ofs = 0; ofs < strNames.size(); ofs += strlen(strNames.c_str() + ofs) + 1)
    {
        HOUTFILE fd = NO_OUTFILE;
        BOOL fExisted = FALSE;
        const char *pcszName = Folder.NameIn(strNames.c_str() + ofs);
        if (!fStopNow && pcszName)
        {
            if (Folder.MakeAhead(pcszName, &fd, &fExisted, ahRemoval[cFds], fLastExisted)
                != NO_ERROR)
                fStopNow = true;
            fLastExisted = fExisted;
        }
        afExisted[cFds] = fd >= 0 && fExisted;
        Fds[cFds++] = fd;
    }
    Lock.lock();
    if (fStopNow)
        fStopped = true;
    fFindsFiles = fLastExisted;
    for (size_t i = 0; i < cFds; ++i)
        Fds[i] = pList->Created(aiFiles[i], Fds[i], afExisted[i]);
    if (cAwaiting)
        cvCreated.notify_all();
    Lock.unlock();
    for (size_t i = 0; i < cFds; ++i)
        if (Fds[i] >= 0)
            Folder.CloseFile(Fds[i]);
    Lock.lock();
}

// The thread: the kernel's adding of a file to its folder is most of the
// cost of an output, and it goes on here while the writer fills and closes
// the files created before. It stops when the end is asked for.
void OutputsAhead::Loop()
{
    std::unique_lock<std::mutex> Lock(Mutex);
    while (true)
    {
        while (!fStop && !CanCreate())
        {
            fWaits = true;
            cvWork.wait(Lock);
            fWaits = false;
        }
        if (fStop)
            return;
        CreateSome(Lock);
    }
}

void OutputsAhead::Finish()
{
    if (pThread)
    {
        {
            std::lock_guard<std::mutex> Lock(Mutex);
            fStop = true;
        }
        cvWork.notify_one();
        pThread->join();
        std::lock_guard<std::mutex> Lock(Mutex);
        delete pThread;
        pThread = nullptr;
    }
    {
        std::lock_guard<std::mutex> Lock(Mutex);
        if (pList)
            pList->RemoveUnclaimed(Folder);
    }
    std::string().swap(strBatch);
    cBatch = 0;
    fExpected = false;
    if (fFolderMade && !fFolderClaimed)
        Folder.RemoveFolder(strFolder.c_str());
    fFolderMade = false;
    fForesee = false;
    fStopped = false;
    fOnlyWanted = false;
    fRoomChecked = false;
    cSinceRoomCheck = 0;
    fFindsFiles = false;
}
