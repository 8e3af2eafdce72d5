// The converter's driver: reads the command line and the include files,
// runs the conversion inside the exception guard, writes the IPF file and
// prints the statistics.
#include "marlin/marlin.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "lib/convstr.h"
#include "lib/dbcs.h"
#include "lib/dosfile.h"
#include "lib/guard.h"
#include "lib/host.h"
#include "marlin/articles.h"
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

// ---------------------------------------------------------------------------
// Console messages

void PrintMessage(ULONG ulKind, PCSZ pcszSource, ULONG ulLine,
                  PCSZ pcszFunction, PCSZ pcszFormat, ...)
{
    if (G_ulVerbosity <= 1)
        putchar('\n');
    if (G_ulVerbosity != 0)
        printf("marlin (%s line %u, %s)", pcszSource, (unsigned)ulLine,
               pcszFunction);
    else
        fputs("marlin", stdout);
    fputs(ulKind == MSG_HTML_WARNING ? " HTML warning: " : " error: ", stdout);
    va_list args;
    va_start(args, pcszFormat);
    vprintf(pcszFormat, args);
    va_end(args);
    putchar('\n');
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
    PSZ psz = (PSZ)malloc(cb + 1);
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
    PDEFINENODE pNode = (PDEFINENODE)calloc(1, sizeof(DEFINENODE));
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
    ResetSpecialText(&G_pszInternetTitle, s_szInternetTitle);
    ResetSpecialText(&G_pszInternetBody, s_szInternetBody);
    ResetSpecialText(&G_pszInternetClick, s_szInternetClick);
    InitArticles();
}

// ---------------------------------------------------------------------------
// Command line

PSZ MakeOutputName(PCSZ pcszRootFile)
{
    PCSZ pDot = dbcsStrRChr(pcszRootFile, '.');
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

void ReadIncludeFiles(const CMDLINE &cmd)
{
    for (PITEMNODE pNode = listFirst(&cmd.llIncludes); pNode; pNode = pNode->pNext)
    {
        PCSZ pcszFile = (PCSZ)pNode->pItem;
        ULONG cDefines = 0;
        ULONG ulrc = ParseIncludeFile(pcszFile, &cDefines);
        if (ulrc != NO_ERROR)
            MARLIN_MESSAGE(MSG_ERROR, s_szMain,
                           "Error %d opening include file \"%s\".", (int)ulrc,
                           pcszFile);
        else if (G_ulVerbosity != 0)
            printf("Found %d valid #define's in \"%s\".\n", (int)cDefines,
                   pcszFile);
    }
}

ULONG WriteOutput(PCSZ pcszRootFile, PXSTRING pxstrIPF, bool fStatistics)
{
    PSZ pszOutput = MakeOutputName(pcszRootFile);
    // A carriage return goes before every line feed, in place.
    xsConvertLineEnds(pxstrIPF, FALSE);
    ULONG cbWritten = 0;
    ULONG ulrc = doshSaveTextFile(hostPathToFs(pszOutput).c_str(),
                                  pxstrIPF->pszText ? pxstrIPF->pszText : "",
                                  &cbWritten);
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
    free(pszOutput);
    return ulrc;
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
    BuildTagsTable();

    SetCrashContext("Parsing include files");
    ReadIncludeFiles(cmd);

    XSTRING strIPF;
    xsInit(&strIPF, 100000);
    xsAppend(&strIPF, ":userdoc.\n:docprof toc=123456.\n"
                      ".* Converted from HTML to IPF by marlin " TOOLS_VERSION_TEXT "\n", 0);

    SetCrashContext("Reading root article");
    FindOrCreateArticle(cmd.strRootFile.c_str(), 0, nullptr);
    ULONG ulResult = ProcessFiles(&strIPF);

    xsAppend(&strIPF, ":euserdoc.", 0);
    SetCrashContext("Writing IPF");
    if (ulResult == 0)
        ulResult = WriteOutput(cmd.strRootFile.c_str(), &strIPF, cmd.fStatistics);
    xsClear(&strIPF);
    listClear(&cmd.llIncludes);
    return (int)ulResult;
}

} // namespace

int MarlinMain(int argc, char *argv[])
{
    xsInit(&G_strError, 0);
    xsInit(&G_strCrashContext, 0);
    SetCrashContext("Startup");

    EXCGUARD guard;
    excGuardInstall(&guard);
    if (excGuardFaulted(&guard))
    {
        excGuardLeave(&guard);
        fflush(stdout);
        MARLIN_MESSAGE(MSG_ERROR, s_szMain, "Exception caught in main(), context: %s",
                       G_strCrashContext.pszText);
        return MARLIN_EXIT_FAILED;
    }
    int iResult = RunConversion(argc, argv);
    excGuardLeave(&guard);
    return iResult;
}
