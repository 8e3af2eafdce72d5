#include "fettle/fettle.h"

#include <algorithm>
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <vector>

#include "fettle/recurse.h"
#include "lib/rewrite.h"

PSZ G_pszFileMask = nullptr;
XSTRING G_strSearch = {nullptr, 0, 0, 0};
XSTRING G_strReplace = {nullptr, 0, 0, 0};
BOOL G_fTestMode = FALSE;
BOOL G_fQuiet = FALSE;
BOOL G_fWholeWords = FALSE;
BOOL G_fRecursive = FALSE;
uint64_t G_cReplaced = 0;
ULONG G_aulShiftTable[256];
BOOL G_fShiftTableValid = FALSE;

static const char G_szUsage[] =
    "\nUsage: fettle [-t] <filemask> <search> <replace>\n"
    "with:\n"
    "   <filemask>  the files to search for (e.g. \"*.html\")\n"
    "   <search>    the string to search for\n"
    "   <replace>   the string to replace all occurences of <search> with\n"
    "Options: -t    test mode, don't write files\n"
    "         -q    quiet mode, don't output replaced positions\n"
    "\nEscape characters in search/replace strings:\n"
    "   \\q          double quote\n"
    "   \\r          carriage return (0x0d)\n"
    "   \\n          newline (0x0a)\n"
    "   \\-          dash (-)\n"
    "   \\\\          backslash character\n"
    "Note: DOS and OS/2 use \\r\\n for line breaks (0x0d, 0x0a).\n";

void PrintUsage(void)
{
    fputs(G_szUsage, stdout);
}

void ReportError(PCSZ pcszFormat, ...)
{
    va_list args;
    va_start(args, pcszFormat);
    fputs("fettle error: ", stdout);
    vprintf(pcszFormat, args);
    fputs("\n", stdout);
    fputs(G_szUsage, stdout);
    va_end(args);
}

void ResolveEscapes(PXSTRING pstr)
{
    // The doubled backslash comes last, so "\\n" gives a backslash and a
    // line feed: its second backslash pairs with the letter first.
    static const char *const apszEscapes[][2] = {
        {"\\q", "\""}, {"\\r", "\r"}, {"\\n", "\n"}, {"\\-", "-"}, {"\\\\", "\\"}};
    for (const auto &escape : apszEscapes) {
        ULONG ulOfs = 0;
        while (xsFindReplaceC(pstr, &ulOfs, escape[0], escape[1]))
            ;
    }
}

// The position lines of one file: "  \"<path>\": replaced string @ pos <n>".
// They are formatted into a buffer that is written whenever it fills up: a
// file may hold millions of replacements.
struct POSITIONLINES {
    std::string strPrefix;
    std::string strLines;
};

static void FlushPositionLines(POSITIONLINES *pLines)
{
    fwrite(pLines->strLines.data(), 1, pLines->strLines.size(), stdout);
    pLines->strLines.clear();
}

static void AddPositionLine(POSITIONLINES *pLines, uint64_t ulPos)
{
    char szNumber[24];
    auto result = std::to_chars(szNumber, szNumber + sizeof(szNumber), ulPos);
    pLines->strLines += pLines->strPrefix;
    pLines->strLines.append(szNumber, result.ptr);
    pLines->strLines += '\n';
    if (pLines->strLines.size() >= 64 * 1024)
        FlushPositionLines(pLines);
}

// Bytes read from a file at a time: with the rewrite's own output buffer the
// memory a file takes stays the same whatever its size, and both buffers
// stay in the processor's cache while the kernel copies them (reads and
// writes of a megabyte at a time take twice as long).
static const size_t FILE_BUFFER = 128 << 10;

// One file on its way through the replacement: the reader side and the
// sink that reports positions and writes the new text.
struct FILEPASS {
    HREWRITE h;
    uint64_t cbSize;          // as the file was opened
    uint64_t cbRead;
    POSITIONLINES lines;
    const REPLACESTATE *pState;
    BOOL fStarted;            // the new text is being written
    uint64_t cbUnwritten;     // text before the first replacement, still
                              // the same as the original's
    APIRET arcWrite;          // first write failure; the report goes on
};

static APIRET ReadFilePiece(PVOID pUser, PSZ pBuffer, size_t cb, size_t *pcbRead, PBOOL pfEnd)
{
    FILEPASS *pPass = static_cast<FILEPASS *>(pUser);
    // The size the file had when it was locked is its end: bytes added since
    // then make the rewrite fail as busy, so they need no read (and the read
    // that would find the end is spared).
    uint64_t cbLeft = pPass->cbSize > pPass->cbRead ? pPass->cbSize - pPass->cbRead : 0;
    size_t cbWant = size_t(std::min<uint64_t>(cb, cbLeft));
    APIRET arc = rwRead(pPass->h, pBuffer, cbWant, pcbRead);
    pPass->cbRead += *pcbRead;
    *pfEnd = *pcbRead < cb;
    return arc;
}

static void KeepInFile(PVOID pUser, PCSZ p, size_t cb)
{
    FILEPASS *pPass = static_cast<FILEPASS *>(pUser);
    if (G_fTestMode || pPass->arcWrite != NO_ERROR)
        return;
    if (!pPass->fStarted) {
        pPass->cbUnwritten += cb;
    } else {
        // The bytes lie in the piece being replaced; where they are a hole
        // of the original, the new text keeps the hole.
        const REPLACESTATE *ps = pPass->pState;
        pPass->arcWrite = rwWriteKept(pPass->h, ps->ulPieceOfs + uint64_t(p - ps->pPiece), p, cb);
    }
}

static void ReplaceInFile(PVOID pUser, PCSZ pReplace, size_t cb, uint64_t ulPosAfter)
{
    FILEPASS *pPass = static_cast<FILEPASS *>(pUser);
    if (!G_fQuiet)
        AddPositionLine(&pPass->lines, ulPosAfter);
    if (G_fTestMode || pPass->arcWrite != NO_ERROR)
        return;
    if (!pPass->fStarted) {
        // Up to the first occurrence the new text is the original: the part
        // that is still in the buffer is written from there, the part before
        // it is copied from the file.
        pPass->fStarted = TRUE;
        const REPLACESTATE *ps = pPass->pState;
        uint64_t cbBefore = std::min(pPass->cbUnwritten, ps->ulPieceOfs);
        if (cbBefore)
            pPass->arcWrite = rwWriteOriginal(pPass->h, 0, cbBefore);
        if (pPass->arcWrite == NO_ERROR && pPass->cbUnwritten > cbBefore)
            pPass->arcWrite = rwWriteKept(pPass->h, ps->ulPieceOfs, ps->pPiece,
                                          size_t(pPass->cbUnwritten - cbBefore));
    }
    if (pPass->arcWrite == NO_ERROR)
        pPass->arcWrite = rwWrite(pPass->h, pReplace, cb);
}

static void ReportReadError(PCSZ pcszPath)
{
    printf("Error reading file \"%s\".\n", pcszPath);
}

static void ReportWriteError(APIRET arc, PCSZ pcszPath)
{
    printf("Error %lu writing file \"%s\".\n", (unsigned long)arc, pcszPath);
}

BOOL ProcessFile(PCSZ pcszDirectory, PCSZ pcszFileName)
{
    std::string strPath = std::string(pcszDirectory) + pcszFileName;
    PCSZ pcszPath = strPath.c_str();

    // Every byte counts: text after a NUL or a 0x16 byte is searched and
    // written back like the rest.
    HREWRITE h = nullptr;
    BOOL fRefused = FALSE;
    APIRET arc = rwOpen(pcszPath, !G_fTestMode, &h, &fRefused);
    if (arc != NO_ERROR) {
        // A link that may not be followed is a file this user may not write.
        if (fRefused)
            ReportWriteError(arc, pcszPath);
        else
            ReportReadError(pcszPath);
        return FALSE;
    }

    // The buffer serves every file; it holds more than a search string, so
    // that the bytes carried from one read to the next leave room to read.
    static std::vector<char> achBuffer;
    achBuffer.resize(std::max<size_t>(FILE_BUFFER, 2 * size_t(G_strSearch.ulLen) + 2));

    REPLACESTATE st = {};
    FILEPASS pass = {h, rwSize(h), 0, {}, &st, FALSE, 0, NO_ERROR};
    pass.lines.strPrefix = std::string("  \"") + pcszPath + "\": replaced string @ pos ";
    REPLACESINK sink = {KeepInFile, ReplaceInFile, &pass};
    APIRET arcRead = ReplaceStream(ReadFilePiece, &pass, achBuffer.data(), achBuffer.size(),
                                   &sink, &st);
    FlushPositionLines(&pass.lines);
    G_cReplaced += st.cReplaced;

    BOOL fOK = TRUE;
    if (arcRead != NO_ERROR) {
        ReportReadError(pcszPath);
        fOK = FALSE;
    } else if (st.cReplaced && !G_fTestMode) {
        arc = pass.arcWrite != NO_ERROR ? pass.arcWrite : rwCommit(h);
        if (arc != NO_ERROR) {
            ReportWriteError(arc, pcszPath);
            fOK = FALSE;
        }
    }
    rwClose(h);
    return fOK;
}

void ReportListingError(ULONG arc, PCSZ pcszMask)
{
    printf("Error %lu listing the files for file mask \"%s\".\n", (unsigned long)arc, pcszMask);
}

BOOL ProcessListing(PCSZ pcszDirectory, HHOSTFIND hFind, PCSZ pszFirst,
                    PFNFINDNEXT pfnFindNext, PULONG pcFiles)
{
    PCSZ pszName = pszFirst;
    ULONG arc = NO_ERROR;
    while (arc == NO_ERROR) {
        if (!ProcessFile(pcszDirectory, pszName))
            return FALSE;
        ++*pcFiles;
        arc = pfnFindNext(hFind, &pszName);
    }
    // Retrying a failed listing could loop for ever; what was listed counts.
    if (arc != ERROR_NO_MORE_FILES)
        ReportListingError(arc, G_pszFileMask);
    return TRUE;
}

// How the command line turned out.
enum CMDLINE { CMDLINE_COMPLETE, CMDLINE_INCOMPLETE, CMDLINE_REFUSED };

// Reads the arguments into the run settings. The first argument that does
// not fit (an unknown option letter, a fourth plain argument) is reported
// and refuses the whole command line: a run never starts from one that is
// known to be wrong.
static CMDLINE ParseCommandLine(int argc, char *argv[])
{
    BOOL fComplete = FALSE;
    for (int i = 1; i < argc; ++i) {
        PCSZ pcszArg = argv[i];
        if (pcszArg[0] == '-') {
            for (PCSZ p = pcszArg + 1; *p; ++p) {
                if (*p == 't')
                    G_fTestMode = TRUE;
                else if (*p == 'q')
                    G_fQuiet = TRUE;
                else if (*p == 'w')
                    G_fWholeWords = TRUE;
                else if (*p == 'r')
                    G_fRecursive = TRUE;
                else {
                    ReportError("Unknown parameter %s", pcszArg);
                    return CMDLINE_REFUSED;
                }
            }
        } else if (!G_pszFileMask) {
            G_pszFileMask = strdup(hostPathFromArg(pcszArg).c_str());
        } else if (G_strSearch.ulLen == 0) {
            xsCopy(&G_strSearch, pcszArg, 0);
        } else if (G_strReplace.ulLen == 0) {
            // An empty replacement completes the parameters but leaves the
            // place open for a further argument.
            xsCopy(&G_strReplace, pcszArg, 0);
            fComplete = TRUE;
        } else {
            ReportError("Too many arguments.");
            return CMDLINE_REFUSED;
        }
    }
    return fComplete ? CMDLINE_COMPLETE : CMDLINE_INCOMPLETE;
}

// The directory part of the mask, up to and including its last "/".
static std::string DirectoryPrefix(PCSZ pcszMask)
{
    PCSZ pSlash = strrchr(pcszMask, '/');
    return pSlash ? std::string(pcszMask, pSlash + 1) : std::string();
}

static void ReportNoFiles(void)
{
    printf("Error: No files found for file mask \"%s\".\n", G_pszFileMask);
}

static void ReportSearching(void)
{
    printf("Searching for \"%s\" in \"%s\"...\n", G_strSearch.pszText, G_pszFileMask);
}

static void ReportTotals(ULONG cFiles)
{
    printf("Files processed:        %lu.\n", (unsigned long)cFiles);
    printf("Total strings replaced: %llu.\n", (unsigned long long)G_cReplaced);
}

// The run with -r: every matching file of the tree below the mask's folder.
static int RunTree(void)
{
    TREEWALK *pWalk = TreeWalkStart(G_pszFileMask);
    std::string strDirectory;
    PCSZ pszName = nullptr;
    if (!TreeWalkNext(pWalk, &strDirectory, &pszName)) {
        TreeWalkEnd(pWalk);
        ReportNoFiles();
        return 0;
    }
    ReportSearching();
    ULONG cFiles = 0;
    do {
        if (!ProcessFile(strDirectory.c_str(), pszName)) {
            TreeWalkEnd(pWalk);
            return 1;
        }
        ++cFiles;
    } while (TreeWalkNext(pWalk, &strDirectory, &pszName));
    TreeWalkEnd(pWalk);
    ReportTotals(cFiles);
    return 0;
}

int RunFettle(int argc, char *argv[])
{
    switch (ParseCommandLine(argc, argv)) {
    case CMDLINE_REFUSED:
        return 1;
    case CMDLINE_INCOMPLETE:
        ReportError("Not enough parameters given.");
        return 1;
    case CMDLINE_COMPLETE:
        break;
    }
    ResolveEscapes(&G_strSearch);
    ResolveEscapes(&G_strReplace);
    rwPrepareSignals();
    if (G_fRecursive)
        return RunTree();

    HHOSTFIND hFind = nullptr;
    PCSZ pszName = nullptr;
    if (hostFindFirst(G_pszFileMask, &hFind, &pszName) != NO_ERROR) {
        ReportNoFiles();
        return 0;
    }
    ReportSearching();

    std::string strDirectory = DirectoryPrefix(G_pszFileMask);
    ULONG cFiles = 0;
    if (!ProcessListing(strDirectory.c_str(), hFind, pszName, hostFindNext, &cFiles)) {
        // A read or write error ends the run at once, without the summary.
        hostFindClose(hFind);
        return 1;
    }
    if (hostFindClose(hFind) != NO_ERROR)
        printf("DosFindClose error\n");
    ReportTotals(cFiles);
    return 0;
}
