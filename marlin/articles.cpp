// The article tree: registration of link targets, reading in order of
// discovery, resource ids, link markers and the composition of the IPF
// document.
#include "marlin/articles.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include "lib/convstr.h"
#include "lib/dosfile.h"
#include "lib/host.h"
#include "lib/memory.h"
#include "marlin/marlin.h"
#include "marlin/run.h"
#include "marlin/tags.h"

static const char s_szProcessFiles[] = "ProcessFiles(PXSTRING)";

void FreeArticle(PARTICLETREENODE pArticle)
{
    if (pArticle->pszKey != pArticle->pszName)
        free(pArticle->pszKey);
    free(pArticle->pszName);
    xsClear(&pArticle->strIPF);
    xsClear(&pArticle->strTitle);
    free(pArticle->pszWidth);
    free(pArticle->pszXPos);
    free(pArticle->paTargets);
    free(pArticle);
}

// Targets in one folder looked at one by one before the folder is listed.
static const ULONG LISTING_THRESHOLD = 64;

// Targets of these schemes are external by nature and not reported.
static bool IsInternetName(PCSZ pcszName)
{
    return strncmp(pcszName, "http://", 7) == 0
        || strncmp(pcszName, "ftp://", 6) == 0
        || strncmp(pcszName, "mailto:", 7) == 0;
}

static void AppendChild(MarlinRun *pRun, PARTICLETREENODE pParent, PARTICLETREENODE pChild)
{
    if (!pParent)
        pParent = &pRun->Top;
    if (pParent->pLastChild)
        pParent->pLastChild->pNextSibling = pChild;
    else
        pParent->pFirstChild = pChild;
    pParent->pLastChild = pChild;
}

static bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

// A name that does not go on from the folder of the page that links it: an
// absolute path, or a name with a scheme ("https:", "news:"; a single
// letter before the colon would be a drive).
static bool StandsAlone(PCSZ pcszName)
{
    if (IsSeparator(pcszName[0]))
        return true;
    PCSZ p = pcszName;
    while ((*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z')
           || (p > pcszName && ((*p >= '0' && *p <= '9') || *p == '+' || *p == '-'
                                || *p == '.')))
        ++p;
    return *p == ':' && p - pcszName >= 2;
}

// The bytes of the folder part of a key: up to and including its last
// separator, 0 for a key of the root's folder.
static size_t FolderLength(PCSZ pcszKey)
{
    size_t cbFolder = 0;
    for (PCSZ p = pcszKey; *p; ++p)
        if (IsSeparator(*p))
            cbFolder = (size_t)(p - pcszKey) + 1;
    return cbFolder;
}

// The key of a target written in a page whose key is pcszLinkerKey (null:
// the root's folder): the path of the target's file from the root's
// folder. The name is joined to the linker's folder and the "." and empty
// steps of the result are dropped, a ".." takes the step before it back
// ("sub/" and "../a.htm" give "a.htm"), so that one file is one article
// from every folder. A name linked from the root's folder, an absolute one
// or one with a scheme is its own key, as written. Returns false for a
// key that is the name itself, true with the key in *pstrKey otherwise.
static bool MakeKey(PCSZ pcszLinkerKey, PCSZ pcszName, std::string *pstrKey)
{
    size_t cbFolder = pcszLinkerKey ? FolderLength(pcszLinkerKey) : 0;
    if (cbFolder == 0 || StandsAlone(pcszName))
        return false;
    std::string strJoined(pcszLinkerKey, cbFolder);
    strJoined += pcszName;
    bool fAbsolute = IsSeparator(strJoined[0]);
    std::vector<std::string> aSteps;
    size_t ulStart = 0;
    for (size_t i = 0; i <= strJoined.size(); ++i)
    {
        if (i < strJoined.size() && !IsSeparator(strJoined[i]))
            continue;
        std::string strStep = strJoined.substr(ulStart, i - ulStart);
        ulStart = i + 1;
        if (strStep.empty() || strStep == ".")
            continue;
        if (strStep == ".." && !aSteps.empty() && aSteps.back() != "..")
            aSteps.pop_back();
        else if (!(strStep == ".." && fAbsolute))   // nothing above "/"
            aSteps.push_back(strStep);
    }
    pstrKey->assign(fAbsolute ? "/" : "");
    for (size_t i = 0; i < aSteps.size(); ++i)
    {
        if (i)
            *pstrKey += '/';
        *pstrKey += aSteps[i];
    }
    return true;
}

// The path on this host of the file of a key.
static std::string KeyPath(const MarlinRun *pRun, PCSZ pcszKey)
{
    if (pRun->strRootFolder.empty() || IsSeparator(pcszKey[0]))
        return hostPathToFs(pcszKey);
    return hostPathToFs((pRun->strRootFolder + pcszKey).c_str());
}

static PCSZ KeyOf(PARTICLETREENODE pArticle)
{
    return pArticle ? pArticle->pszKey : nullptr;
}

std::string ArticleTargetPath(const MarlinRun *pRun, PARTICLETREENODE pLinkingArticle, PCSZ pcszTarget)
{
    std::string strKey;
    return KeyPath(pRun, MakeKey(KeyOf(pLinkingArticle), pcszTarget, &strKey) ? strKey.c_str()
                                                                         : pcszTarget);
}

// Registers an article under pcszName (as written) and pcszKey (null: the
// name); see FindOrCreateArticle.
static PARTICLETREENODE CreateArticle(MarlinRun *pRun, PCSZ pcszName, PCSZ pcszKey, LONG lParentLevel,
                                      PARTICLETREENODE pLinkingArticle)
{
    PARTICLETREENODE pArticle = (PARTICLETREENODE)memCalloc(1, sizeof(ARTICLETREENODE));
    size_t cbName = strlen(pcszName);
    PSZ pszName = (PSZ)memAlloc(cbName + 1);
    size_t cbKey = pcszKey ? strlen(pcszKey) : 0;
    PSZ pszKey = pcszKey ? (PSZ)memAlloc(cbKey + 1) : pszName;
    if (!pArticle || !pszName || !pszKey)
    {
        free(pArticle);
        if (pszKey != pszName)
            free(pszKey);
        free(pszName);
        return nullptr;
    }
    memcpy(pszName, pcszName, cbName + 1);
    if (pcszKey)
        memcpy(pszKey, pcszKey, cbKey + 1);
    pArticle->pszName = pszName;
    pArticle->pszKey = pszKey;
    pArticle->lLevel = lParentLevel + 1;
    pArticle->lResid = -1;
    pArticle->pParentArticle = pLinkingArticle;
    xsInit(&pArticle->strIPF, 0);
    xsInit(&pArticle->strTitle, 0);
    pRun->indexArticles.Add(pArticle);

    // A book names most of its pages from the same folder, so the folder is
    // listed once instead of every name being looked at.
    if (!pRun->Fs().FileExistsListed(KeyPath(pRun, pszKey).c_str(), LISTING_THRESHOLD))
    {
        if (!IsInternetName(pszName) && pRun->ulVerbosity >= 1)
            printf("\n  Warning: Link from \"%s\" to \"%s\" was not found.",
                   pLinkingArticle ? pLinkingArticle->pszName : "none", pszName);
        pArticle->lLevel = -1;
    }
    else
        AppendChild(pRun, pLinkingArticle, pArticle);
    listAppend(&pRun->llArticles, pArticle);
    return pArticle;
}

PARTICLETREENODE FindOrCreateArticle(MarlinRun *pRun, PCSZ pcszName, LONG lParentLevel,
                                     PARTICLETREENODE pLinkingArticle)
{
    std::string strKey;
    bool fKeyOfItsOwn = MakeKey(KeyOf(pLinkingArticle), pcszName, &strKey);
    PCSZ pcszKey = fKeyOfItsOwn ? strKey.c_str() : pcszName;
    PARTICLETREENODE pArticle = pRun->indexArticles.Find(pcszKey);
    if (pArticle || lParentLevel == -1)
        return pArticle;
    return CreateArticle(pRun, pcszName, fKeyOfItsOwn ? pcszKey : nullptr, lParentLevel,
                         pLinkingArticle);
}

PARTICLETREENODE RegisterRootArticle(MarlinRun *pRun, PCSZ pcszRoot)
{
    size_t cbFolder = 0;
    for (PCSZ p = pcszRoot; *p; ++p)
        if (*p == '/')
            cbFolder = (size_t)(p - pcszRoot) + 1;
    pRun->strRootFolder.assign(pcszRoot, cbFolder);
    return FindOrCreateArticle(pRun, pcszRoot + cbFolder, 0, nullptr);
}

void NoteLinkTarget(PARTICLETREENODE pArticle, PARTICLETREENODE pTarget, ULONG ulMarkerOfs,
                    ULONG cbName)
{
    if (!pArticle || !pTarget)
        return;
    if (pArticle->cTargets == pArticle->cTargetsAlloc)
    {
        ULONG cNew = pArticle->cTargetsAlloc ? 2 * pArticle->cTargetsAlloc : 8;
        auto pa = (LINKNOTE *)memRealloc(pArticle->paTargets, cNew * sizeof(LINKNOTE));
        // Without the note the marker is resolved by a lookup.
        if (!pa)
            return;
        pArticle->paTargets = pa;
        pArticle->cTargetsAlloc = cNew;
    }
    pArticle->paTargets[pArticle->cTargets++] = {pTarget, ulMarkerOfs, cbName};
}

static bool IsExternal(PARTICLETREENODE pArticle)
{
    return pArticle->lLevel == -1;
}

// Gives back the room an article's text was given to grow in: the texts of
// all articles are held until the end, and the room would add up to half
// the size of the book.
static void FitToText(PXSTRING pxstr)
{
    if (!pxstr->pszText || pxstr->cbAlloc <= pxstr->ulLen + 1)
        return;
    if (PSZ psz = (PSZ)memRealloc(pxstr->pszText, pxstr->ulLen + 1))
    {
        pxstr->pszText = psz;
        pxstr->cbAlloc = pxstr->ulLen + 1;
    }
}

// Loads and parses one article; 0, the load error or 1 for a parse failure.
static ULONG ReadArticle(MarlinRun *pRun, PARTICLETREENODE pArticle)
{
    PSZ pszContent = nullptr;
    ULONG ulrc = doshLoadTextFileDBCS(pRun->Fs(), KeyPath(pRun, pArticle->pszKey).c_str(),
                                      &pszContent, nullptr);
    if (ulrc != NO_ERROR)
        return ulrc;
    XSTRING strText;
    xsInit(&strText, 0);
    xsTake(&strText, pszContent, 0);
    std::vector<ULONG> aulUnresolved;
    if (strText.pszText)
    {
        xsConvertLineEnds(&strText, TRUE);
        ResolveEntities(pRun, pArticle, &strText, &aulUnresolved);
    }
    ulrc = ParseFile(pRun, pArticle, strText.pszText ? strText.pszText : (PSZ) "",
                     &aulUnresolved);
    xsClear(&strText);
    if (ulrc == 0)
    {
        FitToText(&pArticle->strIPF);
        pArticle->fProcessed = TRUE;
        if (pRun->ulVerbosity >= 2)
            printf("\n");
    }
    return ulrc;
}

// Reads every local article in order of discovery; articles registered
// while a file is parsed are appended to the list and reached in turn.
static ULONG ReadArticles(MarlinRun *pRun)
{
    for (PITEMNODE pNode = listFirst(&pRun->llArticles); pNode; pNode = pNode->pNext)
    {
        PARTICLETREENODE pArticle = (PARTICLETREENODE)pNode->pItem;
        if (IsExternal(pArticle))
            continue;
        if (pRun->ulVerbosity >= 2)
            printf("processing %s... ", pArticle->pszName);
        else if (pRun->ulVerbosity == 1)
            printf(".");
        if (pRun->ulVerbosity >= 1)   // the progress shows as each file begins
            fflush(stdout);
        SetCrashContext(pRun, "Processing file ", pArticle->pszName);
        ULONG ulrc = ReadArticle(pRun, pArticle);
        if (ulrc == ERROR_NOT_ENOUGH_MEMORY || RunOutOfMemory(pRun))
            return ERROR_NOT_ENOUGH_MEMORY;
        if (ulrc != 0)
        {
            MARLIN_MESSAGE(pRun, MSG_ERROR, s_szProcessFiles,
                           "Error %d occured reading file \"%s\".", (int)ulrc,
                           pArticle->pszName);
            return 1;
        }
    }
    return 0;
}

ULONG AssignResids(MarlinRun *pRun)
{
    LONG lNextResid = FIRST_AUTO_RESID;
    ULONG cAssigned = 0;
    for (PITEMNODE pNode = listFirst(&pRun->llArticles); pNode; pNode = pNode->pNext)
    {
        PARTICLETREENODE pArticle = (PARTICLETREENODE)pNode->pItem;
        if (pArticle->lResid == -1)
        {
            pArticle->lResid = lNextResid++;
            ++cAssigned;
        }
    }
    return cAssigned;
}

// A target name as the article texts show it: every text goes through the
// conversion of "&amp;", "&lt;" and "&gt;" once it is parsed.
static std::string IpfFormOfName(PCSZ pcszName)
{
    XSTRING str;
    xsInit(&str, 0);
    xsCopy(&str, pcszName, 0);
    if (str.pszText)
        ConvertEntitiesToIPF(&str);
    std::string strResult = str.pszText ? str.pszText : "";
    xsClear(&str);
    return strResult;
}

// Replaces the markers of one article in a single left-to-right pass over
// its text, so that many links cost no repeated moves of the text behind
// them. The markers are those the parser wrote, where its notes say: text of
// the page that looks like a marker is text like any other and stays. A
// number is always shorter than the two markers around a name, so the new
// text is written over the old one, behind the place being read, and needs
// no second buffer. Offsets printed are those of the text as replaced so
// far, as if each replacement had been made on its own.
static ULONG ReplaceArticleLinks(MarlinRun *pRun, PARTICLETREENODE pArticle)
{
    static const ULONG cbMarker1 = sizeof(LINK_MARKER1) - 1;
    static const ULONG cbMarker2 = sizeof(LINK_MARKER2) - 1;

    PSZ pText = pArticle->strIPF.pszText;
    PCSZ pEnd = pText + pArticle->strIPF.ulLen;
    PCSZ pCopied = pText;
    PSZ pWrite = pText;
    const LINKNOTE *paNotes = pArticle->paTargets;
    const ULONG cNotes = pArticle->cTargets;
    // The targets of the links ahead are fetched while the text is read:
    // they lie anywhere in memory.
    const ULONG cAhead = 8;
    for (ULONG i = 0; i < cAhead && i < cNotes; ++i)
        __builtin_prefetch(&paNotes[i].pTarget->lResid);
    for (ULONG iNote = 0; iNote < cNotes; ++iNote)
    {
        const LINKNOTE &note = paNotes[iNote];
        if (iNote + cAhead < cNotes)
            __builtin_prefetch(&paNotes[iNote + cAhead].pTarget->lResid);
        // A note that does not find its markers where it says is a fault of
        // this program, reported as a link without its second marker.
        const ULONG ofsCopied = (ULONG)(pCopied - pText);
        const ULONG ulLen = pArticle->strIPF.ulLen;
        if (note.ulMarkerOfs < ofsCopied
            || (uint64_t)note.ulMarkerOfs + cbMarker1 + note.cbName + cbMarker2 > ulLen
            || memcmp(pText + note.ulMarkerOfs, LINK_MARKER1, cbMarker1) != 0
            || memcmp(pText + note.ulMarkerOfs + cbMarker1 + note.cbName, LINK_MARKER2,
                      cbMarker2) != 0)
        {
            MARLIN_MESSAGE(pRun, MSG_ERROR, s_szProcessFiles,
                           "Cannot find second LINK string for \"%s\"\nFile: \"%s\"\n",
                           note.ulMarkerOfs >= ofsCopied && note.ulMarkerOfs < ulLen
                               ? pText + note.ulMarkerOfs : "",
                           pArticle->pszName);
            ++pRun->cLostLinkMarkers;
            return 1;
        }
        PCSZ pMarker1 = pText + note.ulMarkerOfs;
        PCSZ pTarget = pMarker1 + cbMarker1;
        PCSZ pMarker2 = pTarget + note.cbName;
        size_t cbTarget = note.cbName;
        ULONG ulOfs1 = (ULONG)(pWrite - pText) + (ULONG)(pMarker1 - pCopied);
        ULONG ulOfs2 = (ULONG)(pWrite - pText) + (ULONG)(pMarker2 - pCopied);
        if (pRun->ulVerbosity >= 3)
            printf("   encountered link \"%.*s\" at %d (len %d), searching resid\n",
                   (int)cbTarget, pTarget, (int)ulOfs1, (int)ulOfs2);
        char szResid[STRX_DECIMAL_MAX];
        strxFormatDecimal(note.pTarget->lResid, szResid);
        PCSZ pRangeEnd = pMarker2 + cbMarker2;
        if (pRun->ulVerbosity >= 3)
            printf("     ofs %d, cReplace %d, replacing with \"%s\"\n", (int)ulOfs1,
                   (int)(pRangeEnd - pMarker1), szResid);
        size_t cbKept = (size_t)(pMarker1 - pCopied);
        memmove(pWrite, pCopied, cbKept);
        pWrite += cbKept;
        size_t cbResid = strlen(szResid);
        memcpy(pWrite, szResid, cbResid);
        pWrite += cbResid;
        pCopied = pRangeEnd;
    }
    if (pWrite != pCopied)
    {
        size_t cbTail = (size_t)(pEnd - pCopied);
        memmove(pWrite, pCopied, cbTail);
        pWrite[cbTail] = '\0';
        pArticle->strIPF.ulLen = (ULONG)(pWrite + cbTail - pText);
    }
    return 0;
}

ULONG ReplaceLinks(MarlinRun *pRun)
{
    for (PITEMNODE pNode = listFirst(&pRun->llArticles); pNode; pNode = pNode->pNext)
    {
        PARTICLETREENODE pArticle = (PARTICLETREENODE)pNode->pItem;
        if (IsExternal(pArticle) || pArticle->strIPF.ulLen == 0)
            continue;
        ULONG ulrc = ReplaceArticleLinks(pRun, pArticle);
        free(pArticle->paTargets);
        pArticle->paTargets = nullptr;
        pArticle->cTargets = pArticle->cTargetsAlloc = 0;
        if (ulrc != 0)
            return 1;
    }
    return 0;
}

LONG HeadingLevel(const MarlinRun *pRun, PARTICLETREENODE pArticle)
{
    LONG lLevel = pArticle->lLevel;
    if (!pRun->fShowOnlyRoot && lLevel > 1)
        --lLevel;
    // IPF knows six heading levels; a deeper one would be dropped by the
    // compiler and merge the article into the one before it.
    return lLevel > 6 ? 6 : lLevel;
}

void WriteArticle(MarlinRun *pRun, PXSTRING pxstrIPF, PARTICLETREENODE pArticle)
{
    std::string strTitle = HeadingText(pArticle->strTitle.pszText);
    if (pArticle->lLevel == 1)
    {
        xsAppend(pxstrIPF, ":title.", 0);
        xsAppend(pxstrIPF, strTitle.c_str(), (ULONG)strTitle.size());
        xsAppendChar(pxstrIPF, '\n');
    }
    xsAppend(pxstrIPF, "\n.* Source file: \"", 0);
    xsAppend(pxstrIPF, pArticle->pszName, 0);
    xsAppend(pxstrIPF, "\"\n", 0);

    LONG lLevel = HeadingLevel(pRun, pArticle);
    LONG lWanted = pRun->fShowOnlyRoot || pArticle->lLevel <= 1 ? pArticle->lLevel
                                                           : pArticle->lLevel - 1;
    if (lWanted != lLevel)
        MARLIN_MESSAGE(pRun, MSG_HTML_WARNING, s_szProcessFiles,
                       "Heading level %d of \"%s\" lowered to 6.", (int)lWanted,
                       pArticle->pszName);
    // ":h%d res=%d", " group=%d", " x=%s", " width=%s", put together
    // without a format, as every article has its heading.
    char szNumber[STRX_DECIMAL_MAX];
    xsAppend(pxstrIPF, ":h", 2);
    strxFormatDecimal(lLevel, szNumber);
    xsAppend(pxstrIPF, szNumber, 0);
    xsAppend(pxstrIPF, " res=", 5);
    strxFormatDecimal(pArticle->lResid, szNumber);
    xsAppend(pxstrIPF, szNumber, 0);
    if (pArticle->ulGroup != 0)
    {
        xsAppend(pxstrIPF, " group=", 7);
        strxFormatDecimal(pArticle->ulGroup, szNumber);
        xsAppend(pxstrIPF, szNumber, 0);
    }
    if (pArticle->pszXPos)
    {
        xsAppend(pxstrIPF, " x=", 3);
        xsAppend(pxstrIPF, pArticle->pszXPos, 0);
    }
    if (pArticle->pszWidth)
    {
        xsAppend(pxstrIPF, " width=", 7);
        xsAppend(pxstrIPF, pArticle->pszWidth, 0);
    }
    if (pArticle->fHidden)
        xsAppend(pxstrIPF, " hide", 0);
    xsAppendChar(pxstrIPF, '.');
    xsAppend(pxstrIPF, strTitle.c_str(), (ULONG)strTitle.size());
    xsAppend(pxstrIPF, "\n:p.\n", 0);
    xsAppendX(pxstrIPF, &pArticle->strIPF);
    pArticle->fWritten = TRUE;
}

static void Drain(const MarlinRun *pRun, PXSTRING pxstrIPF)
{
    if (pRun->pfnDrain)
        pRun->pfnDrain(pxstrIPF, pRun->pDrainContext);
}

// Writes the unwritten articles below pParent depth first, siblings in
// order of discovery. Each article knows its children, so the walk visits
// every article once instead of scanning the whole list for each; an
// explicit stack keeps deep link chains off the call stack.
void WriteArticles(MarlinRun *pRun, PXSTRING pxstrIPF, PARTICLETREENODE pParent)
{
    std::vector<PARTICLETREENODE> stack;
    PARTICLETREENODE p = (pParent ? pParent : &pRun->Top)->pFirstChild;
    for (;;)
    {
        while (p && p->fWritten)
            p = p->pNextSibling;
        if (!p)
        {
            if (stack.empty())
                break;
            p = stack.back();
            stack.pop_back();
            continue;
        }
        if (pRun->ulVerbosity >= 2)
            printf("File \"%s\" has resid %d, %d bytes IPF\n", p->pszName,
                   (int)p->lResid, (int)p->strIPF.ulLen);
        WriteArticle(pRun, pxstrIPF, p);
        // The text now lives in the document.
        xsClear(&p->strIPF);
        Drain(pRun, pxstrIPF);
        stack.push_back(p->pNextSibling);
        p = p->pFirstChild;
    }
}

std::string HeadingText(PCSZ pcszText)
{
    static const char *const apcszSymbols[] = {"&amp.", "&colon.", "&per."};
    std::string strResult;
    if (!pcszText)
        return strResult;
    for (PCSZ p = pcszText; *p; ++p)
    {
        if (*p == ':')
            strResult += "&colon.";
        else if (*p == '&')
        {
            bool fSymbol = false;
            for (PCSZ pcszSymbol : apcszSymbols)
                fSymbol = fSymbol || !strncmp(p, pcszSymbol, strlen(pcszSymbol));
            strResult += fSymbol ? "&" : "&amp.";
        }
        else
            strResult += *p;
    }
    return strResult;
}

void WriteInternetChapter(MarlinRun *pRun, PXSTRING pxstrIPF)
{
    bool fFirst = true;
    for (PITEMNODE pNode = listFirst(&pRun->llArticles); pNode; pNode = pNode->pNext)
    {
        PARTICLETREENODE pArticle = (PARTICLETREENODE)pNode->pItem;
        if (IsExternal(pArticle))
        {
            if (fFirst)
            {
                xsAppend(pxstrIPF, ":h1 group=99 x=right width=30%.", 0);
                xsAppend(pxstrIPF, HeadingText(pRun->pszInternetTitle).c_str(), 0);
                xsAppendChar(pxstrIPF, '\n');
                xsAppend(pxstrIPF, pRun->pszInternetBody, 0);
                xsAppendChar(pxstrIPF, '\n');
                fFirst = false;
            }
            std::string strHeading = HeadingText(IpfFormOfName(pArticle->pszName).c_str());
            xsAppendPrintf(pxstrIPF,
                           ":h2 res=%d group=98 x=right y=bottom width=60%% height=40%%.",
                           (int)pArticle->lResid);
            xsAppend(pxstrIPF, strHeading.c_str(), 0);
            xsAppend(pxstrIPF, "\n:p.:lines align=center.\n", 0);
            xsAppend(pxstrIPF, pRun->pszInternetClick, 0);
            // (A :p. inside :lines is refused by the compiler.)
            xsAppend(pxstrIPF, "\n:link reftype=launch object='netscape.exe' data='", 0);
            xsAppend(pxstrIPF, pArticle->pszName, 0);
            xsAppend(pxstrIPF, "'.\n", 0);
            xsAppend(pxstrIPF, strHeading.c_str(), 0);
            xsAppend(pxstrIPF, "\n:elink.:elines.\n", 0);
            Drain(pRun, pxstrIPF);
        }
        else if (!pArticle->fProcessed)
            MARLIN_MESSAGE(pRun, MSG_ERROR, s_szProcessFiles,
                           "Strange, file \"%s\" wasn't processed.", pArticle->pszName);
    }
}

// Room for the whole document at once: the articles' texts, the entries of
// the Internet-links chapter and a margin for the headings, so the buffer
// is not regrown piece by piece.
static void ReserveDocument(const MarlinRun *pRun, PXSTRING pxstrIPF)
{
    size_t cbNeeded = pxstrIPF->ulLen + 1 + strlen(pRun->pszInternetTitle)
                    + strlen(pRun->pszInternetBody) + 100;
    size_t cbClick = strlen(pRun->pszInternetClick);
    for (PITEMNODE pNode = listFirst(&pRun->llArticles); pNode; pNode = pNode->pNext)
    {
        PARTICLETREENODE pArticle = (PARTICLETREENODE)pNode->pItem;
        size_t cbName = strlen(pArticle->pszName);
        if (IsExternal(pArticle))
            cbNeeded += 3 * cbName + cbClick + 200;
        else
            cbNeeded += pArticle->strIPF.ulLen + 2 * pArticle->strTitle.ulLen
                      + cbName + 100;
    }
    if (cbNeeded < 0xFFFFFFF0u)
        xsReserve(pxstrIPF, (ULONG)cbNeeded);
}

ULONG ProcessFiles(MarlinRun *pRun, PXSTRING pxstrIPF, FNDRAINIPF *pfnDrain, void *pDrainContext)
{
    if (pRun->ulVerbosity >= 2)
        printf("Reading source files...\n");
    if (ULONG ulrc = ReadArticles(pRun))
        return ulrc;

    if (pRun->ulVerbosity >= 2)
        printf("Assigning automatic resids...\n");
    ULONG cAssigned = AssignResids(pRun);
    if (pRun->ulVerbosity >= 2)
        printf("  Done, %d resids assigned (%d files had explicit resids)\n",
               (int)cAssigned, (int)(listCount(&pRun->llArticles) - cAssigned));

    if (pRun->ulVerbosity >= 2)
        printf("Replacing link strings...\n");
    ULONG ulrc = ReplaceLinks(pRun);
    if (RunOutOfMemory(pRun))
        return ERROR_NOT_ENOUGH_MEMORY;
    if (ulrc != 0)
        return 1;

    if (pRun->ulVerbosity >= 2)
        printf("Composing IPF buffer...\n");
    // A writer takes the document piece by piece; without one it is
    // assembled whole.
    if (!pfnDrain)
        ReserveDocument(pRun, pxstrIPF);
    pRun->pfnDrain = pfnDrain;
    pRun->pDrainContext = pDrainContext;
    WriteArticles(pRun, pxstrIPF, nullptr);
    WriteInternetChapter(pRun, pxstrIPF);
    pRun->pfnDrain = nullptr;
    pRun->pDrainContext = nullptr;
    if (RunOutOfMemory(pRun))
        return ERROR_NOT_ENOUGH_MEMORY;

    if (pRun->ulVerbosity >= 2)
        printf("\nDone processing files.\n");
    else
        printf("\n");
    return 0;
}
