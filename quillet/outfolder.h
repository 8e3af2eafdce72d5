// The output folder of a run and the making, filling and removing of the
// documenter's output files in it: the one place that asks the run's file
// system (lib/hostfs.h) for them.
#ifndef QUILLET_OUTFOLDER_H
#define QUILLET_OUTFOLDER_H

#include <string>

#include "lib/hostfs.h"
#include "lib/hostsignals.h"
#include "lib/types.h"

// An output's file before its text is written: the handle of a file made
// already (or NO_OUTFILE), the note that removes it should a signal end the
// run, whether it was there before the run (its content is then replaced
// only if it differs), and whether this run made it empty ahead and closed
// it again (it is then opened as a new one).
struct OutputFile
{
    HOUTFILE fd = NO_OUTFILE;
    HREMOVAL hRemoval = NO_REMOVAL;
    BOOL fExisted = FALSE;
    BOOL fMadeAhead = FALSE;
};

// The output folder, opened once (its link followed under the owner rule):
// every page in it is made by name relative to it, so no link planted at
// the folder later leads the pages elsewhere. Other paths (CHANGELOG) are
// taken from the current folder. A folder that could not be opened gives
// its code to every page in it. The writer threads read it; it is closed
// only after they have ended. The files are those of the file system set
// (the disk unless another is set before the folder is opened).
class OutputFolder
{
public:
    OutputFolder() = default;
    OutputFolder(const OutputFolder &) = delete;
    OutputFolder &operator=(const OutputFolder &) = delete;
    ~OutputFolder() { Close(); }

    // The file system the outputs go to (set before any output is made).
    void SetFileSystem(HostOutputs &fs) { pFs = &fs; }

    // Opens the folder for pages (once per run: a folder open already, or
    // one of this path that could not be opened, stays as it is).
    void Open(const char *pcszFolder);
    bool IsOpen() const { return hFolder != nullptr; }
    void Close();

    // The name of a path in the folder, or null for a path elsewhere.
    const char *NameIn(const char *pcszPath) const;

    // Creates the output file of a path, or opens the one that is there for
    // its content to be replaced (*pfExisted); links are followed under the
    // owner rule. An existing file is not emptied: a page that comes out
    // the same is left as it is but for its time. A file fMadeAhead (made
    // empty by this run) is opened as a new one. With fNewFirst a page is
    // taken to be most likely new.
    ULONG Create(const char *pcszPath, HOUTFILE *pfd, BOOL *pfExisted, BOOL fMadeAhead,
                 bool fNewFirst) const;

    // Create for an output's file (f.fd is -1), noted (f.hRemoval, unless
    // it holds a note already) so that a signal that ends the run before
    // the page is written removes it: a new file at once, one that was
    // there only once its content is being replaced (an equal one never).
    // On failure the note is let go.
    ULONG CreatePage(const char *pcszPath, OutputFile &f, bool fNewFirst) const;

    // Makes a name of the folder ahead of its output: a new empty file, or
    // with fOpenExisting first the file that is there (as it is, *pfExisted);
    // a file that is there is opened as well when making a new one finds
    // it. The file is armed for removal (hRemoval) if it is new. Returns 0,
    // or the code of a creation that failed for another reason than an
    // entry that is there already (*pfd is -1 then, as it is for an entry
    // that cannot be opened).
    ULONG MakeAhead(const char *pcszName, HOUTFILE *pfd, BOOL *pfExisted, HREMOVAL hRemoval,
                    bool fOpenExisting) const;

    // Notes an output file for removal should a signal end the run before
    // it is complete: a page by its name in the folder, like its creation.
    HREMOVAL Note(const char *pcszPath) const;

    // Removes an output file that is not to stay.
    void Delete(const char *pcszPath) const;

    // Writes a page's text into its open file and closes it: a file that
    // was there before (fExisted) is written over only if it differs (else
    // only its time is set). A page that fails part way is removed, so that
    // no cut-short page stays behind; one left as it was stays. The note of
    // the page is finished.
    ULONG Fill(const char *pcszPath, OutputFile &f, const char *pData, size_t cb) const;

    // Closes a file of Create or MakeAhead that is not written.
    void CloseFile(HOUTFILE fd) const;

    // A folder of the outputs, made (hostCreateDir's code) or removed.
    ULONG CreateFolder(const char *pcszPath) const { return pFs->CreateFolder(pcszPath); }
    void RemoveFolder(const char *pcszPath) const { pFs->RemoveFolder(pcszPath); }
    // hostHasRoom on the file system of the outputs.
    bool HasRoom(const char *pcszPath, unsigned long long cbFree,
                 unsigned long long cFilesFree) const
    {
        return pFs->HasRoom(pcszPath, cbFree, cFilesFree) != FALSE;
    }

private:
    // The disk, which a run that has a file system of its own replaces
    // (it holds nothing).
    DiskOutputs Disk;
    HostOutputs *pFs = &Disk;
    std::string strFolder;
    HOSTFOLDER *hFolder = nullptr;
    ULONG ulError = 0;
};

#endif
