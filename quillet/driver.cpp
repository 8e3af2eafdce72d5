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
#include "lib/progexit.h"
#include "quillet/analysis.h"
#include "quillet/changelog.h"
#include "quillet/diagnostics.h"
#include "quillet/indices.h"
#include "quillet/model.h"
#include "quillet/output_current.h"
#include "quillet/pages.h"
#include "quillet/prototypes.h"
#include "quillet/resolve.h"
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

// The pass that runs, named in the message when memory runs out.
static const char *s_pcszPass = "command line";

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
// joins G_IncludePaths in command-line order.
static void ParseIncludePaths(const char *pcszList)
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
            if (G_ulVerbosity >= 2)
            {
                printf("    include path \"%s\"\n", pstrPath->c_str());
                Flush();
            }
            G_IncludePaths.Append(pstrPath);
        }
        if (!pcszSep)
            break;
        pcszElement = pcszSep + 1;
    }
}

// An option group: every character after the dash is one letter.
static void ParseOptions(const char *pcszArg)
{
    for (const char *p = pcszArg + 1; *p; ++p)
    {
        switch (*p)
        {
        case 'C':
            G_fResolveRefs = FALSE;
            G_fChangeLogOnly = TRUE;
            break;
        case 'H':
            G_fHeadersInIndex = TRUE;
            break;
        case 'R':
            G_fResolveRefs = FALSE;
            break;
        case 'W':
        case 'E':
            DiagEnable(*p == 'E');
            break;
        case 'p':
            G_fPrototypes = TRUE;
            break;
        case 'l':
            G_fShortLinks = TRUE;
            break;
        case 'h':
            Explain(nullptr, TRUE);
        case 'S':
            // the rest of the argument names the user's stylesheet
            WebEnable(p + 1);
            return;
        case 'i':
            if (!p[1])
                Explain("Syntax error with -i parameter.", FALSE);
            ParseIncludePaths(p + 1);
            return;
        case 'v':
            if (p[1] < '0' || p[1] > '5')
                Explain("Invalid verbosity level specified.", FALSE);
            G_ulVerbosity = (ULONG)(p[1] - '0');
            ++p;
            break;
        default:
            Explain("Invalid option specified.", FALSE);
        }
    }
}

// The plain files of one directory, listed once for all the file masks of
// a command line that name it: a command line with a name per source file
// would otherwise read the whole directory once per name. The directory
// does not change while the arguments are parsed.
struct FolderListing
{
    bool fRead = false;
    APIRET arc = NO_ERROR;
    std::vector<std::string> Names;   // in the order of the listing
    // The places in Names of each name in ASCII lower case, for masks
    // without wildcards (made when the first of them comes).
    std::unordered_multimap<std::string, size_t> Folded;
};
typedef std::unordered_map<std::string, FolderListing> FolderListings;

static FolderListing &ListFolder(FolderListings &Listings, const std::string &strDirectory)
{
    FolderListing &Listing = Listings[strDirectory];
    if (Listing.fRead)
        return Listing;
    Listing.fRead = true;
    HHOSTFIND hFind = nullptr;
    PCSZ pcszName = nullptr;
    Listing.arc = hostFindFirst((strDirectory + "*").c_str(), &hFind, &pcszName);
    for (APIRET arc = Listing.arc; arc == NO_ERROR; arc = hostFindNext(hFind, &pcszName))
        Listing.Names.emplace_back(pcszName);
    hostFindClose(hFind);
    return Listing;
}

static std::string FoldCase(const char *pcsz)
{
    std::string str(pcsz);
    for (char &c : str)
        c = (char)tolower((unsigned char)c);
    return str;
}

// The places in the listing of the names that pcszPattern matches, in the
// listing's order. A pattern without wildcards matches its name in any
// case, and one ending in "." the name without that period as well: those
// are looked up, not searched for.
static std::vector<size_t> MatchListing(FolderListing &Listing, const char *pcszPattern)
{
    std::vector<size_t> Places;
    if (strpbrk(pcszPattern, "*?"))
    {
        for (size_t i = 0; i < Listing.Names.size(); ++i)
            if (hostMatchMask(pcszPattern, Listing.Names[i].c_str()))
                Places.push_back(i);
        return Places;
    }
    if (Listing.Folded.empty())
        for (size_t i = 0; i < Listing.Names.size(); ++i)
            Listing.Folded.emplace(FoldCase(Listing.Names[i].c_str()), i);
    std::string strKey = FoldCase(pcszPattern);
    for (int iKey = 0; iKey < 2; ++iKey)
    {
        auto Range = Listing.Folded.equal_range(strKey);
        for (auto it = Range.first; it != Range.second; ++it)
            if (hostMatchMask(pcszPattern, Listing.Names[it->second].c_str()))
                Places.push_back(it->second);
        if (strKey.empty() || strKey.back() != '.')
            break;
        strKey.pop_back();
    }
    std::sort(Places.begin(), Places.end());
    return Places;
}

// A file mask: every plain file that matches it becomes a source file, in
// the order of the listing. A mask without any match throws, unless
// diagnostics report it (then the masks together must match a file).
static void AddSourceFiles(const std::string &strMask, FolderListings &Listings)
{
    std::string strDirectory;
    size_t ulSlash = strMask.rfind('/');
    if (ulSlash != std::string::npos)
    {
        strDirectory = strMask.substr(0, ulSlash + 1);
        printf("%s\n", strDirectory.c_str());
    }

    FolderListing &Listing = ListFolder(Listings, strDirectory);
    // A folder without plain files has no match for any mask either.
    APIRET arc = Listing.arc;
    std::vector<size_t> Places;
    if (arc == NO_ERROR)
        Places = MatchListing(Listing, strMask.c_str() + strDirectory.size());
    if (arc == NO_ERROR && Places.empty())
    {
        if (DiagMaskWithoutMatch(strMask.c_str()))
            return;
        arc = ERROR_NO_MORE_FILES;
    }
    if (arc != NO_ERROR)
        throw Excpt((int)arc, "DosFindFirst");

    BSString strDir(strDirectory.c_str());
    for (size_t i : Places)
    {
        QLSourceFile *pFile = new QLSourceFile(Listing.Names[i].c_str(), strDir, G_cSourceFiles++, nullptr);
        if (G_ulVerbosity >= 3)
            printf("\nFound file \"%s\"", pFile->strFullPath.c_str());
        G_SourceFiles.Append(pFile);
    }
}

static void ParseArguments(int argc, char *argv[])
{
    FolderListings Listings;
    bool fMasks = false;
    for (int i = 1; i < argc; ++i)
    {
        // Paths on the command line take the host's separator right away.
        std::string strArg = hostPathFromArg(argv[i]);
        if (G_ulVerbosity >= 2)
        {
            printf("parsing arg \"%s\"\n", strArg.c_str());
            Flush();
        }
        if (strArg[0] == '-')
        {
            if (strArg.length() >= 2)
                ParseOptions(strArg.c_str());
        }
        else
        {
            AddSourceFiles(strArg, Listings);
            fMasks = true;
        }
    }
    // Masks that were reported one by one and matched nothing at all end
    // the run as a single mask without a match does.
    if (fMasks && !G_cSourceFiles)
        throw Excpt(ERROR_NO_MORE_FILES, "DosFindFirst");
}

static void WriteOutput()
{
    if (G_fChangeLogOnly)
    {
        WriteChangeLog();
        return;
    }
    if (G_ulVerbosity >= 1)
        printf("\nWriting HTML output into \"./HTML\"...\n");
    Flush();
    // An existing directory is fine; pages that cannot be created are
    // reported one by one.
    DiagOutputFolder("HTML", TheOutput().CreateOutputFolder(G_pcszOutputDir));
    for (QLSourceFile *pFile : G_SourceFiles)
        pFile->WriteHTML();
    WriteIndices();
    if (G_fWebPages)
        WriteWebFiles();
}

// Waits for the outputs still being written. When some could not be
// written, says how many and returns the code of the first of them (for an
// HTML folder that could not be created, the code of its first page);
// otherwise 0.
static int EndOutput()
{
    ULONG cFailed = 0;
    ULONG ulCode = TheOutput().FinishOutput(&cFailed);
    if (!cFailed)
        return 0;
    if (cFailed == 1)
        printf("\nquillet: 1 output file was not written.\n");
    else
        printf("\nquillet: %u output files were not written.\n", (unsigned)cFailed);
    Flush();
    return (int)ulCode;
}

static int RunPasses()
{
    if (G_ulVerbosity >= 1)
        printf("Analyzing %d files...\n", (int)G_cSourceFiles);
    Flush();
    // Headers found on the way join the list and are reached by this loop.
    s_pcszPass = "analysis";
    for (QLSourceFile *pFile : G_SourceFiles)
        pFile->Analyze();
    if (G_fPrototypes)
        MergePrototypes();
    ReleaseRawComments();
    // Nothing reads files after the analysis: the pages can be created
    // while the references are resolved.
    if (!G_fChangeLogOnly)
        TheOutput().ForeseeOutputFolder(G_pcszOutputDir);
    if (TheOutput().OutputsForeseen())
    {
        ForeseePages();
        ForeseeIndices();
        TheOutput().CreateForeseenOutputs();
    }

    s_pcszPass = "class hierarchies";
    ResolveClassHierarchies();
    s_pcszPass = "method tables";
    ResolveMethodTables();
    s_pcszPass = "cross-references";
    if (G_fResolveRefs)
        ResolveCrossReferences();
    s_pcszPass = G_fChangeLogOnly ? "change log" : "HTML output";
    WriteOutput();
    // The pages have taken their links: the index goes.
    ResetCrossLinkIndex();
    int iExit = EndOutput();
    ReportSharedShortNames();
    return iExit;
}

static int ReportDosError(int iErrorCode, const char *pcszContext)
{
    printf("\n\nquillet: DOS error %d occured.\n    Context: %s\n    Type 'help %d' to get more info.",
           iErrorCode, pcszContext, iErrorCode);
    Flush();
    return iErrorCode;
}

static int Run(int argc, char *argv[])
{
    int iExit = 0;
    try
    {
        if (argc < 2)
            Explain(nullptr, TRUE);
        s_pcszPass = "command line";
        ParseArguments(argc, argv);
        if (G_cSourceFiles)
            iExit = RunPasses();
    }
    catch (const Excpt &e)
    {
        TheOutput().FinishOutput(nullptr);
        return ReportDosError(e.iErrorCode, e.strContext.c_str());
    }
    catch (const std::bad_alloc &)
    {
        TheOutput().FinishOutput(nullptr);
        // No string is built here: there may be no memory for it.
        char szContext[64];
        snprintf(szContext, sizeof(szContext), "out of memory in pass: %s", s_pcszPass);
        return ReportDosError(ERROR_NOT_ENOUGH_MEMORY, szContext);
    }
    catch (...)
    {
        TheOutput().FinishOutput(nullptr);
        printf("\nquillet: main() caught an undefined exception. Terminating.\n");
        Flush();
        return 1;
    }
    Flush();
    return iExit;
}

// A string that could not get its memory must not go on as a shorter or
// empty text: the run ends through the out-of-memory report instead.
static void ThrowOutOfMemory()
{
    throw std::bad_alloc();
}

int QuilletMain(int argc, char *argv[])
{
    bsSetOutOfMemoryHandler(ThrowOutOfMemory);
    int iExitCode = Run(argc, argv);
    if (G_fDiagnostics)
        DiagFinish();
    return DiagExitCode(iExitCode);
}
