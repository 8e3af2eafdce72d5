// Rewrites against a second process that changes the file at the same time,
// for real, in a loop bounded in time. They run as root only (where the
// attacks they stand for matter most) and skip, saying so, otherwise.
#include "lib/testdir.h"
#include "lib/rewrite.h"
#include "lib/hostfs.h"
#include "lib/hostopen.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const char RESULT_FORMAT[] = "%d %d";

bool sameTime(const struct timespec &ts1, const struct timespec &ts2)
{
    return ts1.tv_sec == ts2.tv_sec && ts1.tv_nsec == ts2.tv_nsec;
}

// The writer: over and over, checks that the file still holds the number it
// wrote last, then writes the next one in place at the start of the file and
// sets the modification time back to what it was at the start. Each write
// is repeated until it has moved the inode change time on, so that a system
// with coarse timestamps does not hide it. On 'p' it stops between two
// writes, answers 'a' and waits for 'r'; on 'q' it reports the losses and
// the writes and ends. Between two writes it pauses up to about as long as
// a rewrite takes.
[[noreturn]] void runWriter(const std::string &strPath, int fdCommands, int fdAnswers)
{
    struct stat stStart;
    if (stat(strPath.c_str(), &stStart) != 0)
        _exit(2);
    const struct timespec ats[2] = {{0, UTIME_OMIT}, stStart.st_mtim};
    struct timespec tsLastChange = stStart.st_ctim;
    int cLosses = 0, iWritten = 0;
    for (;;) {
        struct pollfd pfd = {fdCommands, POLLIN, 0};
        if (poll(&pfd, 1, 0) > 0) {
            char ch = 0;
            if (read(fdCommands, &ch, 1) != 1 || ch == 'q')
                break;
            if (ch == 'p') {
                if (write(fdAnswers, "a", 1) != 1 || read(fdCommands, &ch, 1) != 1 || ch == 'q')
                    break;
            }
        }
        char achText[16] = {};
        int fd = open(strPath.c_str(), O_RDWR);
        if (fd < 0 || pread(fd, achText, 9, 0) != 9)
            _exit(2);
        // "x" as written, or "y" once a rewrite has replaced it
        if (atoi(achText + 1) != iWritten)
            ++cLosses;
        snprintf(achText, sizeof(achText), "x%08d", ++iWritten);
        struct stat st;
        do {
            if (pwrite(fd, achText, 9, 0) != 9 || futimens(fd, ats) != 0 || fstat(fd, &st) != 0)
                _exit(2);
        } while (sameTime(st.st_ctim, tsLastChange));
        tsLastChange = st.st_ctim;
        close(fd);
        usleep(useconds_t(random() % 200));
    }
    char achResult[32];
    int cb = snprintf(achResult, sizeof(achResult), RESULT_FORMAT, cLosses, iWritten);
    _exit(write(fdAnswers, achResult, size_t(cb)) == cb ? 0 : 2);
}

int G_fdCommands = -1, G_fdAnswers = -1;
bool G_fPaused = false;

// Just before the checks and the rename the writer is held, so that only
// writes during the rewrite count: one between the checks and the rename no
// rewrite by renaming can see.
void holdWriter(HOSTSTEP step, PCSZ)
{
    char ch = 0;
    if (step == HOSTSTEP_REWRITE_BEFORE_RENAME && write(G_fdCommands, "p", 1) == 1
        && read(G_fdAnswers, &ch, 1) == 1)
        G_fPaused = true;
}

// A writer that keeps the size and sets the modification time back after
// each change, against rewrites of the same file: every rewrite the writer
// changed the file under is refused as busy, none loses what it wrote.
TEST(RewriteStress, SameSizeWriterThatSetsTheTimeBackLosesNothing)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "the stress tests run as root only";
    TestDir dir("rewrite_stress");
    ASSERT_TRUE(dir.Ok());
    std::string strPath = dir.Path("a.txt");
    // a quarter of a megabyte, so that each rewrite takes a while
    std::string strText = "x00000000\n" + std::string(256 << 10, '.');
    {
        FILE *pFile = fopen(strPath.c_str(), "wb");
        ASSERT_NE(pFile, nullptr);
        fwrite(strText.data(), 1, strText.size(), pFile);
        fclose(pFile);
    }
    int afdCommands[2], afdAnswers[2];
    ASSERT_EQ(pipe(afdCommands), 0);
    ASSERT_EQ(pipe(afdAnswers), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(afdCommands[1]);
        close(afdAnswers[0]);
        runWriter(strPath, afdCommands[0], afdAnswers[1]);
    }
    close(afdCommands[0]);
    close(afdAnswers[1]);
    G_fdCommands = afdCommands[1];
    G_fdAnswers = afdAnswers[0];
    DiskFs fs;
    fs.pfnSeam = holdWriter;

    int cRenamed = 0, cBusy = 0, cOther = 0;
    std::string strRead(strText.size(), '\0');
    auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < tEnd && (cRenamed < 500 || cBusy < 500)) {
        HREWRITE h = nullptr;
        APIRET arc = fs.RewriteOpen(nullptr, nullptr, strPath.c_str(), TRUE, &h, nullptr);
        size_t cbRead = 0;
        if (arc == NO_ERROR)
            arc = rwRead(h, &strRead[0], strRead.size(), &cbRead);
        if (arc == NO_ERROR && cbRead > 0) {
            strRead[0] = 'y';
            arc = rwWrite(h, strRead.data(), cbRead);
        }
        if (arc == NO_ERROR)
            arc = rwCommit(h);
        rwClose(h);
        if (G_fPaused) {
            G_fPaused = false;
            ASSERT_EQ(write(G_fdCommands, "r", 1), 1);
        }
        (arc == NO_ERROR ? cRenamed : arc == ERROR_SHARING_VIOLATION ? cBusy : cOther)++;
    }
    ASSERT_EQ(write(G_fdCommands, "q", 1), 1);
    char achResult[32] = {};
    ASSERT_GT(read(G_fdAnswers, achResult, sizeof(achResult) - 1), 0);
    int cLosses = -1, cWrites = 0;
    ASSERT_EQ(sscanf(achResult, RESULT_FORMAT, &cLosses, &cWrites), 2);
    int iStatus = 0;
    ASSERT_EQ(waitpid(pid, &iStatus, 0), pid);
    EXPECT_TRUE(WIFEXITED(iStatus) && WEXITSTATUS(iStatus) == 0);
    close(G_fdCommands);
    close(G_fdAnswers);

    EXPECT_EQ(cLosses, 0) << "of " << cWrites << " writes";
    EXPECT_EQ(cOther, 0);
    // Both outcomes came up: the writer did change files under rewrites,
    // and rewrites it left alone went through.
    EXPECT_GT(cBusy, 0);
    EXPECT_GT(cRenamed, 0);
    printf("%d rewrites, %d busy, %d writes\n", cRenamed, cBusy, cWrites);
}

} // namespace
