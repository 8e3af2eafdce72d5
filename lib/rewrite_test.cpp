#include "lib/testdir.h"
#include "lib/rewrite.h"
#include "lib/hostfs.h"
#include "lib/hostopen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace {

// Stands for "some other user" as the owner of links and files and as the named user of the access
// list. Only the number is used, so no account needs to exist for it.
const uid_t NOBODY = 65534;

class RewriteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pDir = std::make_unique<TestDir>("rewrite_test");
        ASSERT_TRUE(m_pDir->Ok());
        m_strDir = m_pDir->Dir();
        ASSERT_EQ(chmod(m_pDir->Name().c_str(), 0777), 0);
    }
    void TearDown() override
    {
        m_pDir.reset();
    }
    std::string Path(const std::string &strName) { return m_strDir + strName; }
    void Write(const std::string &strName, const std::string &strText)
    {
        FILE *pFile = fopen(Path(strName).c_str(), "wb");
        ASSERT_NE(pFile, nullptr);
        fwrite(strText.data(), 1, strText.size(), pFile);
        fclose(pFile);
    }
    std::string Read(const std::string &strName)
    {
        std::string str;
        if (FILE *pFile = fopen(Path(strName).c_str(), "rb")) {
            char ach[4096];
            size_t cb;
            while ((cb = fread(ach, 1, sizeof(ach), pFile)) > 0)
                str.append(ach, cb);
            fclose(pFile);
        }
        return str;
    }
    // The names in the folder, hidden ones included.
    std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        DIR *pDir = opendir(m_strDir.c_str());
        while (struct dirent *pEntry = pDir ? readdir(pDir) : nullptr)
            if (strcmp(pEntry->d_name, ".") && strcmp(pEntry->d_name, ".."))
                names.emplace_back(pEntry->d_name);
        if (pDir)
            closedir(pDir);
        std::sort(names.begin(), names.end());
        return names;
    }
    // Opens, writes the text and commits; the result of the first failing step.
    APIRET Rewrite(const std::string &strName, const std::string &strText, BOOL *pfRefused = nullptr)
    {
        HREWRITE h = nullptr;
        BOOL fRefused = FALSE;
        APIRET arc = m_Fs.RewriteOpen(nullptr, nullptr, Path(strName).c_str(), TRUE, &h, &fRefused);
        if (pfRefused)
            *pfRefused = fRefused;
        if (arc == NO_ERROR)
            arc = rwWrite(h, strText.data(), strText.size());
        if (arc == NO_ERROR)
            arc = rwCommit(h);
        rwClose(h);
        return arc;
    }
    std::string m_strDir;
    std::unique_ptr<TestDir> m_pDir;
    // The disk with the seam of the test.
    DiskFs m_Fs;
};

TEST_F(RewriteTest, NewContentReplacesTheOriginalAndLeavesNoTemporaryFile)
{
    Write("a.txt", "old");
    HREWRITE h = nullptr;
    ASSERT_EQ(rwOpen(Path("a.txt").c_str(), TRUE, &h, nullptr), NO_ERROR);
    EXPECT_EQ(rwSize(h), 3u);
    char ach[8];
    size_t cb = 0;
    ASSERT_EQ(rwRead(h, ach, sizeof(ach), &cb), NO_ERROR);
    EXPECT_EQ(std::string(ach, cb), "old");
    // new text from memory and from the original, in order
    EXPECT_EQ(rwWrite(h, "n:", 2), NO_ERROR);
    // Offset 1 and length 2 of "old" give "ld", so the file ends as "n:" plus "ld". The earlier
    // rwRead went to the end of the original, so this also shows that the offset counts from its
    // start and not from the read position.
    EXPECT_EQ(rwWriteOriginal(h, 1, 2), NO_ERROR);
    EXPECT_EQ(rwCommit(h), NO_ERROR);
    rwClose(h);
    EXPECT_EQ(Read("a.txt"), "n:ld");
    EXPECT_EQ(Names(), std::vector<std::string>{"a.txt"});
}

TEST_F(RewriteTest, NoPlainFileIsOpened)
{
    ASSERT_EQ(mkdir(Path("dir").c_str(), 0755), 0);
    // A plain blocking open of a FIFO for reading waits until a writer appears, so an rwOpen that
    // did this would hang here instead of returning.
    ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0644), 0);
    struct {
        const char *pszName;
        APIRET arc;
    } aCases[] = {{"dir", ERROR_ACCESS_DENIED},
                  {"fifo", ERROR_ACCESS_DENIED},
                  {"gone", ERROR_FILE_NOT_FOUND},
                  {"nodir/a", ERROR_PATH_NOT_FOUND}};
    for (const auto &c : aCases) {
        for (BOOL fWrite : {FALSE, TRUE}) {
            HREWRITE h = nullptr;
            // Starts as TRUE so that the check below proves rwOpen clears the flag rather than
            // leaving it alone.
            BOOL fRefused = TRUE;
            EXPECT_EQ(rwOpen(Path(c.pszName).c_str(), fWrite, &h, &fRefused), c.arc) << c.pszName;
            EXPECT_FALSE(fRefused);
            EXPECT_EQ(h, nullptr);
        }
    }
}

TEST_F(RewriteTest, ExtendedAttributesAndAccessListsAreCopied)
{
    Write("a.txt", "old");
    ASSERT_EQ(chmod(Path("a.txt").c_str(), 0640), 0);
    if (setxattr(Path("a.txt").c_str(), "user.origin", "harbour", 7, 0) != 0)
        GTEST_SKIP() << "no user attributes on this file system: " << strerror(errno);
    // An access list in the kernel's form: owner rw, user 65534 rw, group r,
    // mask rw, others none.
    struct {
        // Two 16-bit fields and one 32-bit field fill 8 bytes without padding, so the array can be
        // copied as raw bytes: 4 of header plus 5 times 8 make 44, which fits the 64-byte buffer
        // used to read it back.
        uint16_t tag, perm;
        uint32_t id;
    } aEntries[] = {{0x01, 6, 0xFFFFFFFFu}, {0x02, 6, NOBODY}, {0x04, 4, 0xFFFFFFFFu},
                    {0x10, 6, 0xFFFFFFFFu}, {0x20, 0, 0xFFFFFFFFu}};
    // The length is given because the text holds zero bytes; without it the string would end after
    // the first byte.
    std::string strAcl("\x02\0\0\0", 4);
    strAcl.append(reinterpret_cast<const char *>(aEntries), sizeof(aEntries));
    int rcAcl = setxattr(Path("a.txt").c_str(), "system.posix_acl_access", strAcl.data(),
                         strAcl.size(), 0);
    if (rcAcl != 0) {
        // A file system without access lists is acceptable and the test goes on with the plain
        // attribute alone; any other error means the list above is malformed.
        EXPECT_EQ(errno, EOPNOTSUPP) << "the access list was refused: " << strerror(errno);
    }
    bool fAcl = rcAcl == 0;

    ASSERT_EQ(Rewrite("a.txt", "new"), NO_ERROR);
    EXPECT_EQ(Read("a.txt"), "new");
    char ach[64];
    ssize_t cb = getxattr(Path("a.txt").c_str(), "user.origin", ach, sizeof(ach));
    EXPECT_EQ(std::string(ach, size_t(cb > 0 ? cb : 0)), "harbour");
    if (fAcl) {
        cb = getxattr(Path("a.txt").c_str(), "system.posix_acl_access", ach, sizeof(ach));
        EXPECT_EQ(std::string(ach, size_t(cb > 0 ? cb : 0)), strAcl);
    }
    struct stat st;
    ASSERT_EQ(stat(Path("a.txt").c_str(), &st), 0);
    // with an access list the group bits show its mask
    EXPECT_EQ(st.st_mode & 07777, fAcl ? 0660u : 0640u);
}

// Links to a file of root's, as another user would plant them in a folder
// that user may write.
TEST_F(RewriteTest, LinkOfAnotherUserIsRefusedAlsoForReading)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to give a link to another user";
    Write("secret", "x");
    ASSERT_EQ(chmod(Path("secret").c_str(), 0600), 0);
    ASSERT_EQ(symlink("secret", Path("planted").c_str()), 0);
    // lchown changes the link itself, where chown would follow it and give the secret away. The
    // link now belongs neither to root, who runs the test, nor to the owner of the file.
    ASSERT_EQ(lchown(Path("planted").c_str(), NOBODY, NOBODY), 0);
    // a chain is refused where any link of it breaks the rule
    ASSERT_EQ(symlink("planted", Path("own").c_str()), 0);
    for (const char *pszName : {"planted", "own"}) {
        for (BOOL fWrite : {FALSE, TRUE}) {
            HREWRITE h = nullptr;
            BOOL fRefused = FALSE;
            EXPECT_EQ(rwOpen(Path(pszName).c_str(), fWrite, &h, &fRefused), ERROR_ACCESS_DENIED);
            EXPECT_TRUE(fRefused) << pszName;
            EXPECT_EQ(h, nullptr);
        }
    }
    EXPECT_EQ(Read("secret"), "x");

    // the same link is followed once the file it names is that user's
    ASSERT_EQ(chown(Path("secret").c_str(), NOBODY, NOBODY), 0);
    EXPECT_EQ(Rewrite("planted", "y"), NO_ERROR);
    EXPECT_EQ(Read("secret"), "y");
    // The rename must replace the file the link leads to, not the link, so the link has to survive
    // the rewrite.
    struct stat st;
    ASSERT_EQ(lstat(Path("planted").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

// The seam swaps the name for a link to another file just before the rename.
std::string G_strSwapPath, G_strSwapTarget;
void SwapForLink(HOSTSTEP step, PCSZ)
{
    if (step != HOSTSTEP_REWRITE_BEFORE_RENAME)
        return;
    ASSERT_EQ(unlink(G_strSwapPath.c_str()), 0);
    ASSERT_EQ(symlink(G_strSwapTarget.c_str(), G_strSwapPath.c_str()), 0);
}

TEST_F(RewriteTest, NameSwappedForALinkBeforeTheRenameIsBusyAndNothingIsWritten)
{
    Write("a.txt", "mine");
    Write("victim", "theirs");
    G_strSwapPath = Path("a.txt");
    G_strSwapTarget = Path("victim");
    m_Fs.pfnSeam = SwapForLink;
    EXPECT_EQ(Rewrite("a.txt", "planted text"), ERROR_SHARING_VIOLATION);
    EXPECT_EQ(Read("victim"), "theirs");
    struct stat st;
    ASSERT_EQ(lstat(Path("a.txt").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(Names(), (std::vector<std::string>{"a.txt", "victim"}));
}

// Another program appends a line while the rewrite is under way.
void AppendLine(HOSTSTEP step, PCSZ pcszPath)
{
    if (step != HOSTSTEP_REWRITE_BEFORE_RENAME)
        return;
    FILE *pFile = fopen(pcszPath, "ab");
    ASSERT_NE(pFile, nullptr);
    fputs("appended\n", pFile);
    fclose(pFile);
}

TEST_F(RewriteTest, ChangeByAnotherWriterIsKeptAndTheRewriteIsBusy)
{
    Write("a.txt", "line\n");
    m_Fs.pfnSeam = AppendLine;
    EXPECT_EQ(Rewrite("a.txt", "LINE\n"), ERROR_SHARING_VIOLATION);
    EXPECT_EQ(Read("a.txt"), "line\nappended\n");
    EXPECT_EQ(Names(), std::vector<std::string>{"a.txt"});
}

// Another program writes text of the same size and sets the modification
// time back, as an editor that keeps times or `touch -r` does. The write
// is repeated until the clock has moved on from the file's last change, so
// that the inode change time, the only trace left, differs for certain.
struct timespec G_tsChangedBefore;
void RewriteKeepingTime(HOSTSTEP step, PCSZ pcszPath)
{
    if (step != HOSTSTEP_REWRITE_BEFORE_RENAME)
        return;
    struct stat stOld, st;
    ASSERT_EQ(stat(pcszPath, &stOld), 0);
    for (int cTries = 0; cTries < 100000; ++cTries) {
        FILE *pFile = fopen(pcszPath, "r+b");
        ASSERT_NE(pFile, nullptr);
        fputs("LINE\n", pFile);
        fclose(pFile);
        const struct timespec ats[2] = {stOld.st_atim, stOld.st_mtim};
        ASSERT_EQ(utimensat(AT_FDCWD, pcszPath, ats, 0), 0);
        ASSERT_EQ(stat(pcszPath, &st), 0);
        if (st.st_ctim.tv_sec != G_tsChangedBefore.tv_sec
            || st.st_ctim.tv_nsec != G_tsChangedBefore.tv_nsec)
            break;
    }
    ASSERT_EQ(st.st_size, stOld.st_size);
    ASSERT_EQ(st.st_mtim.tv_nsec, stOld.st_mtim.tv_nsec);
}

TEST_F(RewriteTest, SameSizeChangeWithTheOldModificationTimeIsKept)
{
    Write("a.txt", "line\n");
    struct stat st;
    ASSERT_EQ(stat(Path("a.txt").c_str(), &st), 0);
    G_tsChangedBefore = st.st_ctim;
    m_Fs.pfnSeam = RewriteKeepingTime;
    EXPECT_EQ(Rewrite("a.txt", "mine\n"), ERROR_SHARING_VIOLATION);
    EXPECT_EQ(Read("a.txt"), "LINE\n");
    EXPECT_EQ(Names(), std::vector<std::string>{"a.txt"});
}

// A file of one name may carry set-user-ID and set-group-ID into its new
// content; one with further names keeps them only in the old file, which
// those names still show.
TEST_F(RewriteTest, SetUserIdBitsGoWhenTheFileHasFurtherNames)
{
    struct {
        bool fLinked;
        mode_t mode;
    } aCases[] = {{false, 06755}, {true, 0755}};
    for (const auto &c : aCases) {
        Write("prog", "old");
        ASSERT_EQ(chmod(Path("prog").c_str(), 06755), 0);
        if (c.fLinked) {
            ASSERT_EQ(link(Path("prog").c_str(), Path("other").c_str()), 0);
        }
        EXPECT_EQ(Rewrite("prog", "new"), NO_ERROR);
        struct stat st;
        ASSERT_EQ(stat(Path("prog").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.mode) << c.fLinked;
        EXPECT_EQ(Read("prog"), "new");
        if (c.fLinked) {
            ASSERT_EQ(stat(Path("other").c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, mode_t(06755));
            EXPECT_EQ(Read("other"), "old");
            ASSERT_EQ(unlink(Path("other").c_str()), 0);
        }
    }
}

// A sparse original of 8 MB with 4 KB of data at its start and in its
// middle, and a hole at its end. Its holes stay holes whichever way the
// unchanged bytes reach the new content: copied from the original, or from
// memory after a replacement that moves them by a few bytes.
TEST_F(RewriteTest, HolesOfASparseFileStayHoles)
{
    const size_t cbFile = 8 << 20, ofsMiddle = 4 << 20, cbData = 4096;
    std::string strOld(cbFile, '\0');
    std::fill_n(strOld.begin(), cbData, 'a');
    std::fill_n(strOld.begin() + ofsMiddle, cbData, 'b');
    struct {
        const char *pszStart; // new text in place of the first byte
        bool fFromMemory;     // the rest through rwWriteKept
    } aCases[] = {{"a", false}, {"A", true}, {"AAAA", true}, {"", true}};
    for (const auto &c : aCases) {
        {
            int fd = open(Path("sparse").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(pwrite(fd, strOld.data(), cbData, 0), ssize_t(cbData));
            ASSERT_EQ(pwrite(fd, strOld.data() + ofsMiddle, cbData, off_t(ofsMiddle)),
                      ssize_t(cbData));
            ASSERT_EQ(ftruncate(fd, off_t(cbFile)), 0);
            close(fd);
        }
        struct stat stOld;
        ASSERT_EQ(stat(Path("sparse").c_str(), &stOld), 0);
        if (uint64_t(stOld.st_blocks) * 512 >= cbFile)
            GTEST_SKIP() << "this file system keeps no holes";
        HREWRITE h = nullptr;
        ASSERT_EQ(rwOpen(Path("sparse").c_str(), TRUE, &h, nullptr), NO_ERROR);
        std::string strStart = c.pszStart;
        EXPECT_EQ(rwWrite(h, strStart.data(), strStart.size()), NO_ERROR);
        if (c.fFromMemory)
            EXPECT_EQ(rwWriteKept(h, 1, strOld.data() + 1, cbFile - 1), NO_ERROR);
        else
            EXPECT_EQ(rwWriteOriginal(h, 1, cbFile - 1), NO_ERROR);
        EXPECT_EQ(rwCommit(h), NO_ERROR);
        rwClose(h);
        EXPECT_TRUE(Read("sparse") == strStart + strOld.substr(1)) << strStart;
        struct stat stNew;
        ASSERT_EQ(stat(Path("sparse").c_str(), &stNew), 0);
        // Moved data may reach into one more block on each side.
        EXPECT_LE(stNew.st_blocks, stOld.st_blocks + 2 * (4096 / 512)) << strStart;
    }
}

void RaiseTerm(HOSTSTEP step, PCSZ)
{
    if (step == HOSTSTEP_REWRITE_BEFORE_RENAME)
        raise(SIGTERM);
}

TEST_F(RewriteTest, TerminationSignalRemovesTheTemporaryFile)
{
    Write("a.txt", "old");
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        rwPrepareSignals();
        m_Fs.pfnSeam = RaiseTerm;
        Rewrite("a.txt", "new");
        _exit(0); // not reached: the signal ends the process
    }
    int iStatus = 0;
    ASSERT_EQ(waitpid(pid, &iStatus, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(iStatus));
    EXPECT_EQ(WTERMSIG(iStatus), SIGTERM);
    EXPECT_EQ(Read("a.txt"), "old");
    EXPECT_EQ(Names(), std::vector<std::string>{"a.txt"});
}


// In a folder others may write, the file is looked at before it is opened:
// a named pipe swapped in after the look is never opened (a writer waiting
// on it stays waiting); the name, which now holds the pipe, is refused
// as no plain file.
std::string G_strPipeDir;
pid_t G_pidPipeWriter = -1;
void SwapForPipe(HOSTSTEP step, PCSZ pcszName)
{
    if (step != HOSTSTEP_ENTRY_FOUND || G_pidPipeWriter >= 0 || strcmp(pcszName, "a.txt"))
        return;
    std::string strPath = G_strPipeDir + pcszName;
    ASSERT_EQ(rename(strPath.c_str(), (strPath + ".old").c_str()), 0);
    ASSERT_EQ(mkfifo(strPath.c_str(), 0666), 0);
    G_pidPipeWriter = fork();
    if (G_pidPipeWriter == 0)
        _exit(open(strPath.c_str(), O_WRONLY) >= 0 ? 3 : 4);
}

TEST_F(RewriteTest, PipeSwappedInAfterTheLookIsNeverOpened)
{
    Write("a.txt", "mine");
    G_strPipeDir = m_strDir;
    G_pidPipeWriter = -1;
    m_Fs.pfnSeam = SwapForPipe;
    EXPECT_EQ(Rewrite("a.txt", "new"), ERROR_ACCESS_DENIED);
    m_Fs.pfnSeam = nullptr;
    ASSERT_GT(G_pidPipeWriter, 0);
    usleep(200 * 1000);
    int iStatus = 0;
    EXPECT_EQ(waitpid(G_pidPipeWriter, &iStatus, WNOHANG), 0) << "the pipe was opened";
    kill(G_pidPipeWriter, SIGKILL);
    waitpid(G_pidPipeWriter, &iStatus, 0);
    EXPECT_EQ(Read("a.txt.old"), "mine");
}

} // namespace
