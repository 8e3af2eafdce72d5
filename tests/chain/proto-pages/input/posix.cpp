/*
 *@@sourcefile posix.cpp:
 *      The file system of a POSIX host.
 */

#include "env.h"

/*
 *@@ PosixEnv:
 *      Env over open(2) and stat(2).
 */

class PosixEnv : public Env
{
public:
    /*
     *@@ OpenFile:
     *      Opens with open(2).
     */
    Status OpenFile(const std::string &name,
                    File **result) override;

    /*
     *@@ Size:
     *      Prototype text, replaced by the definition's.
     */
    long Size(const std::string &name) const override;
};

/*
 *@@ Size:
 *      The size from stat(2).
 */

long PosixEnv::Size(const std::string &name) const   // in: the file
{
    return 0;
}
