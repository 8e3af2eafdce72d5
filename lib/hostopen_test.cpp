#include "lib/testdir.h"
#include "lib/hostfs.h"
#include "lib/hostopen.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "lib/host.h"
#include "lib/rewrite.h"
#include "lib/rerun_test.h"

namespace {

const uid_t NOBODY = 65534;

class HostOpenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pDir = std::make_unique<TestDir>("hostopen_test");
        ASSERT_TRUE(m_pDir->Ok());
        m_strDir = m_pDir->Dir();
    }
    void TearDown() override { m_pDir.reset(); }
    std::string Path(const std::string &strName) { return m_strDir + strName; }
    void Write(const std::string &strName, const std::string &strText)
    {
        FILE *pFile = fopen(Path(strName).c_str(), "wb");
        ASSERT_NE(pFile, nullptr);
        fputs(strText.c_str(), pFile);
        fclose(pFile);
    }
    void Link(const std::string &strText, const std::string &strName, uid_t uid = geteuid())
    {
        ASSERT_EQ(symlink(strText.c_str(), Path(strName).c_str()), 0) << strName;
        if (uid != geteuid()) {
            ASSERT_EQ(lchown(Path(strName).c_str(), uid, uid), 0);
        }
    }
    // The result of resolving a path of the folder, with the text of the
    // file it leads to ("-" for none) and whether the rule refused it.
    std::string Resolve(const std::string &strName)
    {
        HOSTENTRY e;
        ULONG ulrc = hostResolve(AT_FDCWD, Path(strName).c_str(), &e, m_Fs.pfnSeam);
        std::string str = std::to_string(ulrc) + (e.fRefused ? " refused" : "");
        if (ulrc == NO_ERROR && e.fdEntry < 0)
            str += " -";
        int fd = -1;
        if (ulrc == NO_ERROR && e.fdEntry >= 0 && hostEntryOpen(&e, O_RDONLY, &fd) == NO_ERROR) {
            char ach[64];
            ssize_t cb = read(fd, ach, sizeof(ach));
            str += " " + std::string(ach, size_t(cb > 0 ? cb : 0));
            close(fd);
        }
        hostEntryRelease(&e);
        return str;
    }
    std::string m_strDir;
    std::unique_ptr<TestDir> m_pDir;
    // The disk with the seam of the test.
    DiskFs m_Fs;
};

// The links anyone can make: the rule follows one's own links and never a
// link with a second name (which would be judged by its maker).
TEST_F(HostOpenTest, OwnLinksAreFollowedAndNoLinkWithTwoNames)
{
    Write("file", "text");
    ASSERT_EQ(mkdir(Path("dir").c_str(), 0777), 0);
    Write("dir/inner", "deep");
    Link("file", "own");
    Link("own", "chain");
    Link("dir", "dirlink");
    Link("../file", "dir/up");
    Link("nowhere", "dangling");
    Link("loop2", "loop1");
    Link("loop1", "loop2");
    Link("file", "twice");
    ASSERT_EQ(link(Path("twice").c_str(), Path("second").c_str()), 0);
    struct Case {
        const char *pszPath, *pszExpected;
    } aCases[] = {
        {"file", "0 text"},
        {"own", "0 text"},
        {"chain", "0 text"},
        {"dirlink/inner", "0 deep"},
        {"dirlink/up", "0 text"},
        {"dangling", "0 -"},
        {"missing", "0 -"},
        {"missing/x", "3"},
        {"file/x", "3"},
        {"loop1", "31"},
        {"twice", "5 refused"},
        {"second", "5 refused"},
    };
    for (const Case &c : aCases)
        EXPECT_EQ(Resolve(c.pszPath), c.pszExpected) << c.pszPath;
}

// A file of an earlier run is written over only if it differs: the same
// bytes leave it as it was but for its time; other bytes of the same size,
// more or fewer bytes are written in place (the same file, cut to its new
// size). In a folder only its owner may change and in one anyone may.
TEST_F(HostOpenTest, ReplaceWritesOnlyWhatDiffers)
{
    struct Case {
        const char *pszOld, *pszNew;
        bool fChanged;
    } aCases[] = {
        {"same text", "same text", false},
        {"same size", "other one", true},
        {"short", "longer text", true},
        {"a longer text", "short", true},
        {"", "", false},
        {"something", "", true},
    };
    const time_t LONG_AGO = 1000000000;
    for (mode_t mode : {0700, 0777}) {
        ASSERT_EQ(chmod(m_strDir.c_str(), mode), 0);
        HHOSTFOLDER hFolder = nullptr;
        ASSERT_EQ(hostFolderOpen(m_strDir.c_str(), &hFolder, nullptr), NO_ERROR);
        for (const Case &c : aCases) {
            Write("page", c.pszOld);
            struct timespec aTimes[2] = {{LONG_AGO, 0}, {LONG_AGO, 0}};
            ASSERT_EQ(utimensat(AT_FDCWD, Path("page").c_str(), aTimes, 0), 0);
            struct stat stBefore, stAfter;
            ASSERT_EQ(stat(Path("page").c_str(), &stBefore), 0);
            int fd = -1;
            BOOL fExisted = FALSE, fChanged = FALSE;
            ASSERT_EQ(hostOpenOutputFileIn(hFolder, "page", &fd, &fExisted), NO_ERROR);
            EXPECT_TRUE(fExisted);
            EXPECT_EQ(hostReplaceFileContent(fd, c.pszNew, strlen(c.pszNew), NO_REMOVAL, &fChanged),
                      NO_ERROR);
            close(fd);
            ASSERT_EQ(stat(Path("page").c_str(), &stAfter), 0);
            std::string strCase = std::string(c.pszOld) + " -> " + c.pszNew + " in " + std::to_string(mode);
            EXPECT_EQ(bool(fChanged), c.fChanged) << strCase;
            EXPECT_EQ(rerun::ReadWhole(Path("page")), c.pszNew) << strCase;
            EXPECT_EQ(stAfter.st_ino, stBefore.st_ino) << strCase;
            EXPECT_GT(stAfter.st_mtime, LONG_AGO + 3600) << strCase;
        }
        // nothing there: made anew
        ASSERT_EQ(unlink(Path("page").c_str()), 0);
        int fd = -1;
        BOOL fExisted = TRUE;
        ASSERT_EQ(hostOpenOutputFileIn(hFolder, "page", &fd, &fExisted), NO_ERROR);
        EXPECT_FALSE(fExisted);
        EXPECT_EQ(hostWriteAll(fd, "new", 3), NO_ERROR);
        close(fd);
        EXPECT_EQ(rerun::ReadWhole(Path("page")), "new");
        hostFolderClose(hFolder);
    }
}

// What is opened to be written over follows the owner rule: one's own link
// leads to its file (which keeps its bytes until they are replaced), a
// planted one and anything but a plain file are refused and left as they
// are, without waiting for a named pipe.
TEST_F(HostOpenTest, ReplaceOpensOnlyWhatTheRuleAllows)
{
    ASSERT_EQ(chmod(m_strDir.c_str(), 0777), 0);
    Write("target", "old");
    Write("secret", "root's");
    Link("target", "own");
    Link("elsewhere", "dangling");
    ASSERT_EQ(mkfifo(Path("pipe").c_str(), 0666), 0);
    ASSERT_EQ(mkdir(Path("dir").c_str(), 0777), 0);
    bool fRoot = geteuid() == 0;
    if (fRoot)
        Link("secret", "planted", NOBODY);
    HHOSTFOLDER hFolder = nullptr;
    ASSERT_EQ(hostFolderOpen(m_strDir.c_str(), &hFolder, nullptr), NO_ERROR);
    struct Case {
        const char *pszName;
        ULONG ulrc;
        bool fExisted, fRefused;
    } aCases[] = {
        {"own", NO_ERROR, true, false},
        {"dangling", NO_ERROR, false, false},
        {"pipe", ERROR_ACCESS_DENIED, false, false},
        {"dir", ERROR_ACCESS_DENIED, false, false},
        {"planted", ERROR_ACCESS_DENIED, false, true},
    };
    for (const Case &c : aCases) {
        if (!fRoot && !strcmp(c.pszName, "planted"))
            continue;
        int fd = -1;
        BOOL fExisted = FALSE, fRefused = FALSE;
        EXPECT_EQ(hostOpenOutputFileIn(hFolder, c.pszName, &fd, &fExisted, &fRefused), c.ulrc)
            << c.pszName;
        EXPECT_EQ(bool(fExisted), c.fExisted) << c.pszName;
        EXPECT_EQ(bool(fRefused), c.fRefused) << c.pszName;
        if (fd >= 0) {
            if (fExisted) {
                EXPECT_EQ(rerun::ReadWhole(Path(c.pszName)), "old");
                EXPECT_EQ(hostReplaceFileContent(fd, "new", 3, NO_REMOVAL), NO_ERROR);
            }
            close(fd);
        }
    }
    hostFolderClose(hFolder);
    EXPECT_EQ(rerun::ReadWhole(Path("target")), "new");
    EXPECT_EQ(rerun::ReadWhole(Path("elsewhere")), "");
    EXPECT_EQ(rerun::ReadWhole(Path("secret")), "root's");
    struct stat st;
    EXPECT_EQ(lstat(Path("own").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

// Links another user planted, against files of root's and of that user.
TEST_F(HostOpenTest, ForeignLinksOnlyToTheirOwnersFiles)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to give a link to another user";
    ASSERT_EQ(chmod(m_strDir.c_str(), 0777), 0);
    Write("secret", "root's");
    Write("theirs", "nobody's");
    ASSERT_EQ(chown(Path("theirs").c_str(), NOBODY, NOBODY), 0);
    ASSERT_EQ(mkdir(Path("vault").c_str(), 0700), 0);
    Write("vault/f", "vault");
    Link("secret", "planted", NOBODY);
    Link("theirs", "fair", NOBODY);
    Link("nowhere", "dangling", NOBODY);
    Link("vault", "door", NOBODY);
    Link("planted", "mine");
    // A root link of the system, hard-linked into a writable tree, leads
    // through a folder link of the attacker's: refused for its second name
    // and, with one name only, for the folder link on the way.
    ASSERT_EQ(mkdir(Path("rc2.d").c_str(), 0777), 0);
    Link("vault", "init.d", NOBODY);
    Link("../init.d/f", "rc2.d/S01");
    Link("../init.d/f", "rc2.d/S02");
    ASSERT_EQ(link(Path("rc2.d/S01").c_str(), Path("rc2.d/S01-again").c_str()), 0);
    struct Case {
        const char *pszPath, *pszExpected;
    } aCases[] = {
        {"planted", "5 refused"},
        {"mine", "5 refused"},
        {"fair", "0 nobody's"},
        {"dangling", "5 refused"},
        {"door/f", "5 refused"},
        {"rc2.d/S01", "5 refused"},
        {"rc2.d/S02", "5 refused"},
    };
    for (const Case &c : aCases)
        EXPECT_EQ(Resolve(c.pszPath), c.pszExpected) << c.pszPath;
    // the same folder link is followed once the folder is that user's
    ASSERT_EQ(chown(Path("vault").c_str(), NOBODY, NOBODY), 0);
    EXPECT_EQ(Resolve("door/f"), "0 vault");

    // an output file is refused at a foreign link, and nothing is made
    // where a foreign dangling link leads
    int fd = -1;
    BOOL fRefused = FALSE;
    EXPECT_EQ(hostCreateOutputFileIn(nullptr, Path("planted").c_str(), &fd), ERROR_ACCESS_DENIED);
    EXPECT_EQ(hostCreateOutputFileIn(nullptr, Path("dangling").c_str(), &fd, &fRefused),
              ERROR_ACCESS_DENIED);
    EXPECT_TRUE(fRefused);
    EXPECT_NE(access(Path("nowhere").c_str(), F_OK), 0);
    EXPECT_EQ(Resolve("secret"), "0 root's");
}

// A named pipe swapped in after the file was looked at: the file that was
// looked at is opened, the pipe never (a writer waiting on it stays
// waiting).
std::string G_strSwapDir;
pid_t G_pidWriter = -1;
void SwapForPipe(HOSTSTEP step, PCSZ pcszName)
{
    if (step != HOSTSTEP_ENTRY_FOUND || G_pidWriter >= 0)
        return;
    std::string strPath = G_strSwapDir + pcszName;
    ASSERT_EQ(rename(strPath.c_str(), (strPath + ".old").c_str()), 0);
    ASSERT_EQ(mkfifo(strPath.c_str(), 0666), 0);
    G_pidWriter = fork();
    if (G_pidWriter == 0) {
        int fd = open(strPath.c_str(), O_WRONLY); // waits for a reader
        _exit(fd >= 0 ? 3 : 4);
    }
}

TEST_F(HostOpenTest, EntrySwappedForAPipeIsNeverOpened)
{
    Write("a.txt", "the file");
    G_strSwapDir = m_strDir;
    G_pidWriter = -1;
    m_Fs.pfnSeam = SwapForPipe;
    EXPECT_EQ(Resolve("a.txt"), "0 the file");
    m_Fs.pfnSeam = nullptr;
    ASSERT_GT(G_pidWriter, 0);
    usleep(200 * 1000);
    int iStatus = 0;
    EXPECT_EQ(waitpid(G_pidWriter, &iStatus, WNOHANG), 0) << "the pipe was opened";
    kill(G_pidWriter, SIGKILL);
    waitpid(G_pidWriter, &iStatus, 0);
}

// A listing gives files and subfolders; a subfolder swapped for a link or
// for another folder after the listing is not entered.
std::string G_strListedDir;
void SwapSubfolders(HOSTSTEP step, PCSZ)
{
    if (step != HOSTSTEP_FOLDER_LISTED)
        return;
    std::string strDir = G_strListedDir;
    ASSERT_EQ(rename((strDir + "b").c_str(), (strDir + ".b-moved").c_str()), 0);
    ASSERT_EQ(symlink("/", (strDir + "b").c_str()), 0);
    ASSERT_EQ(rename((strDir + "c").c_str(), (strDir + ".c-moved").c_str()), 0);
    ASSERT_EQ(mkdir((strDir + "c").c_str(), 0777), 0);
}

TEST_F(HostOpenTest, SubfolderSwappedAfterTheListingIsSkipped)
{
    for (const char *pszDir : {"a", "b", "c", ".hidden"})
        ASSERT_EQ(mkdir(Path(pszDir).c_str(), 0777), 0);
    Write("x.txt", "");
    Write("y.dat", "");
    Link("a", "alink");
    Link("x.txt", "xlink.txt");
    HHOSTFOLDER h = nullptr;
    ASSERT_EQ(m_Fs.FolderOpen(m_strDir.c_str(), &h, nullptr), NO_ERROR);
    EXPECT_STREQ(hostFolderPath(h), m_strDir.c_str());
    G_strListedDir = m_strDir;
    m_Fs.pfnSeam = SwapSubfolders;
    std::vector<std::string> files;
    std::vector<HOSTSUBFOLDER> folders;
    ASSERT_EQ(hostFolderList(h, "*.txt", &files, &folders), NO_ERROR);
    m_Fs.pfnSeam = nullptr;
    EXPECT_EQ(files, (std::vector<std::string>{"x.txt", "xlink.txt"}));
    ASSERT_EQ(folders.size(), 3u);
    std::string strEntered;
    for (const HOSTSUBFOLDER &sub : folders) {
        HHOSTFOLDER hSub = nullptr;
        EXPECT_EQ(hostFolderOpenSub(h, sub, &hSub), NO_ERROR) << sub.strName;
        if (hSub)
            strEntered += hostFolderPath(hSub);
        hostFolderClose(hSub);
    }
    EXPECT_EQ(strEntered, m_strDir + "a/");
    hostFolderClose(h);
}

} // namespace
