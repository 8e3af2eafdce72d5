// Test support for the reset functions of the programs: runs a program's
// main once in a fresh process (the built binary) and once or more inside
// the test process, each time in a folder of its own that starts with the
// same files, and records what the run printed and what the folder holds
// afterwards, so that the records can be compared exactly.
#ifndef LIB_RERUN_TEST_H
#define LIB_RERUN_TEST_H

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "lib/hostfs.h"
#include "lib/testdir.h"

namespace rerun {

// File name -> content; names may hold "/" for subfolders.
typedef std::map<std::string, std::string> Files;

inline std::string ReadWhole(const std::string &strPath)
{
    std::ifstream in(strPath, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Puts Input into the new folder dir.
inline std::string FillFolder(const TestDir &dir, const Files &Input)
{
    if (!dir.Ok())
        abort();
    for (const auto &f : Input)
    {
        std::filesystem::path p = std::filesystem::path(dir.Name()) / f.first;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << f.second;
    }
    return dir.Name();
}

// Exit code, standard output and every file of the folder after a run.
inline std::string Record(int iExit, const std::string &strDir, const std::string &strOut)
{
    std::vector<std::string> Names;
    for (const auto &e : std::filesystem::recursive_directory_iterator(strDir))
        if (e.is_regular_file())
            Names.push_back(std::filesystem::relative(e.path(), strDir).string());
    std::sort(Names.begin(), Names.end());
    std::string str = "exit " + std::to_string(iExit) + "\n--- stdout\n" + strOut;
    for (const auto &n : Names)
        str += "\n--- " + n + "\n" + ReadWhole(strDir + "/" + n);
    return str;
}

// Runs the binary (a path relative to the test's start folder, which is
// the build folder) with Args in a new folder holding Input.
inline std::string RunFresh(const std::string &strBinary, const Files &Input,
                            const std::vector<std::string> &Args)
{
    std::string strBin = std::filesystem::absolute(strBinary).string();
    TestDir dir("rerun_test");
    std::string strDir = FillFolder(dir, Input);
    std::string strOutFile = strDir + ".stdout";
    fflush(stdout);
    pid_t pid = fork();
    if (pid == 0)
    {
        int fd = open(strOutFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0 || dup2(fd, 1) < 0 || chdir(strDir.c_str()) != 0)
            _exit(127);
        std::vector<char *> argv;
        argv.push_back((char *)strBin.c_str());
        for (const auto &a : Args)
            argv.push_back((char *)a.c_str());
        argv.push_back(nullptr);
        execv(strBin.c_str(), argv.data());
        _exit(127);
    }
    int iStatus = 0;
    waitpid(pid, &iStatus, 0);
    std::string strOut = ReadWhole(strOutFile);
    std::filesystem::remove(strOutFile);
    int iExit = WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : 128 + WTERMSIG(iStatus);
    return Record(iExit, strDir, strOut);
}

// Runs fnMain (a program's main) inside this process with Args, in a new
// folder holding Input. The exit code is cut to eight bits as a shell
// would see it.
inline std::string RunHere(const std::function<int(int, char **)> &fnMain,
                           const std::string &strProgram, const Files &Input,
                           const std::vector<std::string> &Args)
{
    TestDir dir("rerun_test");
    std::string strDir = FillFolder(dir, Input);
    std::string strOutFile = strDir + ".stdout";
    std::string strOldDir = std::filesystem::current_path().string();
    fflush(stdout);
    int fdSaved = dup(1);
    int fd = open(strOutFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, 1);
    close(fd);
    if (chdir(strDir.c_str()) != 0)
        abort();
    std::vector<std::string> Copies(Args);
    std::vector<char *> argv;
    std::string strName = strProgram;
    argv.push_back(&strName[0]);
    for (auto &a : Copies)
        argv.push_back(&a[0]);
    argv.push_back(nullptr);
    int iExit = fnMain((int)argv.size() - 1, argv.data()) & 0xFF;
    fflush(stdout);
    dup2(fdSaved, 1);
    close(fdSaved);
    if (chdir(strOldDir.c_str()) != 0)
        abort();
    std::string strOut = ReadWhole(strOutFile);
    std::filesystem::remove(strOutFile);
    return Record(iExit, strDir, strOut);
}

// Runs fnMain (a program's main that takes a file system) inside this
// process with Args on files in memory holding Input, the current folder
// an empty one: the same record as RunHere, of the files in memory. A file
// the run left on disk shows at the end of the record.
inline std::string RunInMemory(const std::function<int(int, char **, MemoryFs *)> &fnMain,
                               const std::string &strProgram, const Files &Input,
                               const std::vector<std::string> &Args)
{
    MemoryFs fs;
    for (const auto &f : Input)
        fs.PutFile(f.first, f.second);
    TestDir dir("rerun_test", true);
    if (!dir.Ok())
        abort();
    std::string strOutFile = dir.Name() + ".stdout";
    fflush(stdout);
    int fdSaved = dup(1);
    int fd = open(strOutFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, 1);
    close(fd);
    std::vector<std::string> Copies(Args);
    std::vector<char *> argv;
    std::string strName = strProgram;
    argv.push_back(&strName[0]);
    for (auto &a : Copies)
        argv.push_back(&a[0]);
    argv.push_back(nullptr);
    int iExit = fnMain((int)argv.size() - 1, argv.data(), &fs) & 0xFF;
    fflush(stdout);
    dup2(fdSaved, 1);
    close(fdSaved);
    std::string strOut = ReadWhole(strOutFile);
    std::filesystem::remove(strOutFile);
    std::string str = "exit " + std::to_string(iExit) + "\n--- stdout\n" + strOut;
    for (const std::string &strPath : fs.Paths())
        str += "\n--- " + strPath + "\n" + *fs.File(strPath);
    for (const auto &e : std::filesystem::recursive_directory_iterator(dir.Name()))
        str += "\n--- on disk: " + e.path().filename().string();
    return str;
}

} // namespace rerun

#endif
