// Shared pieces of the fuzz targets.
#include "fuzz/fuzz_support.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "lib/host.h"

const char FUZZ_SEPARATOR[] = "\n%%%%\n";

static std::string G_strScratch;
static int G_fdStart = -1;
// What fuzzPutInput put into the scratch folder, by name. The entries stay
// and keep their room, so that a run allocates for them no more than it
// frees (libFuzzer looks for a leak after every run that does).
struct PutInput
{
    std::string strName;
    bool fKnown = false;     // the folder holds what the entry says
    bool fPresent = false;   // a file with strData, or no file
    std::string strData;
};
static std::vector<PutInput> G_Inputs;
// The folders fuzzPutFolder made since the scratch folder was last emptied.
static std::vector<std::string> G_Folders;

static void RemoveTree(const std::string &strPath)
{
    if (DIR *pDir = opendir(strPath.c_str()))
    {
        while (struct dirent *pEntry = readdir(pDir))
        {
            if (!strcmp(pEntry->d_name, ".") || !strcmp(pEntry->d_name, ".."))
                continue;
            std::string strChild = strPath + "/" + pEntry->d_name;
            struct stat st;
            if (lstat(strChild.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            {
                RemoveTree(strChild);
                rmdir(strChild.c_str());
            }
            else
                unlink(strChild.c_str());
        }
        closedir(pDir);
    }
}

static void RemoveScratch()
{
    if (G_strScratch.empty())
        return;
    RemoveTree(G_strScratch);
    rmdir(G_strScratch.c_str());
}

void fuzzEnterScratch(const char *pcszTarget)
{
    if (G_strScratch.empty())
    {
        G_fdStart = open(".", O_RDONLY | O_DIRECTORY);
        struct stat st;
        std::string strBase =
            (stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode)) ? "/dev/shm" : "/tmp";
        std::string strTemplate = strBase + "/fuzz_" + pcszTarget + "_XXXXXX";
        std::vector<char> Name(strTemplate.begin(), strTemplate.end());
        Name.push_back('\0');
        if (G_fdStart < 0 || !mkdtemp(Name.data()))
            fuzzFail("cannot make the scratch folder %s", Name.data());
        G_strScratch = Name.data();
        atexit(RemoveScratch);
    }
    if (chdir(G_strScratch.c_str()) != 0)
        fuzzFail("cannot enter the scratch folder %s", G_strScratch.c_str());
}

void fuzzLeaveScratch()
{
    static unsigned s_cRuns = 0;
    if (++s_cRuns % 1024 == 0)
    {
        RemoveTree(G_strScratch);
        for (PutInput &Input : G_Inputs)
            Input.fKnown = false;
        G_Folders.clear();
    }
    if (fchdir(G_fdStart) != 0)
        fuzzFail("cannot go back to the start folder");
}

std::vector<std::string> fuzzSplit(const uint8_t *pData, size_t cb, size_t cMax)
{
    std::string strAll((const char *)pData, cb);
    std::vector<std::string> Parts;
    size_t cbSep = strlen(FUZZ_SEPARATOR);
    size_t ulPos = 0;
    while (Parts.size() + 1 < cMax)
    {
        size_t ulSep = strAll.find(FUZZ_SEPARATOR, ulPos);
        if (ulSep == std::string::npos)
            break;
        Parts.push_back(strAll.substr(ulPos, ulSep - ulPos));
        ulPos = ulSep + cbSep;
    }
    Parts.push_back(strAll.substr(ulPos));
    return Parts;
}

// Without a stream: a stream would take two allocations and a buffer for
// every input of every run.
static void WriteFile(const char *pcszName, const std::string &strData)
{
    int fd = open(pcszName, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        fuzzFail("cannot write %s", pcszName);
    if (hostWriteAll(fd, strData.data(), strData.size()) != NO_ERROR)
        fuzzFail("cannot write %s", pcszName);
    if (close(fd) != 0)
        fuzzFail("cannot write %s", pcszName);
}

void fuzzPutFile(const char *pcszName, const std::string *pstrData)
{
    if (pstrData)
        WriteFile(pcszName, *pstrData);
    else if (unlink(pcszName) != 0 && errno != ENOENT)
        fuzzFail("cannot remove %s", pcszName);
}

void fuzzPutInput(const char *pcszName, const std::string *pstrData)
{
    size_t i = 0;
    while (i < G_Inputs.size() && G_Inputs[i].strName != pcszName)
        ++i;
    if (i == G_Inputs.size())
    {
        G_Inputs.emplace_back();
        G_Inputs.back().strName = pcszName;
    }
    PutInput &Input = G_Inputs[i];
    if (Input.fKnown && Input.fPresent == (pstrData != nullptr)
        && (!pstrData || Input.strData == *pstrData))
        return;
    fuzzPutFile(pcszName, pstrData);
    Input.fKnown = true;
    Input.fPresent = pstrData != nullptr;
    if (pstrData)
        Input.strData = *pstrData;
}

void fuzzPutFolder(const char *pcszName)
{
    for (const std::string &strFolder : G_Folders)
        if (strFolder == pcszName)
            return;
    if (mkdir(pcszName, 0700) != 0 && errno != EEXIST)
        fuzzFail("cannot make the folder %s", pcszName);
    G_Folders.emplace_back(pcszName);
}

// Standard output of the runs: a stream made once, whose text is emptied
// for every run (a memory stream per run would cost its stream and the
// growing of its buffer every time).
static std::string G_strCaught;

static ssize_t CatchOutput(void *, const char *pData, size_t cb)
{
    G_strCaught.append(pData, cb);
    return (ssize_t)cb;
}

int fuzzRunMain(const std::function<int(int, char **)> &fnMain, const char *pcszProgram,
                const std::vector<std::string> &Args, std::string *pstrOut)
{
    std::vector<std::string> Copies;
    Copies.push_back(pcszProgram);
    Copies.insert(Copies.end(), Args.begin(), Args.end());
    std::vector<char *> argv;
    for (auto &str : Copies)
        argv.push_back(&str[0]);
    argv.push_back(nullptr);

    // The programs print through stdout; for the run it is a stream into
    // memory.
    static FILE *s_pCatch = nullptr;
    if (!s_pCatch)
    {
        cookie_io_functions_t Functions = {nullptr, CatchOutput, nullptr, nullptr};
        s_pCatch = fopencookie(nullptr, "w", Functions);
        if (!s_pCatch)
            fuzzFail("cannot make the stream for standard output");
    }
    G_strCaught.clear();
    fflush(stdout);
    FILE *pSaved = stdout;
    stdout = s_pCatch;
    int iExit = fnMain((int)argv.size() - 1, argv.data());
    fflush(s_pCatch);
    clearerr(s_pCatch);
    stdout = pSaved;
    *pstrOut = G_strCaught;
    return iExit;
}

void fuzzFail(const char *pcszFormat, ...)
{
    va_list args;
    va_start(args, pcszFormat);
    fputs("fuzz target: ", stderr);
    vfprintf(stderr, pcszFormat, args);
    fputs("\n", stderr);
    va_end(args);
    // libFuzzer writes the input into the folder it was started in.
    if (G_fdStart >= 0 && fchdir(G_fdStart) != 0)
        fputs("fuzz target: cannot go back to the start folder\n", stderr);
    abort();
}
