/*
 *@@sourcefile env.h:
 *      The file system as an interface.
 */

/*
 *@@ Env:
 *      The file system; every method is pure virtual.
 */

class Env
{
public:
    /*
     *@@ Env:
     *      Not copied.
     */
    Env(const Env &) = delete;

    /*
     *@@ Default:
     *      The file system of this host.
     */
    static Env *Default();

    /*
     *@@ OpenFile:
     *      Opens a file for reading.
     */
    virtual Status OpenFile(const std::string &name,    // in: the file
                            File **result) = 0;         // out: the open file

    /*
     *@@ Size:
     *      The size of a file.
     */
    virtual long Size(const std::string &name) const = 0;
};
