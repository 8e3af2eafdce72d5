/*
 * Exercises the host layer against real files, links, pipes, limits and environment values, so its
 * expectations fix the error codes and the order of names that callers see. The fixture gives each
 * test a folder of its own and runs a listing through its whole life, from the first name to the
 * closed handle. Disk outputs and remembered listings are checked beside the plain functions,
 * often by looking at the same path both ways. Several tests change state of the whole process,
 * such as the current folder, the descriptor limit or the environment, so they count on running
 * one after another.
 */
#include "lib/testdir.h"
#include "lib/host.h"
#include "lib/hostfs.h"
#include "lib/hostlistings.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(Host, ErrorCodesFromErrno)
{
    struct {
        int iErrno;
        ULONG ulCode;
    } cases[] = {
        {0, 0},         {ENOENT, 2},   {ENOTDIR, 3},  {EMFILE, 4},  {ENFILE, 4},
        {EACCES, 5},    {EPERM, 5},    {EISDIR, 5},   {EROFS, 5},   {ENOMEM, 8},
        {EBUSY, 32},    {ETXTBSY, 32}, {EINVAL, 87},  {ENOSPC, 112}, {EDQUOT, 112},
        {EIO, 31},      {ELOOP, 31},
    };
    for (const auto &c : cases)
        EXPECT_EQ(hostErrorFromErrno(c.iErrno), c.ulCode) << c.iErrno;
    // The same ENOENT is told apart by the parent: /no/such/dir is missing, which gives 3, while
    // /tmp is there and only the file is not, which gives 2.
    EXPECT_EQ(hostErrorForPath(ENOENT, "/no/such/dir/file"), 3u);
    EXPECT_EQ(hostErrorForPath(ENOENT, "/tmp/no-such-file"), 2u);
}

TEST(Host, WildcardsMatchWithoutRegardToCase)
{
    // The dot in a final ".*" need not be in the name, so "*.*" takes "readme" and "m*.*" takes
    // "m", but "*.c" does not take "c". With "*x" against "xx" the star has to cover the first x
    // and leave the second for the mask's own x.
    struct {
        const char *pszMask, *pszName;
        BOOL fMatch;
    } cases[] = {
        {"*.*", "readme", TRUE},     {"*.*", "a.b.c", TRUE},    {"*.c", "main.C", TRUE},
        {"*.c", "main.cpp", FALSE},  {"?.h", "a.h", TRUE},      {"?.h", "ab.h", FALSE},
        {"a*b*c", "aXbYbZc", TRUE},  {"a*b*c", "aXbYbZ", FALSE}, {"*", "x", TRUE},
        {"Main.CPP", "main.cpp", TRUE}, {"main", "main.c", FALSE}, {"m*.*", "m", TRUE},
        {"*.c", "c", FALSE},         {"*x", "xx", TRUE},        {"", "a", FALSE},
    };
    for (const auto &c : cases)
        EXPECT_EQ(hostMatchMask(c.pszMask, c.pszName), c.fMatch) << c.pszMask << " ~ " << c.pszName;
}

// googletest builds a new fixture for each test, so no test sees another's files. TestDir owns the
// folder and strDir keeps its name for building paths.
class HostDir : public ::testing::Test {
protected:
    std::string strDir;
    std::unique_ptr<TestDir> m_pDir;
    void SetUp() override
    {
        m_pDir = std::make_unique<TestDir>("host_test");
        ASSERT_TRUE(m_pDir->Ok());
        strDir = m_pDir->Name();
    }
    void TearDown() override
    {
        m_pDir.reset();
    }
    // The temporary stream is closed at the end of the statement, so the file holds its one byte
    // when touch returns; FileInfoAndDirectories counts on that size.
    void touch(const char *pszName) { std::ofstream(strDir + "/" + pszName) << "x"; }
    // Runs a listing from hostFindFirst to hostFindClose and hands the first call's code back
    // through pulrc. On failure it also checks that the handle is null and returns no names. Each
    // name is copied into the vector before the next call, which ends the life of the pointer.
    std::vector<std::string> list(const std::string &strMask, ULONG *pulrc)
    {
        std::vector<std::string> names;
        HHOSTFIND hFind;
        PCSZ pcszName;
        *pulrc = hostFindFirst(strMask.c_str(), &hFind, &pcszName);
        if (*pulrc != 0) {
            EXPECT_EQ(hFind, nullptr);
            return names;
        }
        do
            names.push_back(pcszName);
        while (hostFindNext(hFind, &pcszName) == 0);
        // The loop has already met the end once; asking again must still give 18 and not start
        // over.
        EXPECT_EQ(hostFindNext(hFind, &pcszName), 18u);
        EXPECT_EQ(hostFindClose(hFind), 0u);
        return names;
    }
};

TEST_F(HostDir, ListsPlainFilesSortedByFoldedName)
{
    // B.c and b.c are equal once case is folded, so the bytes decide and "B" (0x42) comes before
    // "b" (0x62). Z.c comes last only because of the folding; plain byte order would put it ahead
    // of a.C.
    for (const char *pszName : {"b.c", "B.c", "a.C", "c.txt", ".hidden.c", "Z.c", "noext"})
        touch(pszName);
    ASSERT_EQ(mkdir((strDir + "/dir.c").c_str(), 0777), 0);
    ASSERT_EQ(symlink("a.C", (strDir + "/link.c").c_str()), 0);
    ASSERT_EQ(symlink("dir.c", (strDir + "/dirlink.c").c_str()), 0);
    ASSERT_EQ(symlink("gone", (strDir + "/dangling.c").c_str()), 0);
    ULONG ulrc;
    EXPECT_EQ(list(strDir + "/*.c", &ulrc),
              (std::vector<std::string>{"a.C", "B.c", "b.c", "link.c", "Z.c"}));
    EXPECT_EQ(list(strDir + "/*.*", &ulrc).size(), 7u);
    EXPECT_EQ(list(strDir + "/NOEXT", &ulrc), (std::vector<std::string>{"noext"}));
    EXPECT_TRUE(list(strDir + "/*.h", &ulrc).empty());
    EXPECT_EQ(ulrc, 18u);
    EXPECT_TRUE(list(strDir + "/missing/*.c", &ulrc).empty());
    EXPECT_EQ(ulrc, 3u);
    EXPECT_TRUE(list(strDir + "/c.txt/*.c", &ulrc).empty());
    EXPECT_EQ(ulrc, 3u);

    // Without a directory part the current directory is listed.
    std::vector<char> cwd(4096);
    ASSERT_NE(getcwd(cwd.data(), cwd.size()), nullptr);
    // The current folder belongs to the whole process, so it is put back below before the test
    // ends.
    ASSERT_EQ(chdir(strDir.c_str()), 0);
    EXPECT_EQ(list("??.txt", &ulrc), std::vector<std::string>{});
    EXPECT_EQ(list("c.*", &ulrc), (std::vector<std::string>{"c.txt"}));
    ASSERT_EQ(chdir(cwd.data()), 0);
    EXPECT_EQ(hostFindClose(nullptr), 0u);
}

TEST_F(HostDir, UnreadableDirectoryIsAccessDenied)
{
    // The outer folder must be open to other users, or the unprivileged child would fail on the
    // way to "closed" instead of at it.
    ASSERT_EQ(chmod(strDir.c_str(), 0755), 0);
    ASSERT_EQ(mkdir((strDir + "/closed").c_str(), 0), 0);
    std::string strMask = strDir + "/closed/*.c";
    if (geteuid() != 0) {
        ULONG ulrc;
        EXPECT_TRUE(list(strMask, &ulrc).empty());
        EXPECT_EQ(ulrc, 5u);
        return;
    }
    // Root may read every directory: an ordinary user's child process
    // lists it instead and hands the code back as its exit status.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The group goes first, since after setuid the process would no longer have the right to
        // change it. Status 99 tells a failed switch from the listing's codes.
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(99);
        HHOSTFIND hFind;
        PCSZ pcszName;
        // _exit leaves the child without running exit handlers or flushing stdio buffers copied
        // from the parent, and the code 5 fits into the eight bits of an exit status.
        _exit(int(hostFindFirst(strMask.c_str(), &hFind, &pcszName)));
    }
    int iStatus = 0;
    ASSERT_EQ(waitpid(pid, &iStatus, 0), pid);
    ASSERT_TRUE(WIFEXITED(iStatus));
    EXPECT_EQ(WEXITSTATUS(iStatus), 5);
}

TEST_F(HostDir, FileInfoAndDirectories)
{
    touch("f");
    ULONG cb = 0;
    EXPECT_EQ(hostQueryFileSize((strDir + "/f").c_str(), &cb), 0u);
    EXPECT_EQ(cb, 1u);
    EXPECT_EQ(hostQueryFileSize((strDir + "/g").c_str(), &cb), 2u);
    EXPECT_EQ(hostQueryFileSize(strDir.c_str(), &cb), 5u);
    ASSERT_EQ(mkfifo((strDir + "/pipe").c_str(), 0666), 0);
    EXPECT_EQ(hostQueryFileSize((strDir + "/pipe").c_str(), &cb), 5u);
    EXPECT_EQ(hostQueryFileSize("/dev/null", &cb), 5u);
    EXPECT_TRUE(hostFileExists((strDir + "/f").c_str()));
    EXPECT_FALSE(hostFileExists(strDir.c_str()));
    EXPECT_EQ(hostCreateDir((strDir + "/HTML").c_str()), 0u);
    EXPECT_EQ(hostCreateDir((strDir + "/HTML").c_str()), 5u);
    EXPECT_EQ(hostCreateDir((strDir + "/no/HTML").c_str()), 3u);
}

// The listed answer is the looked-at one for every kind of name, before
// and after the folder is listed; a file made or removed after the listing
// (a name the listing cannot answer for, or one it still holds) shows what
// the listing promises.
TEST_F(HostDir, ExistenceFromAListingEqualsTheLookAtEachName)
{
    touch("f");
    touch("g.htm");
    ASSERT_EQ(symlink("f", (strDir + "/link").c_str()), 0);
    ASSERT_EQ(symlink("nothing", (strDir + "/dangling").c_str()), 0);
    ASSERT_EQ(mkdir((strDir + "/sub").c_str(), 0777), 0);
    std::ofstream(strDir + "/sub/h") << "h";
    ASSERT_EQ(mkfifo((strDir + "/pipe").c_str(), 0666), 0);
    // Only agreement with hostFileExists is asked for, so G.HTM may exist or not, depending on how
    // the file system treats case.
    const std::vector<std::string> Names = {"f", "g.htm", "G.HTM", "link", "dangling", "sub",
                                            "sub/h", "sub/x", "pipe", "none", ".", "..", "sub/",
                                            "f/", ""};
    HostListings Listings;
    for (int iRound = 0; iRound < 3; ++iRound)
        for (const std::string &strName : Names) {
            std::string strPath = strDir + "/" + strName;
            EXPECT_EQ(Listings.FileExists(strPath.c_str(), 4), hostFileExists(strPath.c_str()))
                << strPath << " in round " << iRound;
        }
    touch("later");
    EXPECT_TRUE(Listings.FileExists((strDir + "/later").c_str(), 4));
    // g.htm was seen by the listing, so Listings goes on reporting it after the unlink, while a
    // new object without memory looks and finds it gone.
    ASSERT_EQ(unlink((strDir + "/g.htm").c_str()), 0);
    EXPECT_TRUE(Listings.FileExists((strDir + "/g.htm").c_str(), 4));
    HostListings Fresh;
    EXPECT_FALSE(Fresh.FileExists((strDir + "/g.htm").c_str(), 0));
    EXPECT_FALSE(Fresh.FileExists(nullptr, 0));
}

// New files and plain files (also through a link) are opened emptied;
// directories, pipes and devices are refused with 5 and left alone.
TEST_F(HostDir, OutputFilesArePlainFilesOnly)
{
    DiskOutputs disk;
    std::string strOld = strDir + "/old", strLink = strDir + "/link";
    std::ofstream(strOld) << "previous text";
    ASSERT_EQ(symlink("old", strLink.c_str()), 0);
    int fd = -1;
    // Opening by the link must empty and fill its target: strOld is read back and holds just the
    // three new bytes instead of the earlier 13.
    ASSERT_EQ(disk.OutputCreate(nullptr, strLink.c_str(), &fd), 0u);
    EXPECT_EQ(disk.OutputWrite(fd, "new", 3), 0u);
    EXPECT_EQ(disk.OutputClose(fd), 0u);
    std::ifstream In(strOld);
    std::string strText((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
    EXPECT_EQ(strText, "new");

    ASSERT_EQ(disk.OutputCreate(nullptr, (strDir + "/fresh").c_str(), &fd), 0u);
    EXPECT_EQ(disk.OutputClose(fd), 0u);
    EXPECT_EQ(disk.OutputRemove(nullptr, (strDir + "/fresh").c_str()), 0u);
    EXPECT_FALSE(hostFileExists((strDir + "/fresh").c_str()));

    ASSERT_EQ(mkfifo((strDir + "/pipe").c_str(), 0666), 0);
    ASSERT_EQ(mkdir((strDir + "/dir").c_str(), 0777), 0);
    // fd enters the loop with the number of the closed file, so the -1 shows that a refused call
    // resets it.
    for (std::string strPath : {strDir + "/pipe", strDir + "/dir", std::string("/dev/null")}) {
        EXPECT_EQ(disk.OutputCreate(nullptr, strPath.c_str(), &fd), 5u) << strPath;
        EXPECT_EQ(fd, -1);
    }
    struct stat st;
    ASSERT_EQ(stat((strDir + "/pipe").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(disk.OutputCreate(nullptr, (strDir + "/no/x").c_str(), &fd), 3u);
}

// An empty file is made only where nothing is yet; whatever is there (a
// file with text, a link, a pipe) stays as it was.
TEST_F(HostDir, EmptyFilesOnlyWhereNothingIs)
{
    DiskOutputs disk;
    std::string strOld = strDir + "/old";
    std::ofstream(strOld) << "previous text";
    ASSERT_EQ(mkfifo((strDir + "/pipe").c_str(), 0666), 0);
    ASSERT_EQ(symlink("gone", (strDir + "/dangling").c_str()), 0);
    BOOL fExisted = FALSE;
    for (const char *pcszName : {"/old", "/pipe", "/dangling"}) {
        int fd = 0;
        EXPECT_EQ(disk.OutputNew(nullptr, (strDir + pcszName).c_str(), &fd, &fExisted), 5u) << pcszName;
        EXPECT_TRUE(fExisted) << pcszName;
        EXPECT_EQ(fd, -1) << pcszName;
    }
    ULONG cb = 99;
    EXPECT_EQ(hostQueryFileSize(strOld.c_str(), &cb), 0u);
    EXPECT_EQ(cb, 13u);
    EXPECT_FALSE(hostFileExists((strDir + "/gone").c_str()));

    int fd = -1;
    EXPECT_EQ(disk.OutputNew(nullptr, (strDir + "/new").c_str(), &fd, &fExisted), 0u);
    EXPECT_FALSE(fExisted);
    EXPECT_EQ(hostQueryFileSize((strDir + "/new").c_str(), &cb), 0u);
    EXPECT_EQ(cb, 0u);
    // the file stays open for its text
    EXPECT_EQ(disk.OutputWrite(fd, "text", 4), 0u);
    EXPECT_EQ(disk.OutputClose(fd), 0u);
    EXPECT_EQ(hostQueryFileSize((strDir + "/new").c_str(), &cb), 0u);
    EXPECT_EQ(cb, 4u);
    // A missing folder gives 3 with fExisted FALSE, so a caller can tell it from a name already
    // taken, which gives 5 with TRUE.
    EXPECT_EQ(disk.OutputNew(nullptr, (strDir + "/no/new").c_str(), &fd, &fExisted), 3u);
    EXPECT_FALSE(fExisted);
    EXPECT_EQ(fd, -1);

    ASSERT_EQ(hostCreateDir((strDir + "/sub").c_str()), 0u);
    touch("sub/f");
    EXPECT_NE(hostRemoveDir((strDir + "/sub").c_str()), 0u);
    ASSERT_EQ(disk.OutputRemove(nullptr, (strDir + "/sub/f").c_str()), 0u);
    EXPECT_EQ(hostRemoveDir((strDir + "/sub").c_str()), 0u);
    EXPECT_FALSE(hostDirExists((strDir + "/sub").c_str()));

    EXPECT_TRUE(hostHasRoom(strDir.c_str(), 1, 1));
    EXPECT_FALSE(hostHasRoom(strDir.c_str(), ~0ull, 1));
    EXPECT_FALSE(hostHasRoom((strDir + "/no").c_str(), 1, 1));
}

// A lowered limit of open descriptors goes up to the hard limit again, and
// the descriptors asked for can be opened.
TEST(Host, RoomForOpenFilesUpToTheHardLimit)
{
    struct rlimit rlOld;
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &rlOld), 0);
    if (rlOld.rlim_max == RLIM_INFINITY || rlOld.rlim_max < 1024)
        GTEST_SKIP() << "no finite hard limit to reach";
    struct rlimit rlLow = rlOld;
    // The soft limit of 64 lies below the 200 files opened later, so these opens succeed only if
    // the limit was really raised. The call returns the hard limit it reached, not the 300 asked
    // for.
    rlLow.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &rlLow), 0);
    EXPECT_EQ(hostMakeRoomForOpenFiles(300), (unsigned long)rlOld.rlim_max);
    struct rlimit rlNow;
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &rlNow), 0);
    EXPECT_EQ(rlNow.rlim_cur, rlOld.rlim_max);
    std::vector<int> Fds;
    for (int i = 0; i < 200; ++i)
        Fds.push_back(open("/dev/null", O_RDONLY));
    for (int fd : Fds)
        EXPECT_GE(fd, 0);
    for (int fd : Fds)
        close(fd);
    setrlimit(RLIMIT_NOFILE, &rlOld);
}

TEST(Host, DateFromSourceDateEpoch)
{
    // Only plain decimal digits count: a sign, a leading space or a trailing letter sends the
    // function back to the clock, while leading zeros are harmless. The first value comes again at
    // the end to show that a refused one leaves nothing behind.
    struct {
        const char *pszValue;
        ULONG ulYear, ulMonth, ulDay; // 0: the clock's date
    } cases[] = {
        {"1767225600", 2026, 1, 1},
        {"0", 1970, 1, 1},
        {"951782400", 2000, 2, 29},
        {"12x", 0, 0, 0},
        {"-5", 0, 0, 0},
        {"", 0, 0, 0},
        {"0001767225600", 2026, 1, 1},
        {"1099511627776", 36812, 2, 20},     // 2^40, the largest taken
        {"+5", 0, 0, 0},
        {" 5", 0, 0, 0},
        {"1099511627777", 0, 0, 0},
        {"99999999999999999999999", 0, 0, 0},
        {"1767225600", 2026, 1, 1},
    };
    setenv("TZ", "UTC", 1);
    for (const auto &c : cases) {
        setenv("SOURCE_DATE_EPOCH", c.pszValue, 1);
        ULONG y = 0, m = 0, d = 0;
        hostLocalDate(&y, &m, &d);
        if (c.ulYear) {
            EXPECT_EQ(y, c.ulYear) << c.pszValue;
            EXPECT_EQ(m, c.ulMonth) << c.pszValue;
            EXPECT_EQ(d, c.ulDay) << c.pszValue;
        } else {
            // Only the year is compared, so a midnight between the two clock readings matters only
            // at the turn of a year.
            time_t t = time(nullptr);
            struct tm tmNow;
            localtime_r(&t, &tmNow);
            EXPECT_EQ(y, ULONG(tmNow.tm_year + 1900)) << c.pszValue;
        }
    }
    unsetenv("SOURCE_DATE_EPOCH");
}

TEST(Host, PathsAndDoubleByteQuery)
{
    EXPECT_EQ(hostPathFromArg("src\\*.c"), "src/*.c");
    EXPECT_EQ(hostPathToFs("..\\h\\x.h"), "../h/x.h");
    EXPECT_EQ(hostPathToFs(nullptr), "");
    BYTE abRanges[18];
    // Filled with 0xff first, so the two zeros must come from the call.
    memset(abRanges, 0xff, sizeof(abRanges));
    EXPECT_EQ(hostQueryDBCS(abRanges, sizeof(abRanges)), 0u);
    EXPECT_EQ(abRanges[0], 0);
    EXPECT_EQ(abRanges[1], 0);
}

TEST(Host, TrackedStdoutKnowsItsLineAndKeepsTheBytes)
{
    testing::internal::CaptureStdout();
    // The capture is in place before the tracking begins, so the tracked stream's bytes land in it
    // and can be compared with what was printed.
    hostTrackStdoutLines();
    EXPECT_TRUE(hostStdoutAtLineStart());
    printf("Analyzing...");
    EXPECT_FALSE(hostStdoutAtLineStart());
    printf("\nnext line\n");
    EXPECT_TRUE(hostStdoutAtLineStart());
    fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Analyzing...\nnext line\n");
}

} // namespace
