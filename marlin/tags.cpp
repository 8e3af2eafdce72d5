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

namespace {

const char FN_PARSEFILE[] = "ParseFile(PARTICLETREENODE,PSZ)";

// Output lines are broken at the first blank after this column.
const ULONG WRAP_COLUMN = 50;

// The tags of the dialect; the last seven are known and ignored.
const TAGNODE G_aTagNodes[] = {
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
struct STOPS
{
    bool af[256];
};

constexpr STOPS MakeStops()
{
    STOPS stops = {};
    for (unsigned char c : {'\0', '\n', ' ', '\r', '.', ':', '<', '&'})
        stops.af[c] = true;
    return stops;
}

ULONG PlainRun(PCSZ p)
{
    static constexpr STOPS s_stops = MakeStops();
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
    char szLine[STRX_DECIMAL_MAX];
    strxFormatDecimal((LONG)LineOfPosition(pStatus, pPos), szLine);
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
    const TAGNODE *pTag = FindTag(pStatus->pRun, pName);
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

}  // namespace

void BuildTagsTable(const MarlinRun *pRun)
{
    for (const TAGNODE &tag : G_aTagNodes)
        pRun->indexTags.Add(&tag);
}

const TAGNODE *FindTag(const MarlinRun *pRun, PCSZ pcszName)
{
    if (!pcszName)
        return nullptr;
    if (!pRun->indexTags.Count())
        BuildTagsTable(pRun);
    const TAGNODE *pTag = pRun->indexTags.Find(pcszName);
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
