// fettle's driver: the command line, the run over the listed files (or the
// tree with -r), each file's streaming rewrite and the messages and totals.
#include "fettle/fettle.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <vector>

#include "fettle/recurse.h"
#include "lib/convstr.h"
#include "lib/rewrite.h"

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
    char szNumber[STRX_DECIMAL_MAX];
    PSZ pEnd = strxFormatDecimal((int64_t)ulPos, szNumber);
    pLines->strLines += pLines->strPrefix;
    pLines->strLines.append(szNumber, size_t(pEnd - szNumber));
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
    const FettleRun *pRun;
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
    const FettleRun *pRun = pPass->pRun;
    if (pRun->fTestMode || pPass->arcWrite != NO_ERROR)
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
    const FettleRun *pRun = pPass->pRun;
    if (!pRun->fQuiet)
        AddPositionLine(&pPass->lines, ulPosAfter);
    if (pRun->fTestMode || pPass->arcWrite != NO_ERROR)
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

BOOL ProcessFile(FettleRun *pRun, PCSZ pcszDirectory, PCSZ pcszFileName)
{
    return ProcessFileIn(pRun, nullptr, pcszDirectory, pcszFileName);
}

BOOL ProcessFileIn(FettleRun *pRun, HHOSTFOLDER hFolder, PCSZ pcszDirectory, PCSZ pcszFileName)
{
    std::string strPath = std::string(pcszDirectory) + pcszFileName;
    PCSZ pcszPath = strPath.c_str();

    // Every byte counts: text after a NUL or a 0x16 byte is searched and
    // written back like the rest.
    HREWRITE h = nullptr;
    BOOL fRefused = FALSE;
    BOOL fWrite = !pRun->fTestMode;
    APIRET arc = hFolder ? rwOpenIn(hFolder, pcszFileName, pcszPath, fWrite, &h, &fRefused)
                         : pRun->pFs->RewriteOpen(nullptr, pcszFileName, pcszPath, fWrite, &h,
                                                  &fRefused);
    if (arc != NO_ERROR) {
        // A link that may not be followed, or a file another keeps locked,
        // is a file this user may not write.
        if (fRefused)
            ReportWriteError(arc, pcszPath);
        else
            ReportReadError(pcszPath);
        return FALSE;
    }

    // The buffer serves every file of the run and only grows: up to
    // FILE_BUFFER, as much as the file holds (a run over small files needs
    // no more), and always more than a search string, so that the bytes
    // carried from one read to the next leave room to read.
    uint64_t cbSize = rwSize(h);
    size_t cbNeed = std::max<size_t>(size_t(std::min<uint64_t>(FILE_BUFFER, cbSize + 1)),
                                     2 * size_t(pRun->strSearch.ulLen) + 2);
    if (cbNeed > pRun->cbBuffer) {
        pRun->pchBuffer.reset(new char[cbNeed]);
        pRun->cbBuffer = cbNeed;
    }

    REPLACESTATE st = {};
    FILEPASS pass = {pRun, h, cbSize, 0, {}, &st, FALSE, 0, NO_ERROR};
    pass.lines.strPrefix = std::string("  \"") + pcszPath + "\": replaced string @ pos ";
    REPLACESINK sink = {KeepInFile, ReplaceInFile, &pass};
    APIRET arcRead = ReplaceStream(pRun, ReadFilePiece, &pass, pRun->pchBuffer.get(), pRun->cbBuffer,
                                   &sink, &st);
    FlushPositionLines(&pass.lines);
    pRun->cReplaced += st.cReplaced;

    BOOL fOK = TRUE;
    if (arcRead != NO_ERROR) {
        ReportReadError(pcszPath);
        fOK = FALSE;
    } else if (st.cReplaced && !pRun->fTestMode) {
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

BOOL ProcessListing(FettleRun *pRun, PCSZ pcszDirectory, HHOSTFIND hFind, PCSZ pszFirst,
                    PFNFINDNEXT pfnFindNext, PULONG pcFiles)
{
    PCSZ pszName = pszFirst;
    ULONG arc = NO_ERROR;
    while (arc == NO_ERROR) {
        if (!ProcessFile(pRun, pcszDirectory, pszName))
            return FALSE;
        ++*pcFiles;
        arc = pfnFindNext(hFind, &pszName);
    }
    // Retrying a failed listing could loop for ever; what was listed counts.
    if (arc != ERROR_NO_MORE_FILES)
        ReportListingError(arc, pRun->pszFileMask);
    return TRUE;
}

// How the command line turned out.
enum CMDLINE { CMDLINE_COMPLETE, CMDLINE_INCOMPLETE, CMDLINE_REFUSED };

// Reads the arguments into the run settings. The first argument that does
// not fit (an unknown option letter, a fourth plain argument) is reported
// and refuses the whole command line: a run never starts from one that is
// known to be wrong.
static CMDLINE ParseCommandLine(FettleRun *pRun, int argc, char *argv[])
{
    BOOL fComplete = FALSE;
    for (int i = 1; i < argc; ++i) {
        PCSZ pcszArg = argv[i];
        if (pcszArg[0] == '-') {
            for (PCSZ p = pcszArg + 1; *p; ++p) {
                if (*p == 't')
                    pRun->fTestMode = TRUE;
                else if (*p == 'q')
                    pRun->fQuiet = TRUE;
                else if (*p == 'w')
                    pRun->fWholeWords = TRUE;
                else if (*p == 'r')
                    pRun->fRecursive = TRUE;
                else {
                    ReportError("Unknown parameter %s", pcszArg);
                    return CMDLINE_REFUSED;
                }
            }
        } else if (!pRun->pszFileMask) {
            pRun->pszFileMask = strdup(hostPathFromArg(pcszArg).c_str());
        } else if (pRun->strSearch.ulLen == 0) {
            xsCopy(&pRun->strSearch, pcszArg, 0);
        } else if (pRun->strReplace.ulLen == 0) {
            // An empty replacement completes the parameters but leaves the
            // place open for a further argument.
            xsCopy(&pRun->strReplace, pcszArg, 0);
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

static void ReportNoFiles(const FettleRun *pRun)
{
    printf("Error: No files found for file mask \"%s\".\n", pRun->pszFileMask);
}

static void ReportSearching(const FettleRun *pRun)
{
    printf("Searching for \"%s\" in \"%s\"...\n", pRun->strSearch.pszText, pRun->pszFileMask);
}

static void ReportTotals(const FettleRun *pRun, ULONG cFiles)
{
    printf("Files processed:        %lu.\n", (unsigned long)cFiles);
    printf("Total strings replaced: %llu.\n", (unsigned long long)pRun->cReplaced);
}

// The run with -r: every matching file of the tree below the mask's folder.
static int RunTree(FettleRun *pRun)
{
    TREEWALK *pWalk = TreeWalkStart(pRun->pszFileMask, pRun->pFs);
    std::string strDirectory;
    PCSZ pszName = nullptr;
    HHOSTFOLDER hFolder = nullptr;
    if (!TreeWalkNext(pWalk, &strDirectory, &pszName, &hFolder)) {
        // The mask's folder lies behind a link this user may not follow:
        // its files are files he may not write.
        BOOL fRefused = TreeWalkRefused(pWalk);
        TreeWalkEnd(pWalk);
        if (fRefused) {
            ReportWriteError(ERROR_ACCESS_DENIED, DirectoryPrefix(pRun->pszFileMask).c_str());
            return 1;
        }
        ReportNoFiles(pRun);
        return 0;
    }
    ReportSearching(pRun);
    ULONG cFiles = 0;
    do {
        if (!ProcessFileIn(pRun, hFolder, strDirectory.c_str(), pszName)) {
            TreeWalkEnd(pWalk);
            return 1;
        }
        ++cFiles;
    } while (TreeWalkNext(pWalk, &strDirectory, &pszName, &hFolder));
    TreeWalkEnd(pWalk);
    ReportTotals(pRun, cFiles);
    return 0;
}

FettleRun::~FettleRun()
{
    free(pszFileMask);
    xsClear(&strSearch);
    xsClear(&strReplace);
}

void FettleRun::SetStrings(const std::string &strSearchText, const std::string &strReplaceText)
{
    xsCopy(&strSearch, strSearchText.data(), ULONG(strSearchText.size()));
    xsCopy(&strReplace, strReplaceText.data(), ULONG(strReplaceText.size()));
    fShiftTableValid = FALSE;
}

// The run itself, for the settings of the command line.
static int Run(FettleRun *pRun, int argc, char *argv[])
{
    switch (ParseCommandLine(pRun, argc, argv)) {
    case CMDLINE_REFUSED:
        return 1;
    case CMDLINE_INCOMPLETE:
        ReportError("Not enough parameters given.");
        return 1;
    case CMDLINE_COMPLETE:
        break;
    }
    ResolveEscapes(&pRun->strSearch);
    ResolveEscapes(&pRun->strReplace);
    rwPrepareSignals();
    if (pRun->fRecursive)
        return RunTree(pRun);

    HHOSTFIND hFind = nullptr;
    PCSZ pszName = nullptr;
    if (hostFindFirst(*pRun->pFs, pRun->pszFileMask, &hFind, &pszName) != NO_ERROR) {
        ReportNoFiles(pRun);
        return 0;
    }
    ReportSearching(pRun);

    std::string strDirectory = DirectoryPrefix(pRun->pszFileMask);
    ULONG cFiles = 0;
    if (!ProcessListing(pRun, strDirectory.c_str(), hFind, pszName, hostFindNext, &cFiles)) {
        // A read or write error ends the run at once, without the summary.
        hostFindClose(hFind);
        return 1;
    }
    if (hostFindClose(hFind) != NO_ERROR)
        printf("DosFindClose error\n");
    ReportTotals(pRun, cFiles);
    return 0;
}

int RunFettle(int argc, char *argv[], HostFs *pFs)
{
    FettleRun run;
    if (pFs)
        run.pFs = pFs;
    return Run(&run, argc, argv);
}
