// A test fixture that runs each test in a fresh directory of its own, since
// the converter looks every file up from the current directory.
#ifndef MARLIN_SCRATCH_DIR_TEST_H
#define MARLIN_SCRATCH_DIR_TEST_H

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

class ScratchDirTest : public testing::Test
{
protected:
    void SetUp() override
    {
        char szDir[] = "/tmp/marlin_test_XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(szDir));
        m_strDir = szDir;
        char szOld[4096];
        ASSERT_NE(nullptr, getcwd(szOld, sizeof(szOld)));
        m_strOldDir = szOld;
        ASSERT_EQ(0, chdir(szDir));
    }
    void TearDown() override
    {
        EXPECT_EQ(0, chdir(m_strOldDir.c_str()));
        std::string strCmd = "rm -rf '" + m_strDir + "'";
        EXPECT_EQ(0, system(strCmd.c_str()));
    }
    // Creates a file with the given text in the scratch directory.
    static void WriteFile(const char *pcszName, const char *pcszText)
    {
        FILE *pFile = fopen(pcszName, "w");
        ASSERT_NE(nullptr, pFile);
        fputs(pcszText, pFile);
        fclose(pFile);
    }

    std::string m_strDir, m_strOldDir;
};

#endif
