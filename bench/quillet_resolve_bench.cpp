// Times quillet's analysis and its three resolution passes on one project
// (such as the output of bench/quillet_gen.py), without writing any page.
//
// usage: quillet_resolve_bench DIR
//
// Every *.c and *.cpp file of DIR is a source file, in name order, as the
// masks "*.c" "*.cpp" would give them; headers come in through their
// @@header tags. The passes' own progress output is discarded; the times
// go to standard error as "analysis S resolution S total S" in seconds,
// followed by the number of declarations.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>
#include <unistd.h>

#include "quillet/model.h"
#include "quillet/resolve.h"
#include "quillet/run.h"

static double Seconds(std::chrono::steady_clock::time_point t0,
                      std::chrono::steady_clock::time_point t1)
{
    return std::chrono::duration<double>(t1 - t0).count();
}

int main(int argc, char *argv[])
{
    if (argc != 2 || chdir(argv[1]) != 0)
    {
        fprintf(stderr, "usage: quillet_resolve_bench DIR\n");
        return 2;
    }
    std::vector<std::string> Names;
    for (const auto &Entry : std::filesystem::directory_iterator("."))
    {
        std::string strName = Entry.path().filename().string();
        std::string strExt = Entry.path().extension().string();
        if (Entry.is_regular_file() && (strExt == ".c" || strExt == ".cpp"))
            Names.push_back(strName);
    }
    std::sort(Names.begin(), Names.end());
    if (!freopen("/dev/null", "w", stdout))
        return 1;

    QuilletRun run;
    run.ulVerbosity = 0;
    for (const std::string &strName : Names)
    {
        QLSourceFile *pFile = new QLSourceFile(run, strName.c_str(), "", run.cSourceFiles++, nullptr);
        run.SourceFiles.Append(pFile);
    }

    auto t0 = std::chrono::steady_clock::now();
    for (QLSourceFile *pFile : run.SourceFiles)   // reaches the headers appended meanwhile
        pFile->Analyze();
    auto t1 = std::chrono::steady_clock::now();
    ResolveClassHierarchies(run);
    ResolveMethodTables(run);
    ResolveCrossReferences(run);
    auto t2 = std::chrono::steady_clock::now();

    fprintf(stderr, "analysis %.3f resolution %.3f total %.3f declarations %u\n",
            Seconds(t0, t1), Seconds(t1, t2), Seconds(t0, t2), (unsigned)run.Declarations.Count());
    return 0;
}
