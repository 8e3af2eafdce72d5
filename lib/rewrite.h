// Safe in-place rewrites of existing files: the host's promise that a file
// is either left as it was or replaced whole by its new content, by the user
// who may, without handing the file to someone else and without losing a
// change another run made at the same time.
//
// A rewrite binds every step to the one file it opened: the path is
// resolved once, from descriptor to descriptor, the folder of the file it
// leads to is held, and the file is opened, locked, read, written to a
// hidden temporary file and renamed inside that folder by name relative to
// it. That temporary file (rwCreateTemp) is the one every whole-file
// replacement of the library goes through, the new files of lib/dosfile
// too. Results are OS/2 error codes (lib/types.h); paths use "/".
#ifndef LIB_REWRITE_H
#define LIB_REWRITE_H

#include <cstdint>
#include <string>

#include "lib/hostopen.h"
#include "lib/types.h"

typedef struct REWRITE *HREWRITE;

// Ignores SIGXFSZ and SIGPIPE, the signals that report a failed write (a
// file-size limit, a pipe on standard output whose reader is gone): the
// write then fails and takes the ordinary failure path, instead of the
// process ending in the middle of a file. Makes SIGINT, SIGTERM and SIGHUP remove the
// temporary file of a rewrite under way before the process ends on them.
// A signal the process was started with ignored stays ignored. Call once,
// before the first rewrite.
void rwPrepareSignals(void);

// Opens pcszPath for reading, and with fWrite also for a rewrite: then the
// file is held under an exclusive advisory lock (flock) until rwClose, and
// the name is known to refer to the locked file. Every symbolic link on the
// way (in the folders of the path, at its name, and in the text of the
// links) is followed only under the owner rule of lib/hostopen.h. The file
// is looked at before it is opened: anything but a plain file is refused
// with 5 without being opened. A lock that another holds is waited for
// about a second, then the file is busy (32). *pfRefused is set for the
// failures that are the file's refusal to be written, so that the caller
// reports them as such: a link the rule refuses (5) and a busy lock (32).
// Other failures (2, 3, 5 for no plain file, ...) leave it FALSE.
APIRET rwOpen(PCSZ pcszPath, BOOL fWrite, HREWRITE *phRewrite, PBOOL pfRefused);
// As rwOpen for the file pcszName of an open folder (pcszPath, its path, is
// what the seam is told), on the folder's file system; a null folder opens
// pcszPath.
APIRET rwOpenIn(HHOSTFOLDER hFolder, PCSZ pcszName, PCSZ pcszPath, BOOL fWrite,
                HREWRITE *phRewrite, PBOOL pfRefused);
// Size of the opened file when it was opened (after the lock).
uint64_t rwSize(HREWRITE h);
// Reads up to cb bytes of the original; fewer only at its end. *pcbRead = 0
// at the end.
APIRET rwRead(HREWRITE h, PVOID pBuffer, size_t cb, size_t *pcbRead);
// Appends bytes to the new content. The first call creates the temporary
// file (refused with 5 when the user may not write the original).
APIRET rwWrite(HREWRITE h, const void *pData, size_t cb);
// Appends the cb bytes of the original that start at ulOffset to the new
// content, as rwWrite does with bytes in memory. Only the data regions are
// copied: where the original has a hole (a sparse file), the new content
// has one too.
APIRET rwWriteOriginal(HREWRITE h, uint64_t ulOffset, uint64_t cb);
// Appends the cb bytes at pData, which were read from the original at
// ulOffset and stay as they were: as rwWrite, but the holes of the original
// among them stay holes, as with rwWriteOriginal.
APIRET rwWriteKept(HREWRITE h, uint64_t ulOffset, const void *pData, size_t cb);
// Gives the new content the original's owner and group, permission bits
// and extended attributes (access control lists included; one that cannot
// be copied is left out), then renames it over the original. The
// set-user-ID and set-group-ID bits are dropped where the owner cannot be
// given, and when the original has further names (hard links), which keep
// the old file: the new one must not become a second privileged program.
// Just before the rename the name must still refer to the locked file, with
// the size, modification time and inode change time it had when it was
// opened: otherwise 32 (the file is busy) and the original stays. A rewrite without rwWrite creates
// an empty file.
APIRET rwCommit(HREWRITE h);
// Releases the file and its lock; a temporary file that was not renamed is
// removed. A null handle is accepted.
void rwClose(HREWRITE h);

// The temporary file of a safe write, which every whole-file replacement
// of the library makes: a hidden name beside pcszName in the folder
// fdFolder (".NAME.XXXXXX", of the name's first TEMP_NAME_KEEP bytes),
// created exclusively, never through a link, mode 0600: *pstrTemp its
// name, *pfd its descriptor. Until rwRemoveTemp or rwTempPlaced the
// signals of rwPrepareSignals remove it (one temporary file at a time).
APIRET rwCreateTemp(int fdFolder, PCSZ pcszName, std::string *pstrTemp, int *pfd);
// Removes the temporary file (given up).
void rwRemoveTemp(int fdFolder, PCSZ pcszTemp);
// The temporary file was renamed into place: no signal removes it now.
void rwTempPlaced(void);

// The disk's rewrite for the file system pFs (lib/hostfs.h; null for
// none): its seam is told of the HOSTSTEP_REWRITE_ steps with the path
// rewritten, and it keeps the folder of the last rewrite open for the next
// one (when no folder is given) and the write buffer. rwOpen is this
// without a file system, rwOpenIn goes to the folder's file system.
class DiskFs;
APIRET rwDiskOpen(DiskFs *pFs, HHOSTFOLDER hFolder, PCSZ pcszName, PCSZ pcszPath, BOOL fWrite,
                  HREWRITE *phRewrite, PBOOL pfRefused);

#endif
