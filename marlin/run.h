// One run of the converter: the settings of the command line, the define
// table, the articles and their index, the counters of the statistics and
// the scratch texts of the messages. The passes take the run; a fresh object
// is a fresh run, and nothing a run changes lives outside it.
#ifndef MARLIN_RUN_H
#define MARLIN_RUN_H

#include <cstdint>
#include <optional>
#include <string>

#include "lib/hashindex.h"
#include "lib/hostfs.h"
#include "lib/list.h"
#include "lib/types.h"
#include "lib/xstring.h"
#include "marlin/articles.h"
#include "marlin/defines.h"
#include "marlin/tags.h"

class IpfWriter;

// Inserted define values may add at most ENTITY_GROWTH_BASE bytes plus 16
// times the length of the files read so far to all texts of the run (files
// and titles): one budget for the run.
#define ENTITY_GROWTH_BASE (1024 * 1024)

// The keys of the run's indexes: tags, defines and articles are all found
// by a name without regard to ASCII case.
struct TagName
{
    FoldedName operator()(const TAGNODE *p) const { return FoldedName(p->pcszName); }
};
struct DefineName
{
    FoldedName operator()(const DEFINENODE *p) const { return FoldedName(p->pszName); }
};
struct ArticleKey
{
    FoldedName operator()(const ARTICLETREENODE *p) const { return FoldedName(p->pszKey); }
};

struct MarlinRun
{
    MarlinRun();
    MarlinRun(const MarlinRun &) = delete;
    MarlinRun &operator=(const MarlinRun &) = delete;

    // The file system the run reads and writes: the disk unless a caller
    // (a test, a fuzz target) sets pFs before the run. The disk is made at
    // the first need, so that a run of one pass alone (a fuzz target's)
    // costs nothing for it.
    HostFs *pFs = nullptr;
    std::optional<DiskFs> Disk;
    HostFs &Fs()
    {
        if (!pFs)
            pFs = &Disk.emplace();
        return *pFs;
    }
    // Frees the articles, the define table and the chapter texts taken from
    // defines.
    ~MarlinRun();

    // Settings: the command line's, and two a caller that runs many small
    // conversions in one process (the fuzz targets) may change before the
    // run.
    ULONG ulVerbosity = 1;         // 0 to 4
    BOOL fShowOnlyRoot = FALSE;    // -r: only the root on the first level
    BOOL fKnowPageMarkup = FALSE;  // -d: the documenter's page markup is known
    bool fWriterThread = true;     // the IPF file is written on a thread of
                                   // its own (see IpfWriter)
    ULONG cbEntityGrowthBase = ENTITY_GROWTH_BASE;  // fixed part of the budget

    // The tags of the dialect (a constant table) by name, entered at the
    // first lookup: a run that reads no page (a fuzz target's define run)
    // does not pay for it.
    mutable HashIndex<const TAGNODE, FoldedName, TagName, FoldedNameHash> indexTags;

    // The define table (the run owns the nodes; its Count() is the number of
    // defines entered), and the texts of the Internet-links chapter
    // (built-in ones, or heap copies taken from defines).
    HashIndex<DEFINENODE, FoldedName, DefineName, FoldedNameHash> indexDefines;
    PCSZ pszInternetTitle = nullptr;
    PCSZ pszInternetBody = nullptr;
    PCSZ pszInternetClick = nullptr;

    // The articles: all in order of registration, found by key through the
    // index; the parent of those registered without a linking article; the
    // folder every page is found from (that of the root file as named on the
    // command line, "" for the current folder, with its "/").
    ITEMLIST llArticles;
    HashIndex<ARTICLETREENODE, FoldedName, ArticleKey, FoldedNameHash> indexArticles;
    ARTICLETREENODE Top = {};
    std::string strRootFolder;
    // Link markers the parser wrote and the replacement did not find where
    // their notes said: a fault of this program, whatever the pages hold.
    ULONG cLostLinkMarkers = 0;
    // The writer of the document being composed, if any (see ProcessFiles).
    FNDRAINIPF *pfnDrain = nullptr;
    void *pDrainContext = nullptr;

    // Statistics and the entity budget: references replaced, bytes of the
    // file texts resolved, bytes of values inserted into any text.
    ULONG cEntitiesReplaced = 0;
    uint64_t cbEntityInput = 0;
    uint64_t cbEntityInserted = 0;

    // Failed allocations counted before the run began.
    ULONG cFailuresBefore = 0;

    // Scratch: composed warning texts, a warning with its place, and the
    // message line being built (the last two from operator new, so that a
    // message is printed whole while memAlloc fails).
    XSTRING strError = {};
    std::string strWarning;
    std::string strMessageLine;

    // The phase reported after a fault, a test seam called after each
    // change of phase (a guard test raises a real fault inside a chosen
    // phase), and the writer of the run, which a run ended by a processor
    // exception abandons (no destructor of the run's frames is called then).
    XSTRING strCrashContext = {};
    void (*pfnPhaseHook)(PCSZ pcszContext) = nullptr;
    IpfWriter *pActiveWriter = nullptr;
};

#endif
