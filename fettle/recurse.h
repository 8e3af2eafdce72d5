// fettle's recursive mode (-r): the files that match the mask's name part in
// its folder and in every folder below it.
#ifndef FETTLE_RECURSE_H
#define FETTLE_RECURSE_H

#include <string>

#include "lib/hostopen.h"
#include "lib/types.h"

typedef struct TREEWALK TREEWALK;

// Starts a walk for the mask ("/" separators). Depth first: a folder's
// matching files in the listing's sorted order, then its subfolders in the
// same order, each with everything below it. Hidden folders are skipped and
// links to folders are not followed. The walk goes from folder descriptor
// to folder descriptor: a subfolder that is swapped for a link or another
// folder after its parent was listed is skipped too, and the files are
// opened in the folder that was listed. The mask's own folder is opened
// under the owner rule of lib/hostopen.h.
// The folders are opened on the file system pFs (null: the disk).
class HostFs;
TREEWALK *TreeWalkStart(PCSZ pcszMask, HostFs *pFs = nullptr);
// The next file: *pstrDir is its folder (the mask's folder part followed by
// the subfolders, "/" behind each), *ppszName its name and *phFolder the
// open folder it lies in, valid until the next call. A folder below the
// mask's folder that cannot be listed is reported and skipped. FALSE when
// no file is left.
BOOL TreeWalkNext(TREEWALK *pWalk, std::string *pstrDir, PCSZ *ppszName, HHOSTFOLDER *phFolder);
// TRUE if the walk found no file because the owner rule refused a link on
// the way to the mask's folder.
BOOL TreeWalkRefused(const TREEWALK *pWalk);
// Ends the walk; a null walk is accepted.
void TreeWalkEnd(TREEWALK *pWalk);

#endif
