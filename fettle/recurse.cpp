/*
 * Walks a folder tree one file per call, keeping its place on an explicit stack instead of in
 * recursive calls. TreeWalkNext drains the open listing, then pushes that folder's subfolders and
 * enters the next one from the top of the stack. The TREEWALK from TreeWalkStart carries all state
 * between calls and must go to TreeWalkEnd, which deletes it.
 */
#include "fettle/recurse.h"

#include <cstring>
#include <vector>

#include "fettle/fettle.h"
#include "lib/host.h"

namespace {
// A folder whose subfolders are being walked.
struct FOLDER {
    std::string strDir;
    std::vector<std::string> subfolders;
    // Index of the next subfolder to enter; equal to subfolders.size() once all are done.
    size_t iNext = 0;
};
} // namespace

struct TREEWALK {
    std::string strTopDir;   // the mask's folder part
    std::string strPattern;  // the mask's name part
    std::string strDir;      // the folder whose files are listed
    HHOSTFIND hFind = nullptr;
    BOOL fStarted = FALSE;
    BOOL fSubfoldersDue = FALSE; // strDir's subfolders come after its files
    std::vector<FOLDER> stack;
};

TREEWALK *TreeWalkStart(PCSZ pcszMask)
{
    TREEWALK *pWalk = new TREEWALK;
    PCSZ pSlash = strrchr(pcszMask, '/');
    pWalk->strTopDir = pSlash ? std::string(pcszMask, pSlash + 1) : std::string();
    pWalk->strPattern = pSlash ? pSlash + 1 : pcszMask;
    return pWalk;
}

// Starts the listing of one folder's files; TRUE with its first name.
static BOOL enterFolder(TREEWALK *pWalk, const std::string &strDir, PCSZ *ppszName)
{
    pWalk->strDir = strDir;
    std::string strMask = strDir + pWalk->strPattern;
    ULONG arc = hostFindFirst(strMask.c_str(), &pWalk->hFind, ppszName);
    // A folder without matching files can still have subfolders to walk; after other errors its
    // subfolders are skipped too.
    pWalk->fSubfoldersDue = (arc == NO_ERROR || arc == ERROR_NO_MORE_FILES);
    // The mask's own folder is reported as a mask without files, as without -r.
    if (arc != NO_ERROR && arc != ERROR_NO_MORE_FILES && strDir != pWalk->strTopDir)
        ReportListingError(arc, strMask.c_str());
    return arc == NO_ERROR;
}

BOOL TreeWalkNext(TREEWALK *pWalk, std::string *pstrDir, PCSZ *ppszName)
{
    if (!pWalk->fStarted) {
        pWalk->fStarted = TRUE;
        if (enterFolder(pWalk, pWalk->strTopDir, ppszName)) {
            *pstrDir = pWalk->strDir;
            return TRUE;
        }
    }
    for (;;) {
        if (pWalk->hFind) {
            if (hostFindNext(pWalk->hFind, ppszName) == NO_ERROR) {
                *pstrDir = pWalk->strDir;
                return TRUE;
            }
            hostFindClose(pWalk->hFind);
            pWalk->hFind = nullptr;
        }
        if (pWalk->fSubfoldersDue) {
            pWalk->fSubfoldersDue = FALSE;
            FOLDER folder;
            folder.strDir = pWalk->strDir;
            ULONG arc = hostListFolders(folder.strDir.c_str(), &folder.subfolders);
            if (arc != NO_ERROR)
                ReportListingError(arc, (folder.strDir + pWalk->strPattern).c_str());
            if (!folder.subfolders.empty())
                pWalk->stack.push_back(std::move(folder));
        }
        if (pWalk->stack.empty())
            return FALSE;
        // The deepest folder is on top, so everything below "a/b/" comes before its sibling
        // "a/c/".
        FOLDER &top = pWalk->stack.back();
        if (top.iNext == top.subfolders.size()) {
            pWalk->stack.pop_back();
            continue;
        }
        // The index advances before the folder is entered, so one that gives no file is not tried
        // again.
        std::string strSub = top.strDir + top.subfolders[top.iNext++] + "/";
        if (enterFolder(pWalk, strSub, ppszName)) {
            *pstrDir = pWalk->strDir;
            return TRUE;
        }
    }
}

void TreeWalkEnd(TREEWALK *pWalk)
{
    if (!pWalk)
        return;
    hostFindClose(pWalk->hFind);
    delete pWalk;
}
