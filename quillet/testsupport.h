// Helpers shared by the documenter's unit tests: capturing what a writer
// puts into a FILE.
#ifndef QUILLET_TESTSUPPORT_H
#define QUILLET_TESTSUPPORT_H

#include <cstdio>
#include <cstdlib>
#include <string>

// Runs fn on a memory stream and returns what it wrote.
template <class FN>
std::string CaptureFile(FN fn)
{
    char *pBuf = nullptr;
    size_t cb = 0;
    FILE *pFile = open_memstream(&pBuf, &cb);
    fn(pFile);
    fclose(pFile);
    std::string str(pBuf, cb);
    free(pBuf);
    return str;
}

#endif
