// Helpers shared by the documenter's unit tests: starting again with an
// empty model, and capturing what a writer puts into a FILE.
#ifndef QUILLET_TESTSUPPORT_H
#define QUILLET_TESTSUPPORT_H

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "quillet/analysis.h"
#include "quillet/model.h"
#include "quillet/resolve.h"

// Entities of earlier tests are kept here, never destroyed, so that the
// leak checker at exit still sees them as reachable.
inline std::vector<void *> &RetiredEntities()
{
    static std::vector<void *> &Retired = *new std::vector<void *>;
    return Retired;
}

template <class T>
void RetireList(QLList<T> &List)
{
    for (T *p : List)
        RetiredEntities().push_back(p);
    List.Clear();
}

// Empties every global list, resets the counters and the run settings the
// passes read, and drops the lookups built over the old model.
inline void ResetModel()
{
    RetireList(G_SourceFiles);
    RetireList(G_HeaderFiles);
    RetireList(G_Declarations);
    RetireList(G_Functions);
    RetireList(G_Classes);
    RetireList(G_Defines);
    RetireList(G_ChangeLogEntries);
    RetireList(G_Reviews);
    RetireList(G_TopCategories);
    RetireList(G_Categories);
    G_cSourceFiles = G_cCategories = G_cDeclarations = 0;
    G_ulVerbosity = 0;
    G_fHeadersInIndex = FALSE;
    ResetAnalysisLookups();
    ResetCrossLinkIndex();
}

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
