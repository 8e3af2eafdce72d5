/*
 *@@sourcefile store.cpp:
 *      A store in a folder of files.
 */

#include "store.h"

/*
 *@@ FileStore:
 *      One file per key.
 */

class FileStore : public Store
{
public:
    /*
     *@@ Get:
     *      Reads the key's file.
     */
    int Get(const char *pszKey,
            char *pszValue) const override;

    /*
     *@@ Open:
     *      Opens the key's file for FileStore::Get.
     */
    int Open(const char *pszKey);
};

/*
 *@@ Open:
 *      Opens a folder as a store; the comment of the definition
 *      is the one that counts.
 */

Store* Store::Open(const char *pszFolder,    // in: the folder
                   Mode mode)                // in: how
{
    return new FileStore;
}
