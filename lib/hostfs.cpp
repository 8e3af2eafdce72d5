// The two file systems of lib/hostfs.h: the disk, which hands every call to
// the host layer's own functions, and the files in memory (with their
// output files; the disk's are in lib/hostoutput.cpp).
#include "lib/hostfs.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "lib/host.h"
#include "lib/memory.h"

// ---------------------------------------------------------------------------
// The disk
// ---------------------------------------------------------------------------

DiskFs::DiskFs() = default;

DiskFs::~DiskFs()
{
    ForgetFolders();
    free(pSpareBuffer);
}

APIRET DiskFs::LoadFile(PCSZ pcszFile, PSZ *ppContent, PULONG pcbContent)
{
    return doshLoadFile(pcszFile, ppContent, pcbContent);
}

ULONG DiskFs::QueryFileSize(PCSZ pcszFile, PULONG pcbFile)
{
    return hostQueryFileSize(pcszFile, pcbFile);
}

BOOL DiskFs::FileExists(PCSZ pcszFile)
{
    return hostFileExists(pcszFile);
}

BOOL DiskFs::SameFile(PCSZ pcszA, PCSZ pcszB)
{
    return hostSameFile(pcszA, pcszB);
}

// Answers from remembered listings, so a file made or removed meanwhile may be reported as it was
// when its folder was listed. FileExists looks at the disk itself.
BOOL DiskFs::FileExistsListed(PCSZ pcszFile, ULONG cBeforeListing)
{
    return Listings.FileExists(pcszFile, cBeforeListing);
}

ULONG DiskFs::ListFiles(PCSZ pcszMask, std::vector<std::string> *pNames)
{
    return hostListFiles(pcszMask, pNames);
}

ULONG DiskFs::FolderOpen(PCSZ pcszPath, HHOSTFOLDER *phFolder, PBOOL pfRefused)
{
    return hostDiskFolderOpen(this, pcszPath, phFolder, pfRefused);
}

ULONG DiskFs::FolderList(HHOSTFOLDER hFolder, PCSZ pcszPattern, std::vector<std::string> *pFiles,
                         std::vector<HOSTSUBFOLDER> *pFolders)
{
    return hostDiskFolderList(hFolder, pcszPattern, pFiles, pFolders, pfnSeam);
}

ULONG DiskFs::FolderOpenSub(HHOSTFOLDER hParent, const HOSTSUBFOLDER &sub, HHOSTFOLDER *phFolder)
{
    return hostDiskFolderOpenSub(hParent, sub, phFolder);
}

APIRET DiskFs::NewFileOpen(PCSZ pcszFile, HNEWFILE *phFile, PBOOL pfRefused)
{
    return doshDiskNewFileOpen(pcszFile, phFile, pfRefused, pfnSeam);
}

APIRET DiskFs::RewriteOpen(HHOSTFOLDER hFolder, PCSZ pcszName, PCSZ pcszPath, BOOL fWrite,
                           HREWRITE *phRewrite, PBOOL pfRefused)
{
    return rwDiskOpen(this, hFolder, pcszName, pcszPath, fWrite, phRewrite, pfRefused);
}

BOOL DiskFs::QueryFileId(PCSZ pcszPath, HOSTFILEID *pId)
{
    return hostQueryFileId(pcszPath, pId);
}

ULONG DiskFs::ListFolderFiles(const std::string &strDir, PCSZ pcszPattern,
                              std::vector<std::string> *pNames, std::vector<bool> *pfLink)
{
    return hostListFolderFiles(strDir, pcszPattern, pNames, pfLink);
}

void DiskFs::ForgetFolders()
{
    pLastDir.reset();
}

// ---------------------------------------------------------------------------
// Files in memory
// ---------------------------------------------------------------------------

std::string MemoryFs::Normal(const std::string &strPath)
{
    // Most paths are in their normal form already: no "." or ".."
    // component, no doubled or trailing "/".
    bool fNormal = !strPath.empty() && strPath.back() != '/';
    // Looks at the start of each component, that is at offset 0 and after each "/". A "/" there
    // means a doubled slash, and a "." followed by "/", "." or the end means a dot component; both
    // send the path the slow way. The exception is a single leading "/", as in "/a/b". A name such
    // as "..x" goes the slow way too and comes out unchanged, while ".hidden" passes at once.
    for (size_t ofs = 0; fNormal && ofs < strPath.size(); ++ofs)
        if ((ofs == 0 || strPath[ofs - 1] == '/')
            && (strPath[ofs] == '/' || (strPath[ofs] == '.' && (ofs + 1 == strPath.size()
                                                                || strPath[ofs + 1] == '/'
                                                                || strPath[ofs + 1] == '.'))))
            fNormal = ofs == 0 && strPath[0] == '/' && strPath.size() > 1 && strPath[1] != '/';
    if (fNormal)
        return strPath;
    // Splits at "/" and rebuilds from the parts that count. "a/./b//../c" gives a, then b, which
    // ".." takes away again, then c: "a/c". A ".." with nothing before it to take away is kept, so
    // "../x" stays as it is.
    std::vector<std::string> Parts;
    size_t ofs = 0;
    while (ofs <= strPath.size()) {
        size_t ofsEnd = std::min(strPath.find('/', ofs), strPath.size());
        std::string strPart = strPath.substr(ofs, ofsEnd - ofs);
        if (strPart == "..") {
            if (!Parts.empty() && Parts.back() != "..")
                Parts.pop_back();
            else
                Parts.push_back(strPart);
        } else if (!strPart.empty() && strPart != ".") {
            Parts.push_back(strPart);
        }
        ofs = ofsEnd + 1;
    }
    std::string str = !strPath.empty() && strPath[0] == '/' ? "/" : "";
    for (size_t i = 0; i < Parts.size(); ++i)
        str += (i ? "/" : "") + Parts[i];
    return str;
}

void MemoryFs::PutFile(const std::string &strPath, const std::string &strData)
{
    std::lock_guard<std::recursive_mutex> Lock(m_Mutex);
    MEMFILE &file = Insert(Normal(strPath));
    file.strData = strData;
    file.cb = strData.size();
}

BOOL MemoryFs::RemoveFile(const std::string &strPath)
{
    std::lock_guard<std::recursive_mutex> Lock(m_Mutex);
    auto it = m_Files.find(Normal(strPath));
    if (it == m_Files.end())
        return FALSE;
    // Handles still open on the file write into nothing.
    for (OPENFILE &open : m_Open)
        if (open.pFile == &it->second)
            open.pFile = nullptr;
    // This call and the search of m_Open both need the entry, so they come before the erase, which
    // ends it->first and the address the handles hold.
    CountFolders(it->first, -1);
    m_Files.erase(it);
    return TRUE;
}

// Takes no lock, so the caller has to hold m_Mutex, as File does. The other Find locks for itself,
// and the pointer from either is good only until the file is removed.
const MemoryFs::MEMFILE *MemoryFs::Find(const std::string &strPath) const
{
    auto it = m_Files.find(Normal(strPath));
    return it == m_Files.end() ? nullptr : &it->second;
}

MemoryFs::MEMFILE *MemoryFs::Find(const std::string &strPath)
{
    std::lock_guard<std::recursive_mutex> Lock(m_Mutex);
    auto it = m_Files.find(Normal(strPath));
    return it == m_Files.end() ? nullptr : &it->second;
}

// Hands out a pointer to the stored text, not a copy, so it ends with the file. The size in *pcb
// is counted apart from the text and can be larger when fKeepBytes is off.
const std::string *MemoryFs::File(const std::string &strPath, unsigned long long *pcb) const
{
    std::lock_guard<std::recursive_mutex> Lock(m_Mutex);
    const MEMFILE *pFile = Find(strPath);
    if (pFile && pcb)
        *pcb = pFile->cb;
    return pFile ? &pFile->strData : nullptr;
}

std::vector<std::string> MemoryFs::Paths() const
{
    std::lock_guard<std::recursive_mutex> Lock(m_Mutex);
    std::vector<std::string> Names;
    for (const auto &entry : m_Files)
        Names.push_back(entry.first);
    std::sort(Names.begin(), Names.end());
    return Names;
}

void MemoryFs::Clear()
{
    std::lock_guard<std::recursive_mutex> Lock(m_Mutex);
    m_Files.clear();
    m_Folders.clear();
    m_Below.clear();
    for (OPENFILE &open : m_Open)
        open.pFile = nullptr;
}

MemoryFs::MEMFILE *MemoryFs::Create(const std::string &strPath)
{
    std::lock_guard<std::recursive_mutex> Lock(m_Mutex);
    MEMFILE &file = Insert(Normal(strPath));
    file.strData.clear();
    file.cb = 0;
    return &file;
}

// Counts a file or a folder made (iDelta 1) or removed (-1) in each folder
// above it, so that a folder is known without a look at every file.
void MemoryFs::CountFolders(const std::string &strNormal, int iDelta)
{
    for (size_t ofs = strNormal.find('/'); ofs != std::string::npos;
         ofs = strNormal.find('/', ofs + 1)) {
        // Each "/" ends the name of one folder: "a/b/c.h" counts in "a" and "a/b", not in itself.
        // For "/x/y" the first "/" is at 0 and would give an empty name, so one character is taken
        // and the root "/" is counted, then "/x".
        std::string strFolder = strNormal.substr(0, ofs ? ofs : 1);
        if (iDelta > 0)
            ++m_Below[strFolder];
        else {
            auto it = m_Below.find(strFolder);
            // A count at zero is erased, because the folder tests ask only whether an entry
            // exists. A folder known just through its files vanishes with the last of them; one
            // made by CreateFolder stays, through m_Folders.
            if (it != m_Below.end() && --it->second == 0)
                m_Below.erase(it);
        }
    }
}

// Finds or makes the entry of a path that is already in normal form. Folders are counted only when
// emplace really added one; counting a rewritten file again would leave its folders behind after
// RemoveFile, which takes away one count.
MemoryFs::MEMFILE &MemoryFs::Insert(const std::string &strNormal)
{
    auto r = m_Files.emplace(strNormal, MEMFILE());
    if (r.second)
        CountFolders(strNormal, 1);
    return r.first->second;
}

// TRUE for a folder made, or one that some file lies in (or below); ""
// always.
BOOL MemoryFs::IsFolder(const std::string &strFolder) const
{
    return IsFolderNormal(Normal(strFolder));
}

// Needs a path out of Normal, as a trailing "/" would miss both sets. The root "/" may be unknown
// while nothing lies below it, which is why the parent checks of the output and folder calls leave
// it out.
BOOL MemoryFs::IsFolderNormal(const std::string &strNormal) const
{
    return strNormal.empty() || m_Folders.count(strNormal) || m_Below.count(strNormal) ? TRUE
                                                                                     : FALSE;
}

APIRET MemoryFs::LoadFile(PCSZ pcszFile, PSZ *ppContent, PULONG pcbContent)
{
    std::lock_guard<std::recursive_mutex> Lock(m_Mutex);
    if (pcbContent)
        *pcbContent = 0;
    if (!pcszFile || !ppContent)
        return ERROR_INVALID_PARAMETER;
    *ppContent = nullptr;
    const MEMFILE *pFile = Find(pcszFile);
    if (!pFile) {
        // The code depends on the parent: for "h/x.h" it is 3 if there is no folder "h" and 2 if
        // there is. "/x.h" gives an empty parent, which IsFolder takes for a folder, so the answer
        // is 2.
        std::string strPath = pcszFile;
        size_t ofs = strPath.rfind('/');
        return ofs != std::string::npos && !IsFolder(strPath.substr(0, ofs))
               ? ERROR_PATH_NOT_FOUND : ERROR_FILE_NOT_FOUND;
    }
    PSZ psz = memCopyText(pFile->strData.data(), pFile->strData.size());
    if (!psz)
        return ERROR_NOT_ENOUGH_MEMORY;
    *ppContent = psz;
    if (pcbContent)
        *pcbContent = ULONG(pFile->strData.size());
    return NO_ERROR;
}

ULONG MemoryFs::QueryFileSize(PCSZ pcszFile, PULONG pcbFile)
{
    std::lock_guard<std::recursive_mutex> Lock(m_Mutex);
    if (pcbFile)
        *pcbFile = 0;
    if (!pcszFile)
        return ERROR_INVALID_PARAMETER;
    const MEMFILE *pFile = Find(pcszFile);
    if (!pFile)
        return IsFolder(pcszFile) ? ERROR_ACCESS_DENIED : ERROR_FILE_NOT_FOUND;
    if (pcbFile)
        *pcbFile = ULONG(pFile->cb);
    return NO_ERROR;
}

BOOL MemoryFs::FileExists(PCSZ pcszFile)
{
    std::lock_guard<std::recursive_mutex> Lock(m_Mutex);
    return pcszFile && Find(pcszFile) ? TRUE : FALSE;
}

BOOL MemoryFs::SameFile(PCSZ pcszA, PCSZ pcszB)
{
    std::lock_guard<std::recursive_mutex> Lock(m_Mutex);
    // One Find is enough: equal normal forms are the same key, so "h/../a.c" and "a.c" are one
    // file. Two equal paths without a file give FALSE.
    return pcszA && pcszB && Find(pcszA) && Normal(pcszA) == Normal(pcszB) ? TRUE : FALSE;
}

ULONG MemoryFs::ListFiles(PCSZ pcszMask, std::vector<std::string> *pNames)
{
    std::lock_guard<std::recursive_mutex> Lock(m_Mutex);
    if (!pcszMask || !pNames)
        return ERROR_INVALID_PARAMETER;
    pNames->clear();
    PCSZ pSlash = strrchr(pcszMask, '/');
    std::string strDir = pSlash ? std::string(pcszMask, size_t(pSlash - pcszMask) + 1) : "";
    HHOSTFOLDER hFolder = nullptr;
    ULONG ulrc = FolderOpen(strDir.c_str(), &hFolder, nullptr);
    if (ulrc == NO_ERROR)
        ulrc = FolderList(hFolder, pcszMask + strDir.size(), pNames, nullptr);
    hostFolderClose(hFolder);
    return ulrc == NO_ERROR && pNames->empty() ? ERROR_NO_MORE_FILES : ulrc;
}

ULONG MemoryFs::FolderOpen(PCSZ pcszPath, HHOSTFOLDER *phFolder, PBOOL pfRefused)
{
    std::lock_guard<std::recursive_mutex> Lock(m_Mutex);
    if (pfRefused)
        *pfRefused = FALSE;
    if (!phFolder)
        return ERROR_INVALID_PARAMETER;
    *phFolder = nullptr;
    if (!pcszPath)
        return ERROR_INVALID_PARAMETER;
    // Normal drops a trailing "/", so "c.txt/" finds the file c.txt and is refused like a missing
    // folder.
    if (Find(pcszPath) || !IsFolder(pcszPath))
        return ERROR_PATH_NOT_FOUND;
    *phFolder = hostFolderNew(this, pcszPath, -1);
    return NO_ERROR;
}

// Finds the contents of a folder by going through the paths in m_Files, so the work grows with the
// number of files held, not with the size of the folder. A path directly in the folder is tested
// against the pattern; a longer one gives the subfolder it passes through, whatever the pattern.
ULONG MemoryFs::FolderList(HHOSTFOLDER hFolder, PCSZ pcszPattern, std::vector<std::string> *pFiles,
                           std::vector<HOSTSUBFOLDER> *pFolders)
{
    std::lock_guard<std::recursive_mutex> Lock(m_Mutex);
    if (!hFolder || !pcszPattern || !pFiles)
        return ERROR_INVALID_PARAMETER;
    pFiles->clear();
    if (pFolders)
        pFolders->clear();
    std::string strPrefix = Normal(hostFolderPath(hFolder));
    // The added "/" keeps "src" from matching "src2/a.c". The root ends in one already, and the
    // current folder has no prefix at all.
    if (!strPrefix.empty() && strPrefix != "/")
        strPrefix += '/';
    std::vector<std::string> Folders;
    for (const auto &entry : m_Files) {
        const std::string &strPath = entry.first;
        if (strPath.compare(0, strPrefix.size(), strPrefix) != 0)
            continue;
        std::string strRest = strPath.substr(strPrefix.size());
        size_t ofsSlash = strRest.find('/');
        std::string strName = strRest.substr(0, ofsSlash);
        // With an empty prefix an absolute path such as "/x/y" gives an empty name, since it does
        // not lie in the current folder. Hidden names are left out for files and folders alike.
        if (strName.empty() || strName[0] == '.')
            continue;
        if (ofsSlash != std::string::npos)
            Folders.push_back(strName);
        else if (hostMatchMask(pcszPattern, strName.c_str()))
            pFiles->push_back(strName);
    }
    hostSortNames(pFiles);
    if (pFolders) {
        // Each file below a subfolder adds that name once more, and unique removes only
        // neighbours, so it needs the sorted list.
        hostSortNames(&Folders);
        Folders.erase(std::unique(Folders.begin(), Folders.end()), Folders.end());
        for (const std::string &strName : Folders)
            pFolders->push_back({strName, 0, 0});
    }
    // Called while m_Mutex is still held; the mutex is recursive, so a seam that calls back on the
    // same thread does not block itself.
    Seam(HOSTSTEP_FOLDER_LISTED, hostFolderPath(hFolder));
    return NO_ERROR;
}

ULONG MemoryFs::FolderOpenSub(HHOSTFOLDER hParent, const HOSTSUBFOLDER &sub,
                              HHOSTFOLDER *phFolder)
{
    std::lock_guard<std::recursive_mutex> Lock(m_Mutex);
    *phFolder = nullptr;
    if (!hParent)
        return ERROR_INVALID_PARAMETER;
    // The name is joined on without a "/", so the parent's path has to be empty or end in one;
    // PathIn makes the same demand.
    std::string strPath = std::string(hostFolderPath(hParent)) + sub.strName;
    if (!IsFolder(strPath))
        return ERROR_PATH_NOT_FOUND;
    *phFolder = hostFolderNew(this, strPath.c_str(), -1);
    return NO_ERROR;
}

namespace {

// A new file in memory: its bytes gathered, put in place by the commit.
struct MemoryNewFile final : DOSHNEWFILE {
    MemoryFs *pFs;
    std::string strPath;
    std::string strData;
    unsigned long long cb = 0;
    // The first error sticks: later writes and the commit return it, and the file in place stays
    // untouched.
    APIRET arc = NO_ERROR;

    APIRET Write(const void *pData, ULONG cbData) override
    {
        if (arc == NO_ERROR && !pData && cbData)
            arc = ERROR_INVALID_PARAMETER;
        if (arc != NO_ERROR)
            return arc;
        if (pFs->fKeepBytes)
            strData.append(static_cast<const char *>(pData), cbData);
        cb += cbData;
        return NO_ERROR;
    }
    APIRET Commit(PULONG pcbWritten) override
    {
        if (arc != NO_ERROR)
            return arc;
        // Up to here the file system shows nothing of the new file, so a handle dropped without a
        // commit leaves an older file as it was.
        MemoryFs::MEMFILE *pFile = pFs->Create(strPath);
        pFile->strData.swap(strData);
        pFile->cb = cb;
        // A size beyond 32 bits is reported as 0xFFFFFFFF instead of being cut: the low 32 bits of
        // 2^32 + 5 would read as 5.
        if (pcbWritten)
            *pcbWritten = cb > 0xFFFFFFFFu ? 0xFFFFFFFFu : ULONG(cb);
        return NO_ERROR;
    }
};

// A rewrite in memory: the original's bytes as they were opened, the new
// content gathered, put in place by the commit.
struct MemoryRewrite final : REWRITE {
    MemoryFs *pFs;
    std::string strPath;
    std::string strOriginal;
    std::string strNew;
    // Moved only by Read and never beyond the size of strOriginal, so the subtraction in Read
    // cannot wrap; at the end Read gives 0 bytes with NO_ERROR.
    uint64_t ulReadPos = 0;
    BOOL fWrite = FALSE;

    uint64_t Size() override { return strOriginal.size(); }
    APIRET Read(PVOID pBuffer, size_t cb, size_t *pcbRead) override
    {
        size_t cbLeft = strOriginal.size() - size_t(ulReadPos);
        *pcbRead = std::min(cb, cbLeft);
        memcpy(pBuffer, strOriginal.data() + ulReadPos, *pcbRead);
        ulReadPos += *pcbRead;
        return NO_ERROR;
    }
    APIRET Write(const void *pData, size_t cb) override
    {
        if (!fWrite)
            return ERROR_INVALID_PARAMETER;
        strNew.append(static_cast<const char *>(pData), cb);
        return NO_ERROR;
    }
    APIRET WriteOriginal(uint64_t ulOffset, uint64_t cb) override
    {
        // The second test subtracts instead of adding, so a huge cb cannot wrap around: with 10
        // bytes, offset 8 and cb 3 it compares 3 with 2 and refuses. The bytes come from the text
        // as opened, and the read position stays where it is.
        if (ulOffset > strOriginal.size() || cb > strOriginal.size() - ulOffset)
            return ERROR_SHARING_VIOLATION;
        return Write(strOriginal.data() + ulOffset, size_t(cb));
    }
    APIRET WriteKept(uint64_t, const void *pData, size_t cb) override { return Write(pData, cb); }
    APIRET Commit() override
    {
        if (!fWrite)
            return ERROR_INVALID_PARAMETER;
        pFs->PutFile(strPath, strNew);
        return NO_ERROR;
    }
};

} // namespace

APIRET MemoryFs::NewFileOpen(PCSZ pcszFile, HNEWFILE *phFile, PBOOL pfRefused)
{
    if (pfRefused)
        *pfRefused = FALSE;
    if (!phFile)
        return ERROR_INVALID_PARAMETER;
    *phFile = nullptr;
    if (!pcszFile || !*pcszFile)
        return ERROR_INVALID_PARAMETER;
    MemoryNewFile *h = new (std::nothrow) MemoryNewFile;
    if (!h)
        return ERROR_NOT_ENOUGH_MEMORY;
    h->pFs = this;
    h->strPath = pcszFile;
    *phFile = h;
    return NO_ERROR;
}

APIRET MemoryFs::RewriteOpen(HHOSTFOLDER hFolder, PCSZ pcszName, PCSZ pcszPath, BOOL fWrite,
                             HREWRITE *phRewrite, PBOOL pfRefused)
{
    std::lock_guard<std::recursive_mutex> Lock(m_Mutex);
    if (pfRefused)
        *pfRefused = FALSE;
    if (!phRewrite)
        return ERROR_INVALID_PARAMETER;
    *phRewrite = nullptr;
    if (!pcszPath || (hFolder && !pcszName))
        return ERROR_INVALID_PARAMETER;
    std::string strPath = hFolder ? std::string(hostFolderPath(hFolder)) + pcszName : pcszPath;
    const MEMFILE *pFile = Find(strPath);
    if (!pFile) {
        size_t ofs = strPath.rfind('/');
        return ofs != std::string::npos && !IsFolder(strPath.substr(0, ofs))
               ? ERROR_PATH_NOT_FOUND : ERROR_FILE_NOT_FOUND;
    }
    MemoryRewrite *h = new MemoryRewrite;
    h->pFs = this;
    h->strPath = strPath;
    // A snapshot under the lock: changes made to the file while the rewrite is open do not reach
    // Read or WriteOriginal, and the commit replaces them.
    h->strOriginal = pFile->strData;
    h->fWrite = fWrite;
    *phRewrite = h;
    return NO_ERROR;
}

BOOL MemoryFs::QueryFileId(PCSZ pcszPath, HOSTFILEID *pId)
{
    std::lock_guard<std::recursive_mutex> Lock(m_Mutex);
    const MEMFILE *pFile = pcszPath ? Find(pcszPath) : nullptr;
    if (!pFile || !pId)
        return FALSE;
    pId->ullDevice = 0;
    // The address of the entry serves as the number, which tells files apart as long as they
    // exist. Like the pointers in m_Open it relies on entries staying in place while others are
    // added or removed.
    pId->ullFile = reinterpret_cast<uintptr_t>(pFile);
    return TRUE;
}

ULONG MemoryFs::ListFolderFiles(const std::string &strDir, PCSZ pcszPattern,
                                std::vector<std::string> *pNames, std::vector<bool> *pfLink)
{
    if (!pcszPattern || !pNames)
        return ERROR_INVALID_PARAMETER;
    std::lock_guard<std::recursive_mutex> Lock(m_Mutex);
    pNames->clear();
    HHOSTFOLDER hFolder = nullptr;
    ULONG ulrc = FolderOpen(strDir.c_str(), &hFolder, nullptr);
    if (ulrc == NO_ERROR)
        ulrc = FolderList(hFolder, pcszPattern, pNames, nullptr);
    hostFolderClose(hFolder);
    if (pfLink)
        pfLink->assign(pNames->size(), false);
    return ulrc;
}

std::string MemoryFs::PathIn(HHOSTFOLDER hFolder, PCSZ pcszName)
{
    return std::string(hostFolderPath(hFolder)) + pcszName;
}

// Shared end of the three opening calls; m_Mutex must be held. fKeep decides what happens to a
// file already there: kept, so that writes go on after its text, or emptied. A missing file is
// made either way, provided its name is no folder (else 5) and its parent exists (else 3).
ULONG MemoryFs::OpenOutputLocked(const std::string &strPath, bool fKeep, HOUTFILE *ph,
                                 BOOL *pfExisted)
{
    std::string strNormal = Normal(strPath);
    auto it = m_Files.find(strNormal);
    bool fExisted = it != m_Files.end();
    if (!fExisted) {
        if (strNormal.empty() || IsFolderNormal(strNormal))
            return ERROR_ACCESS_DENIED;
        // An ofs of 0 means a file right under "/", whose parent is not checked; no "/" at all
        // means the current folder.
        size_t ofs = strNormal.rfind('/');
        if (ofs != std::string::npos && ofs && !IsFolderNormal(strNormal.substr(0, ofs)))
            return ERROR_PATH_NOT_FOUND;
    }
    MEMFILE *pFile = fExisted ? &it->second : &Insert(strNormal);
    if (!fKeep || !fExisted) {
        pFile->strData.clear();
        pFile->cb = 0;
    }
    // A handle is an index into m_Open. The first slot without a file is taken before the vector
    // grows: with 0 and 2 in use the next handle is 1.
    size_t i = 0;
    while (i < m_Open.size() && m_Open[i].pFile)
        ++i;
    if (i == m_Open.size())
        m_Open.emplace_back();
    m_Open[i].pFile = pFile;
    m_Open[i].fKept = fKeep && fExisted;
    *ph = HOUTFILE(i);
    if (pfExisted)
        *pfExisted = fExisted ? TRUE : FALSE;
    return NO_ERROR;
}

ULONG MemoryFs::OutputCreate(HHOSTFOLDER hFolder, PCSZ pcszName, HOUTFILE *ph)
{
    if (!pcszName || !ph)
        return ERROR_INVALID_PARAMETER;
    *ph = NO_OUTFILE;
    std::lock_guard<std::recursive_mutex> Lock(m_Mutex);
    return OpenOutputLocked(PathIn(hFolder, pcszName), false, ph, nullptr);
}

ULONG MemoryFs::OutputOpen(HHOSTFOLDER hFolder, PCSZ pcszName, HOUTFILE *ph, BOOL *pfExisted,
                           BOOL)
{
    if (pfExisted)
        *pfExisted = FALSE;
    if (!pcszName || !ph || !pfExisted)
        return ERROR_INVALID_PARAMETER;
    *ph = NO_OUTFILE;
    std::lock_guard<std::recursive_mutex> Lock(m_Mutex);
    return OpenOutputLocked(PathIn(hFolder, pcszName), true, ph, pfExisted);
}

ULONG MemoryFs::OutputNew(HHOSTFOLDER hFolder, PCSZ pcszName, HOUTFILE *ph, BOOL *pfExisted)
{
    if (pfExisted)
        *pfExisted = FALSE;
    if (ph)
        *ph = NO_OUTFILE;
    if (!pcszName || !ph)
        return ERROR_INVALID_PARAMETER;
    std::lock_guard<std::recursive_mutex> Lock(m_Mutex);
    std::string strPath = Normal(PathIn(hFolder, pcszName));
    // An empty path would pass for a folder that exists, so it is kept out here and refused in
    // OpenOutputLocked with *pfExisted still FALSE. For a file or folder really there the flag
    // goes TRUE with the same code 5.
    if (m_Files.count(strPath) || (!strPath.empty() && IsFolderNormal(strPath))) {
        if (pfExisted)
            *pfExisted = TRUE;
        return ERROR_ACCESS_DENIED;
    }
    return OpenOutputLocked(strPath, false, ph, nullptr);
}

ULONG MemoryFs::OutputWrite(HOUTFILE h, const void *pData, size_t cb)
{
    std::lock_guard<std::recursive_mutex> Lock(m_Mutex);
    if (h < 0 || size_t(h) >= m_Open.size())
        return ERROR_INVALID_PARAMETER;
    // A slot whose file was removed has no pointer: the write is dropped and still reported as
    // done.
    if (MEMFILE *pFile = m_Open[size_t(h)].pFile) {
        if (fKeepBytes)
            pFile->strData.append(static_cast<const char *>(pData), cb);
        pFile->cb += cb;
    }
    return NO_ERROR;
}

// Leaves a file with the same bytes alone, so that *pfChanged stays FALSE for it. The sizes are
// compared too, as "abcd" agrees with a new "abc" in its first 3 bytes but must still be
// rewritten.
ULONG MemoryFs::OutputReplace(HOUTFILE h, const void *pData, size_t cb, HREMOVAL,
                              BOOL *pfChanged)
{
    if (pfChanged)
        *pfChanged = FALSE;
    std::lock_guard<std::recursive_mutex> Lock(m_Mutex);
    if (h < 0 || size_t(h) >= m_Open.size())
        return ERROR_INVALID_PARAMETER;
    MEMFILE *pFile = m_Open[size_t(h)].pFile;
    if (!pFile)
        return NO_ERROR;
    // Without the bytes kept a file cannot be compared: it is written.
    if (fKeepBytes && pFile->cb == cb && pFile->strData.compare(0, cb, static_cast<const char *>(pData), cb) == 0)
        return NO_ERROR;
    if (pfChanged)
        *pfChanged = TRUE;
    pFile->strData.clear();
    pFile->cb = 0;
    return OutputWrite(h, pData, cb);
}

ULONG MemoryFs::OutputClose(HOUTFILE h)
{
    std::lock_guard<std::recursive_mutex> Lock(m_Mutex);
    if (h < 0 || size_t(h) >= m_Open.size())
        return ERROR_INVALID_PARAMETER;
    m_Open[size_t(h)] = OPENFILE();
    return NO_ERROR;
}

ULONG MemoryFs::OutputRemove(HHOSTFOLDER hFolder, PCSZ pcszName)
{
    if (!pcszName)
        return ERROR_INVALID_PARAMETER;
    return RemoveFile(PathIn(hFolder, pcszName)) ? NO_ERROR : ERROR_FILE_NOT_FOUND;
}

ULONG MemoryFs::CreateFolder(PCSZ pcszPath)
{
    if (!pcszPath)
        return ERROR_INVALID_PARAMETER;
    std::lock_guard<std::recursive_mutex> Lock(m_Mutex);
    std::string strPath = Normal(pcszPath);
    if (strPath.empty() || IsFolderNormal(strPath) || m_Files.count(strPath))
        return ERROR_ACCESS_DENIED;
    size_t ofs = strPath.rfind('/');
    if (ofs != std::string::npos && ofs && !IsFolderNormal(strPath.substr(0, ofs)))
        return ERROR_PATH_NOT_FOUND;
    m_Folders.insert(strPath);
    // The new folder counts in the folders above it, so that RemoveFolder does not take them for
    // empty; "a/b" adds one to "a".
    CountFolders(strPath, 1);
    return NO_ERROR;
}

ULONG MemoryFs::RemoveFolder(PCSZ pcszPath)
{
    if (!pcszPath)
        return ERROR_INVALID_PARAMETER;
    std::lock_guard<std::recursive_mutex> Lock(m_Mutex);
    std::string strPath = Normal(pcszPath);
    if (strPath.empty() || !IsFolderNormal(strPath))
        return ERROR_PATH_NOT_FOUND;
    // m_Below holds a folder while a file or a made folder lies in it at whatever depth, so this
    // is the test for not being empty.
    if (m_Below.count(strPath))
        return ERROR_ACCESS_DENIED;
    // The count taken back here is the one CreateFolder added, so it goes only with an entry that
    // was really in m_Folders.
    if (m_Folders.erase(strPath))
        CountFolders(strPath, -1);
    return NO_ERROR;
}

BOOL MemoryFs::FolderExists(PCSZ pcszPath)
{
    std::lock_guard<std::recursive_mutex> Lock(m_Mutex);
    // A path that is a file gives FALSE, also when written as "f/", which Normal turns into "f".
    return pcszPath && !Find(pcszPath) && IsFolder(pcszPath) ? TRUE : FALSE;
}
