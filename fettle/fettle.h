// fettle, the string replacer: replaces every occurrence of one string by
// another in all files that match a file mask.
#ifndef FETTLE_FETTLE_H
#define FETTLE_FETTLE_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fettle/replace.h"
#include "lib/host.h"
#include "lib/hostfs.h"
#include "lib/hostopen.h"
#include "lib/types.h"
#include "lib/xstring.h"

// One run of the replacer: the settings from the command line, the search
// table and the totals. A fresh object is a fresh run; nothing a run
// changes lives outside it.
struct FettleRun {
    PSZ pszFileMask = nullptr;       // the mask, "\" already turned into "/" (owned)
    XSTRING strSearch = {};          // search string after escapes
    XSTRING strReplace = {};         // replacement string after escapes
    BOOL fTestMode = FALSE;          // -t: do not write files
    BOOL fQuiet = FALSE;             // -q: do not report each replacement
    BOOL fWholeWords = FALSE;        // -w: only occurrences that are whole words
    BOOL fRecursive = FALSE;         // -r: also the files in all subfolders
    uint64_t cReplaced = 0;          // replacements in all files
    // Quick Search table of the search string, filled at the first search
    // and kept for every file.
    ULONG aulShiftTable[256] = {};
    BOOL fShiftTableValid = FALSE;
    // The read buffer, which serves every file of the run (see ProcessFile).
    std::unique_ptr<char[]> pchBuffer;
    size_t cbBuffer = 0;
    // The file system the run works on: the disk unless a caller gives
    // another. The disk keeps the folder of the last rewrite open for the
    // next; it goes with the run.
    DiskFs Disk;
    HostFs *pFs = &Disk;

    FettleRun() = default;
    FettleRun(const FettleRun &) = delete;
    FettleRun &operator=(const FettleRun &) = delete;
    ~FettleRun();

    // Sets the search and replacement strings as they are (no escapes) and
    // forgets the search table.
    void SetStrings(const std::string &strSearch, const std::string &strReplace);
};

// Prints the usage text.
void PrintUsage(void);

// Prints "fettle error: ", the formatted message, a newline and the usage.
void ReportError(PCSZ pcszFormat, ...) __attribute__((format(printf, 1, 2)));

// Replaces the escapes \q, \r, \n, \- and \\ (in this order, each over the
// whole string) by the characters they stand for.
void ResolveEscapes(PXSTRING pstr);

// Replaces in the file pcszDirectory + pcszFileName, reports each
// replacement and rewrites the file unless in test mode. The file is read
// through a fixed buffer and its new text written as it comes, so a file of
// any size takes the same memory; a file without an occurrence is never
// written. FALSE after a read or write error, whose message has been
// printed: the run must end.
BOOL ProcessFile(FettleRun *pRun, PCSZ pcszDirectory, PCSZ pcszFileName);
// The same for a file of an open folder (pcszDirectory is its path as
// printed); a null folder opens the path.
BOOL ProcessFileIn(FettleRun *pRun, HHOSTFOLDER hFolder, PCSZ pcszDirectory, PCSZ pcszFileName);

// Prints "Error <code> listing the files for file mask "<mask>"."
void ReportListingError(ULONG arc, PCSZ pcszMask);

typedef ULONG (*PFNFINDNEXT)(HHOSTFIND hFind, PCSZ *ppszName);

// Hands pszFirst and every further name of the listing to ProcessFile and
// counts them in *pcFiles. A listing error other than the end of the listing
// is reported and ends the listing. FALSE if ProcessFile asked to end the run.
BOOL ProcessListing(FettleRun *pRun, PCSZ pcszDirectory, HHOSTFIND hFind, PCSZ pszFirst,
                    PFNFINDNEXT pfnFindNext, PULONG pcFiles);

// The whole program, one fresh run on the file system pFs (null: the
// disk); returns the exit code.
int RunFettle(int argc, char *argv[], HostFs *pFs = nullptr);

#endif
