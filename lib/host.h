// The host layer: everything the tool chain takes from the operating system
// (directory search, file information, directory creation, the local date,
// the double-byte query, error codes) goes through these functions. Failures
// are reported as OS/2 error codes (see ERROR_* in lib/types.h).
#ifndef LIB_HOST_H
#define LIB_HOST_H

#include <string>
#include <vector>

#include "lib/types.h"

// Maps an errno value: ENOENT 2, ENOTDIR 3, EMFILE/ENFILE 4, EACCES/EPERM/
// EISDIR/EROFS 5, ENOMEM 8, EBUSY/ETXTBSY 32, EINVAL 87, ENOSPC/EDQUOT 112,
// anything else 31.
ULONG hostErrorFromErrno(int iErrno);
// As hostErrorFromErrno for a failure on pcszPath, but a missing file whose
// directory is missing too gives 3 (path not found) instead of 2.
ULONG hostErrorForPath(int iErrno, PCSZ pcszPath);

typedef struct HOSTFIND *HHOSTFIND;

// Starts a listing of the plain files matching pcszMask ("/" separators;
// wildcards * and ? in the last component, case-insensitive, "*.*" matches
// every name; no directories, no names beginning with "."; symlinks to plain
// files count), sorted case-insensitively, then bytewise. On success *phFind
// is the open listing and *ppszName the first bare file name (valid until the
// next call on the handle). Errors: 3 missing directory, 5 unreadable
// directory, 18 no match (then *phFind is null).
ULONG hostFindFirst(PCSZ pcszMask, HHOSTFIND *phFind, PCSZ *ppszName);
// The same listing from the file system fs (lib/hostfs.h).
class HostFs;
ULONG hostFindFirst(HostFs &fs, PCSZ pcszMask, HHOSTFIND *phFind, PCSZ *ppszName);
// The plain files of the folder strDir ("" or ending in "/") whose names
// match the pattern, sorted as hostFindFirst sorts, 0 also for none;
// *pfLink (optional) tells for each whether it is a link to a plain file.
ULONG hostListFolderFiles(const std::string &strDir, PCSZ pcszPattern,
                          std::vector<std::string> *pNames, std::vector<bool> *pfLink = nullptr);
// The disk's listing whole into *pNames (18 for no match).
ULONG hostListFiles(PCSZ pcszMask, std::vector<std::string> *pNames);
// Next name of the listing; 18 after the last one.
ULONG hostFindNext(HHOSTFIND hFind, PCSZ *ppszName);
// Ends the listing; a null handle is accepted. Returns 0.
ULONG hostFindClose(HHOSTFIND hFind);
// The subfolders of pcszDir ("" for the current folder, else ending in
// "/") into *pNames, in the listing's sorted order: no hidden folders (names
// beginning with "."), no links to folders. Errors as hostFindFirst, except
// that a folder without subfolders gives 0 and an empty list.
ULONG hostListFolders(PCSZ pcszDir, std::vector<std::string> *pNames);
// TRUE if the name matches the wildcard mask (one path component).
BOOL hostMatchMask(PCSZ pcszMask, PCSZ pcszName);

// Size of a plain file by name; 2/3 if missing, 5 for a directory or any
// other entry that is no plain file (a named pipe, a device).
ULONG hostQueryFileSize(PCSZ pcszFile, PULONG pcbFile);
// TRUE if the path names an existing plain file (or a link to one).
BOOL hostFileExists(PCSZ pcszFile);
// TRUE if both paths exist and name the same file (after links).
BOOL hostSameFile(PCSZ pcszA, PCSZ pcszB);
// What tells a file from every other one (device and file number, after
// links), for keeping many files apart without comparing each pair; FALSE
// if the path names no file.
struct HOSTFILEID
{
    unsigned long long ullDevice;
    unsigned long long ullFile;
};
BOOL hostQueryFileId(PCSZ pcszPath, HOSTFILEID *pId);
// Creates one directory; 0 or the error code (5 if it exists already).
ULONG hostCreateDir(PCSZ pcszPath);
// TRUE if the path names an existing directory (or a link to one).
BOOL hostDirExists(PCSZ pcszPath);

// Output files are made by name in a folder (lib/hostopen.h).
// Writes all cb bytes at pData, going on after short writes; 0 or the
// error code (112 for a full disk). hostWriteAll is the one write loop of
// the library: on the descriptor itself, from its position (llOffset -1)
// or at the offset.
ULONG hostWriteAll(int fd, const void *pData, size_t cb, long long llOffset = -1);
// Closes a descriptor; 0 or the error code of a failed close.
ULONG hostCloseFile(int fd);
// Makes room for a program that will hold about cWanted descriptors open
// at once: raises the number of descriptors the process may hold as far as
// its hard limit allows, and grows the process's table of descriptors to
// that many (at most cWanted) now, since growing it later, once threads
// run, waits until every thread has passed a quiet point. Returns how many
// descriptors the process may hold (0 if it cannot be told).
unsigned long hostMakeRoomForOpenFiles(unsigned long cWanted);
// Removes an empty directory; 0 or the error code.
ULONG hostRemoveDir(PCSZ pcszPath);
// TRUE if the file system that holds pcszPath has at least cbFree bytes and
// cFilesFree file entries free for an ordinary user (a file system that
// counts no file entries is judged by its bytes alone).
BOOL hostHasRoom(PCSZ pcszPath, unsigned long long cbFree, unsigned long long cFilesFree);

// Today's local date; SOURCE_DATE_EPOCH (decimal seconds, taken in UTC)
// replaces the clock when set to a valid number.
void hostLocalDate(PULONG pulYear, PULONG pulMonth, PULONG pulDay);

// Lead-byte ranges of the current code page as (first, last) pairs ended by
// 0,0 into pbRanges (cbRanges bytes, at least 2). This host has no
// double-byte code pages: always the empty list, result 0.
ULONG hostQueryDBCS(PBYTE pbRanges, ULONG cbRanges);

// Makes a write beyond the file-size limit fail (error 31) instead of ending
// the process with SIGXFSZ, so that the caller can clean up and report it.
void hostIgnoreFileSizeSignal(void);

// A path from the command line in host form: every "\" becomes "/".
std::string hostPathFromArg(PCSZ pcszArg);
// A path read from inside a file, converted only for the file system: every
// "\" becomes "/". The original text stays as written everywhere else.
std::string hostPathToFs(PCSZ pcszPath);

// From this call on, standard output goes through a stream that remembers
// whether the last byte it wrote ended a line; the bytes themselves are
// written unchanged to the same file descriptor. What was written before
// the call counts as a finished line, also for a second call, which only
// starts the count again.
void hostTrackStdoutLines(void);
// TRUE if everything written to standard output so far ends with a line
// feed (or nothing was written since the tracking began). Flushes standard
// output first. Without tracking, always TRUE.
BOOL hostStdoutAtLineStart(void);

#endif
