// One run of the documenter: the settings of the command line, the model
// (every source file, category, declaration and entry, in the lists the
// passes walk), the lookups and caches built over it, the diagnostics and
// the output writer. The passes take the run, the entities reach it through
// the reference they are given; a fresh object is a fresh run, and nothing
// a run changes lives outside it.
#ifndef QUILLET_RUN_H
#define QUILLET_RUN_H

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "lib/hostfs.h"
#include "lib/types.h"
#include "quillet/declparse.h"
#include "quillet/diagnostics.h"
#include "quillet/model.h"
#include "quillet/output.h"

class ScopeWalk;

// Parts of the run whose types belong to one module: the module builds
// them when they are first needed and says how they are freed.
struct AnalysisLookups;    // quillet/analysis.cpp
class LinkIndex;           // quillet/resolve.cpp
struct TextPool;           // quillet/textpool.cpp
struct ShortLinkTable;     // quillet/shortlinks.cpp
struct SearchIndex;        // quillet/webpages.cpp
void FreeRunPart(AnalysisLookups *p);
void FreeRunPart(LinkIndex *p);
void FreeRunPart(TextPool *p);
void FreeRunPart(ShortLinkTable *p);
void FreeRunPart(SearchIndex *p);
template <class T>
struct RunPartFree
{
    void operator()(T *p) const { FreeRunPart(p); }
};
template <class T>
using RunPart = std::unique_ptr<T, RunPartFree<T>>;

class QuilletRun
{
public:
    QuilletRun();
    // Frees the model, each entity once, and everything built over it.
    ~QuilletRun();
    QuilletRun(const QuilletRun &) = delete;
    QuilletRun &operator=(const QuilletRun &) = delete;

    // -----------------------------------------------------------------
    // Settings, set while the command line is read
    // -----------------------------------------------------------------
    ULONG ulVerbosity = 1;            // 0 to 5
    BOOL fResolveRefs = TRUE;         // run the cross-reference passes
    BOOL fHeadersInIndex = FALSE;     // headers count as documented (-H)
    BOOL fChangeLogOnly = FALSE;      // write CHANGELOG instead of HTML (-C)
    BOOL fPrototypes = FALSE;         // document prototypes and macros (-p)
    BOOL fShortLinks = FALSE;         // link names written without class (-l)
    BOOL fWebPages = FALSE;           // pages for today's browsers (-S)
    bool fUserStylesheet = false;     // -S<file> was given
    std::string strUserStylesheet;    // its content
    BOOL fDiagnostics = FALSE;        // -W (also set by -E)
    BOOL fDiagnosticsAreErrors = FALSE;   // -E
    QLList<BSString> IncludePaths{true};  // -i, each entry ends with "/"

    // -----------------------------------------------------------------
    // The model. An entity may be listed in several lists (a header is a
    // source file and a header file, a function a declaration); the run
    // frees it once.
    // -----------------------------------------------------------------
    QLList<QLSourceFile> SourceFiles;
    QLList<QLSourceFile> HeaderFiles;
    QLList<QLDeclBase> Declarations;
    QLList<QLFunction> Functions;
    QLList<QLClass> Classes;
    QLList<QLDefine> Defines;
    QLList<QLChangeLogEntry> ChangeLogEntries;
    QLList<QLReviewEntry> Reviews;
    QLList<QLCategory> TopCategories;
    QLList<QLCategory> Categories;
    // Appends a new entity to the lists of the run it joins, and returns it:
    // a define or a function is a declaration as well; a class joins the
    // declarations only when the hierarchies are resolved; a category
    // without a parent is a top category. The code that creates an entity
    // adds it right away, so that the lists keep the order of creation.
    template <class T>
    T *Add(T *p)
    {
        Join(p);
        return p;
    }
    ULONG cSourceFiles = 0;    // next source-file index
    ULONG cCategories = 0;     // last category number given
    ULONG cDeclarations = 0;   // next declaration number

    // -----------------------------------------------------------------
    // The walk through the text of the source file under analysis: what
    // the analysis keeps about the one file it reads (the file's entities
    // go into the model).
    // -----------------------------------------------------------------
    struct FileWalk
    {
        ScanCache Scan;                   // lookahead of the walk of one text
        DiagPlace Place;                  // where the diagnostics stand
        ScopeWalk *pScopes = nullptr;     // the innermost text being walked
        RunPart<TextPool> pFileTexts;     // page texts repeated in the file
    } Walk;

    // -----------------------------------------------------------------
    // Lookups and caches over the model
    // -----------------------------------------------------------------
    RunPart<AnalysisLookups> pAnalysis;   // source files, categories by name
    std::unordered_map<std::string, QLClass *> ClassNames;   // resolve.cpp
    ULONG cClassesIndexed = (ULONG)-1;
    std::unordered_set<std::string> ClassesWithBody;         // scopes.cpp
    RunPart<LinkIndex> pLinkIndex;        // the keys of the automatic links
    RunPart<TextPool> pTextPool;          // texts many entities share
    RunPart<ShortLinkTable> pShortLinks;  // -l: bare names to functions
    std::vector<QLFunction *> MergedPrototypes;   // -p: taken out of the lists
    RunPart<SearchIndex> pSearchIndex;    // -S: filled as pages are written

    // -----------------------------------------------------------------
    // Diagnostics
    // -----------------------------------------------------------------
    ULONG cDiagnostics = 0;               // printed so far
    // Where the comment of each declaration stands, for the passes after
    // the analysis, when the texts are gone.
    std::unordered_map<const QLBase *, ULONG> DeclLines;

    // The pass that runs, named in the message when memory runs out.
    const char *pcszPass = "command line";

    // The file system the run reads its sources from (pFs) and the one it
    // writes its outputs to (pOutputs): the disk unless a caller (a test,
    // the fuzz target) sets them before the run (UseFiles). The disk is
    // made at the first need.
    HostFs *pFs = nullptr;
    HostOutputs *pOutputs = nullptr;
    std::optional<DiskFs> Disk;
    DiskOutputs DiskOutputFiles;
    HostFs &Fs()
    {
        if (!pFs)
            pFs = &Disk.emplace();
        return *pFs;
    }
    HostOutputs &Outputs()
    {
        if (!pOutputs)
            pOutputs = &DiskOutputFiles;
        return *pOutputs;
    }
    // Reads and writes the files in memory.
    void UseFiles(MemoryFs &fs)
    {
        pFs = &fs;
        pOutputs = &fs;
    }

    // After the file system, so that it ends (and waits for its writer)
    // while the file system is still there.
    QLOutput Output;

private:
    void Join(QLDeclBase *p) { Declarations.Append(p); }
    void Join(QLDefine *p)
    {
        Defines.Append(p);
        Declarations.Append(p);
    }
    void Join(QLFunction *p)
    {
        Functions.Append(p);
        Declarations.Append(p);
    }
    void Join(QLClass *p) { Classes.Append(p); }
    void Join(QLCategory *p)
    {
        if (!p->pParent)
            TopCategories.Append(p);
        Categories.Append(p);
    }
};

#endif
