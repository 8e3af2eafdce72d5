// Resolution after analysis: class hierarchies, method tables with
// overrides, and the automatic links in comments and class definitions.
#include "quillet/resolve.h"

#include <cstdio>
#include <cstring>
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
// index below is a trie of all keys. A key is linked only where it passes
// the whole-word test, so it can only start at the beginning of the text or
// behind one of the characters that may stand before a linked name; the
// trie is walked from each such place, which yields the keys that occur in
// the text as whole words, and only their entries are applied, in the same
// order and by the same replacement as there. Each walk is at most as long
// as the longest key, so a text costs its length times a small bound,
// whatever the number of declarations.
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

// One key or file name, in the order of InsertCrossLinks.
struct LinkEntry
{
    QLDeclBase *pDecl;       // null for a source file
    QLSourceFile *pFile;
    BSString strKey;         // shares the key's buffer and its shift table
    BSString strLink;        // replacement
    BSString strSelfLink;    // replacement when the entry is the self name
                             // (filled on first use)
};

struct TrieNode
{
    ULONG ulFirstEdge;       // edges of this node: [ulFirstEdge, +cEdges);
                             // with one edge only, its target
    unsigned char cSingle;   // with one edge only, its character
    ULONG cEdges;
    LONG lKey;               // key ending here, or -1
};

struct TrieEdge
{
    unsigned char c;
    ULONG ulTarget;
};

// The trie while it is being built: first-child and next-sibling chains.
struct TrieDraft
{
    std::vector<ULONG> FirstChild{0}, NextSibling{0};
    std::vector<unsigned char> Char{0};
    std::vector<LONG> KeyAt{-1};
};

class LinkIndex
{
public:
    void Build();
    void Apply(BSString &strText, const BSString *pstrSelfName);
    void ApplyWhole(BSString &strText, const BSString *pstrSelfName);
    void ApplyLineWise(BSString &strText, const BSString *pstrSelfName);

private:
    ULONG Child(ULONG ulNode, unsigned char c) const;
    void Scan(const BSString &strText, ULONG ulFrom, ULONG ulTo, LONG lAfter);
    void Rescan(const BSString &strBefore, const BSString &strAfter, LONG lAfter);
    ULONG InsertKey(TrieDraft &Draft, const BSString &strKey);
    void BuildTrie(const TrieDraft &Draft);

    std::vector<LinkEntry> _Entries;
    std::vector<ULONG> _KeyEntryStart;   // entries of key k: _KeyEntries[start[k] .. start[k+1])
    std::vector<ULONG> _KeyEntries;

    std::vector<TrieNode> _Nodes;
    std::vector<TrieEdge> _Edges;
    std::vector<ULONG> _Depth;           // length of each key
    ULONG _aulRoot[256];
    bool _afBegin[256];                  // may stand before a linked name
    ULONG _cbLongestKey = 0;
    bool _fLineWise = true;              // no key or link text holds a "\n"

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
    const TrieNode &Node = _Nodes[ulNode];
    if (Node.cEdges == 1)
        return Node.cSingle == c ? Node.ulFirstEdge : 0;
    for (ULONG ul = Node.ulFirstEdge; ul < Node.ulFirstEdge + Node.cEdges; ++ul)
        if (_Edges[ul].c == c)
            return _Edges[ul].ulTarget;
    return 0;
}

// Adds strKey to the trie; returns the node where it ends.
ULONG LinkIndex::InsertKey(TrieDraft &Draft, const BSString &strKey)
{
    const unsigned char *p = (const unsigned char *)strKey.c_str();
    ULONG ulNode = 0;
    for (ULONG ul = 0; ul < strKey.length(); ++ul)
    {
        ULONG ulChild = ulNode ? Draft.FirstChild[ulNode] : _aulRoot[p[ul]];
        if (ulNode)
            while (ulChild && Draft.Char[ulChild] != p[ul])
                ulChild = Draft.NextSibling[ulChild];
        if (!ulChild)
        {
            ulChild = (ULONG)Draft.Char.size();
            Draft.Char.push_back(p[ul]);
            Draft.FirstChild.push_back(0);
            Draft.KeyAt.push_back(-1);
            Draft.NextSibling.push_back(ulNode ? Draft.FirstChild[ulNode] : 0);
            if (ulNode)
                Draft.FirstChild[ulNode] = ulChild;
            else
                _aulRoot[p[ul]] = ulChild;
        }
        ulNode = ulChild;
    }
    return ulNode;
}

void LinkIndex::Build()
{
    for (QLDeclBase *pDecl : G_Declarations)
        _Entries.push_back(LinkEntry{pDecl, nullptr, pDecl->strRefKey,
                                     QueryDeclLink(pDecl, FALSE), BSString()});
    for (QLSourceFile *pFile : G_SourceFiles)
        if (pFile->IsDocumented())
            _Entries.push_back(LinkEntry{nullptr, pFile, pFile->strName, QueryFileLink(pFile),
                                         BSString()});
    for (const LinkEntry &Entry : _Entries)
        if (Entry.strKey.find('\n') != npos || Entry.strLink.find('\n') != npos
            || (Entry.pDecl && Entry.pDecl->strRefText.find('\n') != npos))
            _fLineWise = false;
    for (ULONG c = 0; c < 256; ++c)
    {
        _aulRoot[c] = 0;
        _afBegin[c] = c && strchr(G_pcszLinkBeginChars, (int)c);
    }

    // The node where a key ends identifies it, so equal keys share one
    // number.
    TrieDraft Draft;
    std::vector<LONG> KeyOfEntry(_Entries.size(), -1);
    ULONG cKeys = 0;
    for (ULONG e = 0; e < _Entries.size(); ++e)
    {
        const BSString &strKey = _Entries[e].strKey;
        if (!strKey.length())
            continue;   // an empty key is never found
        ULONG ulNode = InsertKey(Draft, strKey);
        if (Draft.KeyAt[ulNode] < 0)
        {
            Draft.KeyAt[ulNode] = (LONG)cKeys++;
            _Depth.push_back(strKey.length());
            if (strKey.length() > _cbLongestKey)
                _cbLongestKey = strKey.length();
        }
        KeyOfEntry[e] = Draft.KeyAt[ulNode];
    }

    // The entries of each key, in order, by counting.
    _KeyEntryStart.assign(cKeys + 1, 0);
    for (LONG k : KeyOfEntry)
        if (k >= 0)
            _KeyEntryStart[k + 1]++;
    for (ULONG k = 0; k < cKeys; ++k)
        _KeyEntryStart[k + 1] += _KeyEntryStart[k];
    _KeyEntries.resize(_KeyEntryStart[cKeys]);
    std::vector<ULONG> Fill(_KeyEntryStart.begin(), _KeyEntryStart.end() - 1);
    for (ULONG e = 0; e < KeyOfEntry.size(); ++e)
        if (KeyOfEntry[e] >= 0)
            _KeyEntries[Fill[KeyOfEntry[e]]++] = e;
    _KeySeen.assign(cKeys, 0);

    BuildTrie(Draft);
}

void LinkIndex::BuildTrie(const TrieDraft &Draft)
{
    const std::vector<ULONG> &FirstChild = Draft.FirstChild;
    const std::vector<ULONG> &NextSibling = Draft.NextSibling;
    const std::vector<unsigned char> &Char = Draft.Char;
    // The edges of each node laid out together, a single one inside the
    // node itself.
    ULONG cNodes = (ULONG)Char.size();
    _Nodes.assign(cNodes, TrieNode{0, 0, 0, -1});
    _Edges.clear();
    for (ULONG ul = 1; ul < cNodes; ++ul)
    {
        TrieNode &Node = _Nodes[ul];
        Node.lKey = Draft.KeyAt[ul];
        for (ULONG c = FirstChild[ul]; c; c = NextSibling[c])
            Node.cEdges++;
        if (Node.cEdges == 1)
        {
            Node.cSingle = Char[FirstChild[ul]];
            Node.ulFirstEdge = FirstChild[ul];
        }
        else
        {
            Node.ulFirstEdge = (ULONG)_Edges.size();
            for (ULONG c = FirstChild[ul]; c; c = NextSibling[c])
                _Edges.push_back(TrieEdge{Char[c], c});
        }
    }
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
void LinkIndex::Scan(const BSString &strText, ULONG ulFrom, ULONG ulTo, LONG lAfter)
{
    const unsigned char *pText = (const unsigned char *)strText.c_str();
    ULONG cb = strText.length();
    for (ULONG ulStart = ulFrom; ulStart < ulTo; ++ulStart)
    {
        unsigned char cBefore = ulStart ? pText[ulStart - 1] : 0;
        if (cBefore && !_afBegin[cBefore])
            continue;
        ULONG ulNode = 0;
        for (ULONG ulPos = ulStart; ulPos < cb && (ulNode = Child(ulNode, pText[ulPos])); ++ulPos)
        {
            LONG k = _Nodes[ulNode].lKey;
            if (k < 0 || _KeySeen[k] == _ulSerial || !CouldEndWord(pText, ulPos + 1))
                continue;
            _KeySeen[k] = _ulSerial;
            for (ULONG e = _KeyEntryStart[k]; e < _KeyEntryStart[k + 1]; ++e)
                if ((LONG)_KeyEntries[e] > lAfter)
                    _Queue.push(_KeyEntries[e]);
        }
    }
}

// Scans what changed between two states of a text: everything between the
// common beginning and the common end, widened by the longest key and the
// two bytes the whole-word test looks at behind an occurrence.
void LinkIndex::Rescan(const BSString &strBefore, const BSString &strAfter, LONG lAfter)
{
    const char *pOld = strBefore.c_str(), *pNew = strAfter.c_str();
    ULONG cbOld = strBefore.length(), cbNew = strAfter.length();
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
    ULONG cbMargin = _cbLongestKey + 2;
    ULONG ulFrom = cbSame > cbMargin ? cbSame - cbMargin : 0;
    ULONG ulChangedEnd = cbNew - cbSameEnd;
    ULONG ulTo = cbNew - ulChangedEnd > cbMargin ? ulChangedEnd + cbMargin : cbNew;
    Scan(strAfter, ulFrom, ulTo, lAfter);
}

// Texts from this length on are taken line by line, where that is allowed.
static const ULONG LINE_WISE_MIN = 2048;

void LinkIndex::Apply(BSString &strText, const BSString *pstrSelfName)
{
    if (_fLineWise && strText.length() >= LINE_WISE_MIN)
        ApplyLineWise(strText, pstrSelfName);
    else
        ApplyWhole(strText, pstrSelfName);
}

void LinkIndex::ApplyLineWise(BSString &strText, const BSString *pstrSelfName)
{
    const char *p = strText.c_str();
    ULONG cb = strText.length();
    std::string strOut;
    strOut.reserve(cb + cb / 2);
    for (ULONG ulLine = 0;;)
    {
        const char *pEOL = (const char *)memchr(p + ulLine, '\n', cb - ulLine);
        ULONG ulEnd = pEOL ? (ULONG)(pEOL - p) : cb;
        if (ulEnd > ulLine)
        {
            // The line with what the whole-word test sees behind it.
            const char *pcszContext = !pEOL ? "" : p[ulEnd + 1] == '\n' ? "\n\n" : "\n";
            BSString strLine(p + ulLine, p + ulEnd);
            strLine += pcszContext;
            ApplyWhole(strLine, pstrSelfName);
            strOut.append(strLine.c_str(), strLine.length() - strlen(pcszContext));
        }
        if (!pEOL)
            break;
        strOut += '\n';
        ulLine = ulEnd + 1;
    }
    strText.assign(strOut.data(), strOut.data() + strOut.size());
}

void LinkIndex::ApplyWhole(BSString &strText, const BSString *pstrSelfName)
{
    if (++_ulSerial == 0)
    {
        // After four billion texts the stamps wrap; start them afresh.
        _KeySeen.assign(_KeySeen.size(), 0);
        _ulSerial = 1;
    }
    Scan(strText, 0, strText.length(), -1);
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
            pstrLink = &Entry.strLink;
        BSString strBefore(strText);   // shares the buffer until the text changes
        if (ReplaceWholeWords(strText, Entry.strKey, *pstrLink))
            Rescan(strBefore, strText, (LONG)ulEntry);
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
    // The pages need the texts only; the index is not kept for them.
    ResetCrossLinkIndex();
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
