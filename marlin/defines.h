// The define table: the #define statements of the include files, looked
// up without regard to case, and the texts of the Internet-links chapter
// that three of them set.
#ifndef MARLIN_DEFINES_H
#define MARLIN_DEFINES_H

#include "lib/types.h"

struct MarlinRun;

// One accepted #define, found by its name without regard to case.
typedef struct _DEFINENODE
{
    PSZ pszName;      // as written (owned)
    PSZ pszValue;     // value after escape processing (owned)
    ULONG cbValue;    // length of pszValue in bytes
} DEFINENODE, *PDEFINENODE;


// Scans one C header for #define statements; stores the number of defines
// it added in *pcDefines. Returns 0 or the error code of loading the file.
ULONG ParseIncludeFile(MarlinRun *pRun, PCSZ pcszFile, ULONG *pcDefines);

// Parses one statement from the text right after "#define"; TRUE if a
// define was entered into the table.
BOOL ParseDefine(MarlinRun *pRun, PCSZ pcszAfterDefine);

// Looks a name up in the define table without regard to case.
PDEFINENODE FindDefine(const MarlinRun *pRun, PCSZ pcszName);

// Enters a node into the define table; FALSE if the name is already there
// (the caller keeps the node then).
BOOL AddDefine(MarlinRun *pRun, PDEFINENODE pNode);

// Frees the define table and the chapter texts taken from defines; the
// table is empty and the texts are the built-in ones again.
void ClearDefines(MarlinRun *pRun);

#endif
