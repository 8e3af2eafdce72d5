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
        std::string strHere = rerun::RunHere([](int argc, char **argv) { return RunFettle(argc, argv); }, "fettle", TEXTS, Runs[i]);
        EXPECT_EQ(strFresh, strHere);
        EXPECT_NE(std::string::npos, strHere.find("Total strings replaced"));
    }
}

} // namespace
