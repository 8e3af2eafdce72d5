// One process running several documenter runs in a row: each run has a run
// of its own and gives exactly the output of a fresh process.
#include <gtest/gtest.h>

#include "lib/rerun_test.h"
#include "quillet/driver.h"
#include "quillet/run.h"

namespace {

// Two sources and a header in a subfolder reached through -i, with nested
// categories, a glossary entry, functions, a class hierarchy with methods,
// defines, a pseudo-SOM class, change-log and review entries and a comment
// that -W reports: every kind of entity, list and counter of the model gets
// filled.
const rerun::Files PROJECT = {
    {"one.c",
     "/*\n"
     " *@@sourcefile one.c:\n"
     " *      the first file; see Shape and two_func.\n"
     " *@@header \"one.h\"\n"
     " *@@somclass Folder fdr_\n"
     " *@@added V1.0.0 (2025-01-02) [ann]\n"
     " *@@reviewed V1.0.1 (2025-02-03) [bob]: fine.\n"
     " */\n"
     "/*\n *@@category: Top\\Middle\\Low\n *      the low category.\n */\n"
     "/*\n *@@gloss: gl_term glossary term\n *      a term used by one_func.\n */\n"
     "/*\n *@@ one_func:\n *      uses @gl_term and ONE_MAX.\n"
     " *@@changed V1.1.0 (2025-03-04) [ann]: faster.\n */\n"
     "int one_func(int a,   // in: first\n             char *b) // out: second\n{\n}\n"
     "/*\n *@@ fdr_Open:\n *      opens a Folder.\n */\n"
     "void fdr_Open(void)\n{\n}\n"},
    {"two.c",
     "/*\n *@@category: Top\\Other\n */\n"
     "/*\n *@@ Shape:\n *      a shape.\n */\n"
     "class Shape\n{\n    /*\n     *@@ Area:\n     *      the area.\n     */\n"
     "    virtual int Area()\n    {\n    }\n};\n"
     "/*\n *@@ Box:\n *      a Shape with corners.\n */\n"
     "class Box : public Shape\n{\n    /*\n     *@@ Area:\n     *      w*h.\n     */\n"
     "    virtual int Area()\n    {\n    }\n};\n"
     "/*\n *@@ two_func:\n *      calls one_func on a Box.\n"
     " *@@added V0.9.0 (2024-12-31) [bob]\n */\n"
     "long two_func(void)\n{\n}\n"
     "/*\n *@@ TWO_MAX:\n *      a limit.\n */\n#define TWO_MAX 3\n"
     "/*\n *@@ orphan:\n *      documents nothing, which -W reports.\n */\n"},
    {"inc/one.h",
     "/*\n *@@sourcefile one.h:\n *      the header.\n */\n"
     "/*\n *@@ one_func:\n *      declared here.\n"
     " *@@added V0.8.0 (2024-11-30) [cy]\n */\n"
     "int one_func(int a, char *b);\n"
     "/*\n *@@ ONE_MAX:\n *      the largest value.\n */\n#define ONE_MAX 5\n"
     "/*\n *@@ one_type:\n *      a structure.\n */\n"
     "typedef struct _ONE\n{\n    int i;\n} ONE;\n"},
};

TEST(QuilletRun, EveryRunInOneProcessEqualsAFreshProcess)
{
    setenv("SOURCE_DATE_EPOCH", "1767225600", 1);
    // Settings, include paths, the model and the lookups of one run must
    // not reach into the next: every option is given once and then left out.
    const std::vector<std::vector<std::string>> Runs = {
        {"-H", "-iinc", "-v3", "-W", "-E", "*.c"},
        {"-W", "two.c"},
        {"-C", "-iinc", "*.c"},
        {"-E", "-iinc", "*.c"},
        {"-iinc", "*.c"},
        {"-W", "-R", "two.c"},
        {"-p", "-l", "-S", "-iinc", "*.c", "inc/*.h"},
        {"*.c"},
        {"*.c"},
    };
    for (size_t i = 0; i < Runs.size(); ++i)
    {
        SCOPED_TRACE("run " + std::to_string(i));
        std::string strFresh = rerun::RunFresh("quillet/quillet", PROJECT, Runs[i]);
        std::string strHere = rerun::RunHere(QuilletMain, "quillet", PROJECT, Runs[i]);
        EXPECT_EQ(strFresh, strHere);
        // The runs must be worth comparing: pages or the change log exist.
        EXPECT_NE(std::string::npos, strHere.find(i == 2 ? "--- CHANGELOG" : "--- HTML/index.htm"));
    }
}

// Written on the calling thread, the output is the same.
TEST(QuilletRun, WithoutTheWriterThreadTheOutputIsTheSame)
{
    setenv("SOURCE_DATE_EPOCH", "1767225600", 1);
    const std::vector<std::string> Args = {"-W", "-iinc", "*.c"};
    std::string strFresh = rerun::RunFresh("quillet/quillet", PROJECT, Args);
    QuilletRun run;
    run.Output.SetOutputWriters(0);
    std::string strHere = rerun::RunHere(
        [&run](int argc, char **argv) { return RunQuillet(run, argc, argv); }, "quillet",
        PROJECT, Args);
    EXPECT_EQ(strFresh, strHere);
    EXPECT_NE(std::string::npos, strHere.find("--- HTML/index.htm"));
}

// A run that wrote on the calling thread leaves nothing of that behind: the
// next run writes on a writer thread again, which shows in /proc while a
// page waits, and is gone with its run.
TEST(QuilletRun, AFreshRunHasItsWriterThread)
{
    auto Threads = [] {
        std::string str = rerun::ReadWhole("/proc/self/status");
        size_t i = str.find("Threads:");
        return i == std::string::npos ? -1 : atoi(str.c_str() + i + 8);
    };
    char szPage[] = "/tmp/quillet-fresh-run-XXXXXX";
    ASSERT_GE(mkstemp(szPage), 0);
    int cThreads = Threads();
    {
        QuilletRun run;
        run.Output.SetOutputWriters(0);
        FILE *pFile = run.Output.OpenOutputFile(szPage);
        run.Output.CloseOutputFile(pFile, szPage);
        EXPECT_EQ(cThreads, Threads());
    }
    {
        QuilletRun run;
        FILE *pFile = run.Output.OpenOutputFile(szPage);
        run.Output.CloseOutputFile(pFile, szPage);
        EXPECT_EQ(cThreads + 1, Threads());
        run.Output.FinishOutput(nullptr);
    }
    EXPECT_EQ(cThreads, Threads());
    remove(szPage);
}

// A run on files in memory gives what a fresh process gives on disk: the
// same standard output, the same pages, made by the writer thread and the
// thread that makes files ahead, and nothing on disk.
TEST(QuilletRun, OnFilesInMemoryEqualsTheDisk)
{
    setenv("SOURCE_DATE_EPOCH", "1767225600", 1);
    const std::vector<std::vector<std::string>> Runs = {
        {"-H", "-iinc", "-v3", "-W", "-E", "*.c"},
        {"-C", "-iinc", "*.c"},
        {"-p", "-l", "-S", "-iinc", "*.c", "inc/*.h"},
        {"-v0", "one.c"},
        {"-Sstyle.css", "-iinc", "*.c"},
        {"-Smissing.css", "*.c"},
        {"missing/*.c"},
    };
    rerun::Files Input = PROJECT;
    Input["style.css"] = "body { color: teal; }\n";
    auto fnMain = [](int argc, char **argv, MemoryFs *pFs) {
        QuilletRun run;
        run.UseFiles(*pFs);
        return RunQuillet(run, argc, argv);
    };
    for (const auto &Args : Runs)
    {
        SCOPED_TRACE(Args.back());
        std::string strInMemory = rerun::RunInMemory(fnMain, "quillet", Input, Args);
        EXPECT_EQ(rerun::RunFresh("quillet/quillet", Input, Args), strInMemory);
        bool fPages = Args[0] != "-C" && Args[0] != "missing/*.c" && Args[0] != "-Smissing.css";
        EXPECT_EQ(fPages, strInMemory.find("--- HTML/index.htm\n<") != std::string::npos);
    }
}

// Runs into the outputs of an earlier run in memory: the same project
// leaves every page as it was, a changed comment gives the pages of a run
// into an empty file system (a page written over is neither stale nor
// longer than its text).
TEST(QuilletRun, InMemoryARunOverAnEarlierOneGivesTheFreshPages)
{
    setenv("SOURCE_DATE_EPOCH", "1767225600", 1);
    auto Run = [](MemoryFs &fs) {
        std::vector<std::string> Args = {"quillet", "-v0", "-iinc", "*.c"};
        std::vector<char *> argv;
        for (std::string &a : Args)
            argv.push_back(&a[0]);
        argv.push_back(nullptr);
        QuilletRun run;
        run.UseFiles(fs);
        fflush(stdout);
        return RunQuillet(run, (int)Args.size(), argv.data());
    };
    auto Files = [](const MemoryFs &fs) {
        std::vector<std::pair<std::string, std::string>> Result;
        for (const std::string &strPath : fs.Paths())
            Result.emplace_back(strPath, *fs.File(strPath));
        return Result;
    };
    MemoryFs fs;
    for (const auto &f : PROJECT)
        fs.PutFile(f.first, f.second);
    ASSERT_EQ(Run(fs), 0);
    auto First = Files(fs);
    ASSERT_GT(First.size(), PROJECT.size() + 5);
    ASSERT_EQ(Run(fs), 0);
    EXPECT_EQ(First, Files(fs));

    std::string strChanged = fs.File("two.c") ? *fs.File("two.c") : "";
    size_t ofs = strChanged.find("a limit.");
    ASSERT_NE(ofs, std::string::npos);
    strChanged.replace(ofs, 8, "a cap.");
    fs.PutFile("two.c", strChanged);
    ASSERT_EQ(Run(fs), 0);
    MemoryFs Fresh;
    for (const auto &f : PROJECT)
        Fresh.PutFile(f.first, f.first == "two.c" ? strChanged : f.second);
    ASSERT_EQ(Run(Fresh), 0);
    EXPECT_EQ(Files(Fresh), Files(fs));
    EXPECT_NE(First, Files(fs));
}

} // namespace
