// Running out of memory: whichever allocation of a run fails, the run ends
// with code 8 and the message saying so, and the old output file stays as
// it was, with no other file left behind; a run whose allocations all
// succeed writes the same output as always.
#include "marlin/marlin.h"
#include "marlin/scratch_dir_test.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "lib/memory.h"

namespace {

class MemoryTest : public ScratchDirTest
{
protected:
    void SetUp() override
    {
        ScratchDirTest::SetUp();
        // A little of everything that allocates: defines and entities, a
        // conditional block, links to a page, to a missing page and to the
        // Internet, a picture, lists and a title.
        WriteFile("defs.h", "#define NAME \"the &KIND; book\"\n#define KIND small\n");
        WriteFile("index.htm",
                  "<HTML GROUP=2 XPOS=10% WIDTH=30%><HEAD><TITLE>&NAME;</TITLE></HEAD>\n"
                  "<BODY><P>About &NAME;: <A HREF=\"a.htm\">a</A>, <A HREF=\"gone.htm\">gone</A>,\n"
                  "<A HREF=\"http://example.org/x\">web</A>. <IFDEF KIND>kind &amp; more</IFDEF>\n"
                  "<UL><LI>one<LI>two</UL><IMG SRC=\"pic.gif\"></BODY></HTML>\n");
        WriteFile("a.htm",
                  "<TITLE>Page a</TITLE><DL><DT>t<DD>d</DL><A AUTO=\"index.htm\"></A>"
                  "<PRE>x &lt; y</PRE>\n");
        WriteFile("index.ipf", "old output\n");
    }

    static int Run(std::string *pstrOut)
    {
        char szProgram[] = "marlin", szInclude[] = "-idefs.h", szRoot[] = "index.htm";
        char *argv[] = { szProgram, szInclude, szRoot, nullptr };
        testing::internal::CaptureStdout();
        int iResult = MarlinMain(3, argv);
        fflush(stdout);
        *pstrOut = testing::internal::GetCapturedStdout();
        return iResult;
    }

    static std::string Contents(const char *pcszFile)
    {
        std::ifstream in(pcszFile, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }

    static std::set<std::string> Names()
    {
        std::set<std::string> names;
        DIR *pDir = opendir(".");
        while (struct dirent *pEntry = readdir(pDir))
            names.insert(pEntry->d_name);
        closedir(pDir);
        return names;
    }
};

TEST_F(MemoryTest, EveryFailedAllocationEndsTheRunWithCode8AndNoOutput)
{
    std::set<std::string> namesBefore = Names();
    std::string strOut;
    ASSERT_EQ(0, Run(&strOut)) << strOut;
    std::string strGood = Contents("index.ipf");
    ASSERT_NE("old output\n", strGood);

    // The n-th allocation of the run fails, for every n until a run needs
    // fewer than n.
    ULONG n = 1;
    for (;; ++n)
    {
        WriteFile("index.ipf", "old output\n");
        ULONG cFailures = memFailures();
        memFailRequest(n);
        int iResult = Run(&strOut);
        memFailRequest(0);
        if (memFailures() == cFailures)
        {
            // The seam was not reached: a run like the first one.
            EXPECT_EQ(0, iResult) << strOut;
            EXPECT_EQ(strGood, Contents("index.ipf"));
            break;
        }
        SCOPED_TRACE("allocation " + std::to_string(n));
        EXPECT_EQ(MARLIN_EXIT_NOMEMORY, iResult) << strOut;
        EXPECT_NE(std::string::npos, strOut.find(" error: Out of memory (")) << strOut;
        EXPECT_EQ(std::string::npos, strOut.find("successfully written")) << strOut;
        EXPECT_EQ("old output\n", Contents("index.ipf"));
        EXPECT_EQ(namesBefore, Names());
    }
    // The fixture reaches a fair number of allocation sites.
    EXPECT_GT(n, 50u);
}

TEST_F(MemoryTest, FailedAllocationWithoutOldOutputLeavesNoFile)
{
    ASSERT_EQ(0, remove("index.ipf"));
    std::set<std::string> namesBefore = Names();
    std::string strOut;
    memFailRequest(40);
    int iResult = Run(&strOut);
    memFailRequest(0);
    EXPECT_EQ(MARLIN_EXIT_NOMEMORY, iResult) << strOut;
    EXPECT_EQ(namesBefore, Names());
}

} // namespace
