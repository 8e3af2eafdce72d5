// The converter's driver: reads the command line and the include files,
// runs the conversion inside the exception guard, writes the IPF file and
// prints the statistics.
#include "marlin/marlin.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "lib/convstr.h"
#include "lib/dbcs.h"
#include "lib/dosfile.h"
#include "lib/guard.h"
#include "lib/host.h"
#include "lib/memory.h"
#include "marlin/articles.h"
#include "marlin/ipfwriter.h"
#include "marlin/pagemarkup.h"
#include "marlin/tags.h"
#include "version.h"

ULONG G_ulVerbosity = 1;
BOOL G_fShowOnlyRoot = FALSE;
RBNODE *G_treeDefines = nullptr;
ULONG G_cDefines = 0;
ULONG G_cEntitiesReplaced = 0;
XSTRING G_strError;
XSTRING G_strCrashContext;
void (*G_pfnPhaseHook)(PCSZ pcszContext) = nullptr;

static const char s_szInternetTitle[] = "Resources on the Internet";
static const char s_szInternetBody[] =
    "This chapter contains all external links referenced in this book. "
    "Each link contained herein is an Unified Resource Locator (URL) to a "
    "certain location on the Internet. Simply double-click on one of them "
    "to launch Netscape with the respective URL.";
static const char s_szInternetClick[] =
    "Click below to launch Netscape with this URL&colon.";

PCSZ G_pszInternetTitle = s_szInternetTitle;
PCSZ G_pszInternetBody = s_szInternetBody;
PCSZ G_pszInternetClick = s_szInternetClick;

static const char s_szMain[] = "main(int,char**)";

// Failed allocations counted before the run began.
static ULONG s_cFailuresBefore = 0;

BOOL RunOutOfMemory(void)
{
    return memFailures() != s_cFailuresBefore;
}

// ---------------------------------------------------------------------------
// Console messages

void FormatDecimal(LONG l, PSZ pszOut)
{
    char ach[12];
    int i = 0;
    unsigned long ul = l < 0 ? 0ul - (unsigned long)l : (unsigned long)l;
    do
        ach[i++] = char('0' + ul % 10);
    while ((ul /= 10) != 0);
    if (l < 0)
        *pszOut++ = '-';
    while (i > 0)
        *pszOut++ = ach[--i];
    *pszOut = '\0';
}

// The message line is put together in one buffer and written at once: a
// book may give a warning for every page it holds.
void PrintMessageText(ULONG ulKind, PCSZ pcszSource, ULONG ulLine,
                      PCSZ pcszFunction, PCSZ pcszText, size_t cbText)
{
    static std::string s_strLine;
    std::string &str = s_strLine;
    str.clear();
    if (G_ulVerbosity <= 1)
        str += '\n';
    str += "marlin";
    if (G_ulVerbosity != 0)
    {
        char achLine[12];
        FormatDecimal((LONG)ulLine, achLine);
        str += " (";
        str += pcszSource;
        str += " line ";
        str += achLine;
        str += ", ";
        str += pcszFunction;
        str += ')';
    }
    str += ulKind == MSG_HTML_WARNING ? " HTML warning: " : " error: ";
    str.append(pcszText, cbText);
    str += '\n';
    fwrite(str.data(), 1, str.size(), stdout);
}

void PrintMessage(ULONG ulKind, PCSZ pcszSource, ULONG ulLine,
                  PCSZ pcszFunction, PCSZ pcszFormat, ...)
{
    va_list args;
    va_start(args, pcszFormat);
    int cch = vsnprintf(nullptr, 0, pcszFormat, args);
    va_end(args);
    std::string str(cch > 0 ? (size_t)cch : 0, '\0');
    va_start(args, pcszFormat);
    vsnprintf(&str[0], str.size() + 1, pcszFormat, args);
    va_end(args);
    PrintMessageText(ulKind, pcszSource, ulLine, pcszFunction, str.data(), str.size());
}

void PrintBanner(void)
{
    printf("marlin %s\n", TOOLS_VERSION_TEXT);
}

void Explain(PCSZ pcszFormat, ...)
{
    if (pcszFormat)
    {
        fputs("marlin error: ", stdout);
        va_list args;
        va_start(args, pcszFormat);
        vprintf(pcszFormat, args);
        va_end(args);
        putchar('\n');
    }
    PrintBanner();
    fputs("marlin translates a large bunch of HTML files into a\n"
          "single IPF file, which can then be fed into IBM's ipfc compiler.\n"
          "Usage: marlin [-i<include>]... [-v[0|1|2|3]] [-s] [-r] <root.htm>\n"
          "with:\n"
          "   <root.htm>  the HTML file to start with. This better link to other files.\n"
          "   -i<include> include a C header, whose #define statements are parsed\n"
          "               to allow for entity references (&ent;).\n"
          "   -v[0|1|2|3] specify verbosity level. If not specified, defaults to 1;\n"
          "               if -v only is specified, uses 2.\n"
          "   -s          show some statistics when done.\n"
          "   -r          show only <root.htm> at level 1 in the TOC; otherwise all\n"
          "               second-level files are moved to level 1 as well.\n",
          stdout);
}

void SetCrashContext(PCSZ pcszFormat, ...)
{
    va_list args;
    va_start(args, pcszFormat);
    int cch = vsnprintf(nullptr, 0, pcszFormat, args);
    va_end(args);
    std::string str(cch > 0 ? (size_t)cch : 0, '\0');
    va_start(args, pcszFormat);
    vsnprintf(&str[0], str.size() + 1, pcszFormat, args);
    va_end(args);
    xsCopy(&G_strCrashContext, str.c_str(), (ULONG)str.size());
    if (G_pfnPhaseHook)
        G_pfnPhaseHook(G_strCrashContext.pszText);
}

void SetCrashContextName(PCSZ pcszPhase, PCSZ pcszName)
{
    xsCopy(&G_strCrashContext, pcszPhase, 0);
    xsAppend(&G_strCrashContext, pcszName, 0);
    if (G_pfnPhaseHook)
        G_pfnPhaseHook(G_strCrashContext.pszText);
}

// ---------------------------------------------------------------------------
// The define table

int CompareNamesI(ULONG_PTR ulKeyA, ULONG_PTR ulKeyB)
{
    return strxCompareI((PCSZ)ulKeyA, (PCSZ)ulKeyB);
}

PDEFINENODE FindDefine(PCSZ pcszName)
{
    return (PDEFINENODE)rbFind(G_treeDefines, (ULONG_PTR)pcszName,
                               CompareNamesI);
}

BOOL AddDefine(PDEFINENODE pNode)
{
    return rbInsert(&G_treeDefines, &G_cDefines, &pNode->Tree,
                    CompareNamesI) == 0;
}

static BOOL IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Heap copy of [pBegin, pEnd); an empty range gives an empty text.
static PSZ CopyRange(PCSZ pBegin, PCSZ pEnd)
{
    size_t cb = (size_t)(pEnd - pBegin);
    PSZ psz = (PSZ)memAlloc(cb + 1);
    if (psz)
    {
        memcpy(psz, pBegin, cb);
        psz[cb] = '\0';
    }
    return psz;
}

// Replaces every two-character sequence backslash-cCode in psz by cResult,
// from left to right, in place.
static void ReplaceEscape(PSZ psz, char cCode, char cResult)
{
    PSZ pTarget = psz;
    for (PCSZ p = psz; *p; )
    {
        if (p[0] == '\\' && p[1] == cCode)
        {
            *pTarget++ = cResult;
            p += 2;
        }
        else
            *pTarget++ = *p++;
    }
    *pTarget = '\0';
}

// Each kind of escape goes over the whole value before the next kind.
static void ReplaceEscapes(PSZ pszValue)
{
    ReplaceEscape(pszValue, '"', '"');
    ReplaceEscape(pszValue, 'r', '\r');
    ReplaceEscape(pszValue, 'n', '\n');
    ReplaceEscape(pszValue, '\\', '\\');
}

// The value of a #define: quoted up to the next double quote that is not
// escaped, on the same line, or one word. Sets *ppEnd past the value text;
// false if there is no acceptable value.
static bool ScanDefineValue(PCSZ p, PCSZ *ppBegin, PCSZ *ppEnd)
{
    if (*p == '"')
    {
        PCSZ pBegin = ++p;
        for (; *p && *p != '\n'; ++p)
            if (*p == '"' && p[-1] != '\\')
                break;
        if (*p != '"' || p == pBegin)
            return false;
        *ppBegin = pBegin;
        *ppEnd = p;
        return true;
    }
    PCSZ pBegin = p;
    while (*p && !IsBlank(*p) && *p != '\n')
        ++p;
    if (*p == '\0' || p == pBegin)
        return false;
    *ppBegin = pBegin;
    *ppEnd = p;
    return true;
}

static void FreeDefineNodes(PRBNODE pNode)
{
    if (pNode == rbSentinel())
        return;
    FreeDefineNodes(pNode->pLeft);
    FreeDefineNodes(pNode->pRight);
    PDEFINENODE pDefine = (PDEFINENODE)pNode;
    free((PSZ)pDefine->Tree.ulKey);
    free(pDefine->pszValue);
    free(pDefine);
}

// A chapter text taken from a define is a heap copy; the start value is not.
static void ResetSpecialText(PCSZ *ppcszText, PCSZ pcszStart)
{
    if (*ppcszText != pcszStart)
        free((PSZ)*ppcszText);
    *ppcszText = pcszStart;
}

// The three names that set the texts of the Internet-links chapter; their
// values are taken as found. True if pcszName was one of them.
static bool SetSpecialDefine(const std::string &strName, PSZ pszValue)
{
    static const struct { const char *pcszName; PCSZ *ppcszText; PCSZ pcszStart; } aSpecial[] = {
        { "MARLIN_INTERNET_TITLE", &G_pszInternetTitle, s_szInternetTitle },
        { "MARLIN_INTERNET_BODY", &G_pszInternetBody, s_szInternetBody },
        { "MARLIN_INTERNET_CLICK", &G_pszInternetClick, s_szInternetClick },
    };
    for (const auto &special : aSpecial)
        if (strName == special.pcszName)
        {
            // The last definition wins; an earlier one's copy goes.
            ResetSpecialText(special.ppcszText, special.pcszStart);
            *special.ppcszText = pszValue;
            return true;
        }
    return false;
}

BOOL ParseDefine(PCSZ pcszAfterDefine)
{
    PCSZ p = pcszAfterDefine;
    while (IsBlank(*p))
        ++p;
    if (*p == '\n' || *p == '\r' || *p == '/' || *p == '"' || *p == '\0')
        return FALSE;

    PCSZ pName = p;
    while (*p && !IsBlank(*p) && *p != '\n')
        ++p;
    if (!IsBlank(*p))
        return FALSE;
    std::string strName(pName, (size_t)(p - pName));

    while (IsBlank(*p))
        ++p;
    PCSZ pValue, pValueEnd;
    if (!ScanDefineValue(p, &pValue, &pValueEnd))
        return FALSE;
    PSZ pszValue = CopyRange(pValue, pValueEnd);
    if (!pszValue)
        return FALSE;
    if (SetSpecialDefine(strName, pszValue))
        return FALSE;

    ReplaceEscapes(pszValue);
    PDEFINENODE pNode = (PDEFINENODE)memCalloc(1, sizeof(DEFINENODE));
    PSZ pszName = CopyRange(strName.data(), strName.data() + strName.size());
    if (!pNode || !pszName)
    {
        free(pNode);
        free(pszName);
        free(pszValue);
        return FALSE;
    }
    pNode->Tree.ulKey = (ULONG_PTR)pszName;
    pNode->pszValue = pszValue;
    pNode->cbValue = (ULONG)strlen(pszValue);
    if (!AddDefine(pNode))
    {
        // The first definition of a name wins.
        free(pszName);
        free(pszValue);
        free(pNode);
        return FALSE;
    }
    if (G_ulVerbosity >= 3)
        printf("  found #define \"%s\" \"%s\"\n", pszName, pszValue);
    return TRUE;
}

// Walks a header's text: every "#define" outside comments is handed to
// ParseDefine. Returns the number of defines entered.
static ULONG ScanIncludeText(PCSZ pszText)
{
    ULONG cDefines = 0;
    PCSZ p = pszText;
    while (*p)
    {
        if (p[0] == '#' && strncmp(p + 1, "define", 6) == 0)
        {
            if (ParseDefine(p + 7))
                ++cDefines;
            p += 7;
            while (*p && *p != '\n')
                ++p;
        }
        else if (p[0] == '/' && p[1] == '*')
        {
            PCSZ pClose = strstr(p + 2, "*/");
            if (!pClose)
                break;
            p = pClose + 2;
        }
        else if (p[0] == '/' && p[1] == '/')
        {
            while (*p && *p != '\n')
                ++p;
        }
        else
            ++p;
    }
    return cDefines;
}

ULONG ParseIncludeFile(PCSZ pcszFile, ULONG *pcDefines)
{
    PSZ pszContent = nullptr;
    *pcDefines = 0;
    // Only a plain file is read: opening a named pipe would wait for a
    // writer that may never come. Anything else that exists is refused as
    // a directory is.
    ULONG cbFile = 0;
    ULONG ulrc = hostQueryFileSize(pcszFile, &cbFile);
    if (ulrc == NO_ERROR && !hostFileExists(pcszFile))
        ulrc = ERROR_ACCESS_DENIED;
    if (ulrc == NO_ERROR)
        ulrc = doshLoadTextFileDBCS(pcszFile, &pszContent, nullptr);
    if (ulrc != NO_ERROR)
        return ulrc;
    XSTRING strText;
    xsInitTake(&strText, pszContent, 0);
    xsConvertLineEnds(&strText, TRUE);
    *pcDefines = ScanIncludeText(strText.pszText ? strText.pszText : "");
    xsClear(&strText);
    return NO_ERROR;
}

// ---------------------------------------------------------------------------
// Run state

void ResetRunState(void)
{
    G_ulVerbosity = 1;
    G_fShowOnlyRoot = FALSE;
    G_fKnowPageMarkup = FALSE;
    if (G_treeDefines)
        FreeDefineNodes(G_treeDefines);
    rbInit(&G_treeDefines, &G_cDefines);
    G_cEntitiesReplaced = 0;
    G_cbEntityInput = 0;
    G_cbEntityInserted = 0;
    ResetSpecialText(&G_pszInternetTitle, s_szInternetTitle);
    ResetSpecialText(&G_pszInternetBody, s_szInternetBody);
    ResetSpecialText(&G_pszInternetClick, s_szInternetClick);
    InitArticles();
    // The files may have changed since the last run.
    hostForgetListings();
}

// ---------------------------------------------------------------------------
// Command line

PSZ MakeOutputName(PCSZ pcszRootFile)
{
    // Only a period of the last path component begins an extension.
    PCSZ pSlash = strrchr(pcszRootFile, '/');
    PCSZ pDot = dbcsStrRChr(pSlash ? pSlash + 1 : pcszRootFile, '.');
    std::string str = pDot ? std::string(pcszRootFile, (size_t)(pDot - pcszRootFile))
                           : std::string(pcszRootFile);
    str += ".ipf";
    return CopyRange(str.data(), str.data() + str.size());
}

namespace {

struct CMDLINE
{
    std::string strRootFile;
    bool fHaveRoot = false;
    ITEMLIST llIncludes;    // owned copies of the names, in order
    bool fStatistics = false;
};

// Reads one cluster of option letters; 0 to go on, else the run's result.
int ParseOptions(PCSZ pcszArg, CMDLINE *pCmd)
{
    for (PCSZ p = pcszArg + 1; *p; ++p)
    {
        switch (*p)
        {
        case 'h':
        case '?':
            Explain(nullptr);
            return MARLIN_EXIT_FAILED;
        case 'i':
        {
            if (p[1] == '\0')
            {
                MARLIN_MESSAGE(MSG_ERROR, s_szMain,
                               "No filename specified with -i option.");
                return MARLIN_EXIT_NOINCLUDE;
            }
            std::string strFile = hostPathFromArg(p + 1);
            listAppend(&pCmd->llIncludes,
                       CopyRange(strFile.data(), strFile.data() + strFile.size()));
            return 0;
        }
        case 'd':
            G_fKnowPageMarkup = TRUE;
            break;
        case 'r':
            G_fShowOnlyRoot = TRUE;
            break;
        case 's':
            pCmd->fStatistics = true;
            break;
        case 'v':
            if (p[1] >= '0' && p[1] <= '4')
                G_ulVerbosity = (ULONG)(*++p - '0');
            else
                G_ulVerbosity = 2;
            break;
        default:
            Explain("Unknown option '%c'.", *p);
            return MARLIN_EXIT_USAGE;
        }
    }
    return 0;
}

int ParseCommandLine(int argc, char *argv[], CMDLINE *pCmd)
{
    if (argc < 2)
    {
        Explain(nullptr);
        return MARLIN_EXIT_USAGE;
    }
    for (int i = 1; i < argc; ++i)
    {
        PCSZ pcszArg = argv[i];
        if (pcszArg[0] != '-')
        {
            if (pCmd->fHaveRoot)
            {
                Explain("More than one root file specified.");
                return MARLIN_EXIT_USAGE;
            }
            pCmd->strRootFile = hostPathFromArg(pcszArg);
            pCmd->fHaveRoot = true;
        }
        else if (int iResult = ParseOptions(pcszArg, pCmd))
            return iResult;
    }
    if (!pCmd->fHaveRoot)
    {
        Explain("You have not specified any input file.");
        return MARLIN_EXIT_USAGE;
    }
    return 0;
}

// Reads every include file; MARLIN_EXIT_NOMEMORY if memory ran out, else 0.
int ReadIncludeFiles(const CMDLINE &cmd)
{
    for (PITEMNODE pNode = listFirst(&cmd.llIncludes); pNode; pNode = pNode->pNext)
    {
        PCSZ pcszFile = (PCSZ)pNode->pItem;
        ULONG cDefines = 0;
        ULONG ulrc = ParseIncludeFile(pcszFile, &cDefines);
        if (RunOutOfMemory())
            return MARLIN_EXIT_NOMEMORY;
        if (ulrc != NO_ERROR)
            MARLIN_MESSAGE(MSG_ERROR, s_szMain,
                           "Error %d opening include file \"%s\".", (int)ulrc,
                           pcszFile);
        else if (G_ulVerbosity != 0)
            printf("Found %d valid #define's in \"%s\".\n", (int)cDefines,
                   pcszFile);
    }
    return 0;
}

// The writer of the run, so that a run ended by a processor exception, which
// unwinds no destructors, also leaves the output as it was. It lives on the
// heap for that reason: the stack frame of the run is gone by then.
IpfWriter *s_pActiveWriter = nullptr;

// Pieces smaller than this are collected in the document buffer first.
const ULONG DRAIN_THRESHOLD = 1024 * 1024;

void DrainToWriter(PXSTRING pxstrIPF, void *pContext)
{
    if (pxstrIPF->ulLen >= DRAIN_THRESHOLD)
        ((IpfWriter *)pContext)->Write(pxstrIPF);
}

// Writes the rest of the document and puts the file in place; prints the
// error or the statistics. Returns 0 or the write error code.
ULONG FinishOutput(IpfWriter *pWriter, PXSTRING pxstrIPF, bool fStatistics)
{
    pWriter->Write(pxstrIPF);
    ULONG cbWritten = 0;
    ULONG ulrc = pWriter->Finish();
    if (RunOutOfMemory())
        ulrc = ERROR_NOT_ENOUGH_MEMORY;
    if (ulrc == NO_ERROR)
        ulrc = pWriter->Commit(&cbWritten);
    if (ulrc == ERROR_NOT_ENOUGH_MEMORY)
        return ulrc;
    PCSZ pszOutput = pWriter->Output().c_str();
    if (ulrc != NO_ERROR)
        MARLIN_MESSAGE(MSG_ERROR, s_szMain,
                       "Error %d writing output file \"%s\".", (int)ulrc,
                       pszOutput);
    else if (fStatistics || G_ulVerbosity >= 2)
    {
        printf("%d HTML files were processed\n", (int)listCount(&G_llArticles));
        printf("%d #defines were active\n", (int)G_cDefines);
        printf("%d character entities were replaced\n", (int)G_cEntitiesReplaced);
        printf("Output file \"%s\" successfully written, %d bytes\n",
               pszOutput, (int)cbWritten);
    }
    return ulrc;
}

// The output name of the root file, and whether it would be that file.
bool OutputIsRoot(PCSZ pcszRoot, PCSZ pcszOutput)
{
    return strcmp(pcszRoot, pcszOutput) == 0
        || hostSameFile(hostPathToFs(pcszRoot).c_str(), hostPathToFs(pcszOutput).c_str());
}

// Everything after the guard is installed; returns the run's result.
int RunConversion(int argc, char *argv[])
{
    ResetRunState();
    CMDLINE cmd;
    listInit(&cmd.llIncludes, TRUE);

    SetCrashContext("Parsing command line");
    if (int iResult = ParseCommandLine(argc, argv, &cmd))
        return iResult;
    if (G_ulVerbosity != 0)
        PrintBanner();

    PCSZ pcszRoot = cmd.strRootFile.c_str();
    PSZ pszOutput = MakeOutputName(pcszRoot);
    std::string strOutput = pszOutput ? pszOutput : "";
    free(pszOutput);
    if (RunOutOfMemory())
        return MARLIN_EXIT_NOMEMORY;
    if (OutputIsRoot(pcszRoot, strOutput.c_str()))
    {
        MARLIN_MESSAGE(MSG_ERROR, s_szMain,
                       "The output file \"%s\" would replace the root file itself.",
                       strOutput.c_str());
        return MARLIN_EXIT_FAILED;
    }
    struct ACTIVEWRITER
    {
        std::unique_ptr<IpfWriter> p;
        ~ACTIVEWRITER() { s_pActiveWriter = nullptr; }
    } writer{std::make_unique<IpfWriter>(strOutput)};
    s_pActiveWriter = writer.p.get();
    BuildTagsTable();

    SetCrashContext("Parsing include files");
    if (int iResult = ReadIncludeFiles(cmd))
        return iResult;

    SetCrashContext("Reading root article");
    ULONG cbRoot = 0;
    ULONG ulrc = hostQueryFileSize(hostPathToFs(pcszRoot).c_str(), &cbRoot);
    if (ulrc != NO_ERROR)
    {
        MARLIN_MESSAGE(MSG_ERROR, s_szMain,
                       "Error %d: the root file \"%s\" does not exist or is no plain file.",
                       (int)ulrc, pcszRoot);
        return MARLIN_EXIT_FAILED;
    }

    XSTRING strIPF;
    xsInit(&strIPF, 100000);
    // It takes a megabyte before each piece goes to the file.
    strIPF.ulGrowBy = DRAIN_THRESHOLD;
    xsAppend(&strIPF, ":userdoc.\n:docprof toc=123456.\n"
                      ".* Converted from HTML to IPF by marlin " TOOLS_VERSION_TEXT "\n", 0);
    RegisterRootArticle(pcszRoot);
    ULONG ulResult = ProcessFiles(&strIPF, DrainToWriter, writer.p.get());
    if (ulResult == ERROR_NOT_ENOUGH_MEMORY)
    {
        xsClear(&strIPF);
        return MARLIN_EXIT_NOMEMORY;
    }

    xsAppend(&strIPF, ":euserdoc.", 0);
    SetCrashContext("Writing IPF");
    if (ulResult == 0)
        ulResult = FinishOutput(writer.p.get(), &strIPF, cmd.fStatistics);
    xsClear(&strIPF);
    listClear(&cmd.llIncludes);
    return (int)ulResult;
}

// Reports a run that ran out of memory; the phase names where it happened.
void ReportOutOfMemory(void)
{
    fflush(stdout);
    MARLIN_MESSAGE(MSG_ERROR, s_szMain,
                   "Out of memory (%s); no output file was written.",
                   G_strCrashContext.pszText ? G_strCrashContext.pszText : "unknown phase");
}

// The run with the failures of C++ allocations and of the helpers' ones
// both ending it as out of memory.
int GuardedRun(int argc, char *argv[])
{
    int iResult;
    try
    {
        iResult = RunConversion(argc, argv);
    }
    catch (const std::bad_alloc &)
    {
        iResult = MARLIN_EXIT_NOMEMORY;
    }
    if (iResult == MARLIN_EXIT_NOMEMORY || RunOutOfMemory())
    {
        ReportOutOfMemory();
        iResult = MARLIN_EXIT_NOMEMORY;
    }
    return iResult;
}

} // namespace

int MarlinMain(int argc, char *argv[])
{
    s_cFailuresBefore = memFailures();
    // A file-size limit makes the write fail instead of ending the process.
    hostIgnoreFileSizeSignal();
    xsInit(&G_strError, 0);
    xsInit(&G_strCrashContext, 0);
    SetCrashContext("Startup");

    EXCGUARD guard;
    excGuardInstall(&guard);
    if (excGuardFaulted(&guard))
    {
        excGuardLeave(&guard);
        if (s_pActiveWriter)
        {
            delete s_pActiveWriter;   // abandons what it had begun
            s_pActiveWriter = nullptr;
        }
        fflush(stdout);
        MARLIN_MESSAGE(MSG_ERROR, s_szMain, "Exception caught in main(), context: %s",
                       G_strCrashContext.pszText);
        return MARLIN_EXIT_FAILED;
    }
    int iResult = GuardedRun(argc, argv);
    excGuardLeave(&guard);
    return iResult;
}
