// One process running several replacements in a row: each run has a run
// context of its own and gives exactly the output of a fresh process.
#include <gtest/gtest.h>

#include "fettle/fettle.h"
#include "lib/rerun_test.h"

namespace {

const rerun::Files TEXTS = {
    {"a.txt", "one \"two\" one\r\nthree one"},
    {"b.txt", "no match here\n"},
    {"c.dat", "one-one-one"},
};

TEST(FettleRun, EveryRunInOneProcessEqualsAFreshProcess)
{
    // Settings, strings, the search table and the count of one run must not
    // reach into the next: the options are given once and then left out,
    // and each search string is another.
    const std::vector<std::vector<std::string>> Runs = {
        {"-twr", "*.txt", "one", "1"},
        {"-q", "*.*", "\\qtwo\\q", "2"},
        {"*.*", "one", "\\-"},
        {"*.*", "e", "E"},
        {"*.*", "e", "E"},
    };
    for (size_t i = 0; i < Runs.size(); ++i)
    {
        SCOPED_TRACE("run " + std::to_string(i));
        std::string strFresh = rerun::RunFresh("fettle/fettle", TEXTS, Runs[i]);
        std::string strHere = rerun::RunHere(
            [](int argc, char **argv) { return RunFettle(argc, argv); }, "fettle", TEXTS, Runs[i]);
        EXPECT_EQ(strFresh, strHere);
        EXPECT_NE(std::string::npos, strHere.find("Total strings replaced"));
    }
}

// On files in memory a run gives what it gives on disk, also through the
// subfolders of -r, and nothing is written to the disk.
TEST(FettleRun, OnFilesInMemoryEqualsTheDisk)
{
    rerun::Files Tree = TEXTS;
    Tree["sub/d.txt"] = "one one";
    Tree["sub/deeper/e.txt"] = "xone";
    Tree[".hidden/f.txt"] = "one";
    const std::vector<std::vector<std::string>> Runs = {
        {"*.txt", "one", "1"},
        {"-r", "*.txt", "one", "\\-"},
        {"-rt", "sub/*.*", "one", "1"},
        {"-w", "*.*", "one", "1"},
        {"missing/*.txt", "one", "1"},
    };
    auto fnMain = [](int argc, char **argv, HostFs *pFs) { return RunFettle(argc, argv, pFs); };
    for (const auto &Args : Runs)
    {
        SCOPED_TRACE(Args[0] + " " + Args[1]);
        EXPECT_EQ(rerun::RunFresh("fettle/fettle", Tree, Args),
                  rerun::RunInMemory(fnMain, "fettle", Tree, Args));
    }
}

} // namespace
