// fettle's recursive mode (-r): the depth-first walk from folder descriptor
// to folder descriptor.
#include "fettle/recurse.h"

#include <cstring>
#include <vector>

#include "fettle/fettle.h"
#include "lib/host.h"
#include "lib/hostfs.h"

namespace {
// A folder whose subfolders are being walked; it stays open meanwhile, so
// that each subfolder is opened from it, not by a path that a rename could
// lead elsewhere.
struct FOLDER {
    HHOSTFOLDER hFolder = nullptr;
    std::vector<HOSTSUBFOLDER> subfolders;
    // Index of the next subfolder to enter; equal to subfolders.size() once all are done.
    size_t iNext = 0;
};
} // namespace

struct TREEWALK {
    std::string strTopDir;   // the mask's folder part
    std::string strPattern;  // the mask's name part
    HostFs *pFs = nullptr;   // where the folders are opened (null: the disk)
    HHOSTFOLDER hFolder = nullptr;        // the folder whose files are listed
    std::vector<std::string> files;       // ... its matching files
    size_t iNextFile = 0;
    std::vector<HOSTSUBFOLDER> subfolders; // ... and its subfolders
    BOOL fStarted = FALSE;
    BOOL fRefused = FALSE;
    std::vector<FOLDER> stack;
};

TREEWALK *TreeWalkStart(PCSZ pcszMask, HostFs *pFs)
{
    TREEWALK *pWalk = new TREEWALK;
    pWalk->pFs = pFs;
    PCSZ pSlash = strrchr(pcszMask, '/');
    pWalk->strTopDir = pSlash ? std::string(pcszMask, pSlash + 1) : std::string();
    pWalk->strPattern = pSlash ? pSlash + 1 : pcszMask;
    return pWalk;
}

// Lists an open folder (taken over) at once, its files and its subfolders.
// A folder that cannot be listed is reported (the mask's own folder is
// reported as a mask without files, as without -r); it has no subfolders.
static void enterFolder(TREEWALK *pWalk, HHOSTFOLDER hFolder, BOOL fTop)
{
    pWalk->hFolder = hFolder;
    pWalk->iNextFile = 0;
    ULONG arc = hostFolderList(hFolder, pWalk->strPattern.c_str(), &pWalk->files,
                               &pWalk->subfolders);
    if (arc != NO_ERROR && !fTop)
        ReportListingError(arc, (hostFolderPath(hFolder) + pWalk->strPattern).c_str());
    if (arc != NO_ERROR) {
        pWalk->files.clear();
        pWalk->subfolders.clear();
    }
}

BOOL TreeWalkNext(TREEWALK *pWalk, std::string *pstrDir, PCSZ *ppszName, HHOSTFOLDER *phFolder)
{
    if (!pWalk->fStarted) {
        pWalk->fStarted = TRUE;
        HHOSTFOLDER hTop = nullptr;
        PCSZ pcszTop = pWalk->strTopDir.c_str();
        ULONG arc = pWalk->pFs ? pWalk->pFs->FolderOpen(pcszTop, &hTop, &pWalk->fRefused)
                               : hostDiskFolderOpen(nullptr, pcszTop, &hTop, &pWalk->fRefused);
        if (arc != NO_ERROR)
            return FALSE;
        enterFolder(pWalk, hTop, TRUE);
    }
    for (;;) {
        if (pWalk->iNextFile < pWalk->files.size()) {
            *pstrDir = hostFolderPath(pWalk->hFolder);
            *ppszName = pWalk->files[pWalk->iNextFile++].c_str();
            *phFolder = pWalk->hFolder;
            return TRUE;
        }
        if (pWalk->hFolder) {
            // Its files are done; it stays open for its subfolders.
            FOLDER folder;
            folder.hFolder = pWalk->hFolder;
            folder.subfolders.swap(pWalk->subfolders);
            pWalk->hFolder = nullptr;
            pWalk->files.clear();
            pWalk->stack.push_back(std::move(folder));
        }
        if (pWalk->stack.empty())
            return FALSE;
        FOLDER &top = pWalk->stack.back();
        if (top.iNext == top.subfolders.size()) {
            hostFolderClose(top.hFolder);
            pWalk->stack.pop_back();
            continue;
        }
        const HOSTSUBFOLDER &sub = top.subfolders[top.iNext++];
        HHOSTFOLDER hSub = nullptr;
        ULONG arc = hostFolderOpenSub(top.hFolder, sub, &hSub);
        if (arc != NO_ERROR)
            ReportListingError(arc, (std::string(hostFolderPath(top.hFolder)) + sub.strName + "/"
                                     + pWalk->strPattern).c_str());
        // A subfolder that has become a link or another folder since the
        // listing is skipped like any link to a folder.
        if (hSub)
            enterFolder(pWalk, hSub, FALSE);
    }
}

BOOL TreeWalkRefused(const TREEWALK *pWalk)
{
    return pWalk->fRefused;
}

void TreeWalkEnd(TREEWALK *pWalk)
{
    if (!pWalk)
        return;
    hostFolderClose(pWalk->hFolder);
    for (FOLDER &folder : pWalk->stack)
        hostFolderClose(folder.hFolder);
    delete pWalk;
}
