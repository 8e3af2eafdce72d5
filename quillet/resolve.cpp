// Resolution after analysis: class hierarchies, method tables with
// overrides, and the automatic links in comments and class definitions.
#include "quillet/resolve.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <queue>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "lib/textsearch.h"
#include "quillet/diagnostics.h"
#include "quillet/format.h"
#include "quillet/diagnostics.h"
#include "quillet/model.h"
#include "quillet/run.h"
#include "quillet/scopes.h"
#include "quillet/shortlinks.h"

// ---------------------------------------------------------------------------
// Class lookup
//
// A class is found by its plain name or its full name, the first one in
// run.Classes winning. Recording, in list order, each name only the first
// time it is met gives that same first class in one lookup.
// ---------------------------------------------------------------------------

static std::string Key(const BSString &str)
{
    return std::string(str.c_str(), str.length());
}

static void IndexClassNames(QuilletRun &run)
{
    run.ClassNames.clear();
    for (QLClass *pClass : run.Classes)
    {
        run.ClassNames.emplace(Key(pClass->strPlainName), pClass);
        run.ClassNames.emplace(Key(pClass->strName), pClass);
    }
    run.cClassesIndexed = run.Classes.Count();
}

QLClass *FindClass(QuilletRun &run, const BSString &strName)
{
    if (run.cClassesIndexed != run.Classes.Count())
        IndexClassNames(run);
    auto it = run.ClassNames.find(Key(strName));
    return it == run.ClassNames.end() ? nullptr : it->second;
}

// ---------------------------------------------------------------------------
// Class hierarchies
// ---------------------------------------------------------------------------

static void Heading(QuilletRun &run, const char *pcszHeading)
{
    if (run.ulVerbosity >= 1)
    {
        printf("%s", pcszHeading);
        fflush(stdout);
    }
}

static void Dot(const char *pcszMark = ".")
{
    printf("%s", pcszMark);
    fflush(stdout);
}

// The class a base-class name names: the name as written, or, when no
// class has it, the name without its template arguments and a leading
// "::" ("Regexp::Walker<int>" is found as "Regexp::Walker").
static QLClass *FindParentClass(QuilletRun &run, const BSString &strName)
{
    QLClass *pClass = FindClass(run, strName);
    if (pClass || (strName.find('<') == BSString::npos && strName.find("::") != 0))
        return pClass;
    std::string strPlain;
    ULONG cDepth = 0;
    for (const char *p = strName.c_str(); *p; ++p)
    {
        if (*p == '<')
            ++cDepth;
        else if (*p == '>' && cDepth)
            --cDepth;
        else if (!cDepth)
            strPlain += *p;
    }
    while (!strPlain.empty() && strPlain.back() == ' ')
        strPlain.pop_back();
    if (strPlain.compare(0, 2, "::") == 0)
        strPlain.erase(0, 2);
    return strPlain.empty() ? nullptr : FindClass(run, BSString(strPlain.c_str()));
}

void ResolveClassHierarchies(QuilletRun &run)
{
    Heading(run, "\nResolving class hierarchies");
    IndexClassNames(run);
    for (QLClass *pClass : run.Classes)
    {
        Dot();
        pClass->cParents = 0;
        for (BSString *pstrParent : pClass->ParentNames)
        {
            pClass->cParents++;
            if (!pstrParent->length())
                continue;
            // The last name resolves the parent, also when it is not found.
            pClass->pParent = FindParentClass(run, *pstrParent);
            if (pClass->pParent)
            {
                pClass->pParent->Children.Append(pClass);
                pClass->pParent->cChildren++;
            }
            else if (!DiagClassWarning(run, pClass, "parent class \"%s\" for \"%s\" not found",
                                       pstrParent->c_str(), pClass->strName.c_str()))
                printf("\n  --> Warning: parent class \"%s\" for \"%s\" not found.",
                       pstrParent->c_str(), pClass->strName.c_str());
        }
    }
    for (QLClass *pClass : run.Classes)
    {
        if (pClass->cChildren)
            pClass->Children.SortByName();
        pClass->pSourceFile->Declarations.Append(pClass);
        run.Declarations.Append(pClass);
    }
}

// ---------------------------------------------------------------------------
// Method tables
//
// A member overrides, in each ancestor class, the first member with the
// same method name and parameter types. Each class's members are put into
// a table by that pair once (the first member of a pair winning), so that
// matching costs one lookup per ancestor.
// ---------------------------------------------------------------------------

typedef std::unordered_map<std::string, QLFunction *> MethodTable;

static std::string MethodKey(const QLFunction *pFunction)
{
    // The method name ends with the parameter list, so "(" cannot be part
    // of it: a NUL between the two parts keeps the pair unambiguous.
    return Key(pFunction->strMethodName) + '\0' + Key(pFunction->strParams);
}

static const MethodTable &QueryMethodTable(std::unordered_map<QLClass *, MethodTable> &Tables,
                                           QLClass *pClass)
{
    auto it = Tables.find(pClass);
    if (it != Tables.end())
        return it->second;
    MethodTable &Table = Tables[pClass];
    for (QLFunction *pMember : pClass->Members)
        Table.emplace(MethodKey(pMember), pMember);
    return Table;
}

static bool ChainIsCyclic(std::unordered_map<QLClass *, bool> &Known, QLClass *pClass);

void ResolveMethodTables(QuilletRun &run)
{
    Heading(run, "\nResolving method tables");
    for (QLFunction *pFunction : run.Functions)
    {
        fflush(stdout);
        if (pFunction->strClassName.length() && !pFunction->pClass)
        {
            pFunction->pClass = FindClass(run, pFunction->strClassName);
            // a member of a class whose body was read but that has no page
            if (!pFunction->pClass && IsClassWithBody(run, pFunction->strClassName))
            {
                pFunction->fUntaggedClass = TRUE;
                DiagUntaggedClass(run, pFunction);
            }
        }
        if (pFunction->pClass)
        {
            pFunction->pClass->Members.Append(pFunction);
            pFunction->pClass->cMembers++;
        }
    }

    std::unordered_map<QLClass *, MethodTable> Tables;
    std::unordered_map<QLClass *, bool> Cyclic;
    // Which function's walk last visited a class: a parent chain that runs
    // into a cycle (a class named as its own ancestor) ends there instead
    // of running forever.
    std::unordered_map<QLClass *, QLFunction *> LastVisitor;
    ULONG ulOrder = 0;
    for (QLFunction *pFunction : run.Functions)
    {
        if (!pFunction->pClass)
            continue;
        Dot();
        pFunction->ulOrder = ulOrder++;
        std::string strKey = MethodKey(pFunction);
        LastVisitor[pFunction->pClass] = pFunction;
        pFunction->fCyclicChain = ChainIsCyclic(Cyclic, pFunction->pClass);
        for (QLClass *pAncestor = pFunction->pClass->pParent; pAncestor;
             pAncestor = pAncestor->pParent)
        {
            QLFunction *&pVisitor = LastVisitor[pAncestor];
            if (pVisitor == pFunction)
                break;
            pVisitor = pFunction;
            const MethodTable &Table = QueryMethodTable(Tables, pAncestor);
            auto it = Table.find(strKey);
            if (it == Table.end())
                continue;
            if (!pFunction->fCyclicChain)
            {
                // the rest of the list is the found function's own
                pFunction->pOverridden = it->second;
                it->second->Overriders.Append(pFunction);
                break;
            }
            pFunction->CyclicOverrides.Append(it->second);
            it->second->CyclicOverriddenBy.Append(pFunction);
        }
    }
}

// Whether the parent chain from pClass up never ends (runs into a cycle).
// Everything on a chain shares its ending, so each class is looked at once.
static bool ChainIsCyclic(std::unordered_map<QLClass *, bool> &Known, QLClass *pClass)
{
    std::vector<QLClass *> Walk;
    std::unordered_map<QLClass *, bool> OnWalk;
    bool fCyclic = false;
    for (QLClass *p = pClass;; p = p->pParent)
    {
        if (!p)
            break;
        auto it = Known.find(p);
        if (it != Known.end())
        {
            fCyclic = it->second;
            break;
        }
        if (!OnWalk.emplace(p, true).second)
        {
            fCyclic = true;
            break;
        }
        Walk.push_back(p);
    }
    for (QLClass *p : Walk)
        Known[p] = fCyclic;
    return fCyclic;
}

void QLFunction::QueryOverrides(std::vector<QLFunction *> &List) const
{
    List.clear();
    if (fCyclicChain)
    {
        for (QLFunction *p : CyclicOverrides)
            List.push_back(p);
        return;
    }
    for (QLFunction *p = pOverridden; p; p = p->pOverridden)
        List.push_back(p);
}

void QLFunction::QueryOverriddenBy(std::vector<QLFunction *> &List) const
{
    List.clear();
    if (fCyclicChain)
    {
        for (QLFunction *p : CyclicOverriddenBy)
            List.push_back(p);
        return;
    }
    // everything below this function in the tree of nearest overrides, in
    // the order in which the functions were resolved
    for (QLFunction *p : Overriders)
        List.push_back(p);
    for (size_t i = 0; i < List.size(); ++i)
        for (QLFunction *p : List[i]->Overriders)
            List.push_back(p);
    std::sort(List.begin(), List.end(),
              [](const QLFunction *a, const QLFunction *b) { return a->ulOrder < b->ulOrder; });
}

// ---------------------------------------------------------------------------
// Automatic links
//
// InsertCrossLinks tries every declaration's key, then every documented
// file's name, on every text, one after the other. Most keys do not occur
// in a given text at all, and for those the search changes nothing. The
// index below is a tree of all keys (a trie whose unbranched runs are one
// node each). A key is linked only where it passes the whole-word test, so
// it can only start at the beginning of the text or behind one of the
// characters that may stand before a linked name; the tree is walked from
// each such place, which yields the keys that occur in the text as whole
// words, and only their entries are applied, in the same order and by the
// same replacement as there. Each walk is at most as long as the longest
// key, so a text costs its length times a small bound, whatever the number
// of declarations.
//
// Each entry that occurs still costs a pass over the text, so a long text
// is taken line by line: no key and no link text holds a line break, so no
// occurrence, before or after any replacement, reaches over one, and the
// line breaks themselves never change. The whole-word test looks across a
// line break only to see whether another one follows, which is kept by
// giving each line its line break and, before an empty line, a second one.
// When some key or link text does hold a line break, texts are taken whole.
//
// A replacement can make keys occur that were not in the text before
// (inside the inserted link text, or across its edges), and can change
// the neighbours that the whole-word test looks at. So after every entry
// that replaced something, the stretch of the text that changed is
// scanned again, with a margin of the longest key on both sides, and
// entries further down the order whose keys now occur join the queue. An
// entry whose key occurred once but was since replaced away is still
// applied; it finds nothing, exactly as the one-by-one method would.
// ---------------------------------------------------------------------------

namespace
{

const ULONG npos = BSString::npos;

// One key or file name, in the order of InsertCrossLinks: a declaration,
// or (pDecl null) a documented source file. Keys and link texts are read
// from the entities when they are needed; the index keeps no copies.
struct LinkEntry
{
    QLDeclBase *pDecl;
    QLSourceFile *pFile;

    const BSString &Key() const { return pDecl ? pDecl->strRefKey : pFile->strName; }
};

// The key tree: a trie in which a run of bytes without a branch and
// without a key ending inside it is one node. Its bytes are not copied;
// they are read from one of the keys below the node, which stay unchanged
// while the index lives. So the tree costs a few bytes per key, not per
// byte of every key.
// (32-bit counts: a node takes 24 bytes and an edge 8, which keeps the
// tree of a large project small beside its model.)
struct TrieNode
{
    const char *pLabel;      // the node's bytes, the first one on its edge
    uint32_t cbLabel;
    int32_t lKey;            // key ending behind the label, or -1
    uint32_t ulFirstEdge;    // edges [ulFirstEdge, +cEdges), by byte
    uint32_t cEdges;
};

struct TrieEdge
{
    uint32_t ulTarget;
    unsigned char c;
};

// A whole-word occurrence of a key in a text.
struct Occurrence
{
    ULONG ulStart;
    ULONG cb;
    LONG lKey;
};

// Keys in byte order, as the tree is built from them.
typedef std::vector<std::string_view> KeyList;

// A node of the tree whose label and children are still to be made.
struct PendingNode
{
    ULONG ulFirst, ulEnd;   // the node's keys
    ULONG cbShared;         // bytes taken by its ancestors
    ULONG ulNode;
};

}   // namespace

class LinkWork;

// The keys of the automatic links of a run (QuilletRun::pLinkIndex). Once
// built, its keys and tree are only read; what linking one text needs
// besides is a LinkWork's, one for each thread that links (the one of the
// thread that links the pages' texts is kept here).
class LinkIndex
{
public:
    void Build(QuilletRun &run);
    ULONG KeyCount() const { return (ULONG)_KeySelfOverlap.size(); }
    // The scratch of the thread that links the pages' texts one by one.
    LinkWork &CallerWork();

private:
    friend class LinkWork;

    void ScanAll(const char *pText, ULONG cb, ULONG ulFrom, ULONG ulTo,
                 std::vector<Occurrence> &Found) const;
    bool KeyOverlapsItself(LONG lKey) const { return _KeySelfOverlap[lKey]; }
    BSString QueryLink(const LinkEntry &Entry, const BSString *pstrSelfName) const;
    KeyList SortKeys();
    void BuildTree(const KeyList &Keys);
    void FindSelfOverlaps(const KeyList &Keys);
    ULONG AddChildren(const KeyList &Keys, ULONG ulFirst, ULONG ulEnd, ULONG cbShared,
                      std::vector<PendingNode> &Pending);
    ULONG Child(const TrieNode &Node, unsigned char c) const;

    std::vector<LinkEntry> _Entries;
    std::vector<ULONG> _KeyEntryStart;   // entries of key k: _KeyEntries[start[k] .. start[k+1])
    std::vector<ULONG> _KeyEntries;

    std::vector<TrieNode> _Nodes;        // node 0 is the root
    std::vector<TrieEdge> _Edges;
    ULONG _aulRoot[256];                 // the root's edges as a table
    bool _afBegin[256];                  // may stand before a linked name
    ULONG _cbLongestKey = 0;
    bool _fLineWise = true;              // no key or link text holds a "\n"

    // Per key, whether two of its occurrences can overlap (the one-pass
    // linking leaves such texts to the one-by-one method).
    std::vector<bool> _KeySelfOverlap;

    std::unique_ptr<LinkWork> _pCallerWork;
};

// What linking one text after the other needs besides the index: the
// scratch of one thread.
class LinkWork
{
public:
    explicit LinkWork(const LinkIndex &Index) : _Index(Index), _KeySeen(Index.KeyCount(), 0) {}

    // Puts the links into the text.
    void Apply(BSString &strText, const BSString *pstrSelfName);
    // The text with its links, or null if no link goes into it. The result
    // is this object's and stays until the next text.
    const std::string *Link(const BSString &strText, const BSString *pstrSelfName);

private:
    bool LinkText(const char *pText, ULONG cb, const BSString *pstrSelfName);
    int LinkInOnePass(const char *pText, ULONG cb, const BSString *pstrSelfName);
    void Scan(const char *pText, ULONG cb, ULONG ulFrom, ULONG ulTo, LONG lAfter);
    void Rescan(const char *pOld, ULONG cbOld, const char *pNew, ULONG cbNew, LONG lAfter);

    const LinkIndex &_Index;

    // Per text: which keys were seen (stamp = text serial) and the queue
    // of entries still to apply, lowest first.
    std::vector<ULONG> _KeySeen;
    ULONG _ulSerial = 0;
    std::priority_queue<ULONG, std::vector<ULONG>, std::greater<ULONG>> _Queue;

    // The text being linked and the next state of it, reused from text to
    // text, so that a replacement costs no allocation once they have grown;
    // and a long text put together line by line.
    std::string _strText, _strNext, _strLines;

    // For the one-pass linking: the occurrences of a text and the places
    // of the inserted links.
    std::vector<Occurrence> _Found, _Check;
    std::vector<ULONG> _LinkEnds;
};

static bool HoldsLineBreak(const BSString &str)
{
    return str.find('\n') != npos;
}

static std::string_view View(const BSString &str)
{
    return std::string_view(str.c_str(), str.length());
}

// Byte order (unsigned), a shorter key before the longer ones it starts.
static bool KeyBefore(std::string_view s1, std::string_view s2)
{
    size_t cb = s1.size() < s2.size() ? s1.size() : s2.size();
    int i = cb ? memcmp(s1.data(), s2.data(), cb) : 0;
    return i < 0 || (i == 0 && s1.size() < s2.size());
}

void LinkIndex::Build(QuilletRun &run)
{
    _Entries.reserve(run.Declarations.Count() + run.SourceFiles.Count());
    for (QLDeclBase *pDecl : run.Declarations)
        _Entries.push_back(LinkEntry{pDecl, nullptr});
    for (QLSourceFile *pFile : run.SourceFiles)
        if (pFile->IsDocumented())
            _Entries.push_back(LinkEntry{nullptr, pFile});
    for (const LinkEntry &Entry : _Entries)
        if (HoldsLineBreak(Entry.Key()) || HoldsLineBreak(QueryLink(Entry, nullptr))
            || (Entry.pDecl && HoldsLineBreak(Entry.pDecl->strRefText)))
            _fLineWise = false;
    memset(_afBegin, 0, sizeof(_afBegin));
    for (const char *p = G_pcszLinkBeginChars; *p; ++p)
        _afBegin[(unsigned char)*p] = true;
    KeyList Keys = SortKeys();
    FindSelfOverlaps(Keys);
    BuildTree(Keys);
}

// Whether two occurrences of each key can overlap (the key has a border:
// it begins with what it ends with). The search for a key goes on behind
// each occurrence it meets, so of two overlapping ones only the first is
// ever looked at. The longest border comes from the prefix function of
// Knuth, Morris and Pratt; one table serves every key.
void LinkIndex::FindSelfOverlaps(const KeyList &Keys)
{
    _KeySelfOverlap.assign(Keys.size(), false);
    std::vector<ULONG> aul;
    for (ULONG ulKey = 0; ulKey < Keys.size(); ++ulKey)
    {
        std::string_view strKey = Keys[ulKey];
        if (strKey.size() < 2)
            continue;
        aul.assign(strKey.size(), 0);
        for (ULONG i = 1; i < strKey.size(); ++i)
        {
            ULONG k = aul[i - 1];
            while (k && strKey[i] != strKey[k])
                k = aul[k - 1];
            aul[i] = strKey[i] == strKey[k] ? k + 1 : k;
        }
        _KeySelfOverlap[ulKey] = aul.back() != 0;
    }
}

// Numbers the distinct keys in byte order and lists the entries of each,
// in entry order; an empty key is never found and gets no number. Returns
// the keys.
KeyList LinkIndex::SortKeys()
{
    for (ULONG e = 0; e < _Entries.size(); ++e)
        if (_Entries[e].Key().length())
            _KeyEntries.push_back(e);
    std::sort(_KeyEntries.begin(), _KeyEntries.end(), [this](ULONG e1, ULONG e2) {
        std::string_view s1 = View(_Entries[e1].Key()), s2 = View(_Entries[e2].Key());
        return KeyBefore(s1, s2) || (!KeyBefore(s2, s1) && e1 < e2);
    });
    KeyList Keys;
    for (ULONG ul = 0; ul < _KeyEntries.size(); ++ul)
    {
        std::string_view strKey = View(_Entries[_KeyEntries[ul]].Key());
        if (!Keys.empty() && Keys.back() == strKey)
            continue;
        Keys.push_back(strKey);
        _KeyEntryStart.push_back(ul);
        if (strKey.size() > _cbLongestKey)
            _cbLongestKey = (ULONG)strKey.size();
    }
    _KeyEntryStart.push_back((ULONG)_KeyEntries.size());
    return Keys;
}

// Builds the tree over the sorted, distinct keys. Each node stands for a
// range of them that share their first bytes; its label runs on to where
// the first and the last of the range part (or the first one ends, which
// is then the node's key), and each run of the remaining keys with the
// same next byte becomes a child. Worked off a list of pending nodes
// rather than by recursion, so that keys nested thousands deep cannot
// exhaust the stack.
void LinkIndex::BuildTree(const KeyList &Keys)
{
    std::vector<PendingNode> Pending;
    // A node is the root, a key or a branch of at least two children: at
    // most twice as many as keys, and one edge for each node but the root.
    // Reserved at once, the vectors never move while the tree grows.
    _Nodes.reserve(2 * Keys.size() + 1);
    _Edges.reserve(2 * Keys.size());
    _Nodes.assign(1, TrieNode{nullptr, 0, -1, 0, 0});
    _Nodes[0].cEdges = (uint32_t)AddChildren(Keys, 0, (ULONG)Keys.size(), 0, Pending);
    for (ULONG c = 0; c < 256; ++c)
        _aulRoot[c] = 0;
    for (const TrieEdge &Edge : _Edges)
        _aulRoot[Edge.c] = Edge.ulTarget;
    while (!Pending.empty())
    {
        PendingNode Work = Pending.back();
        Pending.pop_back();
        std::string_view strFirst = Keys[Work.ulFirst], strLast = Keys[Work.ulEnd - 1];
        // all of them share the byte of the node's edge
        ULONG cb = Work.cbShared + 1;
        while (cb < strFirst.size() && cb < strLast.size() && strFirst[cb] == strLast[cb])
            ++cb;
        ULONG ulFirst = Work.ulFirst;
        TrieNode &Node = _Nodes[Work.ulNode];
        Node.pLabel = strFirst.data() + Work.cbShared;
        Node.cbLabel = (uint32_t)(cb - Work.cbShared);
        if (strFirst.size() == cb)
            Node.lKey = (int32_t)ulFirst++;
        Node.ulFirstEdge = (uint32_t)_Edges.size();
        // (AddChildren adds nodes, which may move this one)
        ULONG cEdges = AddChildren(Keys, ulFirst, Work.ulEnd, cb, Pending);
        _Nodes[Work.ulNode].cEdges = (uint32_t)cEdges;
    }
}

// Adds a child node and its edge for each run of Keys[ulFirst, ulEnd) with
// the same byte after the first cbShared ones (all these keys are longer)
// and puts the children on the pending list. Returns their number.
ULONG LinkIndex::AddChildren(const KeyList &Keys, ULONG ulFirst, ULONG ulEnd, ULONG cbShared,
                             std::vector<PendingNode> &Pending)
{
    ULONG cChildren = 0;
    while (ulFirst < ulEnd)
    {
        unsigned char c = (unsigned char)Keys[ulFirst][cbShared];
        // the keys share their first cbShared bytes, so the next byte grows
        // along the range and its run ends where it grows beyond c
        ULONG ulRunEnd = (ULONG)(std::upper_bound(Keys.begin() + ulFirst, Keys.begin() + ulEnd, c,
                                                  [cbShared](unsigned char cByte, std::string_view s) {
                                                      return cByte < (unsigned char)s[cbShared];
                                                  })
                                 - Keys.begin());
        ULONG ulChild = (ULONG)_Nodes.size();
        _Nodes.push_back(TrieNode{nullptr, 0, -1, 0, 0});
        _Edges.push_back(TrieEdge{(uint32_t)ulChild, c});
        Pending.push_back(PendingNode{ulFirst, ulRunEnd, cbShared, ulChild});
        ++cChildren;
        ulFirst = ulRunEnd;
    }
    return cChildren;
}

// The child of Node on byte c, or 0 (the root is nobody's child); edges
// lie in byte order.
ULONG LinkIndex::Child(const TrieNode &Node, unsigned char c) const
{
    const TrieEdge *pFirst = _Edges.data() + Node.ulFirstEdge, *pEnd = pFirst + Node.cEdges;
    const TrieEdge *p = std::lower_bound(pFirst, pEnd, c,
                                         [](const TrieEdge &Edge, unsigned char cByte) {
                                             return Edge.c < cByte;
                                         });
    return p != pEnd && p->c == c ? p->ulTarget : 0;
}

// The whole-word test of find_whole_word for the end of an occurrence at
// ulEnd; also true for a NUL, so that it never rejects what the search
// might accept.
static bool CouldEndWord(const unsigned char *pText, ULONG ulEnd)
{
    unsigned char c = pText[ulEnd];
    if (!c)
        return true;
    if (!strchr(G_pcszLinkEndChars, c))
        return false;
    unsigned char d = pText[ulEnd + 1];
    return d != c || d == ' ' || !d;
}

// Queues every entry after lAfter whose key has a whole-word occurrence
// starting inside [ulFrom, ulTo) of the text and has not been queued for
// this text yet.
void LinkWork::Scan(const char *pcText, ULONG cb, ULONG ulFrom, ULONG ulTo, LONG lAfter)
{
    const unsigned char *pText = (const unsigned char *)pcText;
    for (ULONG ulStart = ulFrom; ulStart < ulTo; ++ulStart)
    {
        unsigned char cBefore = ulStart ? pText[ulStart - 1] : 0;
        if (cBefore && !_Index._afBegin[cBefore])
            continue;
        ULONG ulPos = ulStart;
        for (ULONG ulNode = _Index._aulRoot[pText[ulStart]]; ulNode;)
        {
            const TrieNode &Node = _Index._Nodes[ulNode];
            if (cb - ulPos < Node.cbLabel || memcmp(pText + ulPos, Node.pLabel, Node.cbLabel))
                break;
            ulPos += Node.cbLabel;
            LONG k = Node.lKey;
            if (k >= 0 && _KeySeen[k] != _ulSerial && CouldEndWord(pText, ulPos))
            {
                _KeySeen[k] = _ulSerial;
                for (ULONG e = _Index._KeyEntryStart[k]; e < _Index._KeyEntryStart[k + 1]; ++e)
                    if ((LONG)_Index._KeyEntries[e] > lAfter)
                        _Queue.push(_Index._KeyEntries[e]);
            }
            ulNode = ulPos < cb ? _Index.Child(Node, pText[ulPos]) : 0;
        }
    }
}

// Scans what changed between two states of a text: everything between the
// common beginning and the common end, widened by the longest key and the
// two bytes the whole-word test looks at behind an occurrence.
void LinkWork::Rescan(const char *pOld, ULONG cbOld, const char *pNew, ULONG cbNew,
                       LONG lAfter)
{
    ULONG cbMax = cbOld < cbNew ? cbOld : cbNew;
    ULONG cbSame = 0;
    while (cbSame + 16 <= cbMax && !memcmp(pOld + cbSame, pNew + cbSame, 16))
        cbSame += 16;
    while (cbSame < cbMax && pOld[cbSame] == pNew[cbSame])
        ++cbSame;
    cbMax -= cbSame;
    ULONG cbSameEnd = 0;
    while (cbSameEnd + 16 <= cbMax
           && !memcmp(pOld + cbOld - cbSameEnd - 16, pNew + cbNew - cbSameEnd - 16, 16))
        cbSameEnd += 16;
    while (cbSameEnd < cbMax && pOld[cbOld - 1 - cbSameEnd] == pNew[cbNew - 1 - cbSameEnd])
        ++cbSameEnd;
    ULONG cbMargin = _Index._cbLongestKey + 2;
    ULONG ulFrom = cbSame > cbMargin ? cbSame - cbMargin : 0;
    ULONG ulChangedEnd = cbNew - cbSameEnd;
    ULONG ulTo = cbNew - ulChangedEnd > cbMargin ? ulChangedEnd + cbMargin : cbNew;
    Scan(pNew, cbNew, ulFrom, ulTo, lAfter);
}

// The first whole-word occurrence of strKey at or after ulFrom in the cb
// bytes at pText, found as find_whole_word finds it (the first occurrence
// that passes the whole-word test, going on behind each one that fails),
// but without the search table that find_whole_word keeps with each key
// for the rest of the run: a kilobyte for every key ever searched for.
static ULONG FindWord(const char *pText, ULONG cb, ULONG ulFrom, const BSString &strKey)
{
    ULONG cbKey = strKey.length();
    if (!cbKey || ulFrom >= cb)
        return npos;
    const char *pEnd = pText + cb;
    for (const char *p = pText + ulFrom; p < pEnd;)
    {
        const char *pFound = (const char *)memmem(p, pEnd - p, strKey.c_str(), cbKey);
        if (!pFound)
            return npos;
        if (strxIsWord(pText, pFound, cbKey, G_pcszLinkBeginChars, G_pcszLinkEndChars))
            return (ULONG)(pFound - pText);
        p = pFound + cbKey;
    }
    return npos;
}

// The text with every whole-word occurrence of strKey from ulFirst on (the
// first of them) replaced by strLink, in strOut, as ReplaceWholeWords gives
// it: the search goes on behind each inserted text, and an occurrence that
// starts right there is not linked, because in the changed text it stands
// behind the ">" that ends every replacement.
static void ReplaceWords(const char *pText, ULONG cb, ULONG ulFirst, const BSString &strKey,
                         const BSString &strLink, std::string &strOut)
{
    ULONG cbKey = strKey.length(), ulCopied = 0;
    strOut.clear();
    for (ULONG ulPos = ulFirst; ulPos != npos;)
    {
        if (ulPos == ulCopied && ulCopied)
        {
            ulPos = FindWord(pText, cb, ulPos + cbKey, strKey);
            continue;
        }
        strOut.append(pText + ulCopied, ulPos - ulCopied);
        strOut.append(strLink.c_str(), strLink.length());
        ulCopied = ulPos + cbKey;
        ulPos = FindWord(pText, cb, ulCopied, strKey);
    }
    strOut.append(pText + ulCopied, cb - ulCopied);
}

BSString LinkIndex::QueryLink(const LinkEntry &Entry, const BSString *pstrSelfName) const
{
    if (!Entry.pDecl)
        return QueryFileLink(Entry.pFile);
    BOOL fSelf = pstrSelfName && Entry.pDecl->strRefKey == *pstrSelfName;
    return QueryDeclLink(Entry.pDecl, fSelf);
}

// Texts from this length on are taken line by line, where that is allowed.
static const ULONG LINE_WISE_MIN = 2048;

void LinkWork::Apply(BSString &strText, const BSString *pstrSelfName)
{
    const std::string *pstrLinked = Link(strText, pstrSelfName);
    if (pstrLinked)
        strText.assign(pstrLinked->data(), pstrLinked->data() + pstrLinked->size());
}

// A long text is linked line by line: each line where it stands, together
// with what the whole-word test sees behind it: its line break and, before
// an empty line, the second one. The whole-word test never looks further,
// and a line that starts the piece counts as starting a text, as it does
// behind a line break. Lines without links are copied over only once an
// earlier line has changed.
const std::string *LinkWork::Link(const BSString &strText, const BSString *pstrSelfName)
{
    const char *p = strText.c_str();
    ULONG cb = strText.length();
    if (!_Index._fLineWise || cb < LINE_WISE_MIN)
        return LinkText(p, cb, pstrSelfName) ? &_strText : nullptr;
    std::string &strOut = _strLines;
    bool fChanged = false;
    for (ULONG ulLine = 0;;)
    {
        const char *pEOL = (const char *)memchr(p + ulLine, '\n', cb - ulLine);
        ULONG ulEnd = pEOL ? (ULONG)(pEOL - p) : cb;
        if (ulEnd > ulLine)
        {
            ULONG cbContext = !pEOL ? 0 : ulEnd + 1 < cb && p[ulEnd + 1] == '\n' ? 2 : 1;
            if (LinkText(p + ulLine, ulEnd - ulLine + cbContext, pstrSelfName))
            {
                if (!fChanged)
                {
                    strOut.clear();
                    strOut.reserve(cb + cb / 2);
                    strOut.assign(p, ulLine);
                    fChanged = true;
                }
                strOut.append(_strText, 0, _strText.size() - cbContext);
            }
            else if (fChanged)
                strOut.append(p + ulLine, ulEnd - ulLine);
        }
        if (!pEOL)
            break;
        if (fChanged)
            strOut += '\n';
        ulLine = ulEnd + 1;
    }
    return fChanged ? &strOut : nullptr;
}

// Applies the entries whose keys occur in the cb bytes at pText, in their
// order. Returns false if nothing was replaced; otherwise the linked text
// is in _strText.
bool LinkWork::LinkText(const char *pText, ULONG cb, const BSString *pstrSelfName)
{
    if (++_ulSerial == 0)
    {
        // After four billion texts the stamps wrap; start them afresh.
        _KeySeen.assign(_KeySeen.size(), 0);
        _ulSerial = 1;
    }
    int iOnePass = LinkInOnePass(pText, cb, pstrSelfName);
    if (iOnePass >= 0)
        return iOnePass == 1;
    Scan(pText, cb, 0, cb, -1);
    bool fChanged = false;
    while (!_Queue.empty())
    {
        ULONG ulEntry = _Queue.top();
        _Queue.pop();
        const LinkEntry &Entry = _Index._Entries[ulEntry];
        const char *pCurrent = fChanged ? _strText.data() : pText;
        ULONG cbCurrent = fChanged ? (ULONG)_strText.size() : cb;
        ULONG ulFirst = FindWord(pCurrent, cbCurrent, 0, Entry.Key());
        if (ulFirst == npos)
            continue;
        ReplaceWords(pCurrent, cbCurrent, ulFirst, Entry.Key(), _Index.QueryLink(Entry, pstrSelfName),
                     _strNext);
        Rescan(pCurrent, cbCurrent, _strNext.data(), (ULONG)_strNext.size(), (LONG)ulEntry);
        _strText.swap(_strNext);
        fChanged = true;
    }
    return fChanged;
}

// Every whole-word occurrence (as find_whole_word tests it) of every key
// starting inside [ulFrom, ulTo) of the cb bytes at pcText, in the order
// of their starts (keys starting at the same place shortest first).
void LinkIndex::ScanAll(const char *pcText, ULONG cb, ULONG ulFrom, ULONG ulTo,
                        std::vector<Occurrence> &Found) const
{
    const unsigned char *pText = (const unsigned char *)pcText;
    for (ULONG ulStart = ulFrom; ulStart < ulTo; ++ulStart)
    {
        if (ulStart && !_afBegin[pText[ulStart - 1]])
            continue;
        ULONG ulPos = ulStart;
        for (ULONG ulNode = _aulRoot[pText[ulStart]]; ulNode;)
        {
            const TrieNode &Node = _Nodes[ulNode];
            if (cb - ulPos < Node.cbLabel || memcmp(pText + ulPos, Node.pLabel, Node.cbLabel))
                break;
            ulPos += Node.cbLabel;
            if (Node.lKey >= 0
                && strxIsWord(pcText, pcText + ulStart, ulPos - ulStart, G_pcszLinkBeginChars,
                              G_pcszLinkEndChars))
                Found.push_back(Occurrence{ulStart, ulPos - ulStart, Node.lKey});
            ulNode = ulPos < cb ? Child(Node, pText[ulPos]) : 0;
        }
    }
}

// Links a text in one left-to-right pass where that gives exactly what the
// entries applied one by one give (see LinkText). That is so when the
// occurrences found in the text do not touch each other (no one starts
// where another ends or inside it, nor behind a one-byte gap that the
// whole-word test of the one before would look at), no key can overlap
// itself, and the linked text holds no whole-word occurrence of any key
// near or inside an inserted link (where the one-by-one method would find
// something more). Then each occurrence is replaced by the link of the
// first entry of its key. Returns 1 if the text was linked (in _strText),
// 0 if nothing occurs in it, -1 if the one-by-one method must do it.
int LinkWork::LinkInOnePass(const char *pText, ULONG cb, const BSString *pstrSelfName)
{
    _Found.clear();
    _Index.ScanAll(pText, cb, 0, cb, _Found);
    if (_Found.empty())
        return 0;
    for (size_t i = 0; i < _Found.size(); ++i)
    {
        const Occurrence &o = _Found[i];
        if (_Index.KeyOverlapsItself(o.lKey))
            return -1;
        if (i)
        {
            const Occurrence &p = _Found[i - 1];
            ULONG ulEnd = p.ulStart + p.cb;
            if (o.ulStart <= ulEnd
                || (o.ulStart == ulEnd + 1 && pText[o.ulStart] == pText[ulEnd]))
                return -1;
        }
    }
    _strText.clear();
    _LinkEnds.clear();
    ULONG ulCopied = 0;
    for (const Occurrence &o : _Found)
    {
        _strText.append(pText + ulCopied, o.ulStart - ulCopied);
        _LinkEnds.push_back((ULONG)_strText.size());
        const LinkEntry &Entry = _Index._Entries[_Index._KeyEntries[_Index._KeyEntryStart[o.lKey]]];
        BSString strLink = _Index.QueryLink(Entry, pstrSelfName);
        _strText.append(strLink.c_str(), strLink.length());
        _LinkEnds.push_back((ULONG)_strText.size());
        ulCopied = o.ulStart + o.cb;
    }
    _strText.append(pText + ulCopied, cb - ulCopied);

    // Nothing may occur where a link was put in, nor so close to one that
    // the whole-word test would see it.
    const char *pNew = _strText.c_str();
    ULONG cbNew = (ULONG)_strText.size(), cbMargin = _Index._cbLongestKey + 2, ulScanned = 0;
    for (size_t i = 0; i < _LinkEnds.size(); i += 2)
    {
        ULONG ulFrom = _LinkEnds[i] > cbMargin ? _LinkEnds[i] - cbMargin : 0;
        ULONG ulTo = _LinkEnds[i + 1] + cbMargin < cbNew ? _LinkEnds[i + 1] + cbMargin : cbNew;
        if (ulFrom < ulScanned)
            ulFrom = ulScanned;
        _Check.clear();
        _Index.ScanAll(pNew, cbNew, ulFrom, ulTo, _Check);
        if (!_Check.empty())
            return -1;
        ulScanned = ulTo;
    }
    return 1;
}

void FreeRunPart(LinkIndex *p)
{
    delete p;
}

static LinkIndex &BuildCrossLinkIndex(QuilletRun &run)
{
    if (!run.pLinkIndex)
    {
        run.pLinkIndex.reset(new LinkIndex);
        run.pLinkIndex->Build(run);
    }
    return *run.pLinkIndex;
}

LinkWork &LinkIndex::CallerWork()
{
    if (!_pCallerWork)
        _pCallerWork.reset(new LinkWork(*this));
    return *_pCallerWork;
}

void InsertCrossLinksIndexed(QuilletRun &run, BSString &strText, const BSString *pstrSelfName)
{
    BuildCrossLinkIndex(run).CallerWork().Apply(strText, pstrSelfName);
}

// Marks the description of one category or file for linking, after its
// progress line (the name at -v2 and above, else a dot).
static void ResolveDescription(const BSString &strShown, QLBase *pEntity)
{
    QuilletRun &run = pEntity->run;
    if (run.ulVerbosity >= 2)
        printf("\n%s", strShown.c_str());
    else
        printf(".");
    fflush(stdout);
    pEntity->fLinksPending = TRUE;
}

void ResolveCrossReferences(QuilletRun &run)
{
    run.pLinkIndex.reset();

    Heading(run, "\nResolving cross-references in categories");
    for (QLCategory *pCategory : run.Categories)
        ResolveDescription(pCategory->strName, pCategory);

    Heading(run, "\nResolving cross-references in file comments");
    for (QLSourceFile *pFile : run.SourceFiles)
        ResolveDescription(pFile->strHTMLName, pFile);

    Heading(run, "\nResolving cross-references in declarations");
    for (QLDeclBase *pDecl : run.Declarations)
        pDecl->ResolveReferences();
    // The index is taken from the model as this pass leaves it: the pages
    // sort some of its lists later. The change log needs no links.
    if (!run.fChangeLogOnly)
        BuildCrossLinkIndex(run);
}

void QLBase::LinkPageTexts()
{
    if (!fLinksPending)
        return;
    fLinksPending = FALSE;
    if (strDescription.length())
        InsertCrossLinksIndexed(run, strDescription, nullptr);
    if (run.fShortLinks)
        InsertShortLinks(strDescription, this);
}

void QLDeclBase::ResolveReferences()
{
    Dot();
    fLinksPending = TRUE;
}

void QLDeclBase::LinkPageTexts()
{
    if (!fLinksPending)
        return;
    fLinksPending = FALSE;
    InsertCrossLinksIndexed(run, strDescription, &strName);
    if (run.fShortLinks)
        InsertShortLinks(strDescription, this);
}

void QLClass::ResolveReferences()
{
    printf("c");
    QLDeclBase::ResolveReferences();
}

void QLClass::LinkPageTexts()
{
    if (fLinksPending)
        InsertCrossLinksIndexed(run, strDefinition, &strName);
    QLDeclBase::LinkPageTexts();
}
