// The converter's output under the owner rule: a link planted at the
// output is refused before anything is read, a link of the user's own is
// followed, and a link swapped in while the run is under way is replaced,
// not followed.
#include "marlin/marlin.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "lib/hostopen.h"
#include "marlin/run.h"
#include "marlin/scratch_dir_test.h"

namespace {

class OutputLinks : public ScratchDirTest
{
protected:
    void SetUp() override
    {
        ScratchDirTest::SetUp();
        WriteFile("index.htm", "<HTML><HEAD><TITLE>Book</TITLE></HEAD><BODY><P>text</BODY></HTML>\n");
        WriteFile("victim", "theirs");
    }
    // Runs the converter on index.htm with an include file that is not
    // there (reading it would be reported); its standard output.
    // The seam (optional) steps in on the run's disk.
    static int Run(std::string *pstrOut, PFNHOSTSEAM pfnSeam = nullptr)
    {
        char szProgram[] = "marlin", szInclude[] = "-imissing.h", szRoot[] = "index.htm";
        char *argv[] = {szProgram, szInclude, szRoot, nullptr};
        MarlinRun run;
        run.Fs().pfnSeam = pfnSeam;
        testing::internal::CaptureStdout();
        int iResult = RunMarlin(&run, 3, argv);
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
    static bool IsLink(const char *pcszFile)
    {
        struct stat st;
        return lstat(pcszFile, &st) == 0 && S_ISLNK(st.st_mode);
    }
};

TEST_F(OutputLinks, ForeignLinkIsRefusedBeforeAnythingIsRead)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to give a link to another user";
    ASSERT_EQ(symlink("victim", "index.ipf"), 0);
    ASSERT_EQ(lchown("index.ipf", 65534, 65534), 0);
    std::string strOut;
    EXPECT_EQ(Run(&strOut), 5);
    EXPECT_NE(strOut.find("error: Error 5 writing output file \"index.ipf\"."), std::string::npos)
        << strOut;
    EXPECT_EQ(strOut.find("include file"), std::string::npos) << strOut;
    EXPECT_EQ(Contents("victim"), "theirs");
    EXPECT_TRUE(IsLink("index.ipf"));
}

TEST_F(OutputLinks, OwnLinkIsFollowed)
{
    ASSERT_EQ(symlink("own.ipf", "index.ipf"), 0);
    std::string strOut;
    EXPECT_EQ(Run(&strOut), 0) << strOut;
    EXPECT_NE(Contents("own.ipf").find(":userdoc."), std::string::npos);
    EXPECT_TRUE(IsLink("index.ipf"));
}

// Just before the finished output is renamed into place, its name becomes
// a link to another file: the rename replaces the link.
void PlantLink(HOSTSTEP step, PCSZ)
{
    if (step != HOSTSTEP_NEWFILE_READY)
        return;
    unlink("index.ipf");
    ASSERT_EQ(symlink("victim", "index.ipf"), 0);
}

TEST_F(OutputLinks, LinkPlantedDuringTheRunIsReplaced)
{
    WriteFile("index.ipf", "old output");
    std::string strOut;
    EXPECT_EQ(Run(&strOut, PlantLink), 0) << strOut;
    EXPECT_EQ(Contents("victim"), "theirs");
    EXPECT_FALSE(IsLink("index.ipf"));
    EXPECT_NE(Contents("index.ipf").find(":userdoc."), std::string::npos);
}

} // namespace
