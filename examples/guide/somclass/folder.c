/*
 *@@sourcefile folder.c:
 *      a folder object written in the pseudo-SOM style.
 *
 *@@somclass Folder fdr_
 */

/*
 *@@ fdr_Open:
 *      opens the folder's window.
 */

int fdr_Open(void *somSelf)    // in: the folder
{
    return 0;
}
