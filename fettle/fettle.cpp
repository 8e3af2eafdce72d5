#include "fettle/fettle.h"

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

void FindOccurrences(PCSZ pText, ULONG cbText, std::vector<ULONG> &aulFound)
{
    aulFound.clear();
    ULONG cbFind = G_strSearch.ulLen;
    if (cbFind == 0)
        return;
    ULONG ulOfs = 0;
    while (ulOfs < cbText) {
        PCSZ pFound = strxMemFind(pText + ulOfs, cbText - ulOfs, G_strSearch.pszText,
                                  cbFind, G_aulShiftTable, &G_fShiftTableValid);
        if (!pFound)
            break;
        ULONG ulFound = (ULONG)(pFound - pText);
        aulFound.push_back(ulFound);
        ulOfs = ulFound + cbFind;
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

// Appends cb bytes; xsAppend would read a length of 0 as "up to the NUL".
static void AppendBytes(PXSTRING px, PCSZ p, ULONG cb)
{
    if (cb)
        xsAppend(px, p, cb);
}

BOOL BuildReplaced(PCSZ pText, ULONG cbText, const std::vector<ULONG> &aulFound,
                   PXSTRING pxOut)
{
    // The result is built in one pass into storage of its exact size,
    // instead of moving the rest of the text behind every replacement.
    uint64_t cbNew = (uint64_t)cbText
                     + (uint64_t)aulFound.size() * G_strReplace.ulLen
                     - (uint64_t)aulFound.size() * G_strSearch.ulLen;
    xsCopy(pxOut, "", 0);
    if (cbNew + 1 > 0xFFFFFFFFu || !xsReserve(pxOut, (ULONG)cbNew + 1))
        return FALSE;
    pxOut->pszText[0] = '\0';
    ULONG ulCopied = 0;
    for (ULONG ulFound : aulFound) {
        AppendBytes(pxOut, pText + ulCopied, ulFound - ulCopied);
        AppendBytes(pxOut, G_strReplace.pszText, G_strReplace.ulLen);
        ulCopied = ulFound + G_strSearch.ulLen;
    }
    AppendBytes(pxOut, pText + ulCopied, cbText - ulCopied);
    return pxOut->ulLen == cbNew;
}

// Prints the line "  \"<path>\": replaced string @ pos <n>" for each
// replacement. The lines of a file are formatted into one kept buffer and
// written at once: a file may hold hundreds of them.
static void ReportPositions(PCSZ pcszPath, const std::vector<ULONG> &aulFound)
{
    static std::string strLines;
    std::string strPrefix = std::string("  \"") + pcszPath + "\": replaced string @ pos ";
    strLines.clear();
    for (ULONG ul = 0; ul < aulFound.size(); ++ul) {
        char szNumber[16];
        auto result = std::to_chars(szNumber, szNumber + sizeof(szNumber),
                                    PositionAfter(aulFound[ul], ul));
        strLines += strPrefix;
        strLines.append(szNumber, result.ptr);
        strLines += '\n';
    }
    fwrite(strLines.data(), 1, strLines.size(), stdout);
}

// Writes the rewritten text over the file; 0 or the error code.
static APIRET WriteReplaced(PCSZ pcszPath, const XSTRING *pxText,
                            const std::vector<ULONG> &aulFound)
{
    // Kept across files, so that its storage is allocated only as often as
    // a larger file comes along.
    static XSTRING strOut = {nullptr, 0, 0, 0};
    if (!BuildReplaced(pxText->pszText, pxText->ulLen, aulFound, &strOut))
        return ERROR_NOT_ENOUGH_MEMORY;
    return doshReplaceFile(pcszPath, strOut.pszText, strOut.ulLen, nullptr);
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

    // One kept vector: the offsets of one file at a time.
    static std::vector<ULONG> aulFound;
    FindOccurrences(strText.pszText, strText.ulLen, aulFound);
    if (!G_fQuiet)
        ReportPositions(pcszPath, aulFound);
    G_cReplaced += (ULONG)aulFound.size();

    BOOL fOK = TRUE;
    if (!aulFound.empty() && !G_fTestMode) {
        APIRET arc = WriteReplaced(pcszPath, &strText, aulFound);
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
