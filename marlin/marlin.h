// The converter's driver: command line, run order, console messages, the
// include-file scanner that fills the define table, the output file and the
// statistics. Everything here is process-wide state of one run.
#ifndef MARLIN_MARLIN_H
#define MARLIN_MARLIN_H

#include "lib/types.h"
#include "lib/xstring.h"
#include "lib/list.h"
#include "lib/tree.h"

// Kinds of PrintMessage.
#define MSG_HTML_WARNING 1   // " HTML warning: "
#define MSG_ERROR 2          // " error: "

// Source text of every message prefix ("marlin (marlin line 12, ...)").
#define MARLIN_SOURCE "marlin"

// Prints a message with this file's line number in its prefix.
#define MARLIN_MESSAGE(kind, function, ...) \
    PrintMessage((kind), MARLIN_SOURCE, __LINE__, (function), __VA_ARGS__)

// Exit codes of the run (999 shows as 231 in a POSIX shell).
#define MARLIN_EXIT_OK 0
#define MARLIN_EXIT_FAILED 1     // help shown, processing failed, exception
#define MARLIN_EXIT_NOMEMORY 8   // memory ran out; no output file
#define MARLIN_EXIT_NOINCLUDE 99 // "-i" without a file name
#define MARLIN_EXIT_USAGE 999    // any other command-line error

// One accepted #define; the key of the tree header points to the name.
typedef struct _DEFINENODE
{
    RBNODE Tree;
    PSZ pszValue;     // value after escape processing (owned)
    ULONG cbValue;    // length of pszValue in bytes
} DEFINENODE, *PDEFINENODE;

extern ULONG G_ulVerbosity;          // 0 to 4, default 1
extern BOOL G_fShowOnlyRoot;         // -r: only the root on the first level
extern RBNODE *G_treeDefines;        // the define table, by strxCompareI
extern ULONG G_cDefines;             // defines entered in the table
extern ULONG G_cEntitiesReplaced;    // entity references replaced
extern PCSZ G_pszInternetTitle;      // heading of the Internet-links chapter
extern PCSZ G_pszInternetBody;       // its introductory paragraph
extern PCSZ G_pszInternetClick;      // text above each launch link
extern XSTRING G_strError;           // scratch for composed warning texts
extern XSTRING G_strCrashContext;    // phase reported after a fault

// Prints one message: kind MSG_HTML_WARNING or MSG_ERROR, the source module,
// the source line and the signature text of the reporting function, then
// the printf-style message. The prefix follows G_ulVerbosity.
void PrintMessage(ULONG ulKind, PCSZ pcszSource, ULONG ulLine,
                  PCSZ pcszFunction, PCSZ pcszFormat, ...);

// The same for a message text that is put together already (cbText bytes).
void PrintMessageText(ULONG ulKind, PCSZ pcszSource, ULONG ulLine,
                      PCSZ pcszFunction, PCSZ pcszText, size_t cbText);

// Writes a number in decimal, as "%d" does, into pszOut (12 bytes at
// least): message lines, link markers and headings are many, so the format
// is spared.
void FormatDecimal(LONG l, PSZ pszOut);

// Prints "marlin error: " and the formatted text (if pcszFormat is not
// null), then the banner and the usage text.
void Explain(PCSZ pcszFormat, ...);

// Prints "marlin " and the version text on one line.
void PrintBanner(void);

// Sets G_strCrashContext to the formatted phase text.
void SetCrashContext(PCSZ pcszFormat, ...);

// The same for a phase text followed by a name, without a format (it is
// set for every file read).
void SetCrashContextName(PCSZ pcszPhase, PCSZ pcszName);

// Called by SetCrashContext after each change of phase when not null; lets
// the guard tests raise a real fault inside a chosen phase of the run.
extern void (*G_pfnPhaseHook)(PCSZ pcszContext);

// Scans one C header for #define statements; stores the number of defines
// it added in *pcDefines. Returns 0 or the error code of loading the file.
ULONG ParseIncludeFile(PCSZ pcszFile, ULONG *pcDefines);

// Parses one statement from the text right after "#define"; TRUE if a
// define was entered into the table.
BOOL ParseDefine(PCSZ pcszAfterDefine);

// The key comparison of the converter's trees (defines, tags, articles):
// key texts compared without regard to case.
int CompareNamesI(ULONG_PTR ulKeyA, ULONG_PTR ulKeyB);

// Looks a name up in the define table without regard to case.
PDEFINENODE FindDefine(PCSZ pcszName);

// Enters a node into the define table; FALSE if the name is already there
// (the caller keeps the node then).
BOOL AddDefine(PDEFINENODE pNode);

// The output name: the root name with the extension of its last path
// component replaced by ".ipf" (or ".ipf" appended). Heap text for the
// caller.
PSZ MakeOutputName(PCSZ pcszRootFile);

// TRUE once an allocation has failed since the run began: the run then
// ends with MARLIN_EXIT_NOMEMORY and writes nothing.
BOOL RunOutOfMemory(void);

// Frees the define table and the chapter texts taken from defines and puts
// every setting of the driver back to its start value, with an empty
// article index (the articles themselves are marlinReset's, marlin/reset.h);
// every run begins with it.
void ResetRunState(void);

// The whole run of the program; the result is the process exit code.
int MarlinMain(int argc, char *argv[]);

#endif
