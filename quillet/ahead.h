// Output files created ahead: while the passes still run, a thread of
// their own makes the files of the outputs foreseen, so that the kernel's
// work of adding them to the folder overlaps with the passes.
#ifndef QUILLET_AHEAD_H
#define QUILLET_AHEAD_H

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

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
    // thread: f.fd is its descriptor, or stays -1 when the output creates
    // or opens the file itself; f.hRemoval gets the note of a file created
    // (or being created) ahead, which the output then holds.
    void Claim(const char *pcszPath, OutputFile &f);
    // Whether a file of the folder met ahead was there from an earlier run
    // (the last one was): an output then most likely is not new.
    bool FindsFiles() const { return fFindsFiles.load(std::memory_order_relaxed); }

    // Asks the thread to end after the files it is making now.
    void AskToStop();
    // Ends the thread, closes and removes what was created ahead and not
    // claimed (and the folder made ahead, unless claimed) and forgets the
    // names: ready for the next run.
    void Finish();

private:
    // The names foreseen, in the order they were, with what became of
    // each, and their index by name. Used under Mutex only; the thread
    // makes a few files at a time without the lock (TakeNames, then
    // Created for each).
    class Names
    {
    public:
        void RaiseMaxOpen(size_t cMax);
        void Add(const char *pcszPath);
        bool HasWaiting() const { return iNext < Files.size(); }
        // How many more files may be kept open.
        size_t OpenRoom() const { return cOpen < cMaxOpen ? cMaxOpen - cOpen : 0; }
        size_t TakeNames(size_t cMax, std::string &strNames, HREMOVAL *pahRemoval,
                         const OutputFolder &Folder);
        int Created(size_t &iFrom, int fd, bool fExisted);
        void Claim(const char *pcszPath, OutputFile &f);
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

    bool CanCreate() const;
    void CreateSome(std::unique_lock<std::mutex> &Lock);
    void Loop();

    OutputFolder &Folder;
    const size_t cOtherFds;

    // Shared with the thread, under Mutex.
    std::mutex Mutex;
    std::condition_variable cvWork;
    Names List;
    bool fStop = false;
    bool fWaits = false;           // the thread sleeps
    bool fStopped = false;         // a creation ahead failed: no more of them
    std::atomic<bool> fFindsFiles{false};   // set under Mutex, read by outputs
    std::thread *pThread = nullptr;
    size_t cSinceRoomCheck = 0;    // the thread's own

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
