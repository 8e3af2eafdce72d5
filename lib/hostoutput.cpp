// Output files by name in a folder, for a writer that opens many files of
// one folder and writes each whole (quillet's pages): made new or emptied,
// or opened for replacing their content, under the owner rule of
// lib/hostopen.h.
// They are the disk side of HostFs's output files (lib/hostfs.h).
#include "lib/host.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "lib/hostfs.h"
#include "lib/hostopen.h"
#include "lib/hostsignals.h"

namespace {
// The descriptor of /proc/self/fd for the opens of each thread that makes
// output files (a writer, the thread that makes files ahead): the opens
// through a link go through it, one descriptor per thread for the
// process's life, where a DiskFs's own is for one thread. It holds no
// state of a run, only an open descriptor of the process.
thread_local HOSTPROCFDS t_ProcFds;
} // namespace

ULONG hostCloseFile(int fd)
{
    return close(fd) == 0 ? NO_ERROR : hostErrorFromErrno(errno);
}

// The name's place on disk: a folder descriptor and a name without "/".
// For the current folder a path's folders are resolved under the rule, and
// the folder of the result is held in *pOwned.
static ULONG placeOf(HHOSTFOLDER hFolder, PCSZ pcszName, HostFd *pOwned, int *pfdDir,
                     std::string *pstrName, PBOOL pfRefused)
{
    *pfdDir = hostFolderFd(hFolder);
    PCSZ pSlash = strrchr(pcszName, '/');
    if (!pSlash) {
        *pstrName = pcszName;
        return NO_ERROR;
    }
    std::string strDir(pcszName, size_t(pSlash - pcszName) + 1);
    HOSTENTRY e;
    ULONG ulrc = hostResolve(*pfdDir, strDir.c_str(), &e);
    if (ulrc == NO_ERROR && (e.fdEntry < 0 || !S_ISDIR(e.st.st_mode)))
        ulrc = ERROR_PATH_NOT_FOUND;
    if (pfRefused)
        *pfRefused = e.fRefused;
    if (ulrc == NO_ERROR) {
        pOwned->reset(e.fdEntry);
        e.fdEntry = -1;
        *pfdDir = pOwned->fd;
        *pstrName = pSlash + 1;
    }
    hostEntryRelease(&e);
    return ulrc;
}

// Opens an existing entry that hostResolve found for hostOpenOutputFileIn:
// for reading and writing, or for writing alone when it may not be read.
static ULONG openFoundForReplace(const HOSTENTRY &e, int *pfd)
{
    ULONG ulrc = hostEntryOpen(&e, O_RDWR, pfd, &t_ProcFds);
    if (ulrc == ERROR_ACCESS_DENIED)
        ulrc = hostEntryOpen(&e, O_WRONLY, pfd, &t_ProcFds);
    return ulrc;
}

// Makes pcszName in the folder fdDir as a new, empty file, never through a
// link (-1 with errno when it cannot, EEXIST when the name is taken).
static int createNew(int fdDir, PCSZ pcszName)
{
    return openat(fdDir, pcszName, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}

// The error of a failed createNew: a folder that vanished on the way is a
// path not found.
static ULONG createError(int iErrno)
{
    return iErrno == ENOENT ? ERROR_PATH_NOT_FOUND : hostErrorFromErrno(iErrno);
}

// Opens the name pcszName in the folder fdDir, which is there, under the
// owner rule: a plain file it leads to is opened for writing (emptied
// unless fKeep; kept files are opened for reading too where they may be)
// and *pfExisted set; a link of the user's own that leads nowhere yet gets
// its file made where it leads. Anything else is refused without being
// opened. *pfRetry asks the caller to look again (a name that changed
// between the steps).
static ULONG openNamedUnderRule(int fdDir, PCSZ pcszName, bool fKeep, int *pfd, BOOL *pfExisted,
                                bool *pfRetry, PBOOL pfRefused)
{
    *pfRetry = false;
    HOSTENTRY e;
    ULONG ulrc = hostResolve(fdDir, pcszName, &e);
    if (pfRefused)
        *pfRefused = e.fRefused;
    if (ulrc != NO_ERROR) {
        hostEntryRelease(&e);
        return ulrc;
    }
    if (e.fdEntry < 0) {
        int fd = createNew(e.fdFolder, e.strName.c_str());
        int iErrno = errno;
        hostEntryRelease(&e);
        if (fd >= 0) {
            *pfd = fd;
            return NO_ERROR;
        }
        if (iErrno == EEXIST) {
            *pfRetry = true;
            return NO_ERROR;
        }
        return hostErrorFromErrno(iErrno);
    }
    // Anything but a plain file (a folder, a named pipe, a device) is
    // refused without being opened.
    if (!S_ISREG(e.st.st_mode)) {
        hostEntryRelease(&e);
        return ERROR_ACCESS_DENIED;
    }
    int fd = -1;
    if (fKeep)
        ulrc = openFoundForReplace(e, &fd);
    else {
        ulrc = hostEntryOpen(&e, O_WRONLY, &fd, &t_ProcFds);
        if (ulrc == NO_ERROR && e.st.st_size != 0 && ftruncate(fd, 0) != 0) {
            ulrc = hostErrorFromErrno(errno);
            close(fd);
            fd = -1;
        }
    }
    hostEntryRelease(&e);
    if (ulrc == NO_ERROR) {
        *pfd = fd;
        *pfExisted = TRUE;
    }
    return ulrc;
}

ULONG hostCreateOutputFileIn(HHOSTFOLDER hFolder, PCSZ pcszName, int *pfd, PBOOL pfRefused)
{
    if (pfRefused)
        *pfRefused = FALSE;
    if (!pcszName || !pfd)
        return ERROR_INVALID_PARAMETER;
    *pfd = -1;
    HostFd owned;
    int fdDir;
    std::string strName;
    ULONG ulrc = placeOf(hFolder, pcszName, &owned, &fdDir, &strName, pfRefused);
    if (ulrc != NO_ERROR)
        return ulrc;
    // A few rounds at most: a name that keeps changing between the steps is
    // another program's, and busy.
    for (int cTries = 0; cTries < 3; ++cTries) {
        // A new file needs no further look: it is plain and empty.
        int fd = createNew(fdDir, strName.c_str());
        if (fd >= 0) {
            *pfd = fd;
            return NO_ERROR;
        }
        if (errno != EEXIST)
            return createError(errno);
        BOOL fExisted = FALSE;
        bool fRetry = false;
        ulrc = openNamedUnderRule(fdDir, strName.c_str(), false, pfd, &fExisted, &fRetry, pfRefused);
        if (!fRetry)
            return ulrc;
    }
    return ERROR_SHARING_VIOLATION;
}

// The plain file pcszName in the folder fdDir that nobody else may change,
// where st (not following a link) found it: opened by name, never through
// a link, and only while it is that file (a name that changed meanwhile
// gives -1 with errno EAGAIN, to be looked at again). O_NONBLOCK keeps a
// named pipe put there meanwhile from holding the run; on a plain file it
// changes nothing.
static int openPlainForReplace(int fdDir, PCSZ pcszName, const struct stat &st)
{
    const int iFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = openat(fdDir, pcszName, O_RDWR | iFlags);
    if (fd < 0 && errno == EACCES)
        fd = openat(fdDir, pcszName, O_WRONLY | iFlags);
    if (fd < 0) {
        if (errno == ENOENT || errno == ELOOP || errno == ENXIO)
            errno = EAGAIN;
        return -1;
    }
    struct stat stOpen;
    if (fstat(fd, &stOpen) != 0 || !S_ISREG(stOpen.st_mode) || stOpen.st_dev != st.st_dev
        || stOpen.st_ino != st.st_ino) {
        close(fd);
        errno = EAGAIN;
        return -1;
    }
    return fd;
}

ULONG hostOpenOutputFileIn(HHOSTFOLDER hFolder, PCSZ pcszName, int *pfd, BOOL *pfExisted,
                           PBOOL pfRefused, BOOL fNewFirst)
{
    if (pfRefused)
        *pfRefused = FALSE;
    if (pfExisted)
        *pfExisted = FALSE;
    if (!pcszName || !pfd || !pfExisted)
        return ERROR_INVALID_PARAMETER;
    *pfd = -1;
    HostFd owned;
    int fdDir;
    std::string strName;
    ULONG ulrc = placeOf(hFolder, pcszName, &owned, &fdDir, &strName, pfRefused);
    if (ulrc != NO_ERROR)
        return ulrc;
    // In a folder that nobody else may change, a plain file found there is
    // opened by its name at once (the folder's own files are most of what a
    // run writes over); everything else goes through the owner rule.
    bool fPrivate = hFolder && fdDir == hostFolderFd(hFolder)
                    && hostFolderIsPrivate(hostFolderStat(hFolder));
    if (fNewFirst) {
        int fd = createNew(fdDir, strName.c_str());
        if (fd >= 0) {
            *pfd = fd;
            return NO_ERROR;
        }
        if (errno != EEXIST)
            return createError(errno);
    }
    for (int cTries = 0; cTries < 3; ++cTries) {
        struct stat st;
        if (fstatat(fdDir, strName.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT)
                return hostErrorFromErrno(errno);
            int fd = createNew(fdDir, strName.c_str());
            if (fd >= 0) {
                *pfd = fd;
                return NO_ERROR;
            }
            if (errno != EEXIST)
                return createError(errno);
            continue;
        }
        if (fPrivate && S_ISREG(st.st_mode)) {
            int fd = openPlainForReplace(fdDir, strName.c_str(), st);
            if (fd >= 0) {
                *pfd = fd;
                *pfExisted = TRUE;
                return NO_ERROR;
            }
            if (errno == EAGAIN)
                continue;
            return hostErrorFromErrno(errno);
        }
        bool fRetry = false;
        ulrc = openNamedUnderRule(fdDir, strName.c_str(), true, pfd, pfExisted, &fRetry, pfRefused);
        if (!fRetry)
            return ulrc;
    }
    return ERROR_SHARING_VIOLATION;
}

// TRUE if the file open on fd holds the cb bytes at p from its start (its
// size is known to be cb); FALSE also when it cannot be read.
static bool holdsBytes(int fd, const char *p, size_t cb)
{
    char abBuf[65536];
    off_t ofs = 0;
    while (cb) {
        ssize_t cbRead = pread(fd, abBuf, std::min(cb, sizeof(abBuf)), ofs);
        if (cbRead < 0 && errno == EINTR)
            continue;
        if (cbRead <= 0 || memcmp(abBuf, p, size_t(cbRead)) != 0)
            return false;
        p += cbRead;
        cb -= size_t(cbRead);
        ofs += cbRead;
    }
    return true;
}

ULONG hostReplaceFileContent(int fd, const void *pData, size_t cb, HREMOVAL hRemoval,
                             BOOL *pfChanged)
{
    if (pfChanged)
        *pfChanged = FALSE;
    const char *p = static_cast<const char *>(pData);
    struct stat st;
    if (fstat(fd, &st) != 0)
        return hostErrorFromErrno(errno);
    if ((unsigned long long)st.st_size == cb && holdsBytes(fd, p, cb)) {
        struct timespec ats[2] = {{0, UTIME_OMIT}, {0, UTIME_NOW}};
        if (futimens(fd, ats) == 0)
            return NO_ERROR;
        // A time that cannot be set is set by writing the same bytes.
    }
    {
        HostRemovalSection Section;
        hostRemovalArm(hRemoval);
    }
    if (pfChanged)
        *pfChanged = TRUE;
    // Written over and then cut, never emptied first: a file system may
    // take a file emptied and written again for a replacement that must
    // reach the disk at its close, and wait for it.
    ULONG ulrc = hostWriteAll(fd, p, cb, 0);
    if (ulrc != NO_ERROR)
        return ulrc;
    off_t ofs = off_t(cb);
    if (st.st_size > ofs && ftruncate(fd, ofs) != 0)
        return hostErrorFromErrno(errno);
    return NO_ERROR;
}

ULONG hostCreateNewFileIn(HHOSTFOLDER hFolder, PCSZ pcszName, int *pfd, BOOL *pfExisted)
{
    if (pfExisted)
        *pfExisted = FALSE;
    if (pfd)
        *pfd = -1;
    if (!pcszName || !pfd)
        return ERROR_INVALID_PARAMETER;
    int fd = createNew(hostFolderFd(hFolder), pcszName);
    if (fd < 0) {
        if (errno == EEXIST) {
            if (pfExisted)
                *pfExisted = TRUE;
            return ERROR_ACCESS_DENIED;
        }
        return createError(errno);
    }
    *pfd = fd;
    return NO_ERROR;
}

ULONG hostDeleteFileIn(HHOSTFOLDER hFolder, PCSZ pcszName)
{
    if (!pcszName)
        return ERROR_INVALID_PARAMETER;
    return unlinkat(hostFolderFd(hFolder), pcszName, 0) == 0 ? NO_ERROR : hostErrorFromErrno(errno);
}

// ---------------------------------------------------------------------------
// HostFs's output files on the disk
// ---------------------------------------------------------------------------

DiskOutputs::~DiskOutputs() = default;

ULONG DiskOutputs::OpenFolder(PCSZ pcszPath, HHOSTFOLDER *phFolder, PBOOL pfRefused)
{
    return hostFolderOpen(pcszPath, phFolder, pfRefused);
}

ULONG DiskOutputs::OutputCreate(HHOSTFOLDER hFolder, PCSZ pcszName, HOUTFILE *ph)
{
    return hostCreateOutputFileIn(hFolder, pcszName, ph);
}

ULONG DiskOutputs::OutputOpen(HHOSTFOLDER hFolder, PCSZ pcszName, HOUTFILE *ph, BOOL *pfExisted,
                         BOOL fNewFirst)
{
    return hostOpenOutputFileIn(hFolder, pcszName, ph, pfExisted, nullptr, fNewFirst);
}

ULONG DiskOutputs::OutputNew(HHOSTFOLDER hFolder, PCSZ pcszName, HOUTFILE *ph, BOOL *pfExisted)
{
    return hostCreateNewFileIn(hFolder, pcszName, ph, pfExisted);
}

ULONG DiskOutputs::OutputWrite(HOUTFILE h, const void *pData, size_t cb)
{
    return hostWriteAll(h, pData, cb);
}

ULONG DiskOutputs::OutputReplace(HOUTFILE h, const void *pData, size_t cb, HREMOVAL hRemoval,
                            BOOL *pfChanged)
{
    return hostReplaceFileContent(h, pData, cb, hRemoval, pfChanged);
}

ULONG DiskOutputs::OutputClose(HOUTFILE h)
{
    return hostCloseFile(h);
}

ULONG DiskOutputs::OutputRemove(HHOSTFOLDER hFolder, PCSZ pcszName)
{
    return hostDeleteFileIn(hFolder, pcszName);
}

HREMOVAL DiskOutputs::OutputNote(HHOSTFOLDER hFolder, PCSZ pcszName)
{
    return hostRemovalNote(pcszName, hFolder ? hostFolderFd(hFolder) : -1);
}

ULONG DiskOutputs::CreateFolder(PCSZ pcszPath)
{
    return hostCreateDir(pcszPath);
}

ULONG DiskOutputs::RemoveFolder(PCSZ pcszPath)
{
    return hostRemoveDir(pcszPath);
}

BOOL DiskOutputs::FolderExists(PCSZ pcszPath)
{
    return hostDirExists(pcszPath);
}

BOOL DiskOutputs::HasRoom(PCSZ pcszPath, unsigned long long cbFree, unsigned long long cFilesFree)
{
    return hostHasRoom(pcszPath, cbFree, cFilesFree);
}
