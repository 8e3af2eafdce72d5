// The documenter's driver: command line, run settings, the order of the
// passes, their headings and the top-level error handler.
#include "quillet/driver.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#include "lib/host.h"
#include "lib/hostlistings.h"
#include "lib/progexit.h"
#include "quillet/analysis.h"
#include "quillet/changelog.h"
#include "quillet/diagnostics.h"
#include "quillet/indices.h"
#include "quillet/model.h"
#include "quillet/pages.h"
#include "quillet/prototypes.h"
#include "quillet/resolve.h"
#include "quillet/run.h"
#include "quillet/shortlinks.h"
#include "quillet/webpages.h"
#include "version.h"

static const char BANNER_TEXT[] =
    "quillet " TOOLS_VERSION_TEXT "\n"
    "\nquillet goes thru the specified C source files and writes lots of HTML files \n"
    "into the HTML subdirectory of the current directory. This is created if it\n"
    "does not exist yet.\n"
    ;

static const char USAGE_TEXT[] =
    "\nUsage: quillet [-options] <filemask> ... \n"
    "with <filemask> being your C/C++ source files.\n"
    "You may specify several file masks. Example: quillet helpers\\*.c main\\*.c\n"
    "Options: \n"
    "  -i<path[;path2...]>  specify include path for headers, if not in same dir as \n"
    "                       the respective source file\n"
    "  -H            write out header files in files index (def.: do not include).\n"
    "  -R            do not resolve cross-references (def.: do resolve).\n"
    "  -C            write plain-text CHANGELOG file only; no HTML is produced.\n"
    "  -v{0|1|2|3|4} verbosity level (default: 1).\n"
    "  -h            show this help.\n"
    ;

void PrintUsage()
{
    fputs(BANNER_TEXT, stdout);
    fputs(USAGE_TEXT, stdout);
}

static void Flush()
{
    fflush(stdout);
}

// Prints the optional error message and the usage text and ends the
// process with exit code 2.
[[noreturn]] static void Explain(const char *pcszMessage, BOOL fBanner)
{
    if (pcszMessage)
        printf("\nquillet: %s\n", pcszMessage);
    if (fBanner)
        fputs(BANNER_TEXT, stdout);
    fputs(USAGE_TEXT, stdout);
    exit(progExitCode("quillet", 2));
}

// "-i<dir>[;<dir>...]": every non-empty element, with a "/" appended,
// joins run.IncludePaths in command-line order.
static void ParseIncludePaths(QuilletRun &run, const char *pcszList)
{
    const char *pcszElement = pcszList;
    while (true)
    {
        const char *pcszSep = strchr(pcszElement, ';');
        size_t cb = pcszSep ? (size_t)(pcszSep - pcszElement) : strlen(pcszElement);
        if (cb)
        {
            BSString *pstrPath = new BSString(pcszElement, pcszElement + cb);
            *pstrPath += "/";
            if (run.ulVerbosity >= 2)
            {
                printf("    include path \"%s\"\n", pstrPath->c_str());
                Flush();
            }
            run.IncludePaths.Append(pstrPath);
        }
        if (!pcszSep)
            break;
        pcszElement = pcszSep + 1;
    }
}

// An option group: every character after the dash is one letter.
static void ParseOptions(QuilletRun &run, const char *pcszArg)
{
    for (const char *p = pcszArg + 1; *p; ++p)
    {
        switch (*p)
        {
        case 'C':
            run.fResolveRefs = FALSE;
            run.fChangeLogOnly = TRUE;
            break;
        case 'H':
            run.fHeadersInIndex = TRUE;
            break;
        case 'R':
            run.fResolveRefs = FALSE;
            break;
        case 'W':
        case 'E':
            DiagEnable(run, *p == 'E');
            break;
        case 'p':
            run.fPrototypes = TRUE;
            break;
        case 'l':
            run.fShortLinks = TRUE;
            break;
        case 'h':
            Explain(nullptr, TRUE);
        case 'S':
            // the rest of the argument names the user's stylesheet
            WebEnable(run, p + 1);
            return;
        case 'i':
            if (!p[1])
                Explain("Syntax error with -i parameter.", FALSE);
            ParseIncludePaths(run, p + 1);
            return;
        case 'v':
            if (p[1] < '0' || p[1] > '5')
                Explain("Invalid verbosity level specified.", FALSE);
            run.ulVerbosity = (ULONG)(p[1] - '0');
            ++p;
            break;
        default:
            Explain("Invalid option specified.", FALSE);
        }
    }
}

// The plain files of one directory are listed once for all the file masks
// of a command line that name it (HostListings): a command line with a
// name per source file would otherwise read the whole directory once per
// name. The directory does not change while the arguments are parsed.

// A file mask: every plain file that matches it becomes a source file, in
// the order of the listing. A mask without any match throws, unless
// diagnostics report it (then the masks together must match a file).
static void AddSourceFiles(QuilletRun &run, const std::string &strMask, HostListings &Listings)
{
    std::string strDirectory;
    size_t ulSlash = strMask.rfind('/');
    if (ulSlash != std::string::npos)
    {
        strDirectory = strMask.substr(0, ulSlash + 1);
        printf("%s\n", strDirectory.c_str());
    }

    HostListings::LISTING &Listing = Listings.List(strDirectory, &run.Fs());
    // A folder without plain files has no match for any mask either.
    APIRET arc = Listing.arc;
    std::vector<size_t> Places;
    if (arc == NO_ERROR)
        Places = HostListings::Match(Listing, strMask.c_str() + strDirectory.size());
    if (arc == NO_ERROR && Places.empty())
    {
        if (DiagMaskWithoutMatch(run, strMask.c_str()))
            return;
        arc = ERROR_NO_MORE_FILES;
    }
    if (arc != NO_ERROR)
        throw Excpt((int)arc, "DosFindFirst");

    BSString strDir(strDirectory.c_str());
    for (size_t i : Places)
    {
        QLSourceFile *pFile = new QLSourceFile(run, Listing.Names[i].c_str(), strDir, run.cSourceFiles++, nullptr);
        if (run.ulVerbosity >= 3)
            printf("\nFound file \"%s\"", pFile->strFullPath.c_str());
        run.SourceFiles.Append(pFile);
    }
}

static void ParseArguments(QuilletRun &run, int argc, char *argv[])
{
    HostListings Listings;
    bool fMasks = false;
    for (int i = 1; i < argc; ++i)
    {
        // Paths on the command line take the host's separator right away.
        std::string strArg = hostPathFromArg(argv[i]);
        if (run.ulVerbosity >= 2)
        {
            printf("parsing arg \"%s\"\n", strArg.c_str());
            Flush();
        }
        if (strArg[0] == '-')
        {
            if (strArg.length() >= 2)
                ParseOptions(run, strArg.c_str());
        }
        else
        {
            AddSourceFiles(run, strArg, Listings);
            fMasks = true;
        }
    }
    // Masks that were reported one by one and matched nothing at all end
    // the run as a single mask without a match does.
    if (fMasks && !run.cSourceFiles)
        throw Excpt(ERROR_NO_MORE_FILES, "DosFindFirst");
}

static void WriteOutput(QuilletRun &run)
{
    if (run.fChangeLogOnly)
    {
        WriteChangeLog(run);
        return;
    }
    if (run.ulVerbosity >= 1)
        printf("\nWriting HTML output into \"./HTML\"...\n");
    Flush();
    // An existing directory is fine; pages that cannot be created are
    // reported one by one.
    DiagOutputFolder(run, "HTML", run.Output.CreateOutputFolder(G_pcszOutputDir));
    for (QLSourceFile *pFile : run.SourceFiles)
        pFile->WriteHTML();
    WriteIndices(run);
    if (run.fWebPages)
        WriteWebFiles(run);
}

// Waits for the outputs still being written. When some could not be
// written, says how many and returns the code of the first of them (for an
// HTML folder that could not be created, the code of its first page);
// otherwise 0.
static int EndOutput(QuilletRun &run)
{
    ULONG cFailed = 0;
    ULONG ulCode = run.Output.FinishOutput(&cFailed);
    if (!cFailed)
        return 0;
    if (cFailed == 1)
        printf("\nquillet: 1 output file was not written.\n");
    else
        printf("\nquillet: %u output files were not written.\n", (unsigned)cFailed);
    Flush();
    return (int)ulCode;
}

static int RunPasses(QuilletRun &run)
{
    if (run.ulVerbosity >= 1)
        printf("Analyzing %d files...\n", (int)run.cSourceFiles);
    Flush();
    // The pages of a file are known once it is analysed (unless prototypes
    // are merged later, which takes some of them away): they are created
    // while the other files are analysed. The analysis reads only source
    // files, which are no pages.
    bool fForeseeEarly = !run.fChangeLogOnly && !run.fPrototypes;
    if (fForeseeEarly)
    {
        run.Output.ForeseeOutputFolder(G_pcszOutputDir);
        // as many kept open as the limits allow: how many pages come is
        // not known yet
        run.Output.ExpectForeseenOutputs((size_t)-1);
    }
    fForeseeEarly = fForeseeEarly && run.Output.OutputsForeseen();
    // Headers found on the way join the list and are reached by this loop.
    run.pcszPass = "analysis";
    for (QLSourceFile *pFile : run.SourceFiles)
    {
        ULONG ulFirstClass = run.Classes.Count();
        pFile->Analyze();
        if (fForeseeEarly)
            ForeseeAnalysedPages(run, pFile, ulFirstClass);
    }
    if (run.fPrototypes)
        MergePrototypes(run);
    ReleaseRawComments(run);
    // Nothing reads files after the analysis: the pages can be created
    // while the references are resolved.
    if (!run.fChangeLogOnly && run.fPrototypes)
    {
        run.Output.ForeseeOutputFolder(G_pcszOutputDir);
        if (run.Output.OutputsForeseen())
            ForeseePages(run);
    }
    if (run.Output.OutputsForeseen())
    {
        ForeseeIndices(run);
        run.Output.CreateForeseenOutputs();
    }

    run.pcszPass = "class hierarchies";
    ResolveClassHierarchies(run);
    run.pcszPass = "method tables";
    ResolveMethodTables(run);
    run.pcszPass = "cross-references";
    if (run.fResolveRefs)
        ResolveCrossReferences(run);
    run.pcszPass = run.fChangeLogOnly ? "change log" : "HTML output";
    WriteOutput(run);
    // The pages have taken their links: the index goes.
    run.pLinkIndex.reset();
    int iExit = EndOutput(run);
    ReportSharedShortNames(run);
    return iExit;
}

static int ReportDosError(int iErrorCode, const char *pcszContext)
{
    printf("\n\nquillet: DOS error %d occured.\n    Context: %s\n    Type 'help %d' to get more info.",
           iErrorCode, pcszContext, iErrorCode);
    Flush();
    return iErrorCode;
}

static int Run(QuilletRun &run, int argc, char *argv[])
{
    int iExit = 0;
    try
    {
        if (argc < 2)
            Explain(nullptr, TRUE);
        run.pcszPass = "command line";
        ParseArguments(run, argc, argv);
        if (run.cSourceFiles)
            iExit = RunPasses(run);
    }
    catch (const Excpt &e)
    {
        run.Output.FinishOutput(nullptr);
        return ReportDosError(e.iErrorCode, e.strContext.c_str());
    }
    catch (const std::bad_alloc &)
    {
        run.Output.FinishOutput(nullptr);
        // No string is built here: there may be no memory for it.
        char szContext[64];
        snprintf(szContext, sizeof(szContext), "out of memory in pass: %s", run.pcszPass);
        return ReportDosError(ERROR_NOT_ENOUGH_MEMORY, szContext);
    }
    catch (...)
    {
        run.Output.FinishOutput(nullptr);
        printf("\nquillet: main() caught an undefined exception. Terminating.\n");
        Flush();
        return 1;
    }
    Flush();
    return iExit;
}

int RunQuillet(QuilletRun &run, int argc, char *argv[])
{
    run.Output.SetFileSystem(run.Outputs());
    int iExitCode = Run(run, argc, argv);
    if (run.fDiagnostics)
        DiagFinish(run);
    return DiagExitCode(run, iExitCode);
}

int QuilletMain(int argc, char *argv[])
{
    QuilletRun run;
    return RunQuillet(run, argc, argv);
}
