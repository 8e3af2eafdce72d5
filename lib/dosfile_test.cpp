/*
 * Tests whole-file loading and the handle that writes a file in parts, mostly on real files in a
 * scratch directory made for each test. Loads are checked for the bytes, the reported length and
 * the state of the output variables after a failure. Writes are checked for what stands under the
 * target's name before and after the commit, and a count of the directory entries reveals
 * temporary files left behind. The handle is also run on a file system in memory, and once in a
 * child process with a file size limit.
 */
#include "lib/testdir.h"
#include "lib/dosfile.h"
#include "lib/host.h"
#include "lib/hostfs.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "lib/dbcs.h"

namespace {

class DosFile : public ::testing::Test {
protected:
    std::string strDir;
    std::unique_ptr<TestDir> m_pDir;
    void SetUp() override
    {
        m_pDir = std::make_unique<TestDir>("dosfile_test");
        // A fatal failure in SetUp keeps the test body from running, so no test works with a
        // directory that was not made.
        ASSERT_TRUE(m_pDir->Ok());
        strDir = m_pDir->Name();
    }
    void TearDown() override
    {
        m_pDir.reset();
    }
    std::string path(const char *pszName) const { return strDir + "/" + pszName; }
    std::string write(const char *pszName, const std::string &strBytes) const
    {
        // The stream is a temporary that closes at the end of this statement, so the bytes are in
        // the file before the path is returned. An existing file is cut to nothing first, which
        // lets a test reuse a name.
        std::ofstream(path(pszName), std::ios::binary) << strBytes;
        return path(pszName);
    }
    static std::string read(const std::string &strPath)
    {
        // A file that can't be opened reads as an empty string, the same as an empty file.
        std::ifstream in(strPath, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    size_t countEntries() const
    {
        // The -A matters: it lists names that start with a dot, as a hidden temporary file's does,
        // but leaves out "." and "..".
        std::string strCmd = "ls -A '" + strDir + "' | wc -l";
        FILE *p = popen(strCmd.c_str(), "r");
        int c = 0;
        EXPECT_EQ(fscanf(p, "%d", &c), 1);
        pclose(p);
        return size_t(c);
    }
};

// The literals are split after \x16 and \x1a because a following "c" or "b" would be read as
// another hex digit. The last row holds a zero byte before the 0x16: the text ends at the zero, so
// the length reported is 2.
TEST_F(DosFile, LoadTextCutsAtTheFirst0x16)
{
    struct {
        std::string strBytes, strText;
    } cases[] = {
        {"", ""},
        {std::string("ab\x16" "cd", 5), "ab"},
        {std::string("ab\x1a" "cd", 5), "ab\x1a" "cd"},
        {"line\r\nnext\n", "line\r\nnext\n"},
        {std::string("a\0b\x16", 4), "a"},
    };
    for (const auto &c : cases) {
        std::string strFile = write("t.txt", c.strBytes);
        PSZ psz = nullptr;
        ULONG cbRead = 0;
        ASSERT_EQ(doshLoadTextFile(strFile.c_str(), &psz, &cbRead), 0u);
        EXPECT_EQ(std::string(psz), c.strText);
        EXPECT_EQ(cbRead, c.strText.size() + 1);
        free(psz);
    }
}

TEST_F(DosFile, LoadErrorsLeaveNoBuffer)
{
    // A pointer that is not null, so that the check below proves the failed load cleared it.
    PSZ psz = reinterpret_cast<PSZ>(1);
    EXPECT_EQ(doshLoadTextFile(path("missing").c_str(), &psz, nullptr), 2u);
    EXPECT_EQ(psz, nullptr);
    EXPECT_EQ(doshLoadTextFile(path("nodir/missing").c_str(), &psz, nullptr), 3u);
    EXPECT_EQ(doshLoadTextFile(strDir.c_str(), &psz, nullptr), 5u);
    // Opening a directory for reading can succeed; it is the check for a regular file on the open
    // descriptor that gives 5.
    EXPECT_EQ(doshLoadFile(strDir.c_str(), &psz, nullptr), 5u);
    EXPECT_EQ(doshLoadTextFile(nullptr, &psz, nullptr), 87u);
}

TEST_F(DosFile, LoadRefusesWhatIsNoPlainFile)
{
    // Opening a named pipe for reading would wait for a writer; the alarm
    // turns such a hang into a failure.
    std::string strFifo = path("pipe");
    ASSERT_EQ(mkfifo(strFifo.c_str(), 0666), 0);
    alarm(10);
    for (const std::string &strFile : {strFifo, std::string("/dev/null")}) {
        PSZ psz = reinterpret_cast<PSZ>(1);
        ULONG cb = 7;
        EXPECT_EQ(doshLoadTextFile(strFile.c_str(), &psz, &cb), 5u) << strFile;
        EXPECT_EQ(psz, nullptr);
        EXPECT_EQ(cb, 0u);
        EXPECT_EQ(doshLoadTextFileDBCS(strFile.c_str(), &psz, nullptr), 5u) << strFile;
        EXPECT_EQ(doshLoadFile(strFile.c_str(), &psz, &cb), 5u) << strFile;
    }
    // Cancels the pending alarm, which would otherwise end the whole test program during some
    // later test.
    alarm(0);
}

TEST_F(DosFile, ConverterLoadKeepsA0x16InsideADoubleByteCharacter)
{
    std::string strFile = write("d.txt", "a\x81\x16" "b\x16" "c");
    PSZ psz = nullptr;
    ASSERT_EQ(doshLoadTextFileDBCS(strFile.c_str(), &psz, nullptr), 0u);
    EXPECT_STREQ(psz, "a\x81"); // single byte until ranges are set
    free(psz);
    const BYTE abRanges[] = {0x81, 0x9f, 0, 0};
    DBCSTABLE table;
    dbcsSetLeadByteRanges(&table, abRanges);
    strFile = write("d.txt", "a\x81\x16" "b\x16" "c");
    ULONG cbRead = 0;
    DiskFs disk;
    // With 0x81 as a lead byte, the 0x16 at offset 2 is its trail and is skipped. The one at
    // offset 4 cuts, leaving 4 bytes and a reported length of 5.
    ASSERT_EQ(doshLoadTextFileDBCS(disk, strFile.c_str(), &psz, &cbRead, &table), 0u);
    EXPECT_STREQ(psz, "a\x81\x16" "b");
    EXPECT_EQ(cbRead, 5u);
    free(psz);
    // The plain load knows no lead bytes and still cuts at offset 2.
    ASSERT_EQ(doshLoadTextFile(strFile.c_str(), &psz, nullptr), 0u);
    EXPECT_STREQ(psz, "a\x81");
    free(psz);
}

TEST_F(DosFile, LoadFileKeepsEveryByte)
{
    std::string strBytes("a\0b\x16" "c\x1a", 6);
    std::string strFile = write("b.bin", strBytes);
    PSZ p = nullptr;
    ULONG cb = 0;
    ASSERT_EQ(doshLoadFile(strFile.c_str(), &p, &cb), 0u);
    EXPECT_EQ(cb, 6u);
    // The length has to be given, since the second byte is zero and would end a C string.
    EXPECT_EQ(std::string(p, cb), strBytes);
    EXPECT_EQ(p[cb], '\0');
    free(p);
}

// Writes the parts into a new handle for pcszFile; the commit's result.
static ULONG writeInParts(const std::string &strFile, ULONG *pcbWritten)
{
    HNEWFILE h = nullptr;
    ULONG ulrc = doshNewFileOpen(strFile.c_str(), &h);
    if (ulrc != 0)
        return ulrc;
    // The results of the writes can be ignored: the handle keeps its first error and the commit
    // returns it.
    doshNewFileWrite(h, "one ", 4);
    doshNewFileWrite(h, "two", 3);
    // The commit ends the handle whether it succeeds or fails, so nothing is left to abandon.
    return doshNewFileCommit(h, pcbWritten);
}

TEST_F(DosFile, NewFileInPartsCreatesOrReplacesAsAWhole)
{
    // A new file gets the bits of a plain create under the current mask.
    mode_t mask = umask(022);
    ULONG cbWritten = 0;
    EXPECT_EQ(writeInParts(path("new.txt"), &cbWritten), 0u);
    // The mask belongs to the whole process and is read when the file is opened, so it is put back
    // only after the write. Under 022 the bits are 0666 & ~022 = 0644.
    umask(mask);
    EXPECT_EQ(cbWritten, 7u);
    EXPECT_EQ(read(path("new.txt")), "one two");
    struct stat st;
    ASSERT_EQ(stat(path("new.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);

    // An existing file keeps its bits; a link stays a link.
    std::string strOld = write("old.txt", "old content");
    ASSERT_EQ(chmod(strOld.c_str(), 0751), 0);
    ASSERT_EQ(symlink("old.txt", path("link").c_str()), 0);
    // The link is resolved at the open and the rename goes over the name it leads to, so old.txt
    // gets the new content.
    EXPECT_EQ(writeInParts(path("link"), nullptr), 0u);
    EXPECT_EQ(read(strOld), "one two");
    ASSERT_EQ(stat(strOld.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0751u);
    ASSERT_EQ(lstat(path("link").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));

    // Until the commit, and after giving up, the target is untouched.
    HNEWFILE h = nullptr;
    ASSERT_EQ(doshNewFileOpen(strOld.c_str(), &h), 0u);
    doshNewFileWrite(h, "x", 1);
    EXPECT_EQ(read(strOld), "one two");
    doshNewFileAbandon(h);
    EXPECT_EQ(read(strOld), "one two");
    // The three are new.txt, old.txt and link.
    EXPECT_EQ(countEntries(), 3u); // no temporary file left behind
}

TEST_F(DosFile, NewFileTakesTheLongestNames)
{
    // The temporary name adds to the original one; it must still be a name
    // the file system accepts.
    std::string strName(250, 'n');
    std::string strFile = write((strName + ".txt").c_str(), "old");
    // Stops here if the file system did not accept the 254-byte name even for the original file.
    ASSERT_EQ(read(strFile), "old");
    EXPECT_EQ(writeInParts(strFile, nullptr), 0u);
    EXPECT_EQ(read(strFile), "one two");
    EXPECT_EQ(countEntries(), 1u);
}

// On a file system in memory the parts land in memory under the target's
// name at the commit, the disk keeps the old file, and giving up leaves
// what was there; a file without kept bytes still has its size.
TEST_F(DosFile, NewFileInMemoryLeavesTheDiskAlone)
{
    std::string strOld = write("old.txt", "old content");
    for (BOOL fKeep : {TRUE, FALSE}) {
        MemoryFs fs(fKeep);
        HNEWFILE h = nullptr;
        ASSERT_EQ(doshNewFileOpen(fs, strOld.c_str(), &h), 0u);
        doshNewFileWrite(h, "one ", 4);
        // Null although the disk has a file of this name: the file system in memory doesn't show
        // the disk's files.
        EXPECT_EQ(fs.File(strOld), nullptr) << "before the commit";
        doshNewFileWrite(h, "two", 3);
        ULONG cbWritten = 0;
        EXPECT_EQ(doshNewFileCommit(h, &cbWritten), 0u);
        EXPECT_EQ(cbWritten, 7u);
        unsigned long long cb = 0;
        ASSERT_NE(fs.File(strOld, &cb), nullptr);
        // With fKeep FALSE the content is empty, yet the size below still counts the 7 bytes
        // written.
        EXPECT_EQ(*fs.File(strOld), fKeep ? "one two" : "");
        EXPECT_EQ(cb, 7u);
        ASSERT_EQ(doshNewFileOpen(fs, strOld.c_str(), &h), 0u);
        doshNewFileWrite(h, "x", 1);
        doshNewFileAbandon(h);
        EXPECT_EQ(*fs.File(strOld), fKeep ? "one two" : "");
        ASSERT_EQ(doshNewFileOpen(fs, path("new.txt").c_str(), &h), 0u);
        doshNewFileAbandon(h);
        EXPECT_EQ(fs.File(path("new.txt")), nullptr);
    }
    EXPECT_EQ(read(strOld), "old content");
    EXPECT_EQ(countEntries(), 1u);
}

TEST_F(DosFile, NewFileRefusesWhatIsNoPlainFile)
{
    // Nothing is opened under the target's name: a named pipe does not
    // block, and like a directory it is refused.
    ASSERT_EQ(mkfifo(path("fifo").c_str(), 0666), 0);
    ASSERT_EQ(mkdir(path("dir").c_str(), 0777), 0);
    // A handle that is not null, to show that a refused open clears it.
    HNEWFILE h = reinterpret_cast<HNEWFILE>(1);
    EXPECT_EQ(doshNewFileOpen(path("fifo").c_str(), &h), 5u);
    EXPECT_EQ(h, nullptr);
    EXPECT_EQ(doshNewFileOpen(path("dir").c_str(), &h), 5u);
    EXPECT_EQ(doshNewFileOpen(path("no/such").c_str(), &h), 3u);
    EXPECT_EQ(countEntries(), 2u);
}

TEST_F(DosFile, FailedWriteInPartsLeavesTheOriginal)
{
    std::string strFile = write("f.txt", "original");
    // The size limit and the ignored signal hold for a whole process, so they are set in a child
    // and the other tests keep running without them.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // By default SIGXFSZ ends the process at the limit; ignored, it lets the write fail with
        // an error code instead.
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit rl = {4, 4};
        setrlimit(RLIMIT_FSIZE, &rl);
        HNEWFILE h = nullptr;
        if (doshNewFileOpen(strFile.c_str(), &h) != 0)
            _exit(2);
        // 100 bytes against a limit of 4, so the write cannot complete.
        std::string strBig(100, 'x');
        ULONG ulrcWrite = doshNewFileWrite(h, strBig.data(), 100);
        // The failure stays with the handle.
        ULONG ulrcLater = doshNewFileWrite(h, "y", 1);
        ULONG cbWritten = 99;
        ULONG ulrc = doshNewFileCommit(h, &cbWritten);
        // Leaves without running destructors, so the child does not tear down the fixture that the
        // parent still uses. The status carries the verdict: 0 as expected, 1 a wrong result, 2 a
        // failed open.
        _exit(ulrcWrite != 0 && ulrcLater == ulrcWrite && ulrc == ulrcWrite && cbWritten == 0 ? 0 : 1);
    }
    int iStatus = 0;
    ASSERT_EQ(waitpid(pid, &iStatus, 0), pid);
    EXPECT_TRUE(WIFEXITED(iStatus) && WEXITSTATUS(iStatus) == 0);
    EXPECT_EQ(read(strFile), "original");
    // The failed commit deleted the handle, and its destructor removed the temporary file.
    EXPECT_EQ(countEntries(), 1u);
}

} // namespace
