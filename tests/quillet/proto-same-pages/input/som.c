/*
 *@@sourcefile som.c:
 *      Pseudo-SOM classes; of two matching prefixes the later class wins.
 *@@somclass Base fd
 *@@somclass Folder fdr_
 *@@added V0.5.0 (2024-12-01)
 */

/*
 *@@ fdr_Open:
 *      Opens.
 *@@changed V0.5.1 (2025-01-01) [ann]: prefix taken off
 */

SOM_Scope BOOL SOMLINK fdr_Open(Folder *somSelf,   // the folder
                                ULONG ulView)      // view
{
    return TRUE;
}

/*
 *@@ fdrx_Close:
 *@@changed V0.5.1 (2025-01-02)
 */

SOM_Scope BOOL SOMLINK fdrx_Close(FolderX* somSelf)
{
    return TRUE;
}

/*
 *@@ Other:
 *@@changed V0.5.1 (2025-01-03)
 */

void Other(void)
{
}
