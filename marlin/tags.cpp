// The tag table and the parser: walks one HTML text character by character,
// translates the characters into IPF and hands each tag to its handler.
#include "marlin/tags.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "lib/convstr.h"
#include "lib/memory.h"
#include "lib/textsearch.h"
#include "marlin/marlin.h"
#include "marlin/pagemarkup.h"
#include "marlin/run.h"

RBNODE *G_treeTags = nullptr;
ULONG G_cTags = 0;

namespace {

const char FN_PARSEFILE[] = "ParseFile(PARTICLETREENODE,PSZ)";

// Output lines are broken at the first blank after this column.
const ULONG WRAP_COLUMN = 50;

// The tags of the dialect in the order they enter the table; the last seven
// are known and ignored.
struct TAGDEF
{
    PCSZ pcszName;
    PFNTAGHANDLER pfnHandler;
};
const TAGDEF G_aTagDefs[] = {
    {"P", HandleP},           {"BR", HandleBR},       {"LI", HandleLI},
    {"IMG", HandleIMG},       {"HR", HandleHR},       {"I", HandleI},
    {"EM", HandleI},          {"B", HandleB},         {"STRONG", HandleB},
    {"U", HandleU},           {"CODE", HandleCODE},   {"CITE", HandleCODE},
    {"TT", HandleCODE},       {"A", HandleA},         {"UL", HandleUL},
    {"OL", HandleOL},         {"DL", HandleDL},       {"DT", HandleDT},
    {"DD", HandleDD},         {"HEAD", HandleHEAD},   {"PRE", HandlePRE},
    {"HTML", HandleHTML},     {"TITLE", HandleTITLE}, {"IFDEF", HandleIFDEF},
    {"IFNDEF", HandleIFNDEF}, {"BODY", nullptr},      {"H1", nullptr},
    {"H2", nullptr},          {"H3", nullptr},        {"H4", nullptr},
    {"H5", nullptr},          {"H6", nullptr},
};
const size_t C_TAGDEFS = sizeof(G_aTagDefs) / sizeof(G_aTagDefs[0]);
TAGNODE G_aTagNodes[C_TAGDEFS];
// Slots of the table that answers the tag lookups (see PackName).
const size_t C_TAG_SLOTS = 64;   // a power of two, at least twice C_TAGDEFS

int CompareNames(ULONG_PTR ulKeyA, ULONG_PTR ulKeyB)
{
    return strxCompareI((PCSZ)ulKeyA, (PCSZ)ulKeyB);
}

BOOL IsTagSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Appends cb > 0 bytes; the text of a page is written a few bytes at a
// time, so the common case of a buffer with room is handled here.
inline void Append(PXSTRING pxstrIPF, PCSZ p, ULONG cb)
{
    if (pxstrIPF->pszText && pxstrIPF->ulLen + cb < pxstrIPF->cbAlloc)
    {
        memcpy(pxstrIPF->pszText + pxstrIPF->ulLen, p, cb);
        pxstrIPF->ulLen += cb;
        pxstrIPF->pszText[pxstrIPF->ulLen] = '\0';
    }
    else
        xsAppend(pxstrIPF, p, cb);
}

// An ordinary character: dropped inside the head, else written after any
// pending paragraph break.
void WriteChars(PXSTRING pxstrIPF, PSTATUS pStatus, PCSZ p, ULONG cb)
{
    if (pStatus->fInHead)
        return;
    FlushParagraph(pxstrIPF, pStatus);
    Append(pxstrIPF, p, cb);
    pStatus->ulColumn += cb;
    pStatus->fLastWasSpace = FALSE;
}

// A blank or line feed outside <PRE>: runs collapse into one blank, and a
// line feed takes the blank's place past the wrap column.
void WriteSpace(PXSTRING pxstrIPF, PSTATUS pStatus)
{
    FlushParagraph(pxstrIPF, pStatus);
    if (pStatus->fLastWasSpace)
        return;
    if (pStatus->ulColumn > WRAP_COLUMN)
    {
        Append(pxstrIPF, "\n", 1);
        pStatus->ulColumn = 0;
    }
    else
    {
        Append(pxstrIPF, " ", 1);
        pStatus->ulColumn++;
    }
    pStatus->fLastWasSpace = TRUE;
}

// "." and ":" as their IPF symbols. The symbol is the last output, so a
// blank after it is written ("A : B" keeps both blanks).
void WriteSymbol(PXSTRING pxstrIPF, PSTATUS pStatus, PCSZ pcszSymbol, ULONG cb)
{
    if (pStatus->fInHead)
        return;
    FlushParagraph(pxstrIPF, pStatus);
    Append(pxstrIPF, pcszSymbol, cb);
    pStatus->ulColumn += cb;
    pStatus->fLastWasSpace = FALSE;
}

// Length of the run of plain characters at p, which are all copied alike.
// Runs are short (a word, mostly), so a table beats a library search.
ULONG PlainRun(PCSZ p)
{
    static const struct STOPS
    {
        bool af[256] = {};
        STOPS()
        {
            for (unsigned char c : {'\0', '\n', ' ', '\r', '.', ':', '<', '&'})
                af[c] = true;
        }
    } s_stops;
    PCSZ q = p;
    while (!s_stops.af[(unsigned char)*q])
        ++q;
    return (ULONG)(q - p);
}

// Whether the "&" at p begins an entity reference that no define resolved.
BOOL IsUnresolvedAmp(PSTATUS pStatus, PCSZ p)
{
    ULONG ulOfs = (ULONG)(p - pStatus->pszText);
    while (pStatus->pulUnresolved < pStatus->pulUnresolvedEnd
           && *pStatus->pulUnresolved < ulOfs)
        ++pStatus->pulUnresolved;
    return pStatus->pulUnresolved < pStatus->pulUnresolvedEnd
        && *pStatus->pulUnresolved == ulOfs;
}

// "file \"%s\", line %d:\n   %s", put together without a format: a page
// may give many warnings.
void ReportWarning(PARTICLETREENODE pArticle, const STATUS *pStatus, PCSZ pPos,
                   PCSZ pcszWarning)
{
    MarlinRun *pRun = pStatus->pRun;
    std::string &str = pRun->strWarning;
    char szLine[16];
    FormatDecimal((LONG)LineOfPosition(pStatus, pPos), szLine);
    str.assign("file \"");
    str += pArticle->pszName ? pArticle->pszName : "";
    str += "\", line ";
    str += szLine;
    str += ":\n   ";
    str += pcszWarning;
    PrintMessageText(pRun, MSG_HTML_WARNING, MARLIN_SOURCE, __LINE__, FN_PARSEFILE, str.data(),
                     str.size());
}

// Gives a growing IPF buffer steps in proportion to the text, so that it is
// reallocated a bounded number of times.
void PrepareBuffer(PXSTRING pxstrIPF, ULONG cbText)
{
    ULONG cbStep = cbText / 2 + 256;
    if (pxstrIPF->ulGrowBy < cbStep)
        pxstrIPF->ulGrowBy = cbStep;
    xsReserve(pxstrIPF, pxstrIPF->ulLen + cbText + cbText / 4 + 256);
}

// Calls the handler of the tag at pStatus->pSource, whose name ends at
// pNameEnd and whose ">" is pStatus->pTagEnd; returns its warning, if any.
PCSZ CallHandler(PARTICLETREENODE pArticle, PXSTRING pxstrIPF, PSTATUS pStatus,
                 PSZ pNameEnd)
{
    PSZ pLT = pStatus->pSource;
    BOOL fClosing = pLT[1] == '/';
    PSZ pName = pLT + 1 + (fClosing ? 1 : 0);
    char cSaved = *pNameEnd;
    *pNameEnd = '\0';
    PTAGNODE pTag = FindTag(pStatus->pRun, pName);
    PXSTRING pxError = &pStatus->pRun->strError;
    if (!pTag)
    {
        // "Unknown tag %s (%s)", put together without a format, as a page
        // may hold many.
        xsCopy(pxError, "Unknown tag ", 12);
        xsAppend(pxError, pLT + 1, 0);
        xsAppend(pxError, " (", 2);
        xsAppend(pxError, pName, 0);
        xsAppendChar(pxError, ')');
    }
    *pNameEnd = cSaved;
    if (!pTag)
        return pxError->pszText;
    if (!pTag->pfnHandler)
        return nullptr;

    // The attribute text begins with the blank that ends the name. It is a
    // copy, kept in one buffer for all tags of the file, which the handler
    // may change; no handler keeps it beyond its call.
    PSZ pszAttrs = nullptr;
    if (pStatus->pTagEnd > pNameEnd
        && xsCopy(&pStatus->strAttrs, pNameEnd, (ULONG)(pStatus->pTagEnd - pNameEnd)))
        pszAttrs = pStatus->strAttrs.pszText;
    return pTag->pfnHandler(pArticle, pxstrIPF, pStatus, fClosing, pszAttrs);
}

// Answers the lookups of the table, one for every tag of every file. The
// names of the dialect are at most eight bytes long, so each is folded to
// lower case and packed into one number: a lookup is one pass over the name
// and a probe or two of a small table, without comparing strings. A longer
// name is none of the dialect.
const size_t CB_PACKED_NAME = 8;
struct TAGSLOT
{
    uint64_t ulKey;
    PTAGNODE pTag;   // null: free slot
};
static_assert(2 * C_TAGDEFS <= C_TAG_SLOTS, "the tag table keeps probe runs short");
TAGSLOT G_aTagSlots[C_TAG_SLOTS];

// The name folded as strcasecmp folds it in the C locale (only ASCII
// letters), one byte each from the lowest up; FALSE if it is too long.
BOOL PackName(PCSZ pcszName, uint64_t *pulKey)
{
    uint64_t ulKey = 0;
    for (size_t i = 0; pcszName[i]; ++i)
    {
        if (i == CB_PACKED_NAME)
            return FALSE;
        unsigned char b = (unsigned char)pcszName[i];
        if (b >= 'A' && b <= 'Z')
            b = (unsigned char)(b - 'A' + 'a');
        ulKey |= (uint64_t)b << (8 * i);
    }
    *pulKey = ulKey;
    return TRUE;
}

// The first slot to probe for a packed name: the top bits of a
// multiplicative hash.
size_t TagSlot(uint64_t ulKey)
{
    return (size_t)((ulKey * 0x9E3779B97F4A7C15ull) >> 58) & (C_TAG_SLOTS - 1);
}

}  // namespace

void BuildTagsTable(void)
{
    if (G_treeTags && G_cTags)
        return;
    rbInit(&G_treeTags, &G_cTags);
    memset(G_aTagSlots, 0, sizeof(G_aTagSlots));
    for (size_t i = 0; i < C_TAGDEFS; ++i)
    {
        PTAGNODE pNode = &G_aTagNodes[i];
        pNode->Tree.ulKey = (ULONG_PTR)G_aTagDefs[i].pcszName;
        pNode->pfnHandler = G_aTagDefs[i].pfnHandler;
        rbInsert(&G_treeTags, &G_cTags, &pNode->Tree, CompareNames);
        uint64_t ulKey = 0;
        PackName(G_aTagDefs[i].pcszName, &ulKey);
        size_t iSlot = TagSlot(ulKey);
        while (G_aTagSlots[iSlot].pTag)
            iSlot = (iSlot + 1) & (C_TAG_SLOTS - 1);
        G_aTagSlots[iSlot] = {ulKey, pNode};
    }
}

PTAGNODE FindTag(const MarlinRun *pRun, PCSZ pcszName)
{
    if (!G_treeTags || !G_cTags)
        BuildTagsTable();
    PTAGNODE pTag = nullptr;
    uint64_t ulKey;
    if (pcszName && PackName(pcszName, &ulKey))
        for (size_t i = TagSlot(ulKey); G_aTagSlots[i].pTag; i = (i + 1) & (C_TAG_SLOTS - 1))
            if (G_aTagSlots[i].ulKey == ulKey)
            {
                pTag = G_aTagSlots[i].pTag;
                break;
            }
    if (!pTag && pRun->fKnowPageMarkup)
        pTag = FindPageMarkupTag(pcszName);
    return pTag;
}

void InitStatus(PSTATUS pStatus, MarlinRun *pRun, PSZ pszSource)
{
    memset(pStatus, 0, sizeof(*pStatus));
    pStatus->pRun = pRun;
    pStatus->pszText = pStatus->pSource = pszSource;
    pStatus->fLastWasSpace = TRUE;
    xsInit(&pStatus->strLink, 0);
    xsInit(&pStatus->strAttrs, 0);
    listInit(&pStatus->llListStack, FALSE);

    ULONG cAlloc = 0;
    for (PCSZ p = pszSource; p && (p = strchr(p, '\n')); ++p)
    {
        if (pStatus->cLineFeeds == cAlloc)
        {
            cAlloc = cAlloc ? cAlloc * 2 : 256;
            PULONG paul = (PULONG)memRealloc(pStatus->paulLineFeeds,
                                          cAlloc * sizeof(ULONG));
            if (!paul)
            {
                // Without the table every position reads as line 1.
                free(pStatus->paulLineFeeds);
                pStatus->paulLineFeeds = nullptr;
                pStatus->cLineFeeds = 0;
                break;
            }
            pStatus->paulLineFeeds = paul;
        }
        pStatus->paulLineFeeds[pStatus->cLineFeeds++] = (ULONG)(p - pszSource);
    }
}

void ClearStatus(PSTATUS pStatus)
{
    xsClear(&pStatus->strLink);
    xsClear(&pStatus->strAttrs);
    listClear(&pStatus->llListStack);
    free(pStatus->paulLineFeeds);
    pStatus->paulLineFeeds = nullptr;
    pStatus->cLineFeeds = 0;
}

ULONG LineOfPosition(const STATUS *pStatus, PCSZ pPos)
{
    ULONG ulOfs = (ULONG)(pPos - pStatus->pszText);
    PULONG pEnd = pStatus->paulLineFeeds + pStatus->cLineFeeds;
    return 1 + (ULONG)(std::lower_bound(pStatus->paulLineFeeds, pEnd, ulOfs)
                       - pStatus->paulLineFeeds);
}

void FlushParagraph(PXSTRING pxstrIPF, PSTATUS pStatus)
{
    if (!pStatus->fParagraphPending)
        return;
    ULONG ulList = InnermostList(pStatus);
    xsAppend(pxstrIPF,
             pStatus->fPre ? "\n"
             : ulList == LIST_UNORDERED || ulList == LIST_ORDERED ? "\n:lp.\n"
                                                                 : "\n:p.\n",
             0);
    pStatus->ulColumn = 0;
    pStatus->fLastWasSpace = TRUE;
    pStatus->fParagraphPending = FALSE;
}

PCSZ ParseTag(PARTICLETREENODE pArticle, PXSTRING pxstrIPF, PSTATUS pStatus)
{
    PSZ pLT = pStatus->pSource;
    if (!strncmp(pLT + 1, "!--", 3))
    {
        PSZ pEnd = strstr(pLT + 4, "-->");
        if (!pEnd)
        {
            pStatus->fFatal = TRUE;
            return "Terminating comment not found.";
        }
        pStatus->pSource = pEnd + 2;
        return nullptr;
    }

    // Up to the ">"; the first white space ends the name. Nothing is changed
    // before the "<" is known to begin a tag, so that the text after a "<"
    // that begins none keeps its tabs and line feeds.
    PSZ pNameEnd = pLT + 1 + strcspn(pLT + 1, " \t\n\r<>");
    PSZ p = IsTagSpace(*pNameEnd) ? pNameEnd + strcspn(pNameEnd, "<>") : pNameEnd;
    if (*p == '<')
        return "Opening < within another tag found.";
    if (!*p)
    {
        WriteChars(pxstrIPF, pStatus, pLT, 1);
        return nullptr;
    }
    if (pNameEnd == pLT + 1)
    {
        // "< " or "<>" starts no tag; both characters are text, white space
        // written as a blank.
        char ach[2] = {'<', IsTagSpace(pLT[1]) ? ' ' : pLT[1]};
        WriteChars(pxstrIPF, pStatus, ach, 2);
        if (!pStatus->fInHead)
            pStatus->fLastWasSpace = ach[1] == ' ';
        pStatus->pSource = pLT + 1;
        return nullptr;
    }
    for (PSZ q = pNameEnd; q < p; ++q)
        if (IsTagSpace(*q))
            *q = ' ';

    pStatus->pTagEnd = p;
    PCSZ pcszWarning = CallHandler(pArticle, pxstrIPF, pStatus, pNameEnd);
    pStatus->pSource = pStatus->pTagEnd;
    return pcszWarning;
}

ULONG ParseFile(MarlinRun *pRun, PARTICLETREENODE pArticle, PSZ pszSource,
                const std::vector<ULONG> *pUnresolved)
{
    if (!pArticle)
        return 1;
    PSZ pszEmpty = (PSZ) "";
    STATUS st;
    InitStatus(&st, pRun, pszSource ? pszSource : pszEmpty);
    if (pUnresolved && pszSource)
    {
        st.pulUnresolved = pUnresolved->data();
        st.pulUnresolvedEnd = pUnresolved->data() + pUnresolved->size();
    }
    PXSTRING pxstrIPF = &pArticle->strIPF;
    PrepareBuffer(pxstrIPF, (ULONG)strlen(st.pszText));

    ULONG ulrc = 0;
    for (;; st.pSource++)
    {
        char c = *st.pSource;
        if (!c)
        {
            if (st.fInHead)
                ReportWarning(pArticle, &st, st.pSource,
                              "No closing </HEAD> tag found.");
            break;
        }
        if ((c == '\n' || c == ' ') && st.fPre)
            xsAppendChar(pxstrIPF, c);
        else if (c == '\n' || c == ' ')
            WriteSpace(pxstrIPF, &st);
        else if (c == '\r')
            continue;
        else if (c == '.')
            WriteSymbol(pxstrIPF, &st, "&per.", 5);
        else if (c == ':')
            WriteSymbol(pxstrIPF, &st, "&colon.", 7);
        else if (c == '&' && IsUnresolvedAmp(&st, st.pSource))
            WriteSymbol(pxstrIPF, &st, "&amp.", 5);
        else if (c == '<')
        {
            PSZ pLT = st.pSource;
            PCSZ pcszWarning = ParseTag(pArticle, pxstrIPF, &st);
            if (pcszWarning)
            {
                ReportWarning(pArticle, &st, pLT, pcszWarning);
                if (st.fFatal)
                {
                    ulrc = 1;
                    break;
                }
            }
        }
        else
        {
            ULONG cb = 1 + PlainRun(st.pSource + 1);
            WriteChars(pxstrIPF, &st, st.pSource, cb);
            st.pSource += cb - 1;
        }
    }

    if (!ulrc)
    {
        ConvertEntitiesToIPF(&pArticle->strTitle);
        ConvertEntitiesToIPF(pxstrIPF, pArticle->paTargets, pArticle->cTargets);
    }
    ClearStatus(&st);
    return ulrc;
}
