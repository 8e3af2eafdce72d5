// The documenter's reset between runs in one process.
#include "quillet/reset.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "quillet/analysis.h"
#include "quillet/changes.h"
#include "quillet/declparse.h"
#include "quillet/diagnostics.h"
#include "quillet/model.h"
#include "quillet/output_current.h"
#include "quillet/prototypes.h"
#include "quillet/resolve.h"
#include "quillet/scopes.h"
#include "quillet/shortlinks.h"
#include "quillet/textpool.h"
#include "quillet/webpages.h"

namespace {

// Every entity is reachable from at least one global list, and some from
// several (a header is a source file and a header file; a function is a
// function and a declaration); each is deleted once. The items of owning
// lists inside the entities (function arguments, base class names) go with
// their owner. No destructor looks at another entity, so the order does not
// matter: the pointers are sorted to find the ones listed twice (which takes
// no allocation per entity, as a set of the ones seen would).
class Deleter
{
public:
    template <class T>
    void Take(QLList<T> &List)
    {
        for (T *p : List)
            _Entities.push_back(p);
        List.Clear();
    }
    ~Deleter()
    {
        std::sort(_Entities.begin(), _Entities.end(), std::less<BSRoot *>());
        _Entities.erase(std::unique(_Entities.begin(), _Entities.end()), _Entities.end());
        for (BSRoot *p : _Entities)
            delete p;
    }

private:
    std::vector<BSRoot *> _Entities;
};

} // namespace

void quilletReset()
{
    // The lookups point into the model: drop them before it goes.
    ResetAnalysisLookups();
    ResetCrossLinkIndex();
    ResetClassLookup();
    ResetDeclarationScan();
    ResetScopes();
    ResetTextPool();
    ResetShortLinks();
    ResetPrototypes();

    {
        Deleter Model;
        Model.Take(G_SourceFiles);
        Model.Take(G_HeaderFiles);
        Model.Take(G_Declarations);
        Model.Take(G_Functions);
        Model.Take(G_Classes);
        Model.Take(G_Defines);
        Model.Take(G_TopCategories);
        Model.Take(G_Categories);
        Model.Take(G_ChangeLogEntries);
        Model.Take(G_Reviews);
    }
    for (BSString *pstr : G_IncludePaths)
        delete pstr;
    G_IncludePaths.Clear();

    G_cSourceFiles = 0;
    G_cCategories = 0;
    G_cDeclarations = 0;

    G_ulVerbosity = 1;
    G_fResolveRefs = TRUE;
    G_fHeadersInIndex = FALSE;
    G_fChangeLogOnly = FALSE;
    G_fPrototypes = FALSE;
    G_fShortLinks = FALSE;
    // -W and -E, the count of diagnostics and the place of the last one.
    ResetDiagnostics();
    ResetTheOutput();
    ResetWebPages();
}
