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

static ULONG writeFully(int fd, const char *pb, size_t cb, size_t *pcbDone)
{
    *pcbDone = 0;
    while (*pcbDone < cb) {
        ssize_t n = write(fd, pb + *pcbDone, cb - *pcbDone);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return hostErrorFromErrno(errno);
        *pcbDone += size_t(n);
    }
    return NO_ERROR;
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
static APIRET loadText(PCSZ pcszFile, PSZ *ppszContent, PULONG pcbRead,
                       PSZ (*pfnCut)(PCSZ, CHAR))
{
    if (pcbRead)
        *pcbRead = 0;
    if (!pcszFile || !ppszContent)
        return ERROR_INVALID_PARAMETER;
    *ppszContent = nullptr;
    PSZ psz;
    ULONG cb;
    ULONG ulrc = loadWhole(pcszFile, &psz, &cb);
    if (ulrc != NO_ERROR)
        return ulrc;
    if (PSZ pCut = pfnCut(psz, '\x16'))
        *pCut = '\0';
    *ppszContent = psz;
    if (pcbRead)
        *pcbRead = ULONG(strlen(psz)) + 1;
    return NO_ERROR;
}

// The plain byte search for the cut byte.
static PSZ byteChr(PCSZ psz, CHAR c)
{
    return const_cast<PSZ>(strchr(psz, c));
}

APIRET doshLoadTextFile(PCSZ pcszFile, PSZ *ppszContent, PULONG pcbRead)
{
    return loadText(pcszFile, ppszContent, pcbRead, byteChr);
}

APIRET doshLoadTextFileDBCS(PCSZ pcszFile, PSZ *ppszContent, PULONG pcbRead)
{
    return loadText(pcszFile, ppszContent, pcbRead, dbcsStrChr);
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

struct DOSHNEWFILE {
    int fd;              // the temporary file once made, or the file in memory
    ULONG ulrc;          // first failure, sticky
    ULONG ulMode;        // permission bits the file gets
    uint64_t cbWritten;
    bool fInMemory;
    int fdFolder;        // the folder the target lies in (ours)
    std::string strName; // the target's name there
    std::string strTemp; // the temporary file's name there, once made
    std::string strTarget;
};

// The permission bits of a newly created plain file under the current mask.
static ULONG newFileMode(void)
{
    mode_t mask = umask(0);
    umask(mask);
    return ULONG(0666 & ~mask);
}

APIRET doshNewFileOpen(PCSZ pcszFile, HNEWFILE *phFile, PBOOL pfRefused)
{
    if (pfRefused)
        *pfRefused = FALSE;
    if (!phFile)
        return ERROR_INVALID_PARAMETER;
    *phFile = nullptr;
    if (!pcszFile || !*pcszFile)
        return ERROR_INVALID_PARAMETER;
    if (hostOutputInMemory()) {
        // No temporary file and no rename: the file in memory is the target.
        int fd = -1;
        hostCreateOutputFile(pcszFile, &fd);
        *phFile = new (std::nothrow) DOSHNEWFILE{fd, NO_ERROR, 0, 0, true, -1, "", "", pcszFile};
        if (!*phFile) {
            hostCloseFile(fd);
            hostDeleteFile(pcszFile);
            return ERROR_NOT_ENOUGH_MEMORY;
        }
        return NO_ERROR;
    }
    // The target is found once, its links followed under the owner rule,
    // and its folder is held: the temporary file is made there and renamed
    // over the name found, so a link planted later changes nothing.
    HOSTENTRY e;
    APIRET arc = hostResolve(AT_FDCWD, pcszFile, &e);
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
    HNEWFILE h = new (std::nothrow)
        DOSHNEWFILE{-1, NO_ERROR, ulMode, 0, false, fdFolder, strName, "", pcszFile};
    if (!h) {
        close(fdFolder);
        return ERROR_NOT_ENOUGH_MEMORY;
    }
    *phFile = h;
    return NO_ERROR;
}

// The temporary file, made at the first need: a hidden name in the
// target's folder, so the rename stays on one file system and directory
// listings never show it.
static bool haveTemp(HNEWFILE hFile)
{
    if (hFile->fd < 0 && hFile->ulrc == NO_ERROR)
        hFile->ulrc = hostCreateTempFileAt(hFile->fdFolder, hFile->strName.c_str(),
                                           &hFile->strTemp, &hFile->fd);
    return hFile->ulrc == NO_ERROR;
}

APIRET doshNewFileWrite(HNEWFILE hFile, const void *pData, ULONG cb)
{
    if (!hFile)
        return ERROR_INVALID_PARAMETER;
    if (hFile->ulrc != NO_ERROR)
        return hFile->ulrc;
    if (!pData && cb)
        return hFile->ulrc = ERROR_INVALID_PARAMETER;
    size_t cbDone = cb;
    if (hFile->fInMemory)
        hFile->ulrc = hostWriteFile(hFile->fd, pData, cb);
    else if (haveTemp(hFile))
        hFile->ulrc = writeFully(hFile->fd, static_cast<const char *>(pData), cb, &cbDone);
    else
        cbDone = 0;
    hFile->cbWritten += cbDone;
    return hFile->ulrc;
}

// Closes and removes the temporary file and frees the handle.
static void dropNewFile(HNEWFILE hFile)
{
    if (hFile->fInMemory) {
        if (hFile->fd >= 0)
            hostCloseFile(hFile->fd);
        hostDeleteFile(hFile->strTarget.c_str());
        delete hFile;
        return;
    }
    if (hFile->fd >= 0)
        close(hFile->fd);
    if (!hFile->strTemp.empty())
        unlinkat(hFile->fdFolder, hFile->strTemp.c_str(), 0);
    close(hFile->fdFolder);
    delete hFile;
}

APIRET doshNewFileCommit(HNEWFILE hFile, PULONG pcbWritten)
{
    if (pcbWritten)
        *pcbWritten = 0;
    if (!hFile)
        return ERROR_INVALID_PARAMETER;
    ULONG ulrc = hFile->ulrc;
    if (hFile->fInMemory) {
        // In memory: the bytes are in place already.
        hostCloseFile(hFile->fd);
        hFile->fd = -1;
    } else {
        if (ulrc == NO_ERROR && !haveTemp(hFile))
            ulrc = hFile->ulrc;
        if (ulrc == NO_ERROR && fchmod(hFile->fd, mode_t(hFile->ulMode)) != 0)
            ulrc = hostErrorFromErrno(errno);
        int fd = hFile->fd;
        hFile->fd = -1;
        if (fd >= 0 && close(fd) != 0 && ulrc == NO_ERROR)
            ulrc = hostErrorFromErrno(errno);
        if (ulrc == NO_ERROR) {
            hostSeam(HOSTSTEP_NEWFILE_READY, hFile->strTarget.c_str());
            // By name in the folder held: whatever stands under the name
            // now (a link planted meanwhile, say) is replaced, not followed.
            if (renameat(hFile->fdFolder, hFile->strTemp.c_str(), hFile->fdFolder,
                         hFile->strName.c_str()) != 0)
                ulrc = hostErrorFromErrno(errno);
        }
    }
    if (ulrc != NO_ERROR) {
        dropNewFile(hFile);
        return ulrc;
    }
    if (pcbWritten)
        *pcbWritten = hFile->cbWritten > 0xFFFFFFFFu ? 0xFFFFFFFFu : ULONG(hFile->cbWritten);
    if (hFile->fdFolder >= 0)
        close(hFile->fdFolder);
    delete hFile;
    return NO_ERROR;
}

void doshNewFileAbandon(HNEWFILE hFile)
{
    if (hFile)
        dropNewFile(hFile);
}
