// Whole-file loading and saving. Results are OS/2 error codes (0 = success,
// 2 missing file, 3 missing directory, 5 access denied or a directory,
// 8 no memory, 87 null argument, 232 short read, see lib/host.h). Paths are
// file-system paths ("/" separators). Buffers handed out are malloc'ed; the
// caller frees them with free().
#ifndef LIB_DOSFILE_H
#define LIB_DOSFILE_H

#include "lib/hostopen.h"
#include "lib/types.h"

class HostFs;
struct DBCSTABLE;

// Loads the whole file as text, cut at the first byte 0x16 (plain byte
// search). *pcbRead (optional) = text length after the cut + 1.
APIRET doshLoadTextFile(PCSZ pcszFile, PSZ *ppszContent, PULONG pcbRead);
// The converter's load: as doshLoadTextFile, but the cut byte is found with
// dbcsStrChr, so a 0x16 inside a double-byte character does not cut.
APIRET doshLoadTextFileDBCS(PCSZ pcszFile, PSZ *ppszContent, PULONG pcbRead);
// The same two from the file system fs (lib/hostfs.h); the two above read
// the disk.
APIRET doshLoadTextFile(HostFs &fs, PCSZ pcszFile, PSZ *ppszContent, PULONG pcbRead);
// The DBCS load takes the lead bytes of the table pDbcs (null: the host's).
APIRET doshLoadTextFileDBCS(HostFs &fs, PCSZ pcszFile, PSZ *ppszContent, PULONG pcbRead,
                            const DBCSTABLE *pDbcs = nullptr);
// Loads every byte of the file (NUL and 0x16 included) into a buffer with one
// extra terminating zero; *pcbContent = byte count. 5 for a directory or
// anything else that is no plain file.
APIRET doshLoadFile(PCSZ pcszFile, PSZ *ppContent, PULONG pcbContent);

// A file written in parts and put in place as a whole. The parts go to a
// temporary file in the target's directory, which doshNewFileCommit renames
// over the target; until then the target stays as it was, and a failure at
// any step removes the temporary file, so no cut-short file is ever left.
// A target that exists must be a plain file the caller may write (else 5);
// it keeps its permission bits, a new file gets those of a plain create.
// Nothing is opened under the target's name, so a named pipe in its place
// is refused without waiting for a reader. The target is found when the
// file is started, its links followed under the owner rule of
// lib/hostopen.h, and its folder is held from then on: the temporary file
// (made at the first write) is renamed over the name found there.
// The temporary file is the one of every safe write (rwCreateTemp in
// lib/rewrite.h), which an interrupted run's signal cleanup removes.
typedef struct DOSHNEWFILE *HNEWFILE;
// Starts the file on the disk; 0 and *phFile, or the error code (*phFile
// null), with *pfRefused (optional) set when a link the owner rule refuses
// is the cause.
APIRET doshNewFileOpen(PCSZ pcszFile, HNEWFILE *phFile, PBOOL pfRefused = nullptr);
// The same on the file system fs (in memory the file is put in place
// whole at the commit, as on disk).
APIRET doshNewFileOpen(HostFs &fs, PCSZ pcszFile, HNEWFILE *phFile, PBOOL pfRefused = nullptr);
// The disk's, whose seam is told when the new file is complete and about
// to be renamed (HOSTSTEP_NEWFILE_READY) and of the entry it resolves.
APIRET doshDiskNewFileOpen(PCSZ pcszFile, HNEWFILE *phFile, PBOOL pfRefused, PFNHOSTSEAM pfnSeam);
// Appends cb bytes. After a failure the handle keeps its error code, and
// further parts are dropped.
APIRET doshNewFileWrite(HNEWFILE hFile, const void *pData, ULONG cb);
// Puts the file in place and ends the handle; 0 or the first error code of
// the handle's life (then the target is untouched). *pcbWritten (optional)
// = bytes in the file, 0 on failure.
APIRET doshNewFileCommit(HNEWFILE hFile, PULONG pcbWritten);
// Ends the handle without touching the target; a null handle is accepted.
void doshNewFileAbandon(HNEWFILE hFile);

#endif
