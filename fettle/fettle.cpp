#include "fettle/fettle.h"

#include <algorithm>
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "lib/dosfile.h"
#include "lib/textsearch.h"

PSZ G_pszFileMask = nullptr;
XSTRING G_strSearch = {nullptr, 0, 0, 0};
XSTRING G_strReplace = {nullptr, 0, 0, 0};
BOOL G_fTestMode = FALSE;
BOOL G_fQuiet = FALSE;
ULONG G_cReplaced = 0;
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

ULONG PositionAfter(ULONG ulFound, ULONG ulIndex)
{
    // Each earlier replacement has moved the text by the difference of the
    // two lengths; the occurrences do not overlap, so this never goes below 0.
    uint64_t ulPos = (uint64_t)ulFound - (uint64_t)ulIndex * G_strSearch.ulLen
                     + ((uint64_t)ulIndex + 1) * G_strReplace.ulLen;
    return (ULONG)ulPos;
}

// Appends cb bytes. The storage at least doubles when it runs out, so a text
// built from many pieces is moved only a few times; FALSE if memory ran out.
static BOOL AppendBytes(PXSTRING px, PCSZ p, ULONG cb)
{
    // xsAppend would read a length of 0 as "up to the NUL".
    if (cb == 0)
        return TRUE;
    uint64_t cbNeed = (uint64_t)px->ulLen + cb + 1;
    if (cbNeed > 0xFFFFFFFFu)
        return FALSE;
    if (cbNeed > px->cbAlloc) {
        uint64_t cbGrow = std::max<uint64_t>(cbNeed, 2 * (uint64_t)px->cbAlloc);
        if (!xsReserve(px, (ULONG)std::min<uint64_t>(cbGrow, 0xFFFFFFFFu)))
            return FALSE;
    }
    return xsAppend(px, p, cb) != 0;
}

// Room for the whole result when the replacement is not longer than the
// search string, and a guess otherwise.
static BOOL StartOutput(PXSTRING pxOut, ULONG cbText)
{
    uint64_t cb = (uint64_t)cbText + 1;
    if (G_strReplace.ulLen > G_strSearch.ulLen)
        cb += cbText / 8;
    xsCopy(pxOut, "", 0);
    return xsReserve(pxOut, (ULONG)std::min<uint64_t>(cb, 0xFFFFFFFFu)) != 0;
}

BOOL ReplaceAll(PCSZ pText, ULONG cbText, PXSTRING pxOut, PFNREPLACED pfnReplaced,
                PVOID pUser, PULONG pcReplaced)
{
    // One pass from left to right: the text between the occurrences and the
    // replacements are appended in turn, instead of moving the rest of the
    // text behind every replacement.
    ULONG cbFind = G_strSearch.ulLen;
    ULONG cReplaced = 0;
    ULONG ulCopied = 0;
    BOOL fOutOK = TRUE;
    for (ULONG ulOfs = 0; cbFind && ulOfs < cbText;) {
        PCSZ pFound = strxMemFind(pText + ulOfs, cbText - ulOfs, G_strSearch.pszText,
                                  cbFind, G_aulShiftTable, &G_fShiftTableValid);
        if (!pFound)
            break;
        ULONG ulFound = (ULONG)(pFound - pText);
        if (pxOut && fOutOK) {
            fOutOK = (cReplaced > 0 || StartOutput(pxOut, cbText))
                     && AppendBytes(pxOut, pText + ulCopied, ulFound - ulCopied)
                     && AppendBytes(pxOut, G_strReplace.pszText, G_strReplace.ulLen);
        }
        if (pfnReplaced)
            pfnReplaced(pUser, PositionAfter(ulFound, cReplaced));
        ++cReplaced;
        ulCopied = ulOfs = ulFound + cbFind;
    }
    if (pxOut && fOutOK && cReplaced)
        fOutOK = AppendBytes(pxOut, pText + ulCopied, cbText - ulCopied);
    *pcReplaced = cReplaced;
    return fOutOK;
}

// The position lines of one file: "  \"<path>\": replaced string @ pos <n>".
// They are formatted into a buffer that is written whenever it fills up: a
// file may hold hundreds of replacements.
struct POSITIONLINES {
    std::string strPrefix;
    std::string strLines;
};

static void FlushPositionLines(POSITIONLINES *pLines)
{
    fwrite(pLines->strLines.data(), 1, pLines->strLines.size(), stdout);
    pLines->strLines.clear();
}

static void AddPositionLine(PVOID pUser, ULONG ulPos)
{
    POSITIONLINES *pLines = static_cast<POSITIONLINES *>(pUser);
    char szNumber[16];
    auto result = std::to_chars(szNumber, szNumber + sizeof(szNumber), ulPos);
    pLines->strLines += pLines->strPrefix;
    pLines->strLines.append(szNumber, result.ptr);
    pLines->strLines += '\n';
    if (pLines->strLines.size() >= 64 * 1024)
        FlushPositionLines(pLines);
}

BOOL ProcessFile(PCSZ pcszDirectory, PCSZ pcszFileName)
{
    std::string strPath = std::string(pcszDirectory) + pcszFileName;
    PCSZ pcszPath = strPath.c_str();

    // The whole file, every byte: text after a NUL or a 0x16 byte is
    // searched and written back like the rest.
    PSZ pContent = nullptr;
    ULONG cbContent = 0;
    if (doshLoadFile(pcszPath, &pContent, &cbContent) != NO_ERROR) {
        printf("Error reading file \"%s\".\n", pcszPath);
        return FALSE;
    }
    XSTRING strText;
    // An empty file's length 0 reads as "up to the NUL", which is 0 as well.
    xsInitTake(&strText, pContent, cbContent);

    // The rewritten text; kept across files, so that its storage is only
    // allocated again when a larger file comes along.
    static XSTRING strOut = {nullptr, 0, 0, 0};
    POSITIONLINES lines;
    lines.strPrefix = std::string("  \"") + pcszPath + "\": replaced string @ pos ";
    ULONG cReplaced = 0;
    BOOL fBuilt = ReplaceAll(strText.pszText, strText.ulLen, G_fTestMode ? nullptr : &strOut,
                             G_fQuiet ? nullptr : AddPositionLine, &lines, &cReplaced);
    FlushPositionLines(&lines);
    G_cReplaced += cReplaced;

    BOOL fOK = TRUE;
    if (cReplaced && !G_fTestMode) {
        APIRET arc = fBuilt ? doshReplaceFile(pcszPath, strOut.pszText, strOut.ulLen, nullptr)
                            : ERROR_NOT_ENOUGH_MEMORY;
        if (arc != NO_ERROR) {
            printf("Error %lu writing file \"%s\".\n", (unsigned long)arc, pcszPath);
            fOK = FALSE;
        }
    }
    xsClear(&strText);
    return fOK;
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
        printf("Error %lu listing the files for file mask \"%s\".\n",
               (unsigned long)arc, G_pszFileMask);
    return TRUE;
}

// Reads the arguments into the run settings; TRUE if mask, search and
// replacement were all given.
static BOOL ParseCommandLine(int argc, char *argv[])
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
                else
                    ReportError("Unknown parameter %s", pcszArg);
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
        }
    }
    return fComplete;
}

// The directory part of the mask, up to and including its last "/".
static std::string DirectoryPrefix(PCSZ pcszMask)
{
    PCSZ pSlash = strrchr(pcszMask, '/');
    return pSlash ? std::string(pcszMask, pSlash + 1) : std::string();
}

int RunFettle(int argc, char *argv[])
{
    if (!ParseCommandLine(argc, argv)) {
        ReportError("Not enough parameters given.");
        return 1;
    }
    ResolveEscapes(&G_strSearch);
    ResolveEscapes(&G_strReplace);

    HHOSTFIND hFind = nullptr;
    PCSZ pszName = nullptr;
    if (hostFindFirst(G_pszFileMask, &hFind, &pszName) != NO_ERROR) {
        printf("Error: No files found for file mask \"%s\".\n", G_pszFileMask);
        return 0;
    }
    printf("Searching for \"%s\" in \"%s\"...\n", G_strSearch.pszText, G_pszFileMask);

    std::string strDirectory = DirectoryPrefix(G_pszFileMask);
    ULONG cFiles = 0;
    if (!ProcessListing(strDirectory.c_str(), hFind, pszName, hostFindNext, &cFiles)) {
        // A read or write error ends the run at once, without the summary.
        hostFindClose(hFind);
        return 1;
    }
    if (hostFindClose(hFind) != NO_ERROR)
        printf("DosFindClose error\n");
    printf("Files processed:        %lu.\n", (unsigned long)cFiles);
    printf("Total strings replaced: %lu.\n", (unsigned long)G_cReplaced);
    return 0;
}
