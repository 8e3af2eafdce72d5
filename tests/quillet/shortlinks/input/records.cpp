/*
 *@@sourcefile records.cpp:
 *      Records on disk: open them with Reader::Open, write
 *      them with Writer::Write(); each ends with its
 *      Checksum(const char *), the full name.
 */

/*
 *@@ Reader:
 *      Reads records. Call Reader::Read() until it fails;
 *      Read() alone names three functions, Open() two.
 */

class Reader
{
public:
    /*
     *@@ Open:
     *      Opens the file; Writer::Open() is its counterpart.
     *      Reader::Open and Reader::Open() are this function.
     */
    int Open(const char *pszFile)   // in: the file
    {
        return 0;
    }

    /*
     *@@ Read:
     *      One record into pBuf.
     */
    int Read(char *pBuf)
    {
        return 0;
    }

    /*
     *@@ Read:
     *      One record of at most cb bytes.
     */
    int Read(char *pBuf,    // out: the record
             int cb)        // in: its size
    {
        return 0;
    }
};

/*
 *@@ Writer:
 *      Writes records; each ends with its Checksum().
 */

class Writer
{
public:
    /*
     *@@ Open:
     *      Creates the file.
     */
    int Open(const char *pszFile)
    {
        return 0;
    }

    /*
     *@@ Write:
     *      One record.
     */
    int Write(const char *pBuf)
    {
        return 0;
    }
};

/*
 *@@ Read:
 *      Reads a record by its number, unlike Reader::Read.
 */

int Read(int i)
{
    return i;
}

/*
 *@@ Checksum:
 *      The checksum of a record, written as Checksum(const char *)
 *      or Checksum(); std::string, checksum() and Writer::Checksum
 *      stay text.
 */

unsigned Checksum(const char *pBuf)
{
    return 0;
}
