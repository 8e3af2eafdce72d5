// The replacer's reset between runs in one process.
#include "fettle/reset.h"

#include <cstdlib>
#include <cstring>

#include "fettle/fettle.h"
#include "lib/rewrite.h"

void fettleReset(void)
{
    free(G_pszFileMask);
    // Null after the free, so that a second reset does not free the mask twice.
    G_pszFileMask = nullptr;
    xsClear(&G_strSearch);
    xsClear(&G_strReplace);
    G_fTestMode = FALSE;
    G_fQuiet = FALSE;
    G_fWholeWords = FALSE;
    G_fRecursive = FALSE;
    G_cReplaced = 0;
    memset(G_aulShiftTable, 0, sizeof(G_aulShiftTable));
    // The table belongs to the search string just cleared and must not serve another.
    G_fShiftTableValid = FALSE;
    rwForgetFolders();
}
