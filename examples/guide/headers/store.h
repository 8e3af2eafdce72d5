/*
 *@@sourcefile store.h:
 *      The interface of the key-value store.
 */

/*
 *@@ STORE_MAX_KEY:
 *      The longest key, in bytes.
 */

#define STORE_MAX_KEY   (4 * 64)

/*
 *@@ Mode:
 *      How a store is opened.
 */

enum class Mode : unsigned char
{
    ReadOnly,           // reads only
    ReadWrite = 2,      // reads and writes
    Create = 4          /* makes the store if it is missing */
};

/*
 *@@ Store:
 *      A key-value store. Open() one with Store::Open, then
 *      call Get().
 */

class Store
{
public:
    /*
     *@@ Open:
     *      Opens the store in pszFolder.
     */
    static Store* Open(const char *pszFolder,  // in: the folder
                       Mode mode);             // in: how

    /*
     *@@ Get:
     *      Reads the value of a key.
     */
    virtual int Get(const char *pszKey,         // in: the key
                    char *pszValue) const = 0;  // out: its value
};
