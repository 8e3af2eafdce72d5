// A test fixture that runs each test in a fresh directory of its own, since
// the converter looks every file up from the current directory.
#ifndef MARLIN_SCRATCH_DIR_TEST_H
#define MARLIN_SCRATCH_DIR_TEST_H

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "lib/testdir.h"

class ScratchDirTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_pDir = std::make_unique<TestDir>("marlin_test", true);
        ASSERT_TRUE(m_pDir->Ok());
        m_strDir = m_pDir->Name();
    }
    void TearDown() override { m_pDir.reset(); }
    // Creates a file with the given text in the scratch directory.
    static void WriteFile(const char *pcszName, const char *pcszText)
    {
        ASSERT_TRUE(TestDir::WriteFile(pcszName, pcszText));
    }

    std::unique_ptr<TestDir> m_pDir;
    std::string m_strDir;
};

#endif
