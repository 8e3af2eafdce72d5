#include "lib/host.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "lib/convstr.h"
#include "lib/hostfs.h"
#include "lib/hostopen.h"

ULONG hostErrorFromErrno(int iErrno)
{
    switch (iErrno) {
    case 0:
        return NO_ERROR;
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case EMFILE:
    case ENFILE:
        return ERROR_TOO_MANY_OPEN_FILES;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
        return ERROR_ACCESS_DENIED;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    case EBUSY:
    case ETXTBSY:
        return ERROR_SHARING_VIOLATION;
    case EINVAL:
        return ERROR_INVALID_PARAMETER;
    case ENOSPC:
    case EDQUOT:
        return ERROR_DISK_FULL;
    default:
        return ERROR_GEN_FAILURE;
    }
}

// The directory part of a path including its last "/", or "" for none.
static std::string dirPart(PCSZ pcszPath)
{
    PCSZ pSlash = strrchr(pcszPath, '/');
    return pSlash ? std::string(pcszPath, size_t(pSlash - pcszPath) + 1) : std::string();
}

static bool isDirectory(const std::string &strPath)
{
    struct stat st;
    return stat(strPath.empty() ? "." : strPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

ULONG hostErrorForPath(int iErrno, PCSZ pcszPath)
{
    if (iErrno == ENOENT && pcszPath && !isDirectory(dirPart(pcszPath)))
        return ERROR_PATH_NOT_FOUND;
    return hostErrorFromErrno(iErrno);
}

// Wildcard match of one name, ASCII letters without regard to case. A star
// remembers where it stood, so a mismatch retries one byte further: linear
// in practice, never exponential. A pattern rest of "." followed by stars
// also matches the end of the name, so "*.*" takes names without a period.
static bool foldEq(char a, char b)
{
    return strxFoldAscii(static_cast<unsigned char>(a)) == strxFoldAscii(static_cast<unsigned char>(b));
}

static bool isDotStars(PCSZ p)
{
    if (*p != '.')
        return false;
    while (*++p == '*')
        ;
    return *p == '\0';
}

BOOL hostMatchMask(PCSZ pcszMask, PCSZ pcszName)
{
    if (!pcszMask || !pcszName)
        return FALSE;
    PCSZ p = pcszMask, n = pcszName;
    PCSZ pStar = nullptr, nStar = nullptr;
    while (*n) {
        if (*p == '*') {
            pStar = p++;
            nStar = n;
        } else if (*p && (*p == '?' || foldEq(*p, *n))) {
            p++;
            n++;
        } else if (pStar) {
            p = pStar + 1;
            n = ++nStar;
        } else {
            return FALSE;
        }
    }
    while (*p == '*')
        p++;
    return (*p == '\0' || isDotStars(p)) ? TRUE : FALSE;
}

struct HOSTFIND {
    std::vector<std::string> names;
    size_t iNext = 0;
};

static bool byNameFolded(const std::string &a, const std::string &b)
{
    int iCmp = strcasecmp(a.c_str(), b.c_str());
    return iCmp != 0 ? iCmp < 0 : a < b;
}

static bool isPlainFile(const std::string &strPath)
{
    struct stat st; // stat follows a symbolic link to its target
    return stat(strPath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Reads the directory whole, so the listing is sorted and does not change
// while the caller rewrites files in it.
static ULONG listDirectory(const std::string &strDir, PCSZ pcszPattern,
                           std::vector<std::string> &names, std::vector<bool> *pfLink = nullptr)
{
    std::vector<std::pair<std::string, bool>> Entries;
    DIR *pDir = opendir(strDir.empty() ? "." : strDir.c_str());
    if (!pDir)
        return (errno == ENOENT || errno == ENOTDIR) ? ERROR_PATH_NOT_FOUND
                                                    : hostErrorFromErrno(errno);
    while (struct dirent *pEntry = readdir(pDir)) {
        PCSZ pcszName = pEntry->d_name;
        if (pcszName[0] == '.' || !hostMatchMask(pcszPattern, pcszName))
            continue;
        // An entry of unknown type counts as a link: only a plain file seen
        // as one is taken for it.
        if (pEntry->d_type == DT_REG)
            Entries.emplace_back(pcszName, false);
        else if ((pEntry->d_type == DT_LNK || pEntry->d_type == DT_UNKNOWN)
                 && isPlainFile(strDir + pcszName))
            Entries.emplace_back(pcszName, true);
    }
    closedir(pDir);
    std::sort(Entries.begin(), Entries.end(),
              [](const std::pair<std::string, bool> &a, const std::pair<std::string, bool> &b) {
                  return byNameFolded(a.first, b.first);
              });
    names.clear();
    names.reserve(Entries.size());
    if (pfLink)
        pfLink->clear();
    for (auto &entry : Entries) {
        names.push_back(std::move(entry.first));
        if (pfLink)
            pfLink->push_back(entry.second);
    }
    return NO_ERROR;
}

ULONG hostListFolders(PCSZ pcszDir, std::vector<std::string> *pNames)
{
    if (!pcszDir || !pNames)
        return ERROR_INVALID_PARAMETER;
    pNames->clear();
    std::string strDir = pcszDir;
    DIR *pDir = opendir(strDir.empty() ? "." : strDir.c_str());
    if (!pDir)
        return (errno == ENOENT || errno == ENOTDIR) ? ERROR_PATH_NOT_FOUND
                                                    : hostErrorFromErrno(errno);
    while (struct dirent *pEntry = readdir(pDir)) {
        if (pEntry->d_name[0] == '.')
            continue;
        // lstat: a link to a folder is not a folder here
        struct stat st;
        if (pEntry->d_type == DT_DIR
            || (pEntry->d_type == DT_UNKNOWN && lstat((strDir + pEntry->d_name).c_str(), &st) == 0
                && S_ISDIR(st.st_mode)))
            pNames->emplace_back(pEntry->d_name);
    }
    closedir(pDir);
    std::sort(pNames->begin(), pNames->end(), byNameFolded);
    return NO_ERROR;
}

ULONG hostListFolderFiles(const std::string &strDir, PCSZ pcszPattern,
                          std::vector<std::string> *pNames, std::vector<bool> *pfLink)
{
    if (!pcszPattern || !pNames)
        return ERROR_INVALID_PARAMETER;
    return listDirectory(strDir, pcszPattern, *pNames, pfLink);
}

ULONG hostListFiles(PCSZ pcszMask, std::vector<std::string> *pNames)
{
    if (!pcszMask || !pNames)
        return ERROR_INVALID_PARAMETER;
    pNames->clear();
    std::string strDir = dirPart(pcszMask);
    ULONG ulrc = listDirectory(strDir, pcszMask + strDir.size(), *pNames);
    return ulrc == NO_ERROR && pNames->empty() ? ERROR_NO_MORE_FILES : ulrc;
}

ULONG hostFindFirst(PCSZ pcszMask, HHOSTFIND *phFind, PCSZ *ppszName)
{
    DiskFs disk;
    return hostFindFirst(disk, pcszMask, phFind, ppszName);
}

ULONG hostFindFirst(HostFs &fs, PCSZ pcszMask, HHOSTFIND *phFind, PCSZ *ppszName)
{
    if (!phFind || !ppszName)
        return ERROR_INVALID_PARAMETER;
    *phFind = nullptr;
    *ppszName = nullptr;
    if (!pcszMask)
        return ERROR_INVALID_PARAMETER;
    HOSTFIND *pFind = new HOSTFIND;
    ULONG ulrc = fs.ListFiles(pcszMask, &pFind->names);
    if (ulrc == NO_ERROR && pFind->names.empty())
        ulrc = ERROR_NO_MORE_FILES;
    if (ulrc != NO_ERROR) {
        delete pFind;
        return ulrc;
    }
    *phFind = pFind;
    return hostFindNext(pFind, ppszName);
}

ULONG hostFindNext(HHOSTFIND hFind, PCSZ *ppszName)
{
    if (!hFind || !ppszName)
        return ERROR_INVALID_PARAMETER;
    if (hFind->iNext >= hFind->names.size()) {
        *ppszName = nullptr;
        return ERROR_NO_MORE_FILES;
    }
    *ppszName = hFind->names[hFind->iNext++].c_str();
    return NO_ERROR;
}

ULONG hostFindClose(HHOSTFIND hFind)
{
    delete hFind;
    return NO_ERROR;
}

// The information of a plain file (or of the file a link names): 5 for a
// directory, a named pipe or a device, which are no files to load or write.
static ULONG statPlainFile(PCSZ pcszFile, struct stat *pst)
{
    if (!pcszFile)
        return ERROR_INVALID_PARAMETER;
    if (stat(pcszFile, pst) != 0)
        return hostErrorForPath(errno, pcszFile);
    if (!S_ISREG(pst->st_mode))
        return ERROR_ACCESS_DENIED;
    return NO_ERROR;
}

BOOL hostSameFile(PCSZ pcszA, PCSZ pcszB)
{
    struct stat stA, stB;
    return pcszA && pcszB && stat(pcszA, &stA) == 0 && stat(pcszB, &stB) == 0
        && stA.st_dev == stB.st_dev && stA.st_ino == stB.st_ino;
}

BOOL hostQueryFileId(PCSZ pcszPath, HOSTFILEID *pId)
{
    struct stat st;
    if (!pcszPath || !pId || stat(pcszPath, &st) != 0)
        return FALSE;
    pId->ullDevice = (unsigned long long)st.st_dev;
    pId->ullFile = (unsigned long long)st.st_ino;
    return TRUE;
}

ULONG hostQueryFileSize(PCSZ pcszFile, PULONG pcbFile)
{
    if (pcbFile)
        *pcbFile = 0;
    struct stat st;
    ULONG ulrc = statPlainFile(pcszFile, &st);
    if (ulrc != NO_ERROR)
        return ulrc;
    if (uint64_t(st.st_size) > 0xFFFFFFFEu)
        return ERROR_NOT_ENOUGH_MEMORY;
    if (pcbFile)
        *pcbFile = ULONG(st.st_size);
    return NO_ERROR;
}

BOOL hostFileExists(PCSZ pcszFile)
{
    return pcszFile && isPlainFile(pcszFile) ? TRUE : FALSE;
}

ULONG hostCreateDir(PCSZ pcszPath)
{
    if (!pcszPath || !*pcszPath)
        return ERROR_INVALID_PARAMETER;
    if (mkdir(pcszPath, 0777) == 0)
        return NO_ERROR;
    // An existing entry is "access denied", as the OS/2 call reports it.
    if (errno == EEXIST)
        return ERROR_ACCESS_DENIED;
    if (errno == ENOENT)
        return ERROR_PATH_NOT_FOUND;
    return hostErrorFromErrno(errno);
}

ULONG hostWriteAll(int fd, const void *pData, size_t cb, long long llOffset)
{
    const char *p = static_cast<const char *>(pData);
    while (cb) {
        ssize_t cbDone = llOffset < 0 ? write(fd, p, cb) : pwrite(fd, p, cb, off_t(llOffset));
        if (cbDone < 0) {
            if (errno == EINTR)
                continue;
            return hostErrorFromErrno(errno);
        }
        if (cbDone == 0)
            return ERROR_DISK_FULL;
        p += cbDone;
        cb -= size_t(cbDone);
        if (llOffset >= 0)
            llOffset += cbDone;
    }
    return NO_ERROR;
}

unsigned long hostMakeRoomForOpenFiles(unsigned long cWanted)
{
    struct rlimit rl;
    if (getrlimit(RLIMIT_NOFILE, &rl) != 0)
        return 0;
    // An unlimited hard limit still stops at the kernel's own ceiling,
    // which a smaller request cannot exceed on any common system.
    rlim_t rlWanted = rl.rlim_max == RLIM_INFINITY ? rlim_t(1) << 20 : rl.rlim_max;
    if (rl.rlim_cur != RLIM_INFINITY && rl.rlim_cur < rlWanted) {
        struct rlimit rlNew = rl;
        rlNew.rlim_cur = rlWanted;
        if (setrlimit(RLIMIT_NOFILE, &rlNew) == 0)
            rl.rlim_cur = rlWanted;
    }
    unsigned long cMax = rl.rlim_cur == RLIM_INFINITY || rl.rlim_cur > rlim_t(~0ul)
                       ? ~0ul : (unsigned long)rl.rlim_cur;
    // A descriptor placed at the top of the wanted range grows the table
    // to hold all below it.
    if (cWanted > cMax)
        cWanted = cMax;
    if (cWanted > 1 && cWanted <= (unsigned long)INT_MAX) {
        int fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            int fdTop = fcntl(fd, F_DUPFD_CLOEXEC, int(cWanted - 1));
            if (fdTop >= 0)
                close(fdTop);
            close(fd);
        }
    }
    return cMax;
}

ULONG hostRemoveDir(PCSZ pcszPath)
{
    if (!pcszPath)
        return ERROR_INVALID_PARAMETER;
    return rmdir(pcszPath) == 0 ? NO_ERROR : hostErrorForPath(errno, pcszPath);
}

BOOL hostHasRoom(PCSZ pcszPath, unsigned long long cbFree, unsigned long long cFilesFree)
{
    struct statvfs st;
    if (!pcszPath || statvfs(pcszPath, &st) != 0)
        return FALSE;
    if ((unsigned long long)st.f_bavail * st.f_frsize < cbFree)
        return FALSE;
    return st.f_files == 0 || (unsigned long long)st.f_favail >= cFilesFree;
}

void hostIgnoreFileSizeSignal(void)
{
    signal(SIGXFSZ, SIG_IGN);
}

BOOL hostDirExists(PCSZ pcszPath)
{
    return pcszPath && *pcszPath && isDirectory(pcszPath) ? TRUE : FALSE;
}

// SOURCE_DATE_EPOCH counts only when it is a plain decimal number that fits.
// (Read for every page footer: the library's calls do the looking.)
static bool sourceDateEpoch(time_t *pt)
{
    PCSZ pcsz = getenv("SOURCE_DATE_EPOCH");
    if (!pcsz || !*pcsz || pcsz[strspn(pcsz, "0123456789")] != '\0')
        return false;
    // Too large a number comes back as the largest value.
    unsigned long long ull = strtoull(pcsz, nullptr, 10);
    if (ull > 1ull << 40)
        return false;
    *pt = time_t(ull);
    return true;
}

void hostLocalDate(PULONG pulYear, PULONG pulMonth, PULONG pulDay)
{
    // The date of the last instant asked for, by thread: a program asks
    // once per page, many times in a second.
    struct LastDate {
        bool fKnown = false;
        bool fUtc = false;
        time_t t = 0;
        struct tm tmDate;
    };
    static thread_local LastDate s_Last;
    time_t t;
    bool fUtc = sourceDateEpoch(&t);
    if (!fUtc)
        t = time(nullptr);
    if (!s_Last.fKnown || s_Last.t != t || s_Last.fUtc != fUtc) {
        memset(&s_Last.tmDate, 0, sizeof(s_Last.tmDate));
        if (fUtc)
            gmtime_r(&t, &s_Last.tmDate);
        else
            localtime_r(&t, &s_Last.tmDate);
        s_Last.fKnown = true;
        s_Last.fUtc = fUtc;
        s_Last.t = t;
    }
    if (pulYear)
        *pulYear = ULONG(s_Last.tmDate.tm_year + 1900);
    if (pulMonth)
        *pulMonth = ULONG(s_Last.tmDate.tm_mon + 1);
    if (pulDay)
        *pulDay = ULONG(s_Last.tmDate.tm_mday);
}

ULONG hostQueryDBCS(PBYTE pbRanges, ULONG cbRanges)
{
    if (!pbRanges || cbRanges < 2)
        return ERROR_INVALID_PARAMETER;
    memset(pbRanges, 0, cbRanges);
    return NO_ERROR;
}

static std::string slashes(PCSZ pcsz)
{
    std::string str = pcsz ? pcsz : "";
    std::replace(str.begin(), str.end(), '\\', '/');
    return str;
}

std::string hostPathFromArg(PCSZ pcszArg)
{
    return slashes(pcszArg);
}

std::string hostPathToFs(PCSZ pcszPath)
{
    return slashes(pcszPath);
}

// ---------------------------------------------------------------------------
// Standard output that knows where its line stands
// ---------------------------------------------------------------------------

// The tracked standard output: its stream and whether the last byte it
// wrote ended a line. A process has one standard output, so it is the
// process's, made at the first hostTrackStdoutLines and never freed
// (stdout stays that stream to the end).
struct TRACKEDSTDOUT {
    FILE *pStream = nullptr;
    // Set under the stream's lock by whichever thread writes; read after a
    // flush.
    std::atomic<bool> fAtLineStart{true};
};
static TRACKEDSTDOUT *s_pTrackedStdout = nullptr;

// Writes everything to file descriptor 1; a failure is reported as 0 bytes
// written, which sets the stream's error state as a failed write would.
static ssize_t trackedWrite(void *pCookie, const char *pBuf, size_t cb)
{
    if (hostWriteAll(1, pBuf, cb) != NO_ERROR)
        return 0;
    if (cb)
        static_cast<TRACKEDSTDOUT *>(pCookie)->fAtLineStart = pBuf[cb - 1] == '\n';
    return (ssize_t)cb;
}

void hostTrackStdoutLines(void)
{
    // A stream that failed already keeps its error state for the final
    // check at the end of the program.
    if (s_pTrackedStdout)
    {
        fflush(stdout);
        s_pTrackedStdout->fAtLineStart = true;
        return;
    }
    if (fflush(stdout) != 0 || ferror(stdout))
        return;
    TRACKEDSTDOUT *pTracked = new (std::nothrow) TRACKEDSTDOUT;
    if (!pTracked)
        return;
    cookie_io_functions_t Functions = {nullptr, trackedWrite, nullptr, nullptr};
    pTracked->pStream = fopencookie(pTracked, "w", Functions);
    if (!pTracked->pStream)
    {
        delete pTracked;
        return;
    }
    if (isatty(1))
        setvbuf(pTracked->pStream, nullptr, _IOLBF, BUFSIZ);
    stdout = pTracked->pStream;
    s_pTrackedStdout = pTracked;
}

BOOL hostStdoutAtLineStart(void)
{
    fflush(stdout);
    return !s_pTrackedStdout || s_pTrackedStdout->fAtLineStart ? TRUE : FALSE;
}
