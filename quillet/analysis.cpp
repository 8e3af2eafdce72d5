// The lookups of the analysis over the run's growing lists: source files
// by name and by the file system's id, categories by parent and name; and
// the release of the raw comments once the analysis is over.
#include "quillet/analysis.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>

#include "lib/hashindex.h"
#include "lib/host.h"
#include "quillet/model.h"
#include "quillet/run.h"

// ---------------------------------------------------------------------------
// Name lookups over growing lists
// ---------------------------------------------------------------------------

// Maps keys to the first list item that had the key, for a list that only
// grows while it is being searched. Each lookup first indexes the items
// appended since the previous one, so every item is looked at once. A key
// points into its item's name, which stays as it is while the item is
// listed, so that neither indexing nor looking up copies a name.
template <class T, class KEY, class KEYOF, class HASH>
class GrowingListIndex
{
public:
    T *Find(const QLList<T> &List, const KEY &Key)
    {
        const void *pFirst = List.First();
        if (List.Count() < _cIndexed || (_cIndexed && pFirst != _pFirst))
            Reset();
        for (; _cIndexed < List.Count(); ++_cIndexed)
            _Index.Add(List.At(_cIndexed));
        _pFirst = pFirst;
        return _Index.Find(Key);
    }

    void Reset()
    {
        _Index.Clear();
        _pFirst = nullptr;
        _cIndexed = 0;
    }

private:
    HashIndex<T, KEY, KEYOF, HASH> _Index;
    const void *_pFirst = nullptr;
    ULONG _cIndexed = 0;
};

static std::string_view NameView(const BSString &str)
{
    return std::string_view(str.c_str(), str.length());
}

struct SourceFileName
{
    std::string_view operator()(const QLSourceFile *p) const { return NameView(p->strName); }
};

// A category is known by its parent and its name.
struct CategoryKey
{
    const QLCategory *pParent;
    std::string_view Name;
    bool operator==(const CategoryKey &Other) const
    {
        return pParent == Other.pParent && Name == Other.Name;
    }
};

struct CategoryKeyOf
{
    CategoryKey operator()(const QLCategory *p) const
    {
        return CategoryKey{p->pParent, NameView(p->strName)};
    }
};

struct CategoryKeyHash
{
    size_t operator()(const CategoryKey &Key) const
    {
        return std::hash<std::string_view>()(Key.Name)
               ^ ((size_t)(uintptr_t)Key.pParent * 0x9E3779B97F4A7C15ull);
    }
};

// The files of the run's SourceFiles as the file system knows them, so that a
// header named by another path than the mask's (or another file's header
// tag) is still the same file. Each file is looked up once, when the first
// header tag after it is met.
namespace {
struct FileIdHash
{
    size_t operator()(const HOSTFILEID &Id) const
    {
        return std::hash<unsigned long long>()(Id.ullFile)
               ^ (std::hash<unsigned long long>()(Id.ullDevice) * 0x9E3779B97F4A7C15ull);
    }
};
struct FileIdEqual
{
    bool operator()(const HOSTFILEID &a, const HOSTFILEID &b) const
    {
        return a.ullDevice == b.ullDevice && a.ullFile == b.ullFile;
    }
};
struct SourceFileIds
{
    std::unordered_set<HOSTFILEID, FileIdHash, FileIdEqual> Ids;
    const void *pFirst = nullptr;
    ULONG cKnown = 0;
};
}   // namespace

// The run's lookups of source files and categories.
struct AnalysisLookups
{
    GrowingListIndex<QLSourceFile, std::string_view, SourceFileName,
                     std::hash<std::string_view>> SourceFileIndex;
    GrowingListIndex<QLCategory, CategoryKey, CategoryKeyOf, CategoryKeyHash> CategoryIndex;
    SourceFileIds Known;
};

void FreeRunPart(AnalysisLookups *p)
{
    delete p;
}

static AnalysisLookups &Lookups(QuilletRun &run)
{
    if (!run.pAnalysis)
        run.pAnalysis.reset(new AnalysisLookups);
    return *run.pAnalysis;
}

bool IsKnownSourceFile(QuilletRun &run, const BSString &strPath)
{
    SourceFileIds &Known = Lookups(run).Known;
    if (run.SourceFiles.Count() < Known.cKnown
        || (Known.cKnown && run.SourceFiles.First() != Known.pFirst))
        Known = SourceFileIds();
    for (; Known.cKnown < run.SourceFiles.Count(); ++Known.cKnown)
    {
        HOSTFILEID Id;
        const QLSourceFile *pFile = run.SourceFiles.At(Known.cKnown);
        if (run.Fs().QueryFileId(hostPathToFs(pFile->strFullPath.c_str()).c_str(), &Id))
            Known.Ids.insert(Id);
    }
    Known.pFirst = run.SourceFiles.First();
    HOSTFILEID Id;
    return run.Fs().QueryFileId(hostPathToFs(strPath.c_str()).c_str(), &Id) && Known.Ids.count(Id);
}

QLSourceFile *FindSourceFileByName(QuilletRun &run, const BSString &strName)
{
    return Lookups(run).SourceFileIndex.Find(run.SourceFiles, NameView(strName));
}

QLCategory *FindCategoryByName(QuilletRun &run, QLCategory *pParent, const BSString &strName)
{
    return Lookups(run).CategoryIndex.Find(run.Categories, CategoryKey{pParent, NameView(strName)});
}

void ReleaseRawComments(QuilletRun &run)
{
    const BSString strNone;
    for (QLSourceFile *pFile : run.SourceFiles)
        pFile->strComment = strNone;
    for (QLCategory *pCategory : run.Categories)
        pCategory->strComment = strNone;
    for (QLDeclBase *pDecl : run.Declarations)
        pDecl->strComment = strNone;
}
