// Opening files and folders so that no link, and no entry swapped at the
// worst moment, leads a run to a file outside the places it was asked to
// touch: the host's promise for everyone who may run the programs in a
// folder that other users can write.
//
// The owner rule. A symbolic link is followed only when it belongs to the
// user running the program or to the owner of what it leads to (for a link
// to a folder, the folder; a link that leads nowhere only when it is the
// user's own). A link with more than one name is never followed: anyone
// may give a second name to a link someone else made, and the rule would
// then judge the link by its maker. The rule holds for every link met on
// the way: in the folder part of a path, at its name, and inside the text
// of every link followed.
//
// Every step goes from the descriptor of the folder reached before, so what
// was looked at is what is used: entries are first opened as O_PATH
// descriptors (which open nothing: no device, no named pipe is touched),
// looked at, and only then opened for reading or writing through that
// descriptor, never again by name. Results are OS/2 error codes.
#ifndef LIB_HOSTOPEN_H
#define LIB_HOSTOPEN_H

#include <string>
#include <sys/stat.h>
#include <vector>

#include "lib/hostsignals.h"
#include "lib/types.h"

// A descriptor closed on every way out unless it is taken.
struct HostFd {
    int fd = -1;
    ~HostFd() { reset(-1); }
    void reset(int fdNew);
    int take()
    {
        int f = fd;
        fd = -1;
        return f;
    }
};

// The points where a test may step in to swap an entry or start a rival at
// the worst moment.
enum HOSTSTEP {
    HOSTSTEP_ENTRY_FOUND,    // an entry was looked at, not yet opened
    HOSTSTEP_FOLDER_LISTED,  // a listing is complete, no subfolder opened
    HOSTSTEP_NEWFILE_READY,  // a new file is complete; its rename follows
    HOSTSTEP_REWRITE_LOCK_WAIT,     // another holds the lock; about to try again
    HOSTSTEP_REWRITE_LOCKED,        // lock taken, name not yet checked
    HOSTSTEP_REWRITE_BEFORE_RENAME  // new content complete; checks and rename follow
};
// pcszWhat: the entry's name in its folder, the folder's path, the target
// of the new file, or the path rewritten.
typedef void (*PFNHOSTSEAM)(HOSTSTEP step, PCSZ pcszWhat);
// A file system (lib/hostfs.h) carries the seam its work calls; the
// functions below that take one call it (null: none).

class HostFs;

// What a path leads to once its links are followed under the owner rule.
struct HOSTENTRY {
    int fdFolder = -1;          // the folder the entry lies in
    BOOL fFolderOwned = FALSE;  // fdFolder is the entry's own (else the base)
    std::string strName;        // the entry's name in that folder
    int fdEntry = -1;           // the entry (O_PATH), -1 if nothing is there
    struct stat st = {};        // the entry, when there is one
    BOOL fRefused = FALSE;      // the owner rule refused a link on the way
};

// Resolves pcszPath from the folder fdBase (AT_FDCWD for the current one;
// an absolute path starts at "/"). The last component may name nothing:
// then the result is 0 with fdEntry -1 (a new file would be made there).
// Errors: 3 for a folder on the way that is missing or no folder, 5 with
// fRefused for a link the rule refuses, 31 for a chain of more than 40
// links. pEntry is released by hostEntryRelease in every case. The seam is
// told of an entry found (HOSTSTEP_ENTRY_FOUND).
ULONG hostResolve(int fdBase, PCSZ pcszPath, HOSTENTRY *pEntry, PFNHOSTSEAM pfnSeam = nullptr);
void hostEntryRelease(HOSTENTRY *pEntry);
// Opens the entry that hostResolve found (iFlags: O_RDONLY or O_WRONLY, and
// O_DIRECTORY for a folder) through its descriptor, so that it is the very
// file that was looked at, whatever now stands under its name.
// pProc (optional) keeps the descriptor of /proc/self/fd that the open
// goes through for the next call; without it each call opens its own.
struct HOSTPROCFDS {
    int fd = -2;   // -2 not yet opened, -1 no /proc
    long pid = 0;  // the process it was opened in
    HOSTPROCFDS() = default;
    HOSTPROCFDS(const HOSTPROCFDS &) = delete;
    HOSTPROCFDS &operator=(const HOSTPROCFDS &) = delete;
    ~HOSTPROCFDS();
};
ULONG hostEntryOpen(const HOSTENTRY *pEntry, int iFlags, int *pfd, HOSTPROCFDS *pProc = nullptr);

// TRUE if nobody but the user running the program (and root) may add,
// remove or rename entries in the folder described by pst: it belongs to
// one of them and neither its group (nor the mask of an access list, which
// the group bits show then) nor others may write it. What is looked at in
// such a folder cannot be swapped by anyone else before it is opened, so a
// caller may open a plain name there at once (never following a link).
BOOL hostFolderIsPrivate(const struct stat *pst);

// An open folder. Files in it are opened by their names relative to it, so
// a rename of the folder or of one above it changes nothing for them.
typedef struct HOSTFOLDER *HHOSTFOLDER;

// A subfolder as a listing saw it.
struct HOSTSUBFOLDER {
    std::string strName;
    dev_t dev;
    ino_t ino;
};

// Opens the folder pcszPath ("" for the current one) on the disk,
// following its links under the owner rule; 3 if it is missing or no
// folder, 5 with *pfRefused (optional) set for a refused link. A run opens
// its folders through its file system (HostFs::FolderOpen); this one is
// the disk's without a seam.
ULONG hostFolderOpen(PCSZ pcszPath, HHOSTFOLDER *phFolder, PBOOL pfRefused);
// The disk's folder open for the file system pFs (which the handle
// remembers, and whose seam is called; null for none).
ULONG hostDiskFolderOpen(HostFs *pFs, PCSZ pcszPath, HHOSTFOLDER *phFolder, PBOOL pfRefused);
// A handle of the file system pFs for the folder pcszPath, on the
// descriptor fd (taken over; -1 for a folder without one, in memory).
HHOSTFOLDER hostFolderNew(HostFs *pFs, PCSZ pcszPath, int fd);
// Opens a subfolder of a listing by its name, never through a link, and
// only while it is still the folder the listing saw (device and inode): a
// subfolder that has become a link or another folder since gives 0 and a
// null *phFolder, to be skipped like any link to a folder. Other errors as
// for the listing of a folder (3 when it is gone, 5 when unreadable).
ULONG hostFolderOpenSub(HHOSTFOLDER hParent, const HOSTSUBFOLDER &sub, HHOSTFOLDER *phFolder);
ULONG hostDiskFolderOpenSub(HHOSTFOLDER hParent, const HOSTSUBFOLDER &sub, HHOSTFOLDER *phFolder);
// Lists the folder once: into *pFiles the plain files (and links to plain
// files) whose names match the wildcard pattern, into *pFolders (optional)
// the subfolders, no links to folders; no hidden names; both sorted as
// hostFindFirst sorts. 0 also for an empty folder; 5 for one that cannot
// be read.
ULONG hostFolderList(HHOSTFOLDER hFolder, PCSZ pcszPattern, std::vector<std::string> *pFiles,
                     std::vector<HOSTSUBFOLDER> *pFolders);
// The disk's listing; the seam is told when it is complete
// (HOSTSTEP_FOLDER_LISTED). hostFolderList and hostFolderOpenSub go to the
// file system of the folder, the disk's for a folder of none.
ULONG hostDiskFolderList(HHOSTFOLDER hFolder, PCSZ pcszPattern, std::vector<std::string> *pFiles,
                         std::vector<HOSTSUBFOLDER> *pFolders, PFNHOSTSEAM pfnSeam);
// Sorts names as a listing does: case-insensitively, then bytewise.
void hostSortNames(std::vector<std::string> *pNames);
// The folder's path as it was named, with a "/" behind it ("" for the
// current folder).
PCSZ hostFolderPath(HHOSTFOLDER hFolder);
// The file system it was opened on (null for the disk without a seam).
HostFs *hostFolderFs(HHOSTFOLDER hFolder);
// Its descriptor (for the *at calls of the file helpers) and information.
int hostFolderFd(HHOSTFOLDER hFolder);
const struct stat *hostFolderStat(HHOSTFOLDER hFolder);
// Closes the folder; a null handle is accepted.
void hostFolderClose(HHOSTFOLDER hFolder);

// Output files by name in a folder (a null folder: the current one, where
// the name may also be a path whose folders are resolved under the rule).
// hostCreateOutputFileIn opens a file for writing from its start without
// ever blocking: a new file is made (mode 0666 less the umask), an
// existing plain file is emptied; a link in the name's place is followed
// under the owner rule (5 with *pfRefused, optional, set when refused);
// anything else (a folder, a named pipe, a device) is refused with 5 and
// left as it is, without being opened.
ULONG hostCreateOutputFileIn(HHOSTFOLDER hFolder, PCSZ pcszName, int *pfd,
                             PBOOL pfRefused = nullptr);
// Opens an output file by name in the folder for replacing its content
// (hostReplaceFileContent), as hostCreateOutputFileIn finds it, but without
// emptying it: a new file is made where nothing is (*pfExisted FALSE), an
// existing plain file, or one that a link leads to under the owner rule, is
// opened as it is (*pfExisted TRUE), for reading and writing (for writing
// alone when it may not be read). Anything else is refused with 5, as by
// hostCreateOutputFileIn. fNewFirst: a new file is
// the likely case, so making one is tried first (else looking for one).
ULONG hostOpenOutputFileIn(HHOSTFOLDER hFolder, PCSZ pcszName, int *pfd, BOOL *pfExisted,
                           PBOOL pfRefused = nullptr, BOOL fNewFirst = FALSE);
// Makes the file open on fd (an existing one of hostOpenOutputFileIn) hold
// exactly the cb bytes at pData, changing as little as it can: a file of
// another size is written over from its start and cut to cb; one of the same
// size is read and compared, and written over if it differs; an equal file
// is not written, only its modification time is set to now (as a write
// would have set it). Before the file is first changed, hRemoval (see
// lib/hostsignals.h; NO_REMOVAL for none) is armed, so that a signal removes
// a file left half written, and never one that was left as it was. *pfChanged
// (optional) tells whether the bytes were written. 0 or the code of the
// failed write.
ULONG hostReplaceFileContent(int fd, const void *pData, size_t cb, HREMOVAL hRemoval,
                             BOOL *pfChanged = nullptr);
// Makes a new, empty plain file (mode 0666 less the umask) by name in the
// folder and leaves it open for writing: *pfd. 0 if it was made; if
// anything is there under the name already (a link too: nothing is ever
// followed), it is left as it is, *pfExisted is TRUE and the result is 5;
// any other failure gives its code with *pfExisted FALSE. *pfd is -1
// unless the result is 0.
ULONG hostCreateNewFileIn(HHOSTFOLDER hFolder, PCSZ pcszName, int *pfd, BOOL *pfExisted);
// Removes the name from the folder (a link goes, not what it names).
ULONG hostDeleteFileIn(HHOSTFOLDER hFolder, PCSZ pcszName);

// Bytes of the original name that go into a temporary name; with the added
// dot and suffix the result stays far below the usual 255-byte limit.
const size_t TEMP_NAME_KEEP = 200;

#endif
