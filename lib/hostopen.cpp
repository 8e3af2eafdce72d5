#include "lib/hostopen.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <pthread.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include "lib/host.h"
#include "lib/hostsignals.h"

namespace {

// Links followed for one path before the chain counts as a loop.
const int MAX_LINKS = 40;

PFNHOSTSEAM G_pfnSeam = nullptr;

// A descriptor closed on every way out unless it is taken.
struct Fd {
    int fd = -1;
    ~Fd() { reset(-1); }
    void reset(int fdNew)
    {
        if (fd >= 0)
            close(fd);
        fd = fdNew;
    }
    int take()
    {
        int f = fd;
        fd = -1;
        return f;
    }
};

struct WALK {
    int cLinks = 0;
    BOOL fRefused = FALSE;
};

ULONG walkPath(int fdBase, const std::string &strPath, WALK &w, HOSTENTRY &e);

// The text of the link open on fdLink (O_PATH), sized by its information.
bool readLinkText(int fdLink, const struct stat &st, std::string *pstr)
{
    std::vector<char> ach(size_t(st.st_size > 0 ? st.st_size : 255) + 1);
    for (;;) {
        ssize_t cb = readlinkat(fdLink, "", ach.data(), ach.size());
        if (cb < 0)
            return false;
        if (size_t(cb) < ach.size()) {
            pstr->assign(ach.data(), size_t(cb));
            return true;
        }
        ach.resize(ach.size() * 2);
    }
}

// Follows the link open on fdLink, which lies in the folder fdDir: its text
// is walked from there, and the rule is then checked against what it led to.
ULONG followLink(int fdDir, int fdLink, const struct stat &stLink, WALK &w, HOSTENTRY &e)
{
    if (++w.cLinks > MAX_LINKS)
        return hostErrorFromErrno(ELOOP);
    if (stLink.st_nlink > 1) {
        w.fRefused = TRUE;
        return ERROR_ACCESS_DENIED;
    }
    std::string strText;
    if (!readLinkText(fdLink, stLink, &strText))
        return hostErrorFromErrno(errno);
    if (strText.empty())
        return ERROR_FILE_NOT_FOUND;
    ULONG ulrc = walkPath(fdDir, strText, w, e);
    if (ulrc != NO_ERROR)
        return ulrc;
    bool fAllowed = stLink.st_uid == geteuid()
                    || (e.fdEntry >= 0 && e.st.st_uid == stLink.st_uid);
    if (!fAllowed) {
        hostEntryRelease(&e);
        w.fRefused = TRUE;
        return ERROR_ACCESS_DENIED;
    }
    return NO_ERROR;
}

// The folder to go on from after the component open on fd (fst its
// information): the folder itself, or what the link leads to; 3 for
// anything else.
ULONG enterFolder(int fdDir, Fd &fd, const struct stat &st, WALK &w, Fd &cur)
{
    if (S_ISDIR(st.st_mode)) {
        cur.reset(fd.take());
        return NO_ERROR;
    }
    if (!S_ISLNK(st.st_mode))
        return ERROR_PATH_NOT_FOUND;
    HOSTENTRY sub;
    ULONG ulrc = followLink(fdDir, fd.fd, st, w, sub);
    if (ulrc == NO_ERROR && (sub.fdEntry < 0 || !S_ISDIR(sub.st.st_mode)))
        ulrc = ERROR_PATH_NOT_FOUND;
    if (ulrc == NO_ERROR) {
        cur.reset(sub.fdEntry);
        sub.fdEntry = -1;
    }
    hostEntryRelease(&sub);
    return ulrc;
}

// Walks strPath component by component from fdBase (borrowed). Every
// component is opened from the descriptor of the folder before it, as an
// O_PATH descriptor that does not follow a link: links are read and
// followed here, under the rule.
ULONG walkPath(int fdBase, const std::string &strPath, WALK &w, HOSTENTRY &e)
{
    Fd cur; // the folder reached, when it is no longer fdBase
    size_t ofs = 0;
    if (!strPath.empty() && strPath[0] == '/') {
        cur.reset(open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (cur.fd < 0)
            return hostErrorFromErrno(errno);
    }
    for (;;) {
        while (ofs < strPath.size() && strPath[ofs] == '/')
            ++ofs;
        size_t ofsEnd = std::min(strPath.find('/', ofs), strPath.size());
        std::string strComp = strPath.substr(ofs, ofsEnd - ofs);
        size_t ofsNext = ofsEnd;
        while (ofsNext < strPath.size() && strPath[ofsNext] == '/')
            ++ofsNext;
        bool fLast = ofsNext >= strPath.size();
        int fdDir = cur.fd >= 0 ? cur.fd : fdBase;
        if (fLast && (strComp.empty() || strComp == "." || strComp == "..")) {
            // The path names a folder itself: it is its own "folder".
            Fd fd;
            fd.reset(openat(fdDir, strComp.empty() ? "." : strComp.c_str(),
                            O_PATH | O_DIRECTORY | O_CLOEXEC));
            if (fd.fd < 0 || fstat(fd.fd, &e.st) != 0)
                return hostErrorFromErrno(errno);
            e.fdFolder = fcntl(fd.fd, F_DUPFD_CLOEXEC, 0);
            if (e.fdFolder < 0)
                return hostErrorFromErrno(errno);
            e.fFolderOwned = TRUE;
            e.strName = ".";
            e.fdEntry = fd.take();
            return NO_ERROR;
        }
        if (!fLast && (strComp.empty() || strComp == ".")) {
            ofs = ofsNext;
            continue;
        }
        Fd fd;
        fd.reset(openat(fdDir, strComp.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (fd.fd < 0 && !(fLast && errno == ENOENT))
            return (errno == ENOENT || errno == ENOTDIR) ? ERROR_PATH_NOT_FOUND
                                                        : hostErrorFromErrno(errno);
        struct stat st;
        if (fd.fd >= 0 && fstat(fd.fd, &st) != 0)
            return hostErrorFromErrno(errno);
        if (!fLast) {
            ULONG ulrc = enterFolder(fdDir, fd, st, w, cur);
            if (ulrc != NO_ERROR)
                return ulrc;
            ofs = ofsNext;
            continue;
        }
        if (fd.fd >= 0 && S_ISLNK(st.st_mode)) {
            ULONG ulrc = followLink(fdDir, fd.fd, st, w, e);
            // What the link led to may lie in this folder, which is then
            // handed over with it.
            if (ulrc == NO_ERROR && !e.fFolderOwned && cur.fd >= 0 && e.fdFolder == cur.fd) {
                cur.take();
                e.fFolderOwned = TRUE;
            }
            return ulrc;
        }
        // The entry (or the free name) in the folder reached.
        if (cur.fd >= 0) {
            e.fdFolder = cur.take();
            e.fFolderOwned = TRUE;
        } else {
            e.fdFolder = fdBase;
            e.fFolderOwned = FALSE;
        }
        e.strName = strComp;
        if (fd.fd >= 0) {
            e.st = st;
            e.fdEntry = fd.take();
        }
        return NO_ERROR;
    }
}

bool byNameFolded(const std::string &a, const std::string &b)
{
    int iCmp = strcasecmp(a.c_str(), b.c_str());
    return iCmp != 0 ? iCmp < 0 : a < b;
}

} // namespace

struct HOSTFOLDER {
    std::string strPath; // with "/" behind it, or ""
    int fd = -1;         // -1 for a folder of the files in memory
    struct stat st = {};
};

BOOL hostFolderIsPrivate(const struct stat *pst)
{
    return pst && (pst->st_uid == geteuid() || pst->st_uid == 0)
           && !(pst->st_mode & (S_IWGRP | S_IWOTH));
}

void hostSetSeam(PFNHOSTSEAM pfnSeam)
{
    G_pfnSeam = pfnSeam;
}

void hostSeam(HOSTSTEP step, PCSZ pcszWhat)
{
    if (G_pfnSeam)
        G_pfnSeam(step, pcszWhat);
}

void hostEntryRelease(HOSTENTRY *pEntry)
{
    if (!pEntry)
        return;
    if (pEntry->fdEntry >= 0)
        close(pEntry->fdEntry);
    if (pEntry->fFolderOwned && pEntry->fdFolder >= 0)
        close(pEntry->fdFolder);
    pEntry->fdEntry = -1;
    pEntry->fdFolder = -1;
    pEntry->fFolderOwned = FALSE;
}

ULONG hostResolve(int fdBase, PCSZ pcszPath, HOSTENTRY *pEntry)
{
    if (!pEntry)
        return ERROR_INVALID_PARAMETER;
    hostEntryRelease(pEntry);
    pEntry->fRefused = FALSE;
    if (!pcszPath || !*pcszPath)
        return ERROR_INVALID_PARAMETER;
    WALK w;
    ULONG ulrc = walkPath(fdBase, pcszPath, w, *pEntry);
    pEntry->fRefused = w.fRefused;
    if (ulrc != NO_ERROR)
        hostEntryRelease(pEntry);
    else if (pEntry->fdEntry >= 0)
        hostSeam(HOSTSTEP_ENTRY_FOUND, pEntry->strName.c_str());
    return ulrc;
}

// The folder /proc/self/fd of this process, opened once (a child made by
// fork opens its own): a lookup in it costs less than one of the whole
// path. -1 where there is no /proc.
static std::atomic<int> G_fdProcFds{-2};

static void forgetProcFds()
{
    int fd = G_fdProcFds.exchange(-2);
    if (fd >= 0)
        close(fd);
}

static int procFds()
{
    int fd = G_fdProcFds.load();
    if (fd != -2)
        return fd;
    static std::once_flag s_AtFork;
    std::call_once(s_AtFork, [] { pthread_atfork(nullptr, nullptr, forgetProcFds); });
    int fdNew = open("/proc/self/fd", O_PATH | O_DIRECTORY | O_CLOEXEC);
    int fdExpected = -2;
    if (!G_fdProcFds.compare_exchange_strong(fdExpected, fdNew)) {
        if (fdNew >= 0)
            close(fdNew);
        return fdExpected;
    }
    return fdNew;
}

ULONG hostEntryOpen(const HOSTENTRY *pEntry, int iFlags, int *pfd)
{
    *pfd = -1;
    if (!pEntry || pEntry->fdEntry < 0)
        return ERROR_INVALID_PARAMETER;
    // The descriptor's own name in /proc leads to the file it holds, not to
    // whatever bears the file's name now.
    char szName[16];
    snprintf(szName, sizeof(szName), "%d", pEntry->fdEntry);
    int fdProc = procFds();
    int fd = fdProc >= 0 ? openat(fdProc, szName, iFlags | O_CLOEXEC | O_NOCTTY) : -1;
    if (fdProc < 0) {
        // No /proc: by name, and only if it is still the same file.
        fd = openat(pEntry->fdFolder, pEntry->strName.c_str(),
                    iFlags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        struct stat st;
        if (fd >= 0 && (fstat(fd, &st) != 0 || st.st_dev != pEntry->st.st_dev
                        || st.st_ino != pEntry->st.st_ino)) {
            close(fd);
            return ERROR_SHARING_VIOLATION;
        }
        if (fd >= 0)
            fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    }
    if (fd < 0)
        return hostErrorFromErrno(errno);
    *pfd = fd;
    return NO_ERROR;
}

static HOSTFOLDER *newFolder(PCSZ pcszPath, int fd)
{
    HOSTFOLDER *h = new HOSTFOLDER;
    h->strPath = pcszPath;
    if (!h->strPath.empty() && h->strPath.back() != '/')
        h->strPath += '/';
    h->fd = fd;
    if (fd >= 0)
        fstat(fd, &h->st);
    return h;
}

ULONG hostFolderOpen(PCSZ pcszPath, HHOSTFOLDER *phFolder, PBOOL pfRefused)
{
    if (pfRefused)
        *pfRefused = FALSE;
    if (!phFolder)
        return ERROR_INVALID_PARAMETER;
    *phFolder = nullptr;
    if (!pcszPath)
        return ERROR_INVALID_PARAMETER;
    if (hostOutputInMemory()) {
        *phFolder = newFolder(pcszPath, -1);
        return NO_ERROR;
    }
    HOSTENTRY e;
    ULONG ulrc = hostResolve(AT_FDCWD, *pcszPath ? pcszPath : ".", &e);
    if (ulrc == NO_ERROR && (e.fdEntry < 0 || !S_ISDIR(e.st.st_mode)))
        ulrc = ERROR_PATH_NOT_FOUND;
    if (ulrc == NO_ERROR) {
        *phFolder = newFolder(pcszPath, e.fdEntry);
        e.fdEntry = -1;
    }
    if (pfRefused)
        *pfRefused = e.fRefused;
    hostEntryRelease(&e);
    return ulrc;
}

ULONG hostFolderOpenSub(HHOSTFOLDER hParent, const HOSTSUBFOLDER &sub, HHOSTFOLDER *phFolder)
{
    *phFolder = nullptr;
    if (!hParent || hParent->fd < 0)
        return ERROR_INVALID_PARAMETER;
    int fd = openat(hParent->fd, sub.strName.c_str(),
                    O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // A link, or no folder any more, in its place.
        if (errno == ELOOP || errno == ENOTDIR)
            return NO_ERROR;
        return errno == ENOENT ? ERROR_PATH_NOT_FOUND : hostErrorFromErrno(errno);
    }
    HOSTFOLDER *h = newFolder((hParent->strPath + sub.strName).c_str(), fd);
    if (h->st.st_dev != sub.dev || h->st.st_ino != sub.ino) {
        hostFolderClose(h);
        return NO_ERROR;
    }
    *phFolder = h;
    return NO_ERROR;
}

ULONG hostFolderList(HHOSTFOLDER hFolder, PCSZ pcszPattern, std::vector<std::string> *pFiles,
                     std::vector<HOSTSUBFOLDER> *pFolders)
{
    if (!hFolder || hFolder->fd < 0 || !pcszPattern || !pFiles)
        return ERROR_INVALID_PARAMETER;
    pFiles->clear();
    if (pFolders)
        pFolders->clear();
    // A descriptor of its own for the listing: the folder's may be O_PATH,
    // and the listing's position must not be shared.
    int fd = openat(hFolder->fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR *pDir = fd >= 0 ? fdopendir(fd) : nullptr;
    if (!pDir) {
        ULONG ulrc = hostErrorFromErrno(errno);
        if (fd >= 0)
            close(fd);
        return ulrc == ERROR_FILE_NOT_FOUND ? ERROR_PATH_NOT_FOUND : ulrc;
    }
    while (struct dirent *pEntry = readdir(pDir)) {
        PCSZ pcszName = pEntry->d_name;
        if (pcszName[0] == '.')
            continue;
        unsigned char type = pEntry->d_type;
        struct stat st;
        if (type == DT_UNKNOWN) {
            if (fstatat(fd, pcszName, &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG
                 : S_ISLNK(st.st_mode) ? DT_LNK : DT_UNKNOWN;
        }
        if (type == DT_DIR) {
            if (pFolders && fstatat(fd, pcszName, &st, AT_SYMLINK_NOFOLLOW) == 0
                && S_ISDIR(st.st_mode))
                pFolders->push_back({pcszName, st.st_dev, st.st_ino});
            continue;
        }
        if (!hostMatchMask(pcszPattern, pcszName))
            continue;
        // A link counts when it names a plain file; whether it may be
        // followed is decided when the file is opened.
        if (type == DT_REG
            || (type == DT_LNK && fstatat(fd, pcszName, &st, 0) == 0 && S_ISREG(st.st_mode)))
            pFiles->emplace_back(pcszName);
    }
    closedir(pDir);
    std::sort(pFiles->begin(), pFiles->end(), byNameFolded);
    if (pFolders)
        std::sort(pFolders->begin(), pFolders->end(),
                  [](const HOSTSUBFOLDER &a, const HOSTSUBFOLDER &b) {
                      return byNameFolded(a.strName, b.strName);
                  });
    hostSeam(HOSTSTEP_FOLDER_LISTED, hFolder->strPath.c_str());
    return NO_ERROR;
}

PCSZ hostFolderPath(HHOSTFOLDER hFolder)
{
    return hFolder ? hFolder->strPath.c_str() : "";
}

int hostFolderFd(HHOSTFOLDER hFolder)
{
    return hFolder ? hFolder->fd : AT_FDCWD;
}

const struct stat *hostFolderStat(HHOSTFOLDER hFolder)
{
    return hFolder && hFolder->fd >= 0 ? &hFolder->st : nullptr;
}

void hostFolderClose(HHOSTFOLDER hFolder)
{
    if (!hFolder)
        return;
    if (hFolder->fd >= 0)
        close(hFolder->fd);
    delete hFolder;
}

// The name's place on disk: a folder descriptor and a name without "/".
// For the current folder a path's folders are resolved under the rule, and
// the folder of the result is held in *pOwned.
static ULONG placeOf(HHOSTFOLDER hFolder, PCSZ pcszName, Fd *pOwned, int *pfdDir,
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

static std::string memoryPath(HHOSTFOLDER hFolder, PCSZ pcszName)
{
    return std::string(hostFolderPath(hFolder)) + pcszName;
}

// Opens an existing entry that hostResolve found for hostOpenOutputFileIn:
// for reading and writing, or for writing alone when it may not be read.
static ULONG openFoundForReplace(const HOSTENTRY &e, int *pfd)
{
    ULONG ulrc = hostEntryOpen(&e, O_RDWR, pfd);
    if (ulrc == ERROR_ACCESS_DENIED)
        ulrc = hostEntryOpen(&e, O_WRONLY, pfd);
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
        ulrc = hostEntryOpen(&e, O_WRONLY, &fd);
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
    if (hostOutputInMemory())
        return hostCreateOutputFile(memoryPath(hFolder, pcszName).c_str(), pfd);
    Fd owned;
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
    if (hostOutputInMemory())
        return hostCreateOutputFile(memoryPath(hFolder, pcszName).c_str(), pfd);
    Fd owned;
    int fdDir;
    std::string strName;
    ULONG ulrc = placeOf(hFolder, pcszName, &owned, &fdDir, &strName, pfRefused);
    if (ulrc != NO_ERROR)
        return ulrc;
    // In a folder that nobody else may change, a plain file found there is
    // opened by its name at once (the folder's own files are most of what a
    // run writes over); everything else goes through the owner rule.
    bool fPrivate = hFolder && fdDir == hFolder->fd && hostFolderIsPrivate(&hFolder->st);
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
    if (hostOutputInMemory()) {
        // A file in memory is made anew when it is opened.
        if (pfChanged)
            *pfChanged = TRUE;
        return hostWriteFile(fd, p, cb);
    }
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
    off_t ofs = 0;
    while (cb) {
        ssize_t cbDone = pwrite(fd, p, cb, ofs);
        if (cbDone < 0) {
            if (errno == EINTR)
                continue;
            return hostErrorFromErrno(errno);
        }
        if (cbDone == 0)
            return ERROR_DISK_FULL;
        p += cbDone;
        cb -= size_t(cbDone);
        ofs += cbDone;
    }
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
    if (hostOutputInMemory() || !hFolder)
        return hostCreateNewFile(memoryPath(hFolder, pcszName).c_str(), pfd, pfExisted);
    int fd = createNew(hFolder->fd, pcszName);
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
    if (hostOutputInMemory() || !hFolder)
        return hostDeleteFile(memoryPath(hFolder, pcszName).c_str());
    return unlinkat(hFolder->fd, pcszName, 0) == 0 ? NO_ERROR : hostErrorFromErrno(errno);
}

std::string hostTempSuffix()
{
    static uint64_t ulState = 0;
    if (ulState == 0) {
        struct timespec ts;
        clock_gettime(CLOCK_REALTIME, &ts);
        ulState = (uint64_t(getpid()) << 32) ^ uint64_t(ts.tv_nsec) ^ uint64_t(ts.tv_sec) ^ 1;
    }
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

ULONG hostCreateTempFileAt(int fdFolder, PCSZ pcszName, std::string *pstrTemp, int *pfd)
{
    *pfd = -1;
    // Only the start of a long name is used, so that the temporary name
    // stays within the length a directory entry may have.
    std::string strBase = "." + std::string(pcszName).substr(0, TEMP_NAME_KEEP) + ".";
    for (int cTries = 0; cTries < 100; ++cTries) {
        std::string strTemp = strBase + hostTempSuffix();
        int fd = openat(fdFolder, strTemp.c_str(),
                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            *pfd = fd;
            *pstrTemp = strTemp;
            return NO_ERROR;
        }
        if (errno != EEXIST)
            return errno == ENOENT ? ERROR_PATH_NOT_FOUND : hostErrorFromErrno(errno);
    }
    return ERROR_ACCESS_DENIED;
}
