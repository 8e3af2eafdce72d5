// Character entities: "&NAME;" references replaced by the values of the
// include-file defines, and the three HTML entities that IPF spells
// differently.
#include "marlin/tags.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "lib/dbcs.h"
#include "marlin/marlin.h"
#include "marlin/run.h"

namespace {

// A reference nested in more expansions than this is left as it stands, so
// that a define whose value refers to itself cannot recurse forever.
const ULONG MAX_ENTITY_NESTING = 32;

// Inserted values may add at most 1 MB plus 16 times the length of the
// files read to the run's texts. Branching definitions ("&A;&A;" in A's own
// value, or chains of them) would otherwise grow exponentially within the
// nesting bound. The budget is the run's, not a text's: a file's text may
// expand into thousands of <TITLE> tags whose titles refer to such a
// definition again, and many small pages may each use one, and neither a
// title nor a page must get a budget of its own, so that the whole output
// stays within a fixed multiple of the input.
const ULONG ENTITY_GROWTH_FACTOR = 16;

const char FN_RESOLVE[] = "ResolveEntities(PARTICLETREENODE,PXSTRING)";

// One piece of the text still to be scanned: the rest of the original text
// or the rest of an inserted value. The last piece of the stack is scanned
// first; a reference can begin in one piece and end in a lower one, exactly
// as if the values had been inserted into the text.
struct PIECE
{
    PCSZ p;          // next character to scan (zero-terminated)
    ULONG ulDepth;   // number of expansions this piece is nested in
};

// Builds the resolved text and counts its line feeds for the messages. The
// "&" characters of references that stay unresolved are recorded in
// *pUnresolved, or, without that list, written as "&amp;" (which becomes
// "&amp." with the other HTML entities).
//
// Most texts come out as they went in (no define is used in them), so the
// result is only copied once it parts from the text: until then it is the
// text's first cbSame bytes.
struct RESOLVER
{
    PCSZ pText = nullptr;     // the text being resolved
    size_t cbText = 0;
    size_t cbSame = 0;        // result so far, while it is the text's start
    bool fCopied = false;     // the result is in strOut
    std::string strOut;
    size_t cbCounted = 0;     // line feeds counted in the result up to here
    ULONG cLineFeeds = 0;
    std::vector<ULONG> *pUnresolved = nullptr;
    ULONG cEscaped = 0;

    size_t Size() const { return fCopied ? strOut.size() : cbSame; }
    PCSZ Data() const { return fCopied ? strOut.data() : pText; }

    void Emit(PCSZ p, size_t cb)
    {
        if (!fCopied)
        {
            if (cb <= cbText - cbSame
                && (p == pText + cbSame || memcmp(p, pText + cbSame, cb) == 0))
            {
                cbSame += cb;
                return;
            }
            strOut.reserve(cbText + cbText / 4 + 64);
            strOut.assign(pText, cbSame);
            fCopied = true;
        }
        strOut.append(p, cb);
    }
    void Emit(PCSZ p) { Emit(p, strlen(p)); }

    // A reference left as written, "&" to ";" inclusive: every "&" in it is
    // shown as text by the compiler instead of being read as a symbol, but
    // for one that begins "&amp;", "&lt;" or "&gt;" (which can only end the
    // reference): that one stays for the IPF conversion, as it would in a
    // text of its own. So "& r) ... &lt;" shows the "&" and the "<".
    void EmitUnresolved(const std::string &strRef)
    {
        size_t iFrom = 0;
        for (size_t i = 0; i < strRef.size(); ++i)
        {
            if (strRef[i] != '&')
                continue;
            if (i > 0 && (strRef.compare(i, std::string::npos, "&amp;") == 0
                          || strRef.compare(i, std::string::npos, "&lt;") == 0
                          || strRef.compare(i, std::string::npos, "&gt;") == 0))
                continue;
            ++cEscaped;
            Emit(strRef.data() + iFrom, i - iFrom);
            if (pUnresolved)
            {
                pUnresolved->push_back((ULONG)Size());
                iFrom = i;
            }
            else
            {
                Emit("&amp;", 5);
                iFrom = i + 1;
            }
        }
        Emit(strRef.data() + iFrom, strRef.size() - iFrom);
    }

    ULONG Line()
    {
        PCSZ p = Data(), pEnd = p + Size();
        for (PCSZ q = p + cbCounted; (q = (PCSZ)memchr(q, '\n', (size_t)(pEnd - q))); ++q)
            ++cLineFeeds;
        cbCounted = Size();
        return cLineFeeds + 1;
    }
};

PCSZ ArticleName(PARTICLETREENODE pArticle)
{
    return (pArticle && pArticle->pszName) ? pArticle->pszName : "";
}

// Finds the ";" that ends a reference whose "&" begins the last piece: first in
// that piece, then in the pieces below it. Returns the index of the piece
// holding it (or -1) and its position in *ppSemi.
long FindSemicolon(const std::vector<PIECE> &stack, PCSZ *ppSemi)
{
    long i = (long)stack.size() - 1;
    PCSZ pFrom = stack[i].p + 1;
    for (; i >= 0; --i)
    {
        if (i < (long)stack.size() - 1)
            pFrom = stack[i].p;
        if ((*ppSemi = dbcsStrChr(pFrom, ';')))
            return i;
    }
    return -1;
}

// The name between "&" and ";", which may span several pieces.
std::string TakeName(std::vector<PIECE> &stack, long iSemi, PCSZ pSemi)
{
    std::string strName;
    PCSZ pFrom = stack.back().p + 1;
    while ((long)stack.size() - 1 > iSemi)
    {
        strName += pFrom;
        stack.pop_back();
        pFrom = stack.back().p;
    }
    strName.append(pFrom, pSemi - pFrom);
    stack.back().p = pSemi + 1;
    return strName;
}

BOOL IsHtmlEntity(const std::string &strName)
{
    return strName == "gt" || strName == "lt" || strName == "amp";
}

}  // namespace

void ResolveEntities(MarlinRun *pRun, PARTICLETREENODE pArticle, PXSTRING pxstr,
                     std::vector<ULONG> *pUnresolved)
{
    if (pUnresolved)
        pUnresolved->clear();
    if (!pxstr || !pxstr->pszText)
        return;
    // Without defines nothing is replaced and nothing reported; the
    // references are still found, so that they show as written.
    const BOOL fReport = pRun->indexDefines.Count() != 0;

    RESOLVER res;
    res.pUnresolved = pUnresolved;
    res.pText = pxstr->pszText;
    res.cbText = pxstr->ulLen;
    std::vector<PIECE> stack{{pxstr->pszText, 0}};
    // A file's text is input; a title was taken from one.
    if (pUnresolved)
        pRun->cbEntityInput += pxstr->ulLen;
    uint64_t cbInserted = pRun->cbEntityInserted;
    const uint64_t cbMaxInserted = pRun->cbEntityGrowthBase + ENTITY_GROWTH_FACTOR * pRun->cbEntityInput;
    BOOL fNoMoreReferences = FALSE;  // no ";" after the last "&" found
    BOOL fLimitReached = FALSE;      // values are no longer inserted
    BOOL fNestingReported = FALSE;   // in the spot being expanded

    while (!stack.empty())
    {
        PIECE &top = stack.back();
        PCSZ pAmp = dbcsStrChr(top.p, '&');
        if (pAmp && fNoMoreReferences && top.ulDepth)
            pAmp = nullptr;   // a value's own IPF symbols stay as written
        if (!pAmp)
        {
            res.Emit(top.p);
            stack.pop_back();
            continue;
        }
        if (fNoMoreReferences)
        {
            // An "&" of the text with no ";" after it begins no reference,
            // and is shown as text all the same: the compiler would read it
            // as a symbol (as "int &)" at the end of a page of C++).
            res.Emit(top.p, pAmp - top.p);
            res.EmitUnresolved("&");
            top.p = pAmp + 1;
            continue;
        }
        res.Emit(top.p, pAmp - top.p);
        top.p = pAmp;

        PCSZ pSemi = nullptr;
        long iSemi = FindSemicolon(stack, &pSemi);
        if (iSemi < 0)
        {
            // No ";" anywhere after: no later "&" can end a reference either.
            fNoMoreReferences = TRUE;
            continue;
        }
        ULONG ulDepth = top.ulDepth;
        if (!ulDepth)
            fNestingReported = FALSE;
        std::string strName = TakeName(stack, iSemi, pSemi);
        PDEFINENODE pDef = FindDefine(pRun, strName.c_str());

        if (pDef && !fLimitReached && ulDepth <= MAX_ENTITY_NESTING
            && cbInserted + pDef->cbValue <= cbMaxInserted)
        {
            if (pRun->ulVerbosity >= 3)
                printf("\n   found entity \"%s\" --> \"%s\"", strName.c_str(),
                       pDef->pszValue);
            ++pRun->cEntitiesReplaced;
            cbInserted += pDef->cbValue;
            stack.push_back({pDef->pszValue, ulDepth + 1});
            continue;
        }

        std::string strRef = "&" + strName;
        if (IsHtmlEntity(strName))
        {
            // "&amp;", "&lt;" and "&gt;" stay for the IPF conversion.
            res.Emit(strRef.c_str(), strRef.size());
            res.Emit(";", 1);
            continue;
        }
        if (fLimitReached)
            ;  // reported once, when the limit was reached
        else if (pDef && ulDepth > MAX_ENTITY_NESTING)
        {
            // One report per spot: a value that refers to itself more than
            // once would otherwise report every branch.
            if (!fNestingReported)
                MARLIN_MESSAGE(pRun,
                    MSG_HTML_WARNING, FN_RESOLVE,
                    "Entity \"%s;\" at line %d in file \"%s\" is nested more "
                    "than %d expansions deep; left as it stands.",
                    strRef.c_str(), (int)res.Line(), ArticleName(pArticle),
                    (int)MAX_ENTITY_NESTING);
            fNestingReported = TRUE;
        }
        else if (pDef)
        {
            MARLIN_MESSAGE(pRun, MSG_HTML_WARNING, FN_RESOLVE,
                           "Entities in file \"%s\" grow the text by more than "
                           "%llu bytes; \"%s;\" at line %d and all references "
                           "after it are left as they stand.",
                           ArticleName(pArticle), (unsigned long long)cbMaxInserted,
                           strRef.c_str(), (int)res.Line());
            fLimitReached = TRUE;
        }
        else if (fReport)
            MARLIN_MESSAGE(pRun, MSG_HTML_WARNING, FN_RESOLVE,
                           "Unknown entity \"%s;\" at line %d in file \"%s\".",
                           strRef.c_str(), (int)res.Line(),
                           ArticleName(pArticle));
        res.EmitUnresolved(strRef + ";");
    }

    pRun->cbEntityInserted = cbInserted;
    if (res.fCopied)
        xsCopy(pxstr, res.strOut.c_str(), (ULONG)res.strOut.size());
}

// The three kinds are replaced in one pass: no replacement makes or breaks
// a reference of another kind, so this gives the text of one pass per kind.
// Each "&" is found with the text's known length, so the pass is linear.
ULONG ConvertEntitiesToIPF(PXSTRING pxstr, LINKNOTE *paNotes, ULONG cNotes)
{
    if (!pxstr || !pxstr->pszText)
        return 0;
    // The places of the notes to move, each marker's start in turn (the
    // first marker's, then the second's: ascending, as the links were
    // written). A reference never spans a marker, which holds no "&", ";",
    // "l", "g" or "t" at its ends, so a place moves by what the
    // replacements before it shortened the text.
    const ULONG cbMarker1 = sizeof(LINK_MARKER1) - 1;
    ULONG iPlace = 0;
    const ULONG cPlaces = paNotes ? 2 * cNotes : 0;
    for (ULONG i = 0; i < cNotes && paNotes; ++i)
        paNotes[i].cbName += paNotes[i].ulMarkerOfs + cbMarker1;  // second marker
    auto Place = [&](ULONG i) -> ULONG & {
        return i & 1 ? paNotes[i / 2].cbName : paNotes[i / 2].ulMarkerOfs;
    };
    ULONG cbShorter = 0;
    auto MovePlaces = [&](size_t ofsUpTo) {
        for (; iPlace < cPlaces && Place(iPlace) <= ofsUpTo; ++iPlace)
            Place(iPlace) -= cbShorter;
    };
    ULONG cReplaced = 0;
    PSZ pText = pxstr->pszText;
    PCSZ pEnd = pText + pxstr->ulLen;
    PSZ pWrite = nullptr;     // set with the first replacement
    PCSZ pCopied = pText;
    for (PCSZ p = pText; (p = (PCSZ)memchr(p, '&', (size_t)(pEnd - p)));)
    {
        // The character after the "&" tells which kind it may be.
        size_t cbLeft = (size_t)(pEnd - p);
        PCSZ pcszRepl = nullptr;
        size_t cbFind = 0, cbRepl = 1;
        if (p[1] == 'a' && cbLeft >= 5 && memcmp(p, "&amp;", 5) == 0)
            pcszRepl = "&amp.", cbFind = 5, cbRepl = 5;
        else if (p[1] == 'l' && cbLeft >= 4 && memcmp(p, "&lt;", 4) == 0)
            pcszRepl = "<", cbFind = 4;
        else if (p[1] == 'g' && cbLeft >= 4 && memcmp(p, "&gt;", 4) == 0)
            pcszRepl = ">", cbFind = 4;
        if (!pcszRepl)
        {
            ++p;
            continue;
        }
        if (cbFind != cbRepl)
        {
            MovePlaces((size_t)(p - pText));
            cbShorter += (ULONG)(cbFind - cbRepl);
        }
        // Every replacement is no longer than its reference, so the text is
        // rewritten in place behind the reading position.
        if (!pWrite)
            pWrite = const_cast<PSZ>(p);
        else
        {
            memmove(pWrite, pCopied, (size_t)(p - pCopied));
            pWrite += p - pCopied;
        }
        memcpy(pWrite, pcszRepl, cbRepl);
        pWrite += cbRepl;
        p += cbFind;
        pCopied = p;
        ++cReplaced;
    }
    MovePlaces(~(size_t)0);
    for (ULONG i = 0; i < cNotes && paNotes; ++i)
        paNotes[i].cbName -= paNotes[i].ulMarkerOfs + cbMarker1;
    if (!pWrite)
        return 0;
    size_t cbTail = (size_t)(pEnd - pCopied);
    memmove(pWrite, pCopied, cbTail);
    pWrite[cbTail] = '\0';
    pxstr->ulLen = (ULONG)(pWrite + cbTail - pText);
    return cReplaced;
}
