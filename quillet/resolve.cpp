// Resolution after analysis: class hierarchies, method tables with
// overrides, and the automatic links in comments and class definitions.
#include "quillet/resolve.h"

#include <cstdio>
#include <functional>
#include <queue>
#include <string>
#include <unordered_map>
#include <vector>

#include "quillet/format.h"
#include "quillet/model.h"

// ---------------------------------------------------------------------------
// Class lookup
//
// A class is found by its plain name or its full name, the first one in
// G_Classes winning. Recording, in list order, each name only the first
// time it is met gives that same first class in one lookup.
// ---------------------------------------------------------------------------

static std::unordered_map<std::string, QLClass *> G_ClassNames;
static ULONG G_cClassesIndexed = (ULONG)-1;

static std::string Key(const BSString &str)
{
    return std::string(str.c_str(), str.length());
}

static void IndexClassNames()
{
    G_ClassNames.clear();
    for (QLClass *pClass : G_Classes)
    {
        G_ClassNames.emplace(Key(pClass->strPlainName), pClass);
        G_ClassNames.emplace(Key(pClass->strName), pClass);
    }
    G_cClassesIndexed = G_Classes.Count();
}

QLClass *FindClass(const BSString &strName)
{
    if (G_cClassesIndexed != G_Classes.Count())
        IndexClassNames();
    auto it = G_ClassNames.find(Key(strName));
    return it == G_ClassNames.end() ? nullptr : it->second;
}

// ---------------------------------------------------------------------------
// Class hierarchies
// ---------------------------------------------------------------------------

static void Heading(const char *pcszHeading)
{
    if (G_ulVerbosity >= 1)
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

void ResolveClassHierarchies()
{
    Heading("\nResolving class hierarchies");
    IndexClassNames();
    for (QLClass *pClass : G_Classes)
    {
        Dot();
        pClass->cParents = 0;
        for (BSString *pstrParent : pClass->ParentNames)
        {
            pClass->cParents++;
            if (!pstrParent->length())
                continue;
            // The last name resolves the parent, also when it is not found.
            pClass->pParent = FindClass(*pstrParent);
            if (pClass->pParent)
            {
                pClass->pParent->Children.Append(pClass);
                pClass->pParent->cChildren++;
            }
            else
                printf("\n  --> Warning: parent class \"%s\" for \"%s\" not found.",
                       pstrParent->c_str(), pClass->strName.c_str());
        }
    }
    for (QLClass *pClass : G_Classes)
    {
        if (pClass->cChildren)
            pClass->Children.Sort(CompareEntities);
        pClass->pSourceFile->Declarations.Append(pClass);
        G_Declarations.Append(pClass);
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

void ResolveMethodTables()
{
    Heading("\nResolving method tables");
    for (QLFunction *pFunction : G_Functions)
    {
        fflush(stdout);
        if (pFunction->strClassName.length() && !pFunction->pClass)
            pFunction->pClass = FindClass(pFunction->strClassName);
        if (pFunction->pClass)
        {
            pFunction->pClass->Members.Append(pFunction);
            pFunction->pClass->cMembers++;
        }
    }

    std::unordered_map<QLClass *, MethodTable> Tables;
    // Which function's walk last visited a class: a parent chain that runs
    // into a cycle (a class named as its own ancestor) ends there instead
    // of running forever.
    std::unordered_map<QLClass *, QLFunction *> LastVisitor;
    for (QLFunction *pFunction : G_Functions)
    {
        if (!pFunction->pClass)
            continue;
        Dot();
        std::string strKey = MethodKey(pFunction);
        LastVisitor[pFunction->pClass] = pFunction;
        for (QLClass *pAncestor = pFunction->pClass->pParent; pAncestor;
             pAncestor = pAncestor->pParent)
        {
            QLFunction *&pVisitor = LastVisitor[pAncestor];
            if (pVisitor == pFunction)
                break;
            pVisitor = pFunction;
            const MethodTable &Table = QueryMethodTable(Tables, pAncestor);
            auto it = Table.find(strKey);
            if (it != Table.end())
            {
                pFunction->Overrides.Append(it->second);
                it->second->OverriddenBy.Append(pFunction);
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Automatic links
//
// InsertCrossLinks tries every declaration's key, then every documented
// file's name, on every text, one after the other. Most keys do not occur
// in a given text at all, and for those the search changes nothing. The
// index below is an Aho-Corasick automaton over all keys: one pass over a
// text yields the keys that occur in it, and only their entries are
// applied, in the same order and by the same replacement as there.
//
// A replacement can make keys occur that were not in the text before
// (inside the inserted link text, or across its edges), so after every
// entry that replaced something the text is scanned again, and entries
// further down the order whose keys now occur join the queue. An entry
// whose key occurred once but was since replaced away is still applied;
// it finds nothing, exactly as the one-by-one method would.
// ---------------------------------------------------------------------------

namespace
{

// One key or file name, in the order of InsertCrossLinks.
struct LinkEntry
{
    QLDeclBase *pDecl;       // null for a source file
    QLSourceFile *pFile;
    BSString strKey;         // shares the key's buffer and its shift table
    BSString strLink;        // replacement (filled on first use)
    BSString strSelfLink;    // replacement when the entry is the self name
};

struct AcNode
{
    ULONG ulFirstEdge;       // edges of this node: [ulFirstEdge, +cEdges)
    ULONG cEdges;
    ULONG ulFail;            // longest proper suffix that is a trie node
    ULONG ulOutput;          // nearest node on the fail chain ending a key, or 0
    LONG lKey;               // key ending here, or -1
};

struct AcEdge
{
    unsigned char c;
    ULONG ulTarget;
};

class LinkIndex
{
public:
    void Build();
    void Apply(BSString &strText, const BSString *pstrSelfName);

private:
    ULONG Child(ULONG ulNode, unsigned char c) const;
    void Scan(const BSString &strText, LONG lAfter);
    void BuildAutomaton(const std::vector<std::string> &Keys);

    std::vector<LinkEntry> _Entries;
    std::vector<ULONG> _KeyEntryStart;   // entries of key k: _KeyEntries[start[k] .. start[k+1])
    std::vector<ULONG> _KeyEntries;

    std::vector<AcNode> _Nodes;
    std::vector<AcEdge> _Edges;
    ULONG _aulRoot[256];

    // Per text: which keys were seen (stamp = text serial) and the queue
    // of entries still to apply, lowest first.
    std::vector<ULONG> _KeySeen;
    ULONG _ulSerial = 0;
    std::priority_queue<ULONG, std::vector<ULONG>, std::greater<ULONG>> _Queue;
};

ULONG LinkIndex::Child(ULONG ulNode, unsigned char c) const
{
    if (ulNode == 0)
        return _aulRoot[c];
    const AcNode &Node = _Nodes[ulNode];
    for (ULONG ul = Node.ulFirstEdge; ul < Node.ulFirstEdge + Node.cEdges; ++ul)
        if (_Edges[ul].c == c)
            return _Edges[ul].ulTarget;
    return 0;
}

void LinkIndex::Build()
{
    std::unordered_map<std::string, ULONG> KeyIds;
    std::vector<std::string> Keys;
    std::vector<std::vector<ULONG>> EntriesOfKey;
    auto Add = [&](QLDeclBase *pDecl, QLSourceFile *pFile, const BSString &strKey) {
        ULONG ulEntry = (ULONG)_Entries.size();
        _Entries.push_back(LinkEntry{pDecl, pFile, strKey, BSString(), BSString()});
        if (!strKey.length())
            return;     // an empty key is never found
        auto ins = KeyIds.emplace(Key(strKey), (ULONG)Keys.size());
        if (ins.second)
        {
            Keys.push_back(ins.first->first);
            EntriesOfKey.emplace_back();
        }
        EntriesOfKey[ins.first->second].push_back(ulEntry);
    };
    for (QLDeclBase *pDecl : G_Declarations)
        Add(pDecl, nullptr, pDecl->strRefKey);
    for (QLSourceFile *pFile : G_SourceFiles)
        if (pFile->IsDocumented())
            Add(nullptr, pFile, pFile->strName);

    _KeyEntryStart.assign(1, 0);
    for (const std::vector<ULONG> &List : EntriesOfKey)
    {
        _KeyEntries.insert(_KeyEntries.end(), List.begin(), List.end());
        _KeyEntryStart.push_back((ULONG)_KeyEntries.size());
    }
    _KeySeen.assign(Keys.size(), 0);
    BuildAutomaton(Keys);
}

void LinkIndex::BuildAutomaton(const std::vector<std::string> &Keys)
{
    // The trie first, with each node's edges in a list of its own; then the
    // edges are laid out per node in breadth-first order and the failure
    // links computed in that order.
    std::vector<std::vector<AcEdge>> Children(1);
    std::vector<LONG> KeyAt(1, -1);
    for (ULONG k = 0; k < Keys.size(); ++k)
    {
        ULONG ulNode = 0;
        for (unsigned char c : Keys[k])
        {
            ULONG ulNext = 0;
            for (const AcEdge &e : Children[ulNode])
                if (e.c == c)
                    ulNext = e.ulTarget;
            if (!ulNext)
            {
                ulNext = (ULONG)Children.size();
                Children[ulNode].push_back(AcEdge{c, ulNext});
                Children.emplace_back();
                KeyAt.push_back(-1);
            }
            ulNode = ulNext;
        }
        KeyAt[ulNode] = (LONG)k;
    }

    _Nodes.assign(Children.size(), AcNode{0, 0, 0, 0, -1});
    _Edges.clear();
    for (ULONG ul = 0; ul < Children.size(); ++ul)
    {
        _Nodes[ul].ulFirstEdge = (ULONG)_Edges.size();
        _Nodes[ul].cEdges = (ULONG)Children[ul].size();
        _Nodes[ul].lKey = KeyAt[ul];
        _Edges.insert(_Edges.end(), Children[ul].begin(), Children[ul].end());
    }
    for (ULONG &ul : _aulRoot)
        ul = 0;
    for (const AcEdge &e : Children[0])
        _aulRoot[e.c] = e.ulTarget;

    std::vector<ULONG> Order;
    Order.reserve(_Nodes.size());
    for (const AcEdge &e : Children[0])
        Order.push_back(e.ulTarget);
    for (size_t i = 0; i < Order.size(); ++i)
    {
        ULONG ulNode = Order[i];
        for (const AcEdge &e : Children[ulNode])
        {
            ULONG ulFail = _Nodes[ulNode].ulFail;
            while (ulFail && !Child(ulFail, e.c))
                ulFail = _Nodes[ulFail].ulFail;
            ULONG ulTarget = Child(ulFail, e.c);
            AcNode &Next = _Nodes[e.ulTarget];
            Next.ulFail = ulTarget;
            Next.ulOutput = _Nodes[ulTarget].lKey >= 0 ? ulTarget : _Nodes[ulTarget].ulOutput;
            Order.push_back(e.ulTarget);
        }
    }
}

// Queues every entry after lAfter whose key occurs in the text and has not
// been seen in this text yet.
void LinkIndex::Scan(const BSString &strText, LONG lAfter)
{
    const unsigned char *p = (const unsigned char *)strText.c_str();
    const unsigned char *pEnd = p + strText.length();
    ULONG ulNode = 0;
    for (; p < pEnd; ++p)
    {
        ULONG ulNext;
        while (!(ulNext = Child(ulNode, *p)) && ulNode)
            ulNode = _Nodes[ulNode].ulFail;
        ulNode = ulNext;
        for (ULONG ul = _Nodes[ulNode].lKey >= 0 ? ulNode : _Nodes[ulNode].ulOutput; ul;
             ul = _Nodes[ul].ulOutput)
        {
            ULONG k = (ULONG)_Nodes[ul].lKey;
            if (_KeySeen[k] == _ulSerial)
                continue;
            _KeySeen[k] = _ulSerial;
            for (ULONG e = _KeyEntryStart[k]; e < _KeyEntryStart[k + 1]; ++e)
                if ((LONG)_KeyEntries[e] > lAfter)
                    _Queue.push(_KeyEntries[e]);
        }
    }
}

void LinkIndex::Apply(BSString &strText, const BSString *pstrSelfName)
{
    if (++_ulSerial == 0)
    {
        // After four billion texts the stamps wrap; start them afresh.
        _KeySeen.assign(_KeySeen.size(), 0);
        _ulSerial = 1;
    }
    Scan(strText, -1);
    while (!_Queue.empty())
    {
        ULONG ulEntry = _Queue.top();
        _Queue.pop();
        LinkEntry &Entry = _Entries[ulEntry];
        BSString *pstrLink;
        if (Entry.pDecl && pstrSelfName && Entry.strKey == *pstrSelfName)
        {
            if (!Entry.strSelfLink.length())
                Entry.strSelfLink = QueryDeclLink(Entry.pDecl, TRUE);
            pstrLink = &Entry.strSelfLink;
        }
        else
        {
            if (!Entry.strLink.length())
                Entry.strLink = Entry.pDecl ? QueryDeclLink(Entry.pDecl, FALSE)
                                            : QueryFileLink(Entry.pFile);
            pstrLink = &Entry.strLink;
        }
        if (ReplaceWholeWords(strText, Entry.strKey, *pstrLink))
            Scan(strText, (LONG)ulEntry);
    }
}

LinkIndex *G_pLinkIndex = nullptr;

} // namespace

void InsertCrossLinksIndexed(BSString &strText, const BSString *pstrSelfName)
{
    if (!G_pLinkIndex)
    {
        G_pLinkIndex = new LinkIndex;
        G_pLinkIndex->Build();
    }
    G_pLinkIndex->Apply(strText, pstrSelfName);
}

void ResetCrossLinkIndex()
{
    delete G_pLinkIndex;
    G_pLinkIndex = nullptr;
}

void ResolveCrossReferences()
{
    ResetCrossLinkIndex();

    Heading("\nResolving cross-references in categories");
    for (QLCategory *pCategory : G_Categories)
    {
        if (G_ulVerbosity >= 2)
            printf("\n%s", pCategory->strName.c_str());
        else
            printf(".");
        fflush(stdout);
        if (pCategory->strDescription.length())
            InsertCrossLinksIndexed(pCategory->strDescription, nullptr);
    }

    Heading("\nResolving cross-references in file comments");
    for (QLSourceFile *pFile : G_SourceFiles)
    {
        if (G_ulVerbosity >= 2)
            printf("\n%s", pFile->strHTMLName.c_str());
        else
            printf(".");
        fflush(stdout);
        if (pFile->strDescription.length())
            InsertCrossLinksIndexed(pFile->strDescription, nullptr);
    }

    Heading("\nResolving cross-references in declarations");
    for (QLDeclBase *pDecl : G_Declarations)
        pDecl->ResolveReferences();
}

void QLDeclBase::ResolveReferences()
{
    Dot();
    InsertCrossLinksIndexed(strDescription, &strName);
}

void QLClass::ResolveReferences()
{
    printf("c");
    InsertCrossLinksIndexed(strDefinition, &strName);
    QLDeclBase::ResolveReferences();
}
