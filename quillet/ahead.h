// Output files created ahead: while the passes still run, a thread of
// their own makes the files of the outputs foreseen, so that the kernel's
// work of adding them to the folder overlaps with the passes.
#ifndef QUILLET_AHEAD_H
#define QUILLET_AHEAD_H

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "lib/hashindex.h"
#include "quillet/outfolder.h"

// A file created ahead stays open, so that its output later only writes
// and closes it; past a share of the descriptors the process may hold it
// is closed again and opened once more when its output comes (the output
// then opens the empty file it finds). One that no output claims is
// removed at the end, and so is the folder if it was made ahead and the
// run never came to create it. Only names where nothing is yet are
// created, and only while the file system has ample room, so that no
// output fails where it would not have failed without this. A file there
// from an earlier run is opened ahead as it is, for its output to compare.
//
// While the thread runs, it alone makes files in the folder: an output
// that comes before its file is made (or for a name in the folder that was
// not foreseen) has the thread make it next and waits for it, instead of
// making it beside the thread, which would only have two threads wait for
// the folder in turn.
class OutputsAhead
{
public:
    // cOtherFds: how many descriptors the rest of the program may hold at
    // most (the files kept open ahead leave them free twice over).
    OutputsAhead(OutputFolder &Folder, size_t cOtherFds) : Folder(Folder), cOtherFds(cOtherFds) {}
    OutputsAhead(const OutputsAhead &) = delete;
    OutputsAhead &operator=(const OutputsAhead &) = delete;
    ~OutputsAhead() { Finish(); }

    // On the calling thread (see QLOutput): makes the folder (if it is
    // missing) and opens it, when the file system has ample room.
    void ForeseeFolder(PCSZ pcszFolder);
    bool Foreseen() const { return fForesee; }
    // Tells, before the first ForeseeFile, about how many files will be
    // foreseen, so that room for all of them to be kept open is made at
    // once (else it is made for the first names handed over).
    void Expect(size_t cFiles);
    void ForeseeFile(PCSZ pcszPath);
    void CreateForeseen();
    // True once for the folder made ahead: it stands for its creation now.
    bool ClaimFolder(PCSZ pcszFolder);

    // Takes the file created (or opened) ahead for an output, on any
    // thread: f.fd gets its descriptor, or stays -1 when the output creates
    // or opens the file itself; f.hRemoval gets the note of a file created
    // ahead, which the output then holds. A file the thread is still to
    // make is made next; the result is then a ticket (else -1) for Await,
    // which waits for it. Claims of several outputs before their Awaits
    // have their files made together.
    // With fNow the output is to be written at once: a file still to be
    // made ahead is left to it.
    long Claim(const char *pcszPath, OutputFile &f, bool fNow = false);
    void Await(long iTicket, OutputFile &f);
    // Has the file of a name foreseen made with the next few, if it is
    // still to be made (for an output that comes soon).
    void Want(const char *pcszPath);
    // From now on only the files of outputs that come are made (Claim,
    // Want): the run has composed all it writes.
    void MakeOnlyWanted();
    // Whether a file of the folder met ahead was there from an earlier run
    // (the last one was): an output then most likely is not new.
    bool FindsFiles() const { return fFindsFiles.load(std::memory_order_relaxed); }

    // Ends the thread, closes and removes what was created ahead and not
    // claimed (and the folder made ahead, unless claimed) and forgets the
    // names: ready for the next run.
    void Finish();

private:
    // The names foreseen, in the order they were, with what became of
    // each, and their index by name; and the names wanted soon. Used under
    // Mutex only; the thread makes a few files at a time without the lock
    // (TakeNames, then Created for each).
    class Names
    {
    public:
        void RaiseMaxOpen(size_t cMax) { cMaxOpen = std::max(cMaxOpen, cMax); }
        void Add(const char *pcszPath);
        bool HasWaiting() const { return iNext < Files.size(); }
        bool HasWanted() const { return iWanted < Wanted.size(); }
        // How many more files may be kept open.
        size_t OpenRoom() const { return cOpen < cMaxOpen ? cMaxOpen - cOpen : 0; }
        size_t TakeNames(size_t cMax, bool fInOrder, std::string &strNames, size_t *paiFiles,
                         HREMOVAL *pahRemoval, const OutputFolder &Folder);
        HOUTFILE Created(size_t iFile, HOUTFILE fd, bool fExisted);
        long Claim(const char *pcszPath, OutputFile &f, bool fMayWait);
        bool TakeAwaited(size_t iFile, OutputFile &f, bool fMayWait);
        void Want(const char *pcszPath);
        void RemoveUnclaimed(const OutputFolder &Folder);

    private:
        enum State : uint8_t
        {
            WAITING,    // not created yet
            CREATING,   // being created now
            OPEN,       // created ahead, fd open
            CLOSED,     // created ahead and closed again: no descriptor to spare
            DONE        // claimed by an output, or never to be created
        };
        struct File
        {
            HREMOVAL hRemoval = NO_REMOVAL;   // while created ahead
            uint32_t ofsName = 0;
            uint32_t iPlace = 0;     // in Files
            HOUTFILE fd = NO_OUTFILE;
            State state = WAITING;
            bool fWanted = false;    // among Wanted
            bool fAwaited = false;   // an output waits for it (Await)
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

        File *AddFile(const char *pcszPath);
        void WantFile(File &f);
        void Take(File &f, OutputFile &out);

        std::string strText;
        std::deque<File> Files;
        HashIndex<File, std::string_view, FileName> Index{FileName{&strText}};
        size_t iNext = 0;        // Files before this are no longer WAITING
        size_t cOpen = 0;
        size_t cMaxOpen = 0;
        std::vector<uint32_t> Wanted;   // places in Files, to be made first
        size_t iWanted = 0;           // Wanted before this are taken
    };

    Names &MakeList();
    bool CanCreate() const;
    bool MayWait() const { return pThread && !fStopped; }
    void CreateSome(std::unique_lock<std::mutex> &Lock);
    void Loop();

    OutputFolder &Folder;
    const size_t cOtherFds;

    // Shared with the thread, under Mutex.
    std::mutex Mutex;
    std::condition_variable cvWork;      // the thread waits for names
    std::condition_variable cvCreated;   // outputs wait for their files
    // Made with the first name foreseen: a writer that foresees nothing
    // allocates nothing for it.
    std::unique_ptr<Names> pList;
    bool fStop = false;
    bool fWaits = false;           // the thread sleeps
    bool fStopped = false;         // a creation ahead failed: no more of them
    bool fOnlyWanted = false;      // MakeOnlyWanted came
    size_t cAwaiting = 0;          // outputs in Await
    std::atomic<bool> fFindsFiles{false};   // set under Mutex, read by outputs
    std::thread *pThread = nullptr;
    bool fRoomChecked = false;     // the thread's own
    size_t cSinceRoomCheck = 0;    // ... likewise

    // On the calling thread: the folder of ForeseeFolder, whether it was
    // made there, whether CreateOutputFolder has come for it since, and
    // the names not yet handed to the thread.
    std::string strFolder;
    bool fForesee = false;
    bool fFolderMade = false;
    bool fFolderClaimed = false;
    std::string strBatch;
    size_t cBatch = 0;             // names in it
    bool fExpected = false;        // Expect came
};

#endif
