// quilletReset: one process running several documenter runs in a row gives
// each run exactly the output of a fresh process.
#include "quillet/reset.h"

#include <gtest/gtest.h>

#include "lib/rerun_test.h"
#include "quillet/driver.h"
#include "quillet/output_current.h"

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
     "/*\n *@@ ONE_MAX:\n *      the largest value.\n */\n#define ONE_MAX 5\n"
     "/*\n *@@ one_type:\n *      a structure.\n */\n"
     "typedef struct _ONE\n{\n    int i;\n} ONE;\n"},
};

TEST(QuilletReset, EveryRunInOneProcessEqualsAFreshProcess)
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
        {"*.c"},
        {"*.c"},
    };
    for (size_t i = 0; i < Runs.size(); ++i)
    {
        SCOPED_TRACE("run " + std::to_string(i));
        std::string strFresh = rerun::RunFresh("quillet/quillet", PROJECT, Runs[i]);
        std::string strHere = rerun::RunHere(QuilletMain, "quillet", PROJECT, Runs[i]);
        quilletReset();
        EXPECT_EQ(strFresh, strHere);
        // The runs must be worth comparing: pages or the change log exist.
        EXPECT_NE(std::string::npos, strHere.find(i == 2 ? "--- CHANGELOG" : "--- HTML/index.htm"));
    }
}

// The reset also returns the output to its writer thread after a run that
// wrote on the calling thread: the thread shows in /proc while a page waits.
TEST(QuilletReset, OutputGoesBackToTheWriterThread)
{
    auto Threads = [] {
        std::string str = rerun::ReadWhole("/proc/self/status");
        size_t i = str.find("Threads:");
        return i == std::string::npos ? -1 : atoi(str.c_str() + i + 8);
    };
    char szPage[] = "/tmp/quillet-reset-XXXXXX";
    ASSERT_GE(mkstemp(szPage), 0);
    int cThreads = Threads();
    TheOutput().SetOutputWriters(0);
    quilletReset();
    FILE *pFile = TheOutput().OpenOutputFile(szPage);
    TheOutput().CloseOutputFile(pFile, szPage);
    EXPECT_EQ(cThreads + 1, Threads());
    quilletReset();
    EXPECT_EQ(cThreads, Threads());
    remove(szPage);
}

} // namespace
