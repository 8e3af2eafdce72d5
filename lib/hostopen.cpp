#include "lib/hostopen.h"

#include <algorithm>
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
#include "lib/hostfs.h"

namespace {

// Links followed for one path before the chain counts as a loop.
const int MAX_LINKS = 40;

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
ULONG enterFolder(int fdDir, HostFd &fd, const struct stat &st, WALK &w, HostFd &cur)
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
    HostFd cur; // the folder reached, when it is no longer fdBase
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
            HostFd fd;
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
        HostFd fd;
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
    HostFs *pFs = nullptr; // the file system it was opened on (null: the disk)
    std::string strPath;   // with "/" behind it, or ""
    int fd = -1;           // -1 for a folder of files in memory
    struct stat st = {};
};

void hostSortNames(std::vector<std::string> *pNames)
{
    std::sort(pNames->begin(), pNames->end(), byNameFolded);
}

BOOL hostFolderIsPrivate(const struct stat *pst)
{
    return pst && (pst->st_uid == geteuid() || pst->st_uid == 0)
           && !(pst->st_mode & (S_IWGRP | S_IWOTH));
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

ULONG hostResolve(int fdBase, PCSZ pcszPath, HOSTENTRY *pEntry, PFNHOSTSEAM pfnSeam)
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
    else if (pEntry->fdEntry >= 0 && pfnSeam)
        pfnSeam(HOSTSTEP_ENTRY_FOUND, pEntry->strName.c_str());
    return ulrc;
}

HOSTPROCFDS::~HOSTPROCFDS()
{
    if (fd >= 0)
        close(fd);
}

// The folder /proc/self/fd of this process: a lookup in it costs less than
// one of the whole path. Kept in *pProc while it is this process's (a
// child made by fork opens its own), else opened for the call into *pOwn.
// -1 where there is no /proc.
static int procFds(HOSTPROCFDS *pProc, HostFd *pOwn)
{
    if (pProc && pProc->fd != -2 && pProc->pid == getpid())
        return pProc->fd;
    int fd = open("/proc/self/fd", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (!pProc) {
        pOwn->reset(fd);
        return fd;
    }
    if (pProc->fd >= 0)
        close(pProc->fd);
    pProc->fd = fd;
    pProc->pid = getpid();
    return fd;
}

ULONG hostEntryOpen(const HOSTENTRY *pEntry, int iFlags, int *pfd, HOSTPROCFDS *pProc)
{
    *pfd = -1;
    if (!pEntry || pEntry->fdEntry < 0)
        return ERROR_INVALID_PARAMETER;
    // The descriptor's own name in /proc leads to the file it holds, not to
    // whatever bears the file's name now.
    char szName[16];
    snprintf(szName, sizeof(szName), "%d", pEntry->fdEntry);
    HostFd own;
    int fdProc = procFds(pProc, &own);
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

HHOSTFOLDER hostFolderNew(HostFs *pFs, PCSZ pcszPath, int fd)
{
    HOSTFOLDER *h = new HOSTFOLDER;
    h->pFs = pFs;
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
    return hostDiskFolderOpen(nullptr, pcszPath, phFolder, pfRefused);
}

ULONG hostDiskFolderOpen(HostFs *pFs, PCSZ pcszPath, HHOSTFOLDER *phFolder, PBOOL pfRefused)
{
    if (pfRefused)
        *pfRefused = FALSE;
    if (!phFolder)
        return ERROR_INVALID_PARAMETER;
    *phFolder = nullptr;
    if (!pcszPath)
        return ERROR_INVALID_PARAMETER;
    HOSTENTRY e;
    ULONG ulrc = hostResolve(AT_FDCWD, *pcszPath ? pcszPath : ".", &e,
                             pFs ? pFs->pfnSeam : nullptr);
    if (ulrc == NO_ERROR && (e.fdEntry < 0 || !S_ISDIR(e.st.st_mode)))
        ulrc = ERROR_PATH_NOT_FOUND;
    if (ulrc == NO_ERROR) {
        *phFolder = hostFolderNew(pFs, pcszPath, e.fdEntry);
        e.fdEntry = -1;
    }
    if (pfRefused)
        *pfRefused = e.fRefused;
    hostEntryRelease(&e);
    return ulrc;
}

ULONG hostFolderOpenSub(HHOSTFOLDER hParent, const HOSTSUBFOLDER &sub, HHOSTFOLDER *phFolder)
{
    if (hParent && hParent->pFs)
        return hParent->pFs->FolderOpenSub(hParent, sub, phFolder);
    return hostDiskFolderOpenSub(hParent, sub, phFolder);
}

ULONG hostDiskFolderOpenSub(HHOSTFOLDER hParent, const HOSTSUBFOLDER &sub, HHOSTFOLDER *phFolder)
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
    HOSTFOLDER *h = hostFolderNew(hParent->pFs, (hParent->strPath + sub.strName).c_str(), fd);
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
    if (hFolder && hFolder->pFs)
        return hFolder->pFs->FolderList(hFolder, pcszPattern, pFiles, pFolders);
    return hostDiskFolderList(hFolder, pcszPattern, pFiles, pFolders, nullptr);
}

ULONG hostDiskFolderList(HHOSTFOLDER hFolder, PCSZ pcszPattern, std::vector<std::string> *pFiles,
                         std::vector<HOSTSUBFOLDER> *pFolders, PFNHOSTSEAM pfnSeam)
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
    hostSortNames(pFiles);
    if (pFolders)
        std::sort(pFolders->begin(), pFolders->end(),
                  [](const HOSTSUBFOLDER &a, const HOSTSUBFOLDER &b) {
                      return byNameFolded(a.strName, b.strName);
                  });
    if (pfnSeam)
        pfnSeam(HOSTSTEP_FOLDER_LISTED, hFolder->strPath.c_str());
    return NO_ERROR;
}

PCSZ hostFolderPath(HHOSTFOLDER hFolder)
{
    return hFolder ? hFolder->strPath.c_str() : "";
}

HostFs *hostFolderFs(HHOSTFOLDER hFolder)
{
    return hFolder ? hFolder->pFs : nullptr;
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

void HostFd::reset(int fdNew)
{
    if (fd >= 0)
        close(fd);
    fd = fdNew;
}
