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
#include "marlin/defines.h"
#include "marlin/ipfwriter.h"
#include "marlin/messages.h"
#include "marlin/pagemarkup.h"
#include "marlin/run.h"
#include "marlin/tags.h"
#include "version.h"

static const char s_szMain[] = "main(int,char**)";

BOOL RunOutOfMemory(const MarlinRun *pRun)
{
    return memFailures() != pRun->cFailuresBefore;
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

// ---------------------------------------------------------------------------
// The run

MarlinRun::MarlinRun()
{
    cFailuresBefore = memFailures();
    ClearDefines(this);
    listInit(&llArticles, FALSE);
}

MarlinRun::~MarlinRun()
{
    for (PITEMNODE pNode = listFirst(&llArticles); pNode; pNode = pNode->pNext)
        FreeArticle((PARTICLETREENODE)pNode->pItem);
    listClear(&llArticles);
    ClearDefines(this);
    xsClear(&strError);
    xsClear(&strCrashContext);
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
    return memCopyText(str.data(), str.size());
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
int ParseOptions(MarlinRun *pRun, PCSZ pcszArg, CMDLINE *pCmd)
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
                MARLIN_MESSAGE(pRun, MSG_ERROR, s_szMain,
                               "No filename specified with -i option.");
                return MARLIN_EXIT_NOINCLUDE;
            }
            std::string strFile = hostPathFromArg(p + 1);
            listAppend(&pCmd->llIncludes,
                       memCopyText(strFile.data(), strFile.size()));
            return 0;
        }
        case 'd':
            pRun->fKnowPageMarkup = TRUE;
            break;
        case 'r':
            pRun->fShowOnlyRoot = TRUE;
            break;
        case 's':
            pCmd->fStatistics = true;
            break;
        case 'v':
            if (p[1] >= '0' && p[1] <= '4')
                pRun->ulVerbosity = (ULONG)(*++p - '0');
            else
                pRun->ulVerbosity = 2;
            break;
        default:
            Explain("Unknown option '%c'.", *p);
            return MARLIN_EXIT_USAGE;
        }
    }
    return 0;
}

int ParseCommandLine(MarlinRun *pRun, int argc, char *argv[], CMDLINE *pCmd)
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
        else if (int iResult = ParseOptions(pRun, pcszArg, pCmd))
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
int ReadIncludeFiles(MarlinRun *pRun, const CMDLINE &cmd)
{
    for (PITEMNODE pNode = listFirst(&cmd.llIncludes); pNode; pNode = pNode->pNext)
    {
        PCSZ pcszFile = (PCSZ)pNode->pItem;
        ULONG cDefines = 0;
        ULONG ulrc = ParseIncludeFile(pRun, pcszFile, &cDefines);
        if (RunOutOfMemory(pRun))
            return MARLIN_EXIT_NOMEMORY;
        if (ulrc != NO_ERROR)
            MARLIN_MESSAGE(pRun, MSG_ERROR, s_szMain,
                           "Error %d opening include file \"%s\".", (int)ulrc,
                           pcszFile);
        else if (pRun->ulVerbosity != 0)
            printf("Found %d valid #define's in \"%s\".\n", (int)cDefines,
                   pcszFile);
    }
    return 0;
}

// Pieces smaller than this are collected in the document buffer first.
const ULONG DRAIN_THRESHOLD = 1024 * 1024;

void DrainToWriter(PXSTRING pxstrIPF, void *pContext)
{
    if (pxstrIPF->ulLen >= DRAIN_THRESHOLD)
        ((IpfWriter *)pContext)->Write(pxstrIPF);
}

// Writes the rest of the document and puts the file in place; prints the
// error or the statistics. Returns 0 or the write error code.
ULONG FinishOutput(MarlinRun *pRun, IpfWriter *pWriter, PXSTRING pxstrIPF, bool fStatistics)
{
    pWriter->Write(pxstrIPF);
    ULONG cbWritten = 0;
    ULONG ulrc = pWriter->Finish();
    if (RunOutOfMemory(pRun))
        ulrc = ERROR_NOT_ENOUGH_MEMORY;
    if (ulrc == NO_ERROR)
        ulrc = pWriter->Commit(&cbWritten);
    if (ulrc == ERROR_NOT_ENOUGH_MEMORY)
        return ulrc;
    PCSZ pszOutput = pWriter->Output().c_str();
    if (ulrc != NO_ERROR)
        MARLIN_MESSAGE(pRun, MSG_ERROR, s_szMain,
                       "Error %d writing output file \"%s\".", (int)ulrc,
                       pszOutput);
    else if (fStatistics || pRun->ulVerbosity >= 2)
    {
        printf("%d HTML files were processed\n", (int)listCount(&pRun->llArticles));
        printf("%d #defines were active\n", (int)pRun->indexDefines.Count());
        printf("%d character entities were replaced\n", (int)pRun->cEntitiesReplaced);
        printf("Output file \"%s\" successfully written, %d bytes\n",
               pszOutput, (int)cbWritten);
    }
    return ulrc;
}

// The output name of the root file, and whether it would be that file.
bool OutputIsRoot(MarlinRun *pRun, PCSZ pcszRoot, PCSZ pcszOutput)
{
    return strcmp(pcszRoot, pcszOutput) == 0
        || pRun->Fs().SameFile(hostPathToFs(pcszRoot).c_str(), hostPathToFs(pcszOutput).c_str());
}

// Everything after the guard is installed; returns the run's result.
int RunConversion(MarlinRun *pRun, int argc, char *argv[])
{
    CMDLINE cmd;
    listInit(&cmd.llIncludes, TRUE);

    SetCrashContext(pRun, "Parsing command line");
    if (int iResult = ParseCommandLine(pRun, argc, argv, &cmd))
        return iResult;
    if (pRun->ulVerbosity != 0)
        PrintBanner();

    PCSZ pcszRoot = cmd.strRootFile.c_str();
    PSZ pszOutput = MakeOutputName(pcszRoot);
    std::string strOutput = pszOutput ? pszOutput : "";
    free(pszOutput);
    if (RunOutOfMemory(pRun))
        return MARLIN_EXIT_NOMEMORY;
    if (OutputIsRoot(pRun, pcszRoot, strOutput.c_str()))
    {
        MARLIN_MESSAGE(pRun, MSG_ERROR, s_szMain,
                       "The output file \"%s\" would replace the root file itself.",
                       strOutput.c_str());
        return MARLIN_EXIT_FAILED;
    }
    struct ACTIVEWRITER
    {
        std::unique_ptr<IpfWriter> p;
        MarlinRun *pRun;
        ~ACTIVEWRITER() { pRun->pActiveWriter = nullptr; }
    } writer{std::make_unique<IpfWriter>(pRun->Fs(), strOutput, pRun->fWriterThread), pRun};
    // The writer lives on the heap so that a run ended by a processor
    // exception, which unwinds no destructors, also leaves the output as it
    // was: the stack frame of the run is gone by then.
    pRun->pActiveWriter = writer.p.get();
    // An output reached through a link that the owner rule refuses is
    // refused before anything is read.
    BOOL fRefused = FALSE;
    if (writer.p->Open(&fRefused) != NO_ERROR && fRefused)
    {
        MARLIN_MESSAGE(pRun, MSG_ERROR, s_szMain, "Error %d writing output file \"%s\".",
                       (int)ERROR_ACCESS_DENIED, strOutput.c_str());
        return (int)ERROR_ACCESS_DENIED;
    }

    SetCrashContext(pRun, "Parsing include files");
    if (int iResult = ReadIncludeFiles(pRun, cmd))
        return iResult;

    SetCrashContext(pRun, "Reading root article");
    ULONG cbRoot = 0;
    ULONG ulrc = pRun->Fs().QueryFileSize(hostPathToFs(pcszRoot).c_str(), &cbRoot);
    if (ulrc != NO_ERROR)
    {
        MARLIN_MESSAGE(pRun, MSG_ERROR, s_szMain,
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
    RegisterRootArticle(pRun, pcszRoot);
    ULONG ulResult = ProcessFiles(pRun, &strIPF, DrainToWriter, writer.p.get());
    if (ulResult == ERROR_NOT_ENOUGH_MEMORY)
    {
        xsClear(&strIPF);
        return MARLIN_EXIT_NOMEMORY;
    }

    xsAppend(&strIPF, ":euserdoc.", 0);
    SetCrashContext(pRun, "Writing IPF");
    if (ulResult == 0)
        ulResult = FinishOutput(pRun, writer.p.get(), &strIPF, cmd.fStatistics);
    xsClear(&strIPF);
    listClear(&cmd.llIncludes);
    return (int)ulResult;
}

// Reports a run that ran out of memory; the phase names where it happened.
void ReportOutOfMemory(MarlinRun *pRun)
{
    fflush(stdout);
    MARLIN_MESSAGE(pRun, MSG_ERROR, s_szMain,
                   "Out of memory (%s); no output file was written.",
                   pRun->strCrashContext.pszText ? pRun->strCrashContext.pszText : "unknown phase");
}

// The run with the failures of C++ allocations and of the helpers' ones
// both ending it as out of memory.
int GuardedRun(MarlinRun *pRun, int argc, char *argv[])
{
    int iResult;
    try
    {
        iResult = RunConversion(pRun, argc, argv);
    }
    catch (const std::bad_alloc &)
    {
        iResult = MARLIN_EXIT_NOMEMORY;
    }
    if (iResult == MARLIN_EXIT_NOMEMORY || RunOutOfMemory(pRun))
    {
        ReportOutOfMemory(pRun);
        iResult = MARLIN_EXIT_NOMEMORY;
    }
    return iResult;
}

} // namespace

int RunMarlin(MarlinRun *pRun, int argc, char *argv[])
{
    // A file-size limit makes the write fail instead of ending the process.
    hostIgnoreFileSizeSignal();
    SetCrashContext(pRun, "Startup");

    EXCGUARD guard;
    excGuardInstall(&guard);
    if (excGuardFaulted(&guard))
    {
        excGuardLeave(&guard);
        if (pRun->pActiveWriter)
        {
            delete pRun->pActiveWriter;   // abandons what it had begun
            pRun->pActiveWriter = nullptr;
        }
        fflush(stdout);
        MARLIN_MESSAGE(pRun, MSG_ERROR, s_szMain, "Exception caught in main(), context: %s",
                       pRun->strCrashContext.pszText);
        return MARLIN_EXIT_FAILED;
    }
    int iResult = GuardedRun(pRun, argc, argv);
    excGuardLeave(&guard);
    return iResult;
}

int MarlinMain(int argc, char *argv[])
{
    MarlinRun run;
    return RunMarlin(&run, argc, argv);
}
