// A main for a fuzz target without libFuzzer: runs the target once over
// every file named on the command line and every file inside a folder named
// there (in name order), so that the committed corpus is replayed by the
// ordinary tests with the ordinary compiler. Any finding aborts the run.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t cb);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int *pargc, char ***pargv);

static void AddInputs(const std::string &strPath, std::vector<std::string> *pInputs)
{
    struct stat st;
    if (stat(strPath.c_str(), &st) != 0)
    {
        fprintf(stderr, "replay: cannot read %s\n", strPath.c_str());
        exit(2);
    }
    if (!S_ISDIR(st.st_mode))
    {
        pInputs->push_back(strPath);
        return;
    }
    std::vector<std::string> Names;
    if (DIR *pDir = opendir(strPath.c_str()))
    {
        while (struct dirent *pEntry = readdir(pDir))
            if (pEntry->d_name[0] != '.')
                Names.push_back(pEntry->d_name);
        closedir(pDir);
    }
    std::sort(Names.begin(), Names.end());
    for (const auto &strName : Names)
        AddInputs(strPath + "/" + strName, pInputs);
}

static std::vector<uint8_t> ReadFile(const std::string &strPath)
{
    std::vector<uint8_t> Data;
    FILE *pFile = fopen(strPath.c_str(), "rb");
    if (!pFile)
    {
        fprintf(stderr, "replay: cannot read %s\n", strPath.c_str());
        exit(2);
    }
    uint8_t ab[65536];
    size_t cb;
    while ((cb = fread(ab, 1, sizeof(ab), pFile)) > 0)
        Data.insert(Data.end(), ab, ab + cb);
    fclose(pFile);
    return Data;
}

int main(int argc, char *argv[])
{
    if (argc < 2)
    {
        fprintf(stderr, "usage: %s FILE_OR_FOLDER...\n", argv[0]);
        return 2;
    }
    // The paths are read before the target's set-up, which may change the
    // current folder.
    std::vector<std::string> Inputs;
    for (int i = 1; i < argc; ++i)
        AddInputs(argv[i], &Inputs);
    std::vector<std::vector<uint8_t>> Data;
    for (const auto &strPath : Inputs)
        Data.push_back(ReadFile(strPath));
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    for (size_t i = 0; i < Data.size(); ++i)
    {
        fprintf(stderr, "replay: %s\n", Inputs[i].c_str());
        LLVMFuzzerTestOneInput(Data[i].data(), Data[i].size());
    }
    fprintf(stderr, "replay: %zu inputs, no finding\n", Data.size());
    if (Data.empty())
        return 1;
    return 0;
}
