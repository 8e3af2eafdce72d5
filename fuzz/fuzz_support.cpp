// Shared pieces of the fuzz targets.
#include "fuzz/fuzz_support.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

const char FUZZ_SEPARATOR[] = "\n%%%%\n";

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
    abort();
}
