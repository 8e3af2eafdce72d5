#include "lib/rewrite.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

#include "lib/host.h"
#include "lib/hostfs.h"
#include "lib/hostopen.h"

// An open folder, shared by the rewrites of the files in it. O_PATH needs
// no read permission on the folder, only the search permission every
// lookup in it needs anyway.
struct DIRREF {
    std::string strDir;
    int fd = -1;
    BOOL fOwned = TRUE;   // else the caller's folder, open as long as we are
    BOOL fSetGid = FALSE; // new files in it take the folder's group
    gid_t gid = 0;
    BOOL fPrivate = FALSE; // nobody else may change its entries
    ~DIRREF()
    {
        if (fd >= 0 && fOwned)
            close(fd);
    }
};

namespace {

// The temporary file the signal handler removes: its folder and name. The
// name is complete before the folder is published, and the folder is
// withdrawn before the name changes, so the handler never sees a torn name.
// The handler reaches them only here, so they stay at file scope.
volatile sig_atomic_t G_fdSignalDir = -1;
char G_szSignalName[256];

// Bytes of new content gathered before they are written. Like the read
// buffer it is small enough to stay in the processor's cache while the
// kernel copies it: writes of a megabyte at a time take twice as long.
const size_t RW_BUFFER = 128 << 10;

// A lock another holds is tried again this often, this far apart (about
// a second in all), before the file counts as busy.
const int LOCK_TRIES = 100;
const long LOCK_PAUSE_NS = 10 * 1000 * 1000;
// New opens of a name that another run keeps replacing while we wait.
const int MAX_REOPENS = 100;

} // namespace

struct DISKREWRITE final : REWRITE {
    DiskFs *pOwner = nullptr;     // keeps the folder and buffer for the next, or null
    PFNHOSTSEAM pfnSeam = nullptr;
    std::string strPath;          // as the caller named it, for the seam
    std::shared_ptr<DIRREF> pDir; // folder of the file actually opened
    std::string strName;          // its name in that folder
    int fd = -1;                  // the original, locked when writing
    struct stat stOpened;         // the original as the lock found it
    BOOL fWrite = FALSE;
    std::string strTemp;          // temporary name in the folder, "" for none
    int fdTemp = -1;
    APIRET arcWrite = NO_ERROR;   // first failure of the new content
    char *pBuffer = nullptr;
    size_t cbBuffered = 0;
    uint64_t cbHole = 0;          // new content after the buffered bytes
                                  // that is a hole, not yet skipped over
    uint64_t ulReadPos = 0;       // next byte of the original for rwRead
    BOOL fMayHaveHoles = FALSE;   // fewer blocks than bytes: a sparse file
    uint64_t ulRegionStart = 0;   // the region of the original last looked
    uint64_t ulRegionEnd = 0;     // up, from its start to its end, and
    BOOL fRegionHole = FALSE;     // whether it is a hole
    BOOL fCommitted = FALSE;

    ~DISKREWRITE() override;
    uint64_t Size() override { return uint64_t(stOpened.st_size); }
    APIRET Read(PVOID pBuffer, size_t cb, size_t *pcbRead) override;
    APIRET Write(const void *pData, size_t cb) override;
    APIRET WriteOriginal(uint64_t ulOffset, uint64_t cb) override;
    APIRET WriteKept(uint64_t ulOffset, const void *pData, size_t cb) override;
    APIRET Commit() override;
    void Seam(HOSTSTEP step) const
    {
        if (pfnSeam)
            pfnSeam(step, strPath.c_str());
    }
};

static void onCleanupSignal(int iSignal)
{
    int fdDir = G_fdSignalDir;
    if (fdDir >= 0)
        unlinkat(fdDir, G_szSignalName, 0);
    // The handler was installed for one delivery: the signal raised again
    // ends the process as it would have without us.
    raise(iSignal);
}

void rwPrepareSignals(void)
{
    hostIgnoreFileSizeSignal();
    signal(SIGPIPE, SIG_IGN);
    for (int iSignal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction saOld;
        if (sigaction(iSignal, nullptr, &saOld) == 0 && saOld.sa_handler == SIG_IGN)
            continue;
        struct sigaction sa;
        memset(&sa, 0, sizeof(sa));
        sa.sa_handler = onCleanupSignal;
        sa.sa_flags = SA_RESETHAND;
        sigemptyset(&sa.sa_mask);
        sigaction(iSignal, &sa, nullptr);
    }
}

// Splits a path at its last "/" into folder (with the "/", or "") and name.
static void splitPath(const std::string &strPath, std::string *pstrDir, std::string *pstrName)
{
    size_t ofs = strPath.rfind('/');
    *pstrDir = ofs == std::string::npos ? std::string() : strPath.substr(0, ofs + 1);
    *pstrName = strPath.substr(ofs == std::string::npos ? 0 : ofs + 1);
}

static void takeFolderInfo(DIRREF *pDir, const struct stat &st)
{
    pDir->fSetGid = (st.st_mode & S_ISGID) ? TRUE : FALSE;
    pDir->gid = st.st_gid;
    pDir->fPrivate = hostFolderIsPrivate(&st);
}

// A folder of our own for the descriptor fd (taken over).
static std::shared_ptr<DIRREF> ownFolder(const std::string &strDir, int fd)
{
    auto pDir = std::make_shared<DIRREF>();
    pDir->strDir = strDir;
    pDir->fd = fd;
    struct stat st;
    if (fstat(fd, &st) == 0)
        takeFolderInfo(pDir.get(), st);
    return pDir;
}

// Opens the folder of a path; its links are followed under the owner rule.
// The folder of the last file is kept by the file system pFs (if any):
// most runs rewrite many files of one folder.
static APIRET openDir(DiskFs *pFs, const std::string &strDir, std::shared_ptr<DIRREF> *ppDir,
                      PBOOL pfRefused)
{
    if (pFs && pFs->pLastDir && pFs->pLastDir->strDir == strDir) {
        *ppDir = pFs->pLastDir;
        return NO_ERROR;
    }
    int fd;
    if (strDir.empty()) {
        fd = open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return hostErrorFromErrno(errno);
    } else {
        HOSTENTRY e;
        APIRET arc = hostResolve(AT_FDCWD, strDir.c_str(), &e, pFs ? pFs->pfnSeam : nullptr);
        if (arc == NO_ERROR && (e.fdEntry < 0 || !S_ISDIR(e.st.st_mode)))
            arc = ERROR_PATH_NOT_FOUND;
        *pfRefused = e.fRefused;
        fd = e.fdEntry;
        e.fdEntry = -1;
        hostEntryRelease(&e);
        if (arc != NO_ERROR)
            return arc;
    }
    *ppDir = ownFolder(strDir, fd);
    if (pFs)
        pFs->pLastDir = *ppDir;
    return NO_ERROR;
}

// Takes the lock without waiting for it; a lock another holds is tried
// again for about a second, then the file is busy: a run never hangs on a
// lock anyone who may read the file can take and keep.
static APIRET lockExclusive(DISKREWRITE *h)
{
    if (flock(h->fd, LOCK_EX | LOCK_NB) == 0)
        return NO_ERROR;
    if (errno == EWOULDBLOCK) {
        h->Seam(HOSTSTEP_REWRITE_LOCK_WAIT);
        for (int cTries = 0; cTries < LOCK_TRIES; ++cTries) {
            struct timespec ts = {0, LOCK_PAUSE_NS};
            nanosleep(&ts, nullptr);
            if (flock(h->fd, LOCK_EX | LOCK_NB) == 0)
                return NO_ERROR;
            if (errno != EWOULDBLOCK && errno != EINTR)
                return hostErrorFromErrno(errno);
        }
        return ERROR_SHARING_VIOLATION;
    }
    // A file system without advisory locks: the checks before the rename
    // still guard the rewrite.
    if (errno == ENOLCK || errno == EOPNOTSUPP || errno == ENOSYS || errno == EINVAL)
        return NO_ERROR;
    return hostErrorFromErrno(errno);
}

// TRUE if the name in the folder still refers to the open file.
static bool nameRefersToOpened(const DISKREWRITE *h)
{
    struct stat st;
    return fstatat(h->pDir->fd, h->strName.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0
           && st.st_dev == h->stOpened.st_dev && st.st_ino == h->stOpened.st_ino;
}

static void closeOriginal(DISKREWRITE *h)
{
    if (h->fd >= 0)
        close(h->fd);
    h->fd = -1;
}

// Not an error: the name was given to another file while we waited for the
// lock, which must be opened anew.
const APIRET RW_REOPEN = 0xFFFFFFFFu;

// Opens the plain file that the name names in the folder pBase, following
// links under the owner rule, and locks it when writing; fills pDir,
// strName, fd and stOpened of h. The file is looked at through an O_PATH
// descriptor first and opened only once it is known to be a plain file
// that the rule lets us reach, so that no device or named pipe is ever
// opened and no lock is taken on a file we may not touch.
static APIRET openResolved(DISKREWRITE *h, const std::shared_ptr<DIRREF> &pBase,
                           const std::string &strName, PBOOL pfRefused)
{
    // In a folder nobody else may change, the name cannot be swapped for
    // anything between a look and an open: a plain name is opened at once
    // (the look costs as much as the reading of a small file). Only a link
    // takes the way of the look.
    h->fd = -1;
    if (pBase->fPrivate) {
        h->fd = openat(pBase->fd, strName.c_str(),
                       O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (h->fd < 0 && errno != ELOOP)
            return hostErrorForPath(errno, (pBase->strDir + strName).c_str());
        if (h->fd >= 0) {
            h->pDir = pBase;
            h->strName = strName;
        }
    }
    HOSTENTRY e;
    APIRET arc = h->fd >= 0 ? NO_ERROR : hostResolve(pBase->fd, strName.c_str(), &e, h->pfnSeam);
    *pfRefused = e.fRefused;
    if (h->fd >= 0) {
        // opened at once
    } else if (arc == NO_ERROR && e.fdEntry < 0)
        arc = ERROR_FILE_NOT_FOUND;
    else if (arc == NO_ERROR && !S_ISREG(e.st.st_mode))
        arc = ERROR_ACCESS_DENIED;
    else if (arc == NO_ERROR)
        arc = hostEntryOpen(&e, O_RDONLY, &h->fd, h->pOwner ? &h->pOwner->ProcFds : nullptr);
    if (arc == NO_ERROR && e.fdFolder >= 0) {
        // The rename goes into the folder the file was found in.
        if (e.fFolderOwned) {
            h->pDir = ownFolder(pBase->strDir, e.fdFolder);
            e.fFolderOwned = FALSE;
        } else {
            h->pDir = pBase;
        }
        h->strName = e.strName;
    }
    hostEntryRelease(&e);
    if (arc != NO_ERROR)
        return arc;
    // The lock comes before the final look, so that what is found below is
    // what the lock holds.
    if (h->fWrite) {
        arc = lockExclusive(h);
        if (arc == ERROR_SHARING_VIOLATION)
            *pfRefused = TRUE;
        if (arc != NO_ERROR)
            return arc;
        h->Seam(HOSTSTEP_REWRITE_LOCKED);
    }
    if (fstat(h->fd, &h->stOpened) != 0)
        return hostErrorFromErrno(errno);
    if (!S_ISREG(h->stOpened.st_mode))
        return ERROR_ACCESS_DENIED;
    // Another run may have renamed its new file over the name while we
    // waited: then the lock is on a file nobody will see again.
    if (h->fWrite && !nameRefersToOpened(h))
        return RW_REOPEN;
    return NO_ERROR;
}

// The open of a rewrite from the folder pBase.
static APIRET openIn(DiskFs *pFs, const std::shared_ptr<DIRREF> &pBase, const std::string &strName,
                     PCSZ pcszPath, BOOL fWrite, HREWRITE *phRewrite, PBOOL pfRefused)
{
    BOOL fRefused = FALSE;
    DISKREWRITE *h = new DISKREWRITE;
    h->pOwner = pFs;
    h->pfnSeam = pFs ? pFs->pfnSeam : nullptr;
    h->strPath = pcszPath;
    h->fWrite = fWrite;
    APIRET arc = RW_REOPEN;
    for (int cOpens = 0; arc == RW_REOPEN; ++cOpens) {
        closeOriginal(h);
        arc = cOpens > MAX_REOPENS ? ERROR_SHARING_VIOLATION
                                   : openResolved(h, pBase, strName, &fRefused);
    }
    if (arc != NO_ERROR) {
        if (pfRefused)
            *pfRefused = fRefused;
        delete h;
        return arc;
    }
    *phRewrite = h;
    return NO_ERROR;
}

APIRET rwDiskOpen(DiskFs *pFs, HHOSTFOLDER hFolder, PCSZ pcszName, PCSZ pcszPath, BOOL fWrite,
                  HREWRITE *phRewrite, PBOOL pfRefused)
{
    if (pfRefused)
        *pfRefused = FALSE;
    if (!phRewrite)
        return ERROR_INVALID_PARAMETER;
    *phRewrite = nullptr;
    if (!pcszPath || !*pcszPath || (hFolder && (!pcszName || !*pcszName)))
        return ERROR_INVALID_PARAMETER;
    std::shared_ptr<DIRREF> pBase;
    std::string strName;
    if (hFolder) {
        pBase = std::make_shared<DIRREF>();
        pBase->strDir = hostFolderPath(hFolder);
        pBase->fd = hostFolderFd(hFolder);
        pBase->fOwned = FALSE;
        if (const struct stat *pst = hostFolderStat(hFolder))
            takeFolderInfo(pBase.get(), *pst);
        strName = pcszName;
    } else {
        std::string strDir;
        splitPath(pcszPath, &strDir, &strName);
        BOOL fRefused = FALSE;
        APIRET arc = openDir(pFs, strDir, &pBase, &fRefused);
        if (arc != NO_ERROR) {
            if (pfRefused)
                *pfRefused = fRefused;
            return arc;
        }
    }
    return openIn(pFs, pBase, strName, pcszPath, fWrite, phRewrite, pfRefused);
}

APIRET rwOpen(PCSZ pcszPath, BOOL fWrite, HREWRITE *phRewrite, PBOOL pfRefused)
{
    return rwDiskOpen(nullptr, nullptr, nullptr, pcszPath, fWrite, phRewrite, pfRefused);
}

APIRET rwOpenIn(HHOSTFOLDER hFolder, PCSZ pcszName, PCSZ pcszPath, BOOL fWrite,
                HREWRITE *phRewrite, PBOOL pfRefused)
{
    if (HostFs *pFs = hostFolderFs(hFolder))
        return pFs->RewriteOpen(hFolder, pcszName, pcszPath, fWrite, phRewrite, pfRefused);
    return rwDiskOpen(nullptr, hFolder, pcszName, pcszPath, fWrite, phRewrite, pfRefused);
}

uint64_t rwSize(HREWRITE h)
{
    return h ? h->Size() : 0;
}

APIRET rwRead(HREWRITE h, PVOID pBuffer, size_t cb, size_t *pcbRead)
{
    *pcbRead = 0;
    if (!h || !pBuffer)
        return ERROR_INVALID_PARAMETER;
    return h->Read(pBuffer, cb, pcbRead);
}

APIRET rwWrite(HREWRITE h, const void *pData, size_t cb)
{
    return h ? h->Write(pData, cb) : ERROR_INVALID_PARAMETER;
}

APIRET rwWriteOriginal(HREWRITE h, uint64_t ulOffset, uint64_t cb)
{
    return h ? h->WriteOriginal(ulOffset, cb) : ERROR_INVALID_PARAMETER;
}

APIRET rwWriteKept(HREWRITE h, uint64_t ulOffset, const void *pData, size_t cb)
{
    return h ? h->WriteKept(ulOffset, pData, cb) : ERROR_INVALID_PARAMETER;
}

APIRET rwCommit(HREWRITE h)
{
    return h ? h->Commit() : ERROR_INVALID_PARAMETER;
}

void rwClose(HREWRITE h)
{
    delete h;
}

APIRET DISKREWRITE::Read(PVOID pBuffer, size_t cb, size_t *pcbRead)
{
    DISKREWRITE *h = this;
    // By position, not through the file offset, which the look for holes
    // moves.
    char *pb = static_cast<char *>(pBuffer);
    while (*pcbRead < cb) {
        ssize_t n = pread(h->fd, pb + *pcbRead, cb - *pcbRead, off_t(h->ulReadPos));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return hostErrorFromErrno(errno);
        if (n == 0)
            break;
        *pcbRead += size_t(n);
        h->ulReadPos += uint64_t(n);
    }
    return NO_ERROR;
}

static void withdrawSignalName()
{
    G_fdSignalDir = -1;
    std::atomic_signal_fence(std::memory_order_seq_cst);
}

// Six letters and digits that differ from call to call and from process
// to process: the end of a temporary name. Taken from the clock and the
// process number each time, so that nothing is kept between calls; a name
// that is taken is simply tried again.
static std::string tempSuffix(int iTry)
{
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    uint64_t ulState = (uint64_t(getpid()) << 32) ^ uint64_t(ts.tv_nsec)
                       ^ (uint64_t(ts.tv_sec) << 20) ^ (uint64_t(iTry) << 48) ^ 1;
    static const char achDigits[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string str;
    for (int i = 0; i < 6; ++i) {
        ulState ^= ulState << 13;
        ulState ^= ulState >> 7;
        ulState ^= ulState << 17;
        str += achDigits[ulState % 62];
    }
    return str;
}

APIRET rwCreateTemp(int fdFolder, PCSZ pcszName, std::string *pstrTemp, int *pfd)
{
    *pfd = -1;
    // Only the start of a long name is used, so that the temporary name
    // stays within the length a directory entry may have.
    std::string strBase = "." + std::string(pcszName).substr(0, TEMP_NAME_KEEP) + ".";
    for (int cTries = 0; cTries < 100; ++cTries) {
        std::string strTemp = strBase + tempSuffix(cTries);
        // Published before it exists, so that no signal finds a file it
        // does not know of; removing a name not yet created does no harm.
        withdrawSignalName();
        memcpy(G_szSignalName, strTemp.c_str(), strTemp.size() + 1);
        std::atomic_signal_fence(std::memory_order_seq_cst);
        G_fdSignalDir = fdFolder;
        int fd = openat(fdFolder, strTemp.c_str(),
                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            *pfd = fd;
            *pstrTemp = strTemp;
            return NO_ERROR;
        }
        withdrawSignalName();
        if (errno != EEXIST)
            return errno == ENOENT ? ERROR_PATH_NOT_FOUND : hostErrorFromErrno(errno);
    }
    return ERROR_ACCESS_DENIED;
}

void rwRemoveTemp(int fdFolder, PCSZ pcszTemp)
{
    unlinkat(fdFolder, pcszTemp, 0);
    withdrawSignalName();
}

void rwTempPlaced(void)
{
    withdrawSignalName();
}

// Creates the hidden temporary file beside the original, in the same folder
// so that the rename stays on one file system.
static APIRET createTemp(DISKREWRITE *h)
{
    // The rename could replace a file that the user may not write (a
    // read-only file in a writable folder); such a file is refused as
    // opening it for writing would be.
    if (faccessat(h->pDir->fd, h->strName.c_str(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0)
        return hostErrorFromErrno(errno);
    APIRET arc = rwCreateTemp(h->pDir->fd, h->strName.c_str(), &h->strTemp, &h->fdTemp);
    if (arc != NO_ERROR)
        return arc;
    // Holes are looked for only where there can be some, so that the copy
    // of a plain file costs no call more.
    h->fMayHaveHoles = uint64_t(h->stOpened.st_blocks) * 512 < uint64_t(h->stOpened.st_size);
    if (h->pOwner && h->pOwner->pSpareBuffer) {
        h->pBuffer = h->pOwner->pSpareBuffer;
        h->pOwner->pSpareBuffer = nullptr;
    } else {
        h->pBuffer = static_cast<char *>(malloc(RW_BUFFER));
        if (!h->pBuffer)
            return ERROR_NOT_ENOUGH_MEMORY;
    }
    return NO_ERROR;
}

static APIRET flushBuffer(DISKREWRITE *h)
{
    APIRET arc = hostWriteAll(h->fdTemp, h->pBuffer, h->cbBuffered);
    h->cbBuffered = 0;
    return arc;
}

// Makes the hole owed to the new content before more bytes follow it: what
// is buffered is written, and the position moves over the hole, which the
// file system leaves unallocated.
static APIRET placeHole(DISKREWRITE *h)
{
    APIRET arc = flushBuffer(h);
    if (arc == NO_ERROR && lseek(h->fdTemp, off_t(h->cbHole), SEEK_CUR) < 0)
        arc = hostErrorFromErrno(errno);
    h->cbHole = 0;
    return arc;
}

// Whether the original has a hole at ulOffset; *pulEnd receives the end of
// that hole or data region. The last region found serves the calls inside
// it, so a file is asked once per region. Where the system cannot tell
// holes (or the file grew since it was opened), all is data.
static bool holeAt(DISKREWRITE *h, uint64_t ulOffset, uint64_t *pulEnd)
{
    if (!h->fMayHaveHoles) {
        *pulEnd = UINT64_MAX;
        return false;
    }
    if (ulOffset < h->ulRegionStart || ulOffset >= h->ulRegionEnd) {
        uint64_t cbSize = uint64_t(h->stOpened.st_size);
        h->ulRegionStart = ulOffset;
        off_t ofsData = lseek(h->fd, off_t(ulOffset), SEEK_DATA);
        if (ofsData < 0) {
            // No data from here on: a hole up to the end, or the end itself.
            h->fRegionHole = errno == ENXIO && ulOffset < cbSize;
            h->ulRegionEnd = h->fRegionHole ? cbSize : UINT64_MAX;
            if (errno != ENXIO)
                h->fMayHaveHoles = FALSE;
        } else if (uint64_t(ofsData) > ulOffset) {
            h->fRegionHole = TRUE;
            h->ulRegionEnd = uint64_t(ofsData);
        } else {
            off_t ofsHole = lseek(h->fd, off_t(ulOffset), SEEK_HOLE);
            h->fRegionHole = FALSE;
            h->ulRegionEnd = ofsHole > off_t(ulOffset) ? uint64_t(ofsHole) : UINT64_MAX;
        }
    }
    *pulEnd = h->ulRegionEnd;
    return h->fRegionHole;
}

// Sets up the temporary file on the first write; FALSE (with h->arcWrite
// set) once anything has failed.
static bool readyToWrite(DISKREWRITE *h)
{
    if (h->arcWrite == NO_ERROR && !h->fWrite)
        h->arcWrite = ERROR_INVALID_PARAMETER;
    if (h->arcWrite == NO_ERROR && h->fdTemp < 0)
        h->arcWrite = createTemp(h);
    return h->arcWrite == NO_ERROR;
}

// Appends bytes from memory to the new content.
static APIRET appendBytes(DISKREWRITE *h, const char *pb, size_t cb)
{
    if (cb > 0 && h->cbHole > 0)
        h->arcWrite = placeHole(h);
    while (cb > 0 && h->arcWrite == NO_ERROR) {
        if (h->cbBuffered == 0 && cb >= RW_BUFFER) {
            h->arcWrite = hostWriteAll(h->fdTemp, pb, cb);
            break;
        }
        size_t cbPart = std::min(cb, RW_BUFFER - h->cbBuffered);
        memcpy(h->pBuffer + h->cbBuffered, pb, cbPart);
        h->cbBuffered += cbPart;
        pb += cbPart;
        cb -= cbPart;
        if (h->cbBuffered == RW_BUFFER)
            h->arcWrite = flushBuffer(h);
    }
    return h->arcWrite;
}

APIRET DISKREWRITE::Write(const void *pData, size_t cb)
{
    DISKREWRITE *h = this;
    if (!readyToWrite(h))
        return h->arcWrite;
    return appendBytes(h, static_cast<const char *>(pData), cb);
}

// Appends cb bytes of the original's data that start at ulOffset.
static APIRET appendOriginal(DISKREWRITE *h, uint64_t ulOffset, uint64_t cb)
{
    if (cb > 0 && h->cbHole > 0)
        h->arcWrite = placeHole(h);
    while (cb > 0 && h->arcWrite == NO_ERROR) {
        if (h->cbBuffered == RW_BUFFER) {
            h->arcWrite = flushBuffer(h);
            continue;
        }
        size_t cbPart = size_t(std::min<uint64_t>(cb, RW_BUFFER - h->cbBuffered));
        ssize_t n = pread(h->fd, h->pBuffer + h->cbBuffered, cbPart, off_t(ulOffset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // The original got shorter under us: it is busy.
            h->arcWrite = n < 0 ? hostErrorFromErrno(errno) : ERROR_SHARING_VIOLATION;
            break;
        }
        h->cbBuffered += size_t(n);
        ulOffset += uint64_t(n);
        cb -= uint64_t(n);
    }
    return h->arcWrite;
}

APIRET DISKREWRITE::WriteOriginal(uint64_t ulOffset, uint64_t cb)
{
    DISKREWRITE *h = this;
    if (!readyToWrite(h))
        return h->arcWrite;
    while (cb > 0 && h->arcWrite == NO_ERROR) {
        uint64_t ulEnd;
        bool fHole = holeAt(h, ulOffset, &ulEnd);
        uint64_t cbRun = std::min(cb, ulEnd - ulOffset);
        if (fHole)
            h->cbHole += cbRun;
        else
            appendOriginal(h, ulOffset, cbRun);
        ulOffset += cbRun;
        cb -= cbRun;
    }
    return h->arcWrite;
}

APIRET DISKREWRITE::WriteKept(uint64_t ulOffset, const void *pData, size_t cb)
{
    DISKREWRITE *h = this;
    if (!readyToWrite(h))
        return h->arcWrite;
    const char *pb = static_cast<const char *>(pData);
    while (cb > 0 && h->arcWrite == NO_ERROR) {
        uint64_t ulEnd;
        bool fHole = holeAt(h, ulOffset, &ulEnd);
        size_t cbRun = size_t(std::min<uint64_t>(cb, ulEnd - ulOffset));
        if (fHole)
            h->cbHole += cbRun;
        else
            appendBytes(h, pb, cbRun);
        ulOffset += cbRun;
        pb += cbRun;
        cb -= cbRun;
    }
    return h->arcWrite;
}

// Copies every extended attribute that can be copied; ACLs are among them.
static void copyAttributes(int fdFrom, int fdTo)
{
    std::vector<char> achNames(1024);
    ssize_t cbNames;
    while ((cbNames = flistxattr(fdFrom, achNames.data(), achNames.size())) < 0) {
        if (errno != ERANGE)
            return;
        ssize_t cbNeed = flistxattr(fdFrom, nullptr, 0);
        if (cbNeed < 0)
            return;
        achNames.resize(size_t(cbNeed) + 1024);
    }
    std::vector<char> achValue(1024);
    for (ssize_t ofs = 0; ofs < cbNames; ofs += ssize_t(strlen(&achNames[size_t(ofs)])) + 1) {
        PCSZ pcszName = &achNames[size_t(ofs)];
        ssize_t cbValue;
        while ((cbValue = fgetxattr(fdFrom, pcszName, achValue.data(), achValue.size())) < 0) {
            if (errno != ERANGE)
                break;
            ssize_t cbNeed = fgetxattr(fdFrom, pcszName, nullptr, 0);
            if (cbNeed < 0)
                break;
            achValue.resize(size_t(cbNeed) + 1024);
        }
        if (cbValue >= 0)
            fsetxattr(fdTo, pcszName, achValue.data(), size_t(cbValue), 0);
    }
}

// Owner, group, permission bits and attributes of the original for the
// temporary file. Whoever may not give the file to its owner must not hand
// out the owner's privileges either: then set-user-ID and set-group-ID go.
static APIRET copyOwnership(DISKREWRITE *h)
{
    const struct stat &st = h->stOpened;
    mode_t mode = st.st_mode & 07777;
    // The other names keep the old file; privileges for the new one too
    // would make two programs of one.
    if (st.st_nlink > 1)
        mode &= ~mode_t(S_ISUID | S_ISGID);
    gid_t gidNew = h->pDir->fSetGid ? h->pDir->gid : getegid();
    if (st.st_uid != geteuid() || st.st_gid != gidNew) {
        if (fchown(h->fdTemp, st.st_uid, st.st_gid) != 0) {
            mode &= ~mode_t(S_ISUID | S_ISGID);
            if (fchown(h->fdTemp, uid_t(-1), st.st_gid) != 0) {
                // the group of the folder or of the user stays
            }
        }
    }
    if (fchmod(h->fdTemp, mode) != 0)
        return hostErrorFromErrno(errno);
    copyAttributes(h->fd, h->fdTemp);
    return NO_ERROR;
}

static bool sameTime(const struct timespec &ts1, const struct timespec &ts2)
{
    return ts1.tv_sec == ts2.tv_sec && ts1.tv_nsec == ts2.tv_nsec;
}

// TRUE if the original is still the file that was opened, as it was. A
// writer can set the modification time back; the inode change time only the
// system sets, at every write, so a change of the same size is seen too.
static bool unchangedSinceOpened(const DISKREWRITE *h)
{
    struct stat st;
    return nameRefersToOpened(h) && fstat(h->fd, &st) == 0
           && st.st_size == h->stOpened.st_size
           && sameTime(st.st_mtim, h->stOpened.st_mtim)
           && sameTime(st.st_ctim, h->stOpened.st_ctim);
}

APIRET DISKREWRITE::Commit()
{
    DISKREWRITE *h = this;
    if (!readyToWrite(h))
        return h->arcWrite;
    APIRET arc = flushBuffer(h);
    // A hole at the end is made by the size alone.
    if (arc == NO_ERROR && h->cbHole > 0) {
        off_t ofsEnd = lseek(h->fdTemp, 0, SEEK_CUR);
        if (ofsEnd < 0 || ftruncate(h->fdTemp, ofsEnd + off_t(h->cbHole)) != 0)
            arc = hostErrorFromErrno(errno);
        h->cbHole = 0;
    }
    if (arc == NO_ERROR)
        arc = copyOwnership(h);
    if (close(h->fdTemp) != 0 && arc == NO_ERROR)
        arc = hostErrorFromErrno(errno);
    h->fdTemp = -1;
    if (arc == NO_ERROR) {
        h->Seam(HOSTSTEP_REWRITE_BEFORE_RENAME);
        if (!unchangedSinceOpened(h))
            arc = ERROR_SHARING_VIOLATION;
    }
    if (arc == NO_ERROR
        && renameat(h->pDir->fd, h->strTemp.c_str(), h->pDir->fd, h->strName.c_str()) != 0)
        arc = hostErrorFromErrno(errno);
    if (arc == NO_ERROR) {
        rwTempPlaced();
        h->fCommitted = TRUE;
    }
    h->arcWrite = arc;
    return arc;
}

DISKREWRITE::~DISKREWRITE()
{
    DISKREWRITE *h = this;
    if (h->fdTemp >= 0)
        close(h->fdTemp);
    if (!h->strTemp.empty() && !h->fCommitted)
        rwRemoveTemp(h->pDir->fd, h->strTemp.c_str());
    closeOriginal(h);
    if (h->pBuffer && h->pOwner && !h->pOwner->pSpareBuffer)
        h->pOwner->pSpareBuffer = h->pBuffer;
    else
        free(h->pBuffer);
}
