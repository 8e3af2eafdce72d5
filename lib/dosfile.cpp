#include "lib/dosfile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "lib/dbcs.h"
#include "lib/host.h"
#include "lib/hostfs.h"
#include "lib/hostopen.h"
#include "lib/memory.h"

namespace {
// Closes a descriptor on every way out.
struct FdCloser {
    int fd;
    ~FdCloser()
    {
        if (fd >= 0)
            close(fd);
    }
};
} // namespace

// Reads up to cb bytes; fewer only at the end of the file or on an error.
static ssize_t readFully(int fd, char *pb, size_t cb)
{
    size_t cbDone = 0;
    while (cbDone < cb) {
        ssize_t n = read(fd, pb + cbDone, cb - cbDone);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        cbDone += size_t(n);
    }
    return ssize_t(cbDone);
}

// Loads every byte of an existing plain file into a malloc'ed buffer with a
// terminating zero behind the bytes read.
static ULONG loadWhole(PCSZ pcszFile, PSZ *ppsz, ULONG *pcb)
{
    *ppsz = nullptr;
    *pcb = 0;
    // Opened first and looked at through the descriptor, so that a file
    // costs one open, one look and one read. O_NONBLOCK keeps a named pipe
    // from waiting for a writer that may never come; it is then refused as
    // no plain file. When the open fails, the file's look by name decides
    // the code, as it does for a file that is missing or no plain file.
    FdCloser file{open(pcszFile, O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    if (file.fd < 0) {
        int iErrno = errno;
        ULONG ulrc = hostQueryFileSize(pcszFile, pcb);
        *pcb = 0;
        return ulrc != NO_ERROR ? ulrc : hostErrorForPath(iErrno, pcszFile);
    }
    struct stat st;
    if (fstat(file.fd, &st) != 0)
        return hostErrorFromErrno(errno);
    if (!S_ISREG(st.st_mode))
        return ERROR_ACCESS_DENIED;
    if (uint64_t(st.st_size) > 0xFFFFFFFEu)
        return ERROR_NOT_ENOUGH_MEMORY;
    size_t cbFile = size_t(st.st_size);
    PSZ psz = static_cast<PSZ>(memAlloc(cbFile + 1));
    if (!psz)
        return ERROR_NOT_ENOUGH_MEMORY;
    ssize_t cbRead = readFully(file.fd, psz, cbFile);
    if (cbRead < 0 || size_t(cbRead) != cbFile) {
        free(psz);
        return cbRead < 0 ? hostErrorFromErrno(errno) : ERROR_NO_DATA;
    }
    psz[cbFile] = '\0';
    *ppsz = psz;
    *pcb = ULONG(cbFile);
    return NO_ERROR;
}

// The shared text load; pfnCut finds the 0x16 that ends the text.
static APIRET loadText(HostFs &fs, PCSZ pcszFile, PSZ *ppszContent, PULONG pcbRead,
                       const DBCSTABLE *pDbcs)
{
    if (pcbRead)
        *pcbRead = 0;
    if (!pcszFile || !ppszContent)
        return ERROR_INVALID_PARAMETER;
    *ppszContent = nullptr;
    PSZ psz;
    ULONG cb;
    ULONG ulrc = fs.LoadFile(pcszFile, &psz, &cb);
    if (ulrc != NO_ERROR)
        return ulrc;
    if (PSZ pCut = pDbcs ? dbcsStrChr(psz, '\x16', pDbcs) : strchr(psz, '\x16'))
        *pCut = '\0';
    *ppszContent = psz;
    if (pcbRead)
        *pcbRead = ULONG(strlen(psz)) + 1;
    return NO_ERROR;
}

APIRET doshLoadTextFile(HostFs &fs, PCSZ pcszFile, PSZ *ppszContent, PULONG pcbRead)
{
    return loadText(fs, pcszFile, ppszContent, pcbRead, nullptr);
}

APIRET doshLoadTextFileDBCS(HostFs &fs, PCSZ pcszFile, PSZ *ppszContent, PULONG pcbRead,
                            const DBCSTABLE *pDbcs)
{
    return loadText(fs, pcszFile, ppszContent, pcbRead, pDbcs ? pDbcs : &dbcsHostTable());
}

APIRET doshLoadTextFile(PCSZ pcszFile, PSZ *ppszContent, PULONG pcbRead)
{
    DiskFs disk;
    return doshLoadTextFile(disk, pcszFile, ppszContent, pcbRead);
}

APIRET doshLoadTextFileDBCS(PCSZ pcszFile, PSZ *ppszContent, PULONG pcbRead)
{
    DiskFs disk;
    return doshLoadTextFileDBCS(disk, pcszFile, ppszContent, pcbRead);
}

APIRET doshLoadFile(PCSZ pcszFile, PSZ *ppContent, PULONG pcbContent)
{
    if (pcbContent)
        *pcbContent = 0;
    if (!pcszFile || !ppContent)
        return ERROR_INVALID_PARAMETER;
    ULONG cb;
    ULONG ulrc = loadWhole(pcszFile, ppContent, &cb);
    if (ulrc == NO_ERROR && pcbContent)
        *pcbContent = cb;
    return ulrc;
}

namespace {

// A new file on disk: the temporary file beside the target, once made.
struct DISKNEWFILE final : DOSHNEWFILE {
    int fd = -1;          // the temporary file once made
    ULONG ulrc = NO_ERROR; // first failure, sticky
    ULONG ulMode = 0;     // permission bits the file gets
    uint64_t cbWritten = 0;
    int fdFolder = -1;    // the folder the target lies in (ours)
    std::string strName;  // the target's name there
    std::string strTemp;  // the temporary file's name there, once made
    std::string strTarget;
    PFNHOSTSEAM pfnSeam = nullptr;

    ~DISKNEWFILE() override;
    APIRET Write(const void *pData, ULONG cb) override;
    APIRET Commit(PULONG pcbWritten) override;
    bool HaveTemp();
};

} // namespace

// The permission bits of a newly created plain file under the current mask.
static ULONG newFileMode(void)
{
    mode_t mask = umask(0);
    umask(mask);
    return ULONG(0666 & ~mask);
}

APIRET doshDiskNewFileOpen(PCSZ pcszFile, HNEWFILE *phFile, PBOOL pfRefused, PFNHOSTSEAM pfnSeam)
{
    if (pfRefused)
        *pfRefused = FALSE;
    if (!phFile)
        return ERROR_INVALID_PARAMETER;
    *phFile = nullptr;
    if (!pcszFile || !*pcszFile)
        return ERROR_INVALID_PARAMETER;
    // The target is found once, its links followed under the owner rule,
    // and its folder is held: the temporary file is made there and renamed
    // over the name found, so a link planted later changes nothing.
    HOSTENTRY e;
    APIRET arc = hostResolve(AT_FDCWD, pcszFile, &e, pfnSeam);
    if (pfRefused)
        *pfRefused = e.fRefused;
    ULONG ulMode = newFileMode();
    if (arc == NO_ERROR && e.fdEntry >= 0) {
        if (!S_ISREG(e.st.st_mode))
            arc = ERROR_ACCESS_DENIED;
        // The rename could replace a file that the caller may not write (a
        // read-only file in a writable directory); such a file is refused as
        // opening it for writing would be.
        else if (faccessat(e.fdFolder, e.strName.c_str(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0)
            arc = hostErrorFromErrno(errno);
        ulMode = ULONG(e.st.st_mode & 07777);
    }
    int fdFolder = -1;
    if (arc == NO_ERROR) {
        fdFolder = e.fFolderOwned ? e.fdFolder : open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
        e.fFolderOwned = FALSE;
        if (fdFolder < 0)
            arc = hostErrorFromErrno(errno);
    }
    std::string strName = e.strName;
    hostEntryRelease(&e);
    if (arc != NO_ERROR)
        return arc;
    DISKNEWFILE *h = new (std::nothrow) DISKNEWFILE;
    if (!h) {
        close(fdFolder);
        return ERROR_NOT_ENOUGH_MEMORY;
    }
    h->ulMode = ulMode;
    h->fdFolder = fdFolder;
    h->strName = strName;
    h->strTarget = pcszFile;
    h->pfnSeam = pfnSeam;
    *phFile = h;
    return NO_ERROR;
}

APIRET doshNewFileOpen(PCSZ pcszFile, HNEWFILE *phFile, PBOOL pfRefused)
{
    return doshDiskNewFileOpen(pcszFile, phFile, pfRefused, nullptr);
}

APIRET doshNewFileOpen(HostFs &fs, PCSZ pcszFile, HNEWFILE *phFile, PBOOL pfRefused)
{
    return fs.NewFileOpen(pcszFile, phFile, pfRefused);
}

// The temporary file, made at the first need: a hidden name in the
// target's folder, so the rename stays on one file system and directory
// listings never show it.
bool DISKNEWFILE::HaveTemp()
{
    if (fd < 0 && ulrc == NO_ERROR)
        ulrc = rwCreateTemp(fdFolder, strName.c_str(), &strTemp, &fd);
    return ulrc == NO_ERROR;
}

APIRET DISKNEWFILE::Write(const void *pData, ULONG cb)
{
    if (ulrc != NO_ERROR)
        return ulrc;
    if (!pData && cb)
        return ulrc = ERROR_INVALID_PARAMETER;
    if (HaveTemp()) {
        ulrc = hostWriteAll(fd, pData, cb);
        if (ulrc == NO_ERROR)
            cbWritten += cb;
    }
    return ulrc;
}

// Closes and removes the temporary file unless it was put in place.
DISKNEWFILE::~DISKNEWFILE()
{
    if (fd >= 0)
        close(fd);
    if (!strTemp.empty())
        rwRemoveTemp(fdFolder, strTemp.c_str());
    if (fdFolder >= 0)
        close(fdFolder);
}

APIRET DISKNEWFILE::Commit(PULONG pcbWritten)
{
    if (ulrc == NO_ERROR)
        HaveTemp();
    if (ulrc == NO_ERROR && fchmod(fd, mode_t(ulMode)) != 0)
        ulrc = hostErrorFromErrno(errno);
    int fdTemp = fd;
    fd = -1;
    if (fdTemp >= 0 && close(fdTemp) != 0 && ulrc == NO_ERROR)
        ulrc = hostErrorFromErrno(errno);
    if (ulrc == NO_ERROR) {
        if (pfnSeam)
            pfnSeam(HOSTSTEP_NEWFILE_READY, strTarget.c_str());
        // By name in the folder held: whatever stands under the name
        // now (a link planted meanwhile, say) is replaced, not followed.
        if (renameat(fdFolder, strTemp.c_str(), fdFolder, strName.c_str()) != 0)
            ulrc = hostErrorFromErrno(errno);
    }
    if (ulrc != NO_ERROR)
        return ulrc;
    rwTempPlaced();
    strTemp.clear();
    if (pcbWritten)
        *pcbWritten = cbWritten > 0xFFFFFFFFu ? 0xFFFFFFFFu : ULONG(cbWritten);
    return NO_ERROR;
}

APIRET doshNewFileWrite(HNEWFILE hFile, const void *pData, ULONG cb)
{
    return hFile ? hFile->Write(pData, cb) : ERROR_INVALID_PARAMETER;
}

APIRET doshNewFileCommit(HNEWFILE hFile, PULONG pcbWritten)
{
    if (pcbWritten)
        *pcbWritten = 0;
    if (!hFile)
        return ERROR_INVALID_PARAMETER;
    APIRET arc = hFile->Commit(pcbWritten);
    delete hFile;
    return arc;
}

void doshNewFileAbandon(HNEWFILE hFile)
{
    delete hFile;
}
