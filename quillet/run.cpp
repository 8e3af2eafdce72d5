// The run of the documenter: what it owns, and how it frees the model.
#include "quillet/run.h"

#include <algorithm>
#include <functional>

#include "quillet/changes.h"

namespace {

// Every entity is reachable from at least one list of the run, and some
// from several (a header is a source file and a header file; a function is
// a function and a declaration); each is deleted once. The items of owning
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
    template <class T>
    void Take(std::vector<T *> &List)
    {
        _Entities.insert(_Entities.end(), List.begin(), List.end());
        List.clear();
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

}   // namespace

QuilletRun::QuilletRun() = default;

QuilletRun::~QuilletRun()
{
    // The lookups point into the model: they go before it.
    pAnalysis.reset();
    pLinkIndex.reset();
    pShortLinks.reset();
    pSearchIndex.reset();
    ClassNames.clear();
    DeclLines.clear();
    Deleter Model;
    Model.Take(SourceFiles);
    Model.Take(HeaderFiles);
    Model.Take(Declarations);
    Model.Take(Functions);
    Model.Take(Classes);
    Model.Take(Defines);
    Model.Take(TopCategories);
    Model.Take(Categories);
    Model.Take(ChangeLogEntries);
    Model.Take(Reviews);
    // A merged prototype's own entries left the run's list with it.
    for (QLFunction *pPrototype : MergedPrototypes)
        Model.Take(pPrototype->ChangeLogs);
    Model.Take(MergedPrototypes);
}
