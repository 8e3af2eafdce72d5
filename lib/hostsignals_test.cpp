// Removal of unfinished files on a signal, each case in a child process
// that the signal ends.
#include "lib/testdir.h"
#include "lib/hostsignals.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string ReadWhole(const std::string &strPath)
{
    std::ifstream in(strPath);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool Exists(const std::string &strPath)
{
    return access(strPath.c_str(), F_OK) == 0;
}

void Put(const std::string &strPath, const char *pcszText)
{
    std::ofstream(strPath) << pcszText;
}

// Runs fnChild in a child process and returns its wait status.
int InChild(const std::function<void()> &fnChild)
{
    fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0)
    {
        fnChild();
        _exit(0);
    }
    int iStatus = 0;
    waitpid(pid, &iStatus, 0);
    return iStatus;
}

class HostSignalsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_pDir = std::make_unique<TestDir>("hostsignals");
        ASSERT_TRUE(m_pDir->Ok());
        m_strDir = m_pDir->Name();
    }
    void TearDown() override { m_pDir.reset(); }
    std::unique_ptr<TestDir> m_pDir;
    std::string Path(const char *pcszName) const { return m_strDir + "/" + pcszName; }

    std::string m_strDir;
};

// An armed file goes, a finished one and one only noted (a file that was
// there before) stay, and the process ends by the signal, for each of the
// three signals.
TEST_F(HostSignalsTest, SignalRemovesArmedFilesOnly)
{
    for (int iSignal : {SIGTERM, SIGINT, SIGHUP})
    {
        Put(Path("theirs"), "theirs");
        int iStatus = InChild([&] {
            HREMOVAL hArmed = hostRemovalNote(Path("armed").c_str());
            HREMOVAL hFinished = hostRemovalNote(Path("finished").c_str());
            HREMOVAL hReleased = hostRemovalNote(Path("released").c_str());
            hostRemovalNote(Path("theirs").c_str());
            {
                HostRemovalSection Section;
                Put(Path("armed"), "");
                hostRemovalArm(hArmed);
                Put(Path("finished"), "");
                hostRemovalArm(hFinished);
                Put(Path("released"), "kept");
                hostRemovalArm(hReleased);
            }
            Put(Path("finished"), "done");
            hostRemovalFinish(hFinished);
            // a second holder keeps the note armed when the first lets go
            hostRemovalShare(hArmed);
            hostRemovalRelease(hArmed);
            hostRemovalRelease(hReleased);
            kill(getpid(), iSignal);
            sleep(10);
            _exit(99);
        });
        ASSERT_TRUE(WIFSIGNALED(iStatus)) << iSignal;
        EXPECT_EQ(iSignal, WTERMSIG(iStatus));
        EXPECT_FALSE(Exists(Path("armed"))) << iSignal;
        EXPECT_EQ("done", ReadWhole(Path("finished")));
        EXPECT_EQ("theirs", ReadWhole(Path("theirs")));
        EXPECT_EQ("kept", ReadWhole(Path("released")));
        remove(Path("finished").c_str());
        remove(Path("released").c_str());
    }
}

// A signal that comes inside a section on the section's own thread is
// taken when the section ends: the file created in it is removed too.
TEST_F(HostSignalsTest, SignalInsideSectionWaitsForItsEnd)
{
    int iStatus = InChild([&] {
        HREMOVAL h = hostRemovalNote(Path("armed").c_str());
        hostRemovalEnter();
        raise(SIGTERM);
        Put(Path("alive"), "after the signal");
        Put(Path("armed"), "");
        hostRemovalArm(h);
        hostRemovalLeave();
        _exit(99);
    });
    ASSERT_TRUE(WIFSIGNALED(iStatus));
    EXPECT_EQ(SIGTERM, WTERMSIG(iStatus));
    EXPECT_EQ("after the signal", ReadWhole(Path("alive")));
    EXPECT_FALSE(Exists(Path("armed")));
}

// A signal ignored when the process started stays ignored.
TEST_F(HostSignalsTest, IgnoredSignalStaysIgnored)
{
    int iStatus = InChild([&] {
        signal(SIGHUP, SIG_IGN);
        HREMOVAL h = hostRemovalNote(Path("armed").c_str());
        {
            HostRemovalSection Section;
            Put(Path("armed"), "");
            hostRemovalArm(h);
        }
        kill(getpid(), SIGHUP);
        _exit(7);
    });
    ASSERT_TRUE(WIFEXITED(iStatus));
    EXPECT_EQ(7, WEXITSTATUS(iStatus));
    EXPECT_TRUE(Exists(Path("armed")));
}

} // namespace
