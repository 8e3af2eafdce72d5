// fettle, the string replacer: replaces every occurrence of one string by
// another in all files that match a file mask.
#ifndef FETTLE_FETTLE_H
#define FETTLE_FETTLE_H

#include <cstdint>

#include "fettle/replace.h"
#include "lib/host.h"
#include "lib/hostopen.h"
#include "lib/types.h"
#include "lib/xstring.h"

// Run settings and totals, filled by the command line and the run.
extern PSZ G_pszFileMask;          // the mask, "\" already turned into "/"
extern XSTRING G_strSearch;        // search string after escapes
extern XSTRING G_strReplace;       // replacement string after escapes
extern BOOL G_fTestMode;           // -t: do not write files
extern BOOL G_fQuiet;              // -q: do not report each replacement
extern BOOL G_fWholeWords;         // -w: only occurrences that are whole words
extern BOOL G_fRecursive;          // -r: also the files in all subfolders
extern uint64_t G_cReplaced;       // replacements in all files
// Quick Search table of the search string, filled at the first search and
// kept for every file.
extern ULONG G_aulShiftTable[256];
extern BOOL G_fShiftTableValid;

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
BOOL ProcessFile(PCSZ pcszDirectory, PCSZ pcszFileName);
// The same for a file of an open folder (pcszDirectory is its path as
// printed); a null folder opens the path.
BOOL ProcessFileIn(HHOSTFOLDER hFolder, PCSZ pcszDirectory, PCSZ pcszFileName);

// Prints "Error <code> listing the files for file mask "<mask>"."
void ReportListingError(ULONG arc, PCSZ pcszMask);

typedef ULONG (*PFNFINDNEXT)(HHOSTFIND hFind, PCSZ *ppszName);

// Hands pszFirst and every further name of the listing to ProcessFile and
// counts them in *pcFiles. A listing error other than the end of the listing
// is reported and ends the listing. FALSE if ProcessFile asked to end the run.
BOOL ProcessListing(PCSZ pcszDirectory, HHOSTFIND hFind, PCSZ pszFirst,
                    PFNFINDNEXT pfnFindNext, PULONG pcFiles);

// The whole program; returns the exit code.
int RunFettle(int argc, char *argv[]);

#endif
