// The file system a run works on, behind one interface: the disk (DiskFs)
// or files in memory (MemoryFs), which tests and fuzz targets pass in
// instead of switching the real one into a mode. A run holds the file
// system it uses; a folder, a new file and a rewrite remember the file
// system they were opened on, so only opening them takes it. The output
// files of a writer that makes many files of one folder (HostOutputs) are
// an interface of their own, which MemoryFs serves too. Results are OS/2
// error codes (lib/types.h); paths use "/".
#ifndef LIB_HOSTFS_H
#define LIB_HOSTFS_H

#include <cstdint>
#include <memory>
#include <string>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "lib/dosfile.h"
#include "lib/host.h"
#include "lib/hostlistings.h"
#include "lib/hostopen.h"
#include "lib/hostsignals.h"
#include "lib/rewrite.h"
#include "lib/types.h"

// An output file open for writing (HostFs::OutputCreate and the others).
typedef int HOUTFILE;
const HOUTFILE NO_OUTFILE = -1;

class HostFs
{
public:
    // The test seam: called at each HOSTSTEP of this file system's work
    // (null: none, the default).
    PFNHOSTSEAM pfnSeam = nullptr;

    HostFs() = default;
    HostFs(const HostFs &) = delete;
    HostFs &operator=(const HostFs &) = delete;
    virtual ~HostFs() = default;

    // Every byte of a plain file into a memAlloc'ed buffer with one zero
    // behind them; *pcbContent = byte count (as doshLoadFile).
    virtual APIRET LoadFile(PCSZ pcszFile, PSZ *ppContent, PULONG pcbContent) = 0;
    // Size of a plain file (as hostQueryFileSize).
    virtual ULONG QueryFileSize(PCSZ pcszFile, PULONG pcbFile) = 0;
    // TRUE if the path names a plain file (as hostFileExists).
    virtual BOOL FileExists(PCSZ pcszFile) = 0;
    // TRUE if both paths exist and name the same file.
    virtual BOOL SameFile(PCSZ pcszA, PCSZ pcszB) = 0;
    // FileExists for a caller that asks about many names of the same
    // folders (HostListings::FileExists on disk; in memory the same as
    // FileExists).
    virtual BOOL FileExistsListed(PCSZ pcszFile, ULONG cBeforeListing) = 0;

    // The plain files matching a mask, sorted (as hostFindFirst lists
    // them; 18 for no match).
    virtual ULONG ListFiles(PCSZ pcszMask, std::vector<std::string> *pNames) = 0;
    // Opens a folder (as hostFolderOpen); the handle remembers this file
    // system, and hostFolderList, hostFolderOpenSub and rwOpenIn on it come
    // back here.
    virtual ULONG FolderOpen(PCSZ pcszPath, HHOSTFOLDER *phFolder, PBOOL pfRefused) = 0;
    virtual ULONG FolderList(HHOSTFOLDER hFolder, PCSZ pcszPattern,
                             std::vector<std::string> *pFiles,
                             std::vector<HOSTSUBFOLDER> *pFolders) = 0;
    virtual ULONG FolderOpenSub(HHOSTFOLDER hParent, const HOSTSUBFOLDER &sub,
                                HHOSTFOLDER *phFolder) = 0;

    // A file written in parts and put in place whole (as doshNewFileOpen);
    // doshNewFileWrite, doshNewFileCommit and doshNewFileAbandon go on with it.
    virtual APIRET NewFileOpen(PCSZ pcszFile, HNEWFILE *phFile, PBOOL pfRefused) = 0;
    // A safe in-place rewrite (as rwOpenIn; a null folder opens pcszPath).
    virtual APIRET RewriteOpen(HHOSTFOLDER hFolder, PCSZ pcszName, PCSZ pcszPath, BOOL fWrite,
                               HREWRITE *phRewrite, PBOOL pfRefused) = 0;

    // hostQueryFileId: what tells the file from every other one (FALSE if
    // the path names no file).
    virtual BOOL QueryFileId(PCSZ pcszPath, HOSTFILEID *pId) = 0;
    // The plain files (and links to plain files, *pfLink) of the folder
    // strDir ("" or ending in "/") matching the pattern, as hostFindFirst
    // sorts them (as hostListFolderFiles).
    virtual ULONG ListFolderFiles(const std::string &strDir, PCSZ pcszPattern,
                                  std::vector<std::string> *pNames,
                                  std::vector<bool> *pfLink) = 0;

    // Calls the seam.
    void Seam(HOSTSTEP step, PCSZ pcszWhat) const
    {
        if (pfnSeam)
            pfnSeam(step, pcszWhat);
    }
};

// Output files, for a writer that makes many files of one folder and
// writes each whole (the documenter's pages), and the folders they go in:
// the disk (DiskOutputs, lib/hostoutput.cpp, with the removal of a file
// left half written should a signal end the run) or files in memory
// (MemoryFs). Apart from HostFs so that a program that writes no such
// files links none of it.
class HostOutputs
{
public:
    HostOutputs() = default;
    HostOutputs(const HostOutputs &) = delete;
    HostOutputs &operator=(const HostOutputs &) = delete;
    virtual ~HostOutputs() = default;

    // The folder the outputs go into (as hostFolderOpen); its handle
    // serves the calls below.
    virtual ULONG OpenFolder(PCSZ pcszPath, HHOSTFOLDER *phFolder, PBOOL pfRefused) = 0;
    // The name is one in the folder hFolder (of OpenFolder), or with a null
    // folder a path from the current folder. The calls and their results are those of lib/hostopen.h:
    // OutputCreate makes a new file or empties the one there
    // (hostCreateOutputFileIn); OutputOpen opens the one there for its
    // content to be replaced (*pfExisted) or makes it (hostOpenOutputFileIn);
    // OutputNew makes a new one only (hostCreateNewFileIn). An open file is
    // written with OutputWrite (a new one) or OutputReplace (one that was
    // there: written only if it differs, *pfChanged) and ended with
    // OutputClose. A handle means something only to the file system that
    // gave it (on disk it is the descriptor); several threads may make,
    // write and close files at once.
    virtual ULONG OutputCreate(HHOSTFOLDER hFolder, PCSZ pcszName, HOUTFILE *ph) = 0;
    virtual ULONG OutputOpen(HHOSTFOLDER hFolder, PCSZ pcszName, HOUTFILE *ph, BOOL *pfExisted,
                             BOOL fNewFirst = FALSE) = 0;
    virtual ULONG OutputNew(HHOSTFOLDER hFolder, PCSZ pcszName, HOUTFILE *ph,
                            BOOL *pfExisted) = 0;
    virtual ULONG OutputWrite(HOUTFILE h, const void *pData, size_t cb) = 0;
    virtual ULONG OutputReplace(HOUTFILE h, const void *pData, size_t cb, HREMOVAL hRemoval,
                                BOOL *pfChanged) = 0;
    virtual ULONG OutputClose(HOUTFILE h) = 0;
    // Removes an output file (not a folder).
    virtual ULONG OutputRemove(HHOSTFOLDER hFolder, PCSZ pcszName) = 0;
    // The note that removes an output file should a signal end the run
    // (lib/hostsignals.h; NO_REMOVAL where a signal leaves nothing behind).
    virtual HREMOVAL OutputNote(HHOSTFOLDER hFolder, PCSZ pcszName) = 0;
    // hostCreateDir (5 if it is there), hostRemoveDir (an empty folder),
    // hostDirExists and hostHasRoom.
    virtual ULONG CreateFolder(PCSZ pcszPath) = 0;
    virtual ULONG RemoveFolder(PCSZ pcszPath) = 0;
    virtual BOOL FolderExists(PCSZ pcszPath) = 0;
    virtual BOOL HasRoom(PCSZ pcszPath, unsigned long long cbFree,
                         unsigned long long cFilesFree) = 0;

};

// The disk's output files, under the owner rule of lib/hostopen.h, never
// through a link the rule refuses. It holds nothing: the writer threads
// share it.
class DiskOutputs : public HostOutputs
{
public:
    DiskOutputs() = default;
    ~DiskOutputs() override;
    ULONG OpenFolder(PCSZ pcszPath, HHOSTFOLDER *phFolder, PBOOL pfRefused) override;
    ULONG OutputCreate(HHOSTFOLDER hFolder, PCSZ pcszName, HOUTFILE *ph) override;
    ULONG OutputOpen(HHOSTFOLDER hFolder, PCSZ pcszName, HOUTFILE *ph, BOOL *pfExisted,
                     BOOL fNewFirst = FALSE) override;
    ULONG OutputNew(HHOSTFOLDER hFolder, PCSZ pcszName, HOUTFILE *ph, BOOL *pfExisted) override;
    ULONG OutputWrite(HOUTFILE h, const void *pData, size_t cb) override;
    ULONG OutputReplace(HOUTFILE h, const void *pData, size_t cb, HREMOVAL hRemoval,
                        BOOL *pfChanged) override;
    ULONG OutputClose(HOUTFILE h) override;
    ULONG OutputRemove(HHOSTFOLDER hFolder, PCSZ pcszName) override;
    HREMOVAL OutputNote(HHOSTFOLDER hFolder, PCSZ pcszName) override;
    ULONG CreateFolder(PCSZ pcszPath) override;
    ULONG RemoveFolder(PCSZ pcszPath) override;
    BOOL FolderExists(PCSZ pcszPath) override;
    BOOL HasRoom(PCSZ pcszPath, unsigned long long cbFree,
                 unsigned long long cFilesFree) override;
};

struct DIRREF;

// The disk, under the owner rule of lib/hostopen.h and the safe rewrite of
// lib/rewrite.h. It keeps the folder of the last rewrite open for the next
// one (most runs rewrite many files of one folder), the write buffer of
// the last rewrite and the folder listings of FileExistsListed; all go
// with the object, so a fresh one (a fresh run) sees the disk anew.
class DiskFs : public HostFs
{
public:
    DiskFs();
    ~DiskFs() override;

    APIRET LoadFile(PCSZ pcszFile, PSZ *ppContent, PULONG pcbContent) override;
    ULONG QueryFileSize(PCSZ pcszFile, PULONG pcbFile) override;
    BOOL FileExists(PCSZ pcszFile) override;
    BOOL SameFile(PCSZ pcszA, PCSZ pcszB) override;
    BOOL FileExistsListed(PCSZ pcszFile, ULONG cBeforeListing) override;
    ULONG ListFiles(PCSZ pcszMask, std::vector<std::string> *pNames) override;
    ULONG FolderOpen(PCSZ pcszPath, HHOSTFOLDER *phFolder, PBOOL pfRefused) override;
    ULONG FolderList(HHOSTFOLDER hFolder, PCSZ pcszPattern, std::vector<std::string> *pFiles,
                     std::vector<HOSTSUBFOLDER> *pFolders) override;
    ULONG FolderOpenSub(HHOSTFOLDER hParent, const HOSTSUBFOLDER &sub,
                        HHOSTFOLDER *phFolder) override;
    APIRET NewFileOpen(PCSZ pcszFile, HNEWFILE *phFile, PBOOL pfRefused) override;
    APIRET RewriteOpen(HHOSTFOLDER hFolder, PCSZ pcszName, PCSZ pcszPath, BOOL fWrite,
                       HREWRITE *phRewrite, PBOOL pfRefused) override;
    BOOL QueryFileId(PCSZ pcszPath, HOSTFILEID *pId) override;
    ULONG ListFolderFiles(const std::string &strDir, PCSZ pcszPattern,
                          std::vector<std::string> *pNames, std::vector<bool> *pfLink) override;

    // Closes the folder kept for the next rewrite, so that the next one
    // opens its folder anew.
    void ForgetFolders();

    // The descriptor of /proc/self/fd that opens go through.
    HOSTPROCFDS ProcFds;
    // The listings FileExistsListed answers from.
    HostListings Listings;
    // Kept between rewrites (see lib/rewrite.cpp).
    std::shared_ptr<DIRREF> pLastDir;
    char *pSpareBuffer = nullptr;
};

// Files in memory, by path. Nothing on disk is looked at or changed. A
// path is taken as written, but "./" components and doubled "/" count for
// nothing, and "a/../" goes back. Folders exist as the folder parts of the
// files' paths (the current folder "" always). Without fKeepBytes only the
// sizes of the files written are counted (for a caller that looks at none
// of them: large outputs then take no memory); the files put in by
// PutFile keep their bytes always.
class MemoryFs : public HostFs, public HostOutputs
{
public:
    explicit MemoryFs(BOOL fKeepBytes = TRUE) : fKeepBytes(fKeepBytes) {}

    // Puts a file in place (made or replaced).
    void PutFile(const std::string &strPath, const std::string &strData);
    // Removes a file; FALSE if there was none.
    BOOL RemoveFile(const std::string &strPath);
    // The bytes of a file (empty for one written without fKeepBytes), or
    // null if there is none; *pcb (optional) gets its size.
    const std::string *File(const std::string &strPath, unsigned long long *pcb = nullptr) const;
    // Forgets every file.
    void Clear();
    // The paths of all files, sorted bytewise.
    std::vector<std::string> Paths() const;

    APIRET LoadFile(PCSZ pcszFile, PSZ *ppContent, PULONG pcbContent) override;
    ULONG QueryFileSize(PCSZ pcszFile, PULONG pcbFile) override;
    BOOL FileExists(PCSZ pcszFile) override;
    BOOL SameFile(PCSZ pcszA, PCSZ pcszB) override;
    BOOL FileExistsListed(PCSZ pcszFile, ULONG) override { return FileExists(pcszFile); }
    ULONG ListFiles(PCSZ pcszMask, std::vector<std::string> *pNames) override;
    ULONG FolderOpen(PCSZ pcszPath, HHOSTFOLDER *phFolder, PBOOL pfRefused) override;
    ULONG FolderList(HHOSTFOLDER hFolder, PCSZ pcszPattern, std::vector<std::string> *pFiles,
                     std::vector<HOSTSUBFOLDER> *pFolders) override;
    ULONG FolderOpenSub(HHOSTFOLDER hParent, const HOSTSUBFOLDER &sub,
                        HHOSTFOLDER *phFolder) override;
    APIRET NewFileOpen(PCSZ pcszFile, HNEWFILE *phFile, PBOOL pfRefused) override;
    APIRET RewriteOpen(HHOSTFOLDER hFolder, PCSZ pcszName, PCSZ pcszPath, BOOL fWrite,
                       HREWRITE *phRewrite, PBOOL pfRefused) override;
    // A file's id is its path's place in memory.
    BOOL QueryFileId(PCSZ pcszPath, HOSTFILEID *pId) override;
    // No name in memory is a link.
    ULONG ListFolderFiles(const std::string &strDir, PCSZ pcszPattern,
                          std::vector<std::string> *pNames, std::vector<bool> *pfLink) override;
    ULONG OpenFolder(PCSZ pcszPath, HHOSTFOLDER *phFolder, PBOOL pfRefused) override
    {
        return FolderOpen(pcszPath, phFolder, pfRefused);
    }
    // Output files in memory cannot fail but for a name taken by a folder
    // (5), a folder that is not there (3) and, for OutputNew, a name taken
    // (5, *pfExisted). A file removed while open is gone: its handle writes
    // into nothing. Nothing needs removing after a signal.
    ULONG OutputCreate(HHOSTFOLDER hFolder, PCSZ pcszName, HOUTFILE *ph) override;
    ULONG OutputOpen(HHOSTFOLDER hFolder, PCSZ pcszName, HOUTFILE *ph, BOOL *pfExisted,
                     BOOL fNewFirst = FALSE) override;
    ULONG OutputNew(HHOSTFOLDER hFolder, PCSZ pcszName, HOUTFILE *ph, BOOL *pfExisted) override;
    ULONG OutputWrite(HOUTFILE h, const void *pData, size_t cb) override;
    ULONG OutputReplace(HOUTFILE h, const void *pData, size_t cb, HREMOVAL hRemoval,
                        BOOL *pfChanged) override;
    ULONG OutputClose(HOUTFILE h) override;
    ULONG OutputRemove(HHOSTFOLDER hFolder, PCSZ pcszName) override;
    HREMOVAL OutputNote(HHOSTFOLDER, PCSZ) override { return NO_REMOVAL; }
    // A folder made here is there until it is removed, with or without files.
    ULONG CreateFolder(PCSZ pcszPath) override;
    ULONG RemoveFolder(PCSZ pcszPath) override;
    BOOL FolderExists(PCSZ pcszPath) override;
    BOOL HasRoom(PCSZ, unsigned long long, unsigned long long) override { return TRUE; }

    // The path in the form the files are kept under.
    static std::string Normal(const std::string &strPath);

    struct MEMFILE {
        std::string strData;
        unsigned long long cb = 0;
    };
    // The file (made empty if there was none) that a writer fills, and the
    // file under a path (null if there is none). A MEMFILE stays where it
    // is until the file is removed.
    MEMFILE *Create(const std::string &strPath);
    MEMFILE *Find(const std::string &strPath);
    const BOOL fKeepBytes;

private:
    const MEMFILE *Find(const std::string &strPath) const;
    BOOL IsFolder(const std::string &strFolder) const;
    BOOL IsFolderNormal(const std::string &strNormal) const;
    // A file under the path in its normal form (made empty if there was
    // none), and the count of the folders above a path made or removed.
    MEMFILE &Insert(const std::string &strNormal);
    void CountFolders(const std::string &strNormal, int iDelta);
    // The path of a name in a folder of this file system.
    static std::string PathIn(HHOSTFOLDER hFolder, PCSZ pcszName);
    // The output file under the path, emptied, on a new handle (under
    // m_Mutex); 5 for a folder there, 3 for a folder missing.
    ULONG OpenOutputLocked(const std::string &strPath, bool fKeep, HOUTFILE *ph,
                           BOOL *pfExisted);
    std::unordered_map<std::string, MEMFILE> m_Files;
    std::unordered_set<std::string> m_Folders; // made by CreateFolder
    // The files and made folders in or below each folder that holds any.
    std::unordered_map<std::string, size_t> m_Below;
    // The files open for output, by handle (null: a free handle, or a file
    // removed while open); fKept: a file that was there and is replaced.
    struct OPENFILE {
        MEMFILE *pFile = nullptr;
        bool fKept = false;
    };
    std::vector<OPENFILE> m_Open;
    // Writers on several threads: every call takes it.
    mutable std::recursive_mutex m_Mutex;
};



// What the handles of lib/rewrite.h and lib/dosfile.h are: the work of the
// file system they were opened on. Deleting one ends it (a rewrite not
// committed leaves the original as it was, a new file not committed leaves
// the target untouched).
struct REWRITE {
    virtual ~REWRITE() = default;
    virtual uint64_t Size() = 0;
    virtual APIRET Read(PVOID pBuffer, size_t cb, size_t *pcbRead) = 0;
    virtual APIRET Write(const void *pData, size_t cb) = 0;
    virtual APIRET WriteOriginal(uint64_t ulOffset, uint64_t cb) = 0;
    virtual APIRET WriteKept(uint64_t ulOffset, const void *pData, size_t cb) = 0;
    virtual APIRET Commit() = 0;
};
struct DOSHNEWFILE {
    virtual ~DOSHNEWFILE() = default;
    virtual APIRET Write(const void *pData, ULONG cb) = 0;
    virtual APIRET Commit(PULONG pcbWritten) = 0;
};

#endif
