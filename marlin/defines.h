// The define table: the #define statements of the include files, looked
// up without regard to case, and the texts of the Internet-links chapter
// that three of them set.
#ifndef MARLIN_DEFINES_H
#define MARLIN_DEFINES_H

#include "lib/tree.h"
#include "lib/types.h"

struct MarlinRun;

// One accepted #define; the key of the tree header points to the name.
typedef struct _DEFINENODE
{
    RBNODE Tree;
    PSZ pszValue;     // value after escape processing (owned)
    ULONG cbValue;    // length of pszValue in bytes
} DEFINENODE, *PDEFINENODE;


// Scans one C header for #define statements; stores the number of defines
// it added in *pcDefines. Returns 0 or the error code of loading the file.
ULONG ParseIncludeFile(MarlinRun *pRun, PCSZ pcszFile, ULONG *pcDefines);

// Parses one statement from the text right after "#define"; TRUE if a
// define was entered into the table.
BOOL ParseDefine(MarlinRun *pRun, PCSZ pcszAfterDefine);

// The key comparison of the converter's trees (defines, tags, articles):
// key texts compared without regard to case.
int CompareNamesI(ULONG_PTR ulKeyA, ULONG_PTR ulKeyB);

// Looks a name up in the define table without regard to case.
PDEFINENODE FindDefine(const MarlinRun *pRun, PCSZ pcszName);

// Enters a node into the define table; FALSE if the name is already there
// (the caller keeps the node then).
BOOL AddDefine(MarlinRun *pRun, PDEFINENODE pNode);

// Frees the define table and the chapter texts taken from defines; the
// table is empty and the texts are the built-in ones again.
void ClearDefines(MarlinRun *pRun);

#endif
