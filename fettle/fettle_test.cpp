#include "fettle/fettle.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "fettle/recurse.h"
#include "lib/testdir.h"
#include "lib/hostopen.h"
#include "lib/rewrite.h"

#include <chrono>
#include <fcntl.h>
#include <sys/file.h>

namespace {

std::string Text(const XSTRING &x)
{
    return x.pszText ? std::string(x.pszText, x.ulLen) : std::string();
}

// Sets the search and replacement strings of the run; the shift table must
// be rebuilt for a new search string.
void UseStrings(FettleRun *pRun, const std::string &strSearch, const std::string &strReplace)
{
    pRun->SetStrings(strSearch, strReplace);
    pRun->fWholeWords = FALSE;
}

struct Replaced {
    std::string strText;
    std::vector<uint64_t> aulPositions;
};

void CollectPosition(PVOID pUser, uint64_t ulPos)
{
    static_cast<std::vector<uint64_t> *>(pUser)->push_back(ulPos);
}

// Replaces with and without building the new text (test mode builds none);
// both must report the same positions.
Replaced Replace(FettleRun *pRun, const std::string &strText)
{
    Replaced r;
    XSTRING strOut;
    xsInit(&strOut, 0);
    ULONG cReplaced = 0;
    EXPECT_TRUE(ReplaceAll(pRun, strText.c_str(), (ULONG)strText.size(), &strOut, CollectPosition,
                           &r.aulPositions, &cReplaced));
    EXPECT_EQ(cReplaced, r.aulPositions.size());
    r.strText = cReplaced ? Text(strOut) : strText;
    xsClear(&strOut);

    std::vector<uint64_t> aulWithoutText;
    EXPECT_TRUE(ReplaceAll(pRun, strText.c_str(), (ULONG)strText.size(), nullptr, CollectPosition,
                           &aulWithoutText, &cReplaced));
    EXPECT_EQ(aulWithoutText, r.aulPositions);
    return r;
}

// The replacement loop as the helper library defines it: xsFindReplace from
// offset 0 until it reports nothing replaced.
Replaced ReplaceByLibraryLoop(FettleRun *pRun, const std::string &strText)
{
    XSTRING str;
    xsInit(&str, 0);
    xsCopy(&str, strText.data(), (ULONG)strText.size());
    ULONG aulTable[256];
    BOOL fValid = FALSE;
    ULONG ulOfs = 0;
    Replaced r;
    while (xsFindReplace(&str, &ulOfs, &pRun->strSearch, &pRun->strReplace, aulTable, &fValid))
        r.aulPositions.push_back(ulOfs);
    r.strText = Text(str);
    xsClear(&str);
    return r;
}

TEST(ResolveEscapes, ReplacesEachKindInOrder)
{
    struct {
        const char *pszIn, *pszOut;
    } aCases[] = {
        {"\\q", "\""},
        {"\\r\\n", "\r\n"},
        {"\\-old", "-old"},
        {"a\\\\b", "a\\b"},
        {"\\\\\\\\", "\\\\"},
        // the doubled backslash is resolved last, so its second half pairs
        // with a following letter first
        {"\\\\n", "\\\n"},
        {"\\\\q", "\\\""},
        {"\\\\\\q", "\\\""},
        // unknown escapes and a trailing backslash stay as they are
        {"\\x\\", "\\x\\"},
        {"plain", "plain"},
    };
    for (const auto &c : aCases) {
        XSTRING str;
        xsInit(&str, 0);
        xsCopy(&str, c.pszIn, 0);
        ResolveEscapes(&str);
        EXPECT_EQ(Text(str), c.pszOut) << "input " << c.pszIn;
        xsClear(&str);
    }
}

TEST(Replace, GivesTextAndPositions)
{
    FettleRun run;
    using namespace std::string_literals;
    struct {
        std::string strSearch, strReplace, strIn, strOut;
        std::vector<uint64_t> aulPositions;
    } aCases[] = {
        {"a", "aa", "aaa", "aaaaaa", {2, 4, 6}},
        {"aa", "b", "aaaaa", "bba", {1, 2}},
        {"</B>", "</b>", "<B>x</B> <B>y</B>", "<B>x</b> <B>y</b>", {8, 17}},
        {"\r\n", "\n", "l1\r\nl2\r\n", "l1\nl2\n", {3, 6}},
        {"ab", "", "cabd ab", "cd ", {1, 3}},
        {"abc", "", "abc", "", {0}},
        {"x", "y", "none", "none", {}},
        {"x", "y", "", "", {}},
        // bytes after a NUL and after 0x16 take part like any other
        {"x", "YY", "ax\0bx\x16"s "cx", "aYY\0bYY\x16"s "cYY", {3, 7, 11}},
        {"xyz", "-", "xy", "xy", {}},
    };
    for (const auto &c : aCases) {
        UseStrings(&run, c.strSearch, c.strReplace);
        Replaced r = Replace(&run, c.strIn);
        EXPECT_EQ(r.strText, c.strOut) << "search " << c.strSearch;
        EXPECT_EQ(r.aulPositions, c.aulPositions) << "search " << c.strSearch;
    }
}

// The one-pass rewrite must give exactly the bytes and positions of the
// library's replace-and-continue loop.
TEST(Replace, MatchesLibraryLoopOnRandomTexts)
{
    FettleRun run;
    std::mt19937 rng(4711);
    const char achAlphabet[] = {'a', 'b', '\0'};
    auto randomText = [&](size_t cbMin, size_t cbMax) {
        std::string str(cbMin + rng() % (cbMax - cbMin + 1), 'a');
        for (char &c : str)
            c = achAlphabet[rng() % 3];
        return str;
    };
    for (int i = 0; i < 2000; ++i) {
        UseStrings(&run, randomText(1, 3), randomText(0, 4));
        std::string strIn = randomText(0, 40);
        Replaced r = Replace(&run, strIn);
        // the library loop cannot tell an emptied text from no replacement
        if (r.strText.empty())
            continue;
        Replaced expected = ReplaceByLibraryLoop(&run, strIn);
        ASSERT_EQ(r.strText, expected.strText) << "case " << i;
        ASSERT_EQ(r.aulPositions, expected.aulPositions) << "case " << i;
    }
}

// A text handed out in pieces of at most cbChunk bytes, as a reader that
// returns short reads would.
struct PIECES {
    std::string strText;
    size_t ofs;
    size_t cbChunk;
};

APIRET ReadPieces(PVOID pUser, PSZ pBuffer, size_t cb, size_t *pcbRead, PBOOL pfEnd)
{
    PIECES *p = static_cast<PIECES *>(pUser);
    *pcbRead = std::min({cb, p->cbChunk, p->strText.size() - p->ofs});
    memcpy(pBuffer, p->strText.data() + p->ofs, *pcbRead);
    p->ofs += *pcbRead;
    *pfEnd = p->ofs == p->strText.size();
    return NO_ERROR;
}

struct STREAMOUT {
    std::string strText;
    std::vector<uint64_t> aulPositions;
};

void KeepStreamed(PVOID pUser, PCSZ p, size_t cb)
{
    static_cast<STREAMOUT *>(pUser)->strText.append(p, cb);
}

void ReplaceStreamed(PVOID pUser, PCSZ p, size_t cb, uint64_t ulPos)
{
    STREAMOUT *pOut = static_cast<STREAMOUT *>(pUser);
    pOut->strText.append(p, cb);
    pOut->aulPositions.push_back(ulPos);
}

Replaced Stream(FettleRun *pRun, const std::string &strText, size_t cbBuffer, size_t cbChunk)
{
    PIECES pieces = {strText, 0, cbChunk};
    std::vector<char> achBuffer(cbBuffer);
    STREAMOUT out;
    REPLACESINK sink = {KeepStreamed, ReplaceStreamed, &out};
    REPLACESTATE st = {};
    EXPECT_EQ(ReplaceStream(pRun, ReadPieces, &pieces, achBuffer.data(), cbBuffer, &sink, &st), NO_ERROR);
    EXPECT_EQ(st.cReplaced, out.aulPositions.size());
    EXPECT_EQ(st.ulIn, strText.size());
    EXPECT_EQ(st.ulOut, out.strText.size());
    return {out.strText, out.aulPositions};
}

// Whatever the buffer and the reads, streaming gives the bytes and
// positions of the replacement in one buffer, also in whole-word mode.
TEST(Stream, MatchesWholeTextReplacementOnRandomTexts)
{
    FettleRun run;
    std::mt19937 rng(1147);
    const char achAlphabet[] = {'a', 'b', ' ', '_'};
    auto randomText = [&](size_t cbMin, size_t cbMax) {
        std::string str(cbMin + rng() % (cbMax - cbMin + 1), 'a');
        for (char &c : str)
            c = achAlphabet[rng() % 4];
        return str;
    };
    for (int i = 0; i < 3000; ++i) {
        UseStrings(&run, randomText(1, 5), randomText(0, 4));
        run.fWholeWords = rng() % 2;
        std::string strIn = randomText(0, 120);
        size_t cbBuffer = run.strSearch.ulLen + 1 + rng() % 12;
        size_t cbChunk = 1 + rng() % cbBuffer;
        Replaced whole = Replace(&run, strIn);
        Replaced streamed = Stream(&run, strIn, cbBuffer, cbChunk);
        ASSERT_EQ(streamed.strText, whole.strText) << "case " << i;
        ASSERT_EQ(streamed.aulPositions, whole.aulPositions) << "case " << i;
    }
}

TEST(Stream, OccurrencesAcrossEveryBoundaryAndAtTheEnd)
{
    FettleRun run;
    // Reads of 16 bytes: an occurrence begins 1, 2 and 3 bytes before each
    // boundary in turn, and one ends the text.
    const size_t CHUNK = 16;
    std::string strIn;
    for (size_t k = 1; k <= 9; ++k) {
        size_t ofs = k * CHUNK - 1 - (k % 3);
        strIn.resize(ofs, '.');
        strIn += "WXYZ";
    }
    strIn.resize(10 * CHUNK - 4, '.');
    strIn += "WXYZ";
    for (BOOL fWords : {FALSE, TRUE}) {
        UseStrings(&run, "WXYZ", "-");
        run.fWholeWords = fWords;
        Replaced streamed = Stream(&run, strIn, 64, CHUNK);
        EXPECT_EQ(streamed.aulPositions.size(), 10u);
        Replaced whole = Replace(&run, strIn);
        EXPECT_EQ(streamed.strText, whole.strText);
        EXPECT_EQ(streamed.aulPositions, whole.aulPositions);
    }
}

class ProcessFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pDir = std::make_unique<TestDir>("fettle_test");
        ASSERT_TRUE(m_pDir->Ok());
        m_strDir = m_pDir->Dir();
        UseStrings(&run, "x", "y");
        run.fTestMode = FALSE;
        run.fQuiet = TRUE;
        run.pszFileMask = strdup("*.txt");
    }
    void TearDown() override
    {
        m_pDir.reset();
    }
    std::string m_strDir;
    std::unique_ptr<TestDir> m_pDir;
    FettleRun run;  // the run the files of a test belong to
};

TEST_F(ProcessFileTest, UnreadableFileEndsTheRun)
{
    // a name that is listed but gone by the time it is read, and a directory
    ASSERT_EQ(mkdir((m_strDir + "sub.txt").c_str(), 0755), 0);
    for (const char *pszName : {"gone.txt", "sub.txt"}) {
        testing::internal::CaptureStdout();
        EXPECT_FALSE(ProcessFile(&run, m_strDir.c_str(), pszName));
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "Error reading file \"" + m_strDir + pszName + "\".\n");
    }
}

// Hands out one name, then a listing error; counts its calls.
int G_cFindNextCalls = 0;
ULONG FailingFindNext(HHOSTFIND, PCSZ *ppszName)
{
    ++G_cFindNextCalls;
    *ppszName = "a.txt";
    return G_cFindNextCalls == 1 ? NO_ERROR : ERROR_ACCESS_DENIED;
}

TEST_F(ProcessFileTest, ListingErrorEndsTheListingWithAMessage)
{
    FILE *pFile = fopen((m_strDir + "a.txt").c_str(), "w");
    ASSERT_NE(pFile, nullptr);
    fputs("x", pFile);
    fclose(pFile);
    run.fTestMode = TRUE;

    ULONG cFiles = 0;
    testing::internal::CaptureStdout();
    EXPECT_TRUE(ProcessListing(&run, m_strDir.c_str(), nullptr, "a.txt", FailingFindNext, &cFiles));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Error 5 listing the files for file mask \"*.txt\".\n");
    EXPECT_EQ(cFiles, 2u);
    EXPECT_EQ(G_cFindNextCalls, 2);
}

std::string ReadFile(const std::string &strPath)
{
    std::string str;
    if (FILE *pFile = fopen(strPath.c_str(), "rb")) {
        char ach[65536];
        size_t cb;
        while ((cb = fread(ach, 1, sizeof(ach), pFile)) > 0)
            str.append(ach, cb);
        fclose(pFile);
    }
    return str;
}

void WriteFile(const std::string &strPath, const std::string &strText)
{
    FILE *pFile = fopen(strPath.c_str(), "wb");
    ASSERT_NE(pFile, nullptr);
    fwrite(strText.data(), 1, strText.size(), pFile);
    fclose(pFile);
}

TEST_F(ProcessFileTest, FileLargerThanTheBufferIsRewrittenAsAWholeText)
{
    // Dense occurrences, some on megabyte boundaries, and one at the very
    // end of a file of many buffers; and a file whose first occurrence
    // comes only after many buffers without one.
    std::mt19937 rng(99);
    std::string strDense(5 * 1024 * 1024 + 77, '.');
    for (char &c : strDense)
        c = "ab.x"[rng() % 4];
    for (size_t ofs : {size_t(1 << 20) - 1, size_t(2 << 20) - 3, size_t(3 << 20) - 2})
        strDense.replace(ofs, 3, "xax");
    strDense.replace(strDense.size() - 3, 3, "xax");
    std::string strLate(3 * 1024 * 1024 + 5, '.');
    strLate.replace(2500000, 3, "xax");
    strLate.replace(strLate.size() - 3, 3, "xax");
    UseStrings(&run, "xax", "[xax]");
    run.fQuiet = FALSE;
    for (const std::string &strIn : {strDense, strLate}) {
        WriteFile(m_strDir + "big.txt", strIn);
        testing::internal::CaptureStdout();
        EXPECT_TRUE(ProcessFile(&run, m_strDir.c_str(), "big.txt"));
        std::string strOut = testing::internal::GetCapturedStdout();

        Replaced whole = Replace(&run, strIn);
        std::string strLines;
        for (uint64_t ulPos : whole.aulPositions)
            strLines += "  \"" + m_strDir + "big.txt\": replaced string @ pos "
                        + std::to_string(ulPos) + "\n";
        EXPECT_EQ(strOut, strLines);
        EXPECT_TRUE(ReadFile(m_strDir + "big.txt") == whole.strText);
    }
}

TEST_F(ProcessFileTest, LinkPlantedByAnotherUserIsRefusedAndItsTargetStays)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to give a link to another user";
    WriteFile(m_strDir + "shadow", "x");
    ASSERT_EQ(chmod((m_strDir + "shadow").c_str(), 0600), 0);
    ASSERT_EQ(symlink("shadow", (m_strDir + "a.txt").c_str()), 0);
    ASSERT_EQ(lchown((m_strDir + "a.txt").c_str(), 65534, 65534), 0);
    for (BOOL fTest : {TRUE, FALSE}) {
        run.fTestMode = fTest;
        testing::internal::CaptureStdout();
        EXPECT_FALSE(ProcessFile(&run, m_strDir.c_str(), "a.txt"));
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "Error 5 writing file \"" + m_strDir + "a.txt\".\n");
    }
    EXPECT_EQ(ReadFile(m_strDir + "shadow"), "x");
}

// Replaces the file by a link to another just before the rename.
std::string G_strVictim;
void SwapForLinkToVictim(HOSTSTEP step, PCSZ pcszPath)
{
    if (step != HOSTSTEP_REWRITE_BEFORE_RENAME)
        return;
    ASSERT_EQ(unlink(pcszPath), 0);
    ASSERT_EQ(symlink(G_strVictim.c_str(), pcszPath), 0);
}

TEST_F(ProcessFileTest, FileSwappedForALinkBeforeTheRenameIsBusyAndNoFileChanges)
{
    WriteFile(m_strDir + "a.txt", "x");
    G_strVictim = m_strDir + "victim";
    WriteFile(G_strVictim, "theirs");
    run.Disk.pfnSeam = SwapForLinkToVictim;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(ProcessFile(&run, m_strDir.c_str(), "a.txt"));
    run.Disk.pfnSeam = nullptr;
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Error 32 writing file \"" + m_strDir + "a.txt\".\n");
    EXPECT_EQ(ReadFile(G_strVictim), "theirs");
    std::string strCmd = "test \"$(ls -A '" + m_strDir + "')\" = \"$(printf 'a.txt\\nvictim')\"";
    EXPECT_EQ(system(strCmd.c_str()), 0) << "a temporary file was left";
}

// The rival run: it starts once the first holds the lock, and tells when
// it has found the lock taken.
int G_fdToRival = -1, G_fdFromRival = -1;
void TellWaiting(HOSTSTEP step, PCSZ)
{
    if (step == HOSTSTEP_REWRITE_LOCK_WAIT) {
        EXPECT_EQ(write(G_fdFromRival, "w", 1), 1);
    }
}

void StartRivalOnce(HOSTSTEP step, PCSZ)
{
    if (step != HOSTSTEP_REWRITE_LOCKED || G_fdToRival < 0)
        return;
    char c;
    ASSERT_EQ(write(G_fdToRival, "g", 1), 1);
    ASSERT_EQ(read(G_fdFromRival, &c, 1), 1);
    G_fdToRival = -1;
}

TEST_F(ProcessFileTest, TwoRunsOnOneFileKeepBothChanges)
{
    WriteFile(m_strDir + "a.txt", "a b\n");
    int afdTo[2], afdFrom[2];
    ASSERT_EQ(pipe(afdTo), 0);
    ASSERT_EQ(pipe(afdFrom), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The rival replaces "b"; it waits for the first run's lock, and
        // when that run has renamed its file over the name, it must read
        // that file, not the one it waited on.
        char c;
        if (read(afdTo[0], &c, 1) != 1)
            _exit(2);
        UseStrings(&run, "b", "B");
        G_fdFromRival = afdFrom[1];
        run.Disk.pfnSeam = TellWaiting;
        _exit(ProcessFile(&run, m_strDir.c_str(), "a.txt") ? 0 : 1);
    }
    UseStrings(&run, "a", "A");
    G_fdToRival = afdTo[1];
    G_fdFromRival = afdFrom[0];
    run.Disk.pfnSeam = StartRivalOnce;
    EXPECT_TRUE(ProcessFile(&run, m_strDir.c_str(), "a.txt"));
    run.Disk.pfnSeam = nullptr;
    int iStatus = 0;
    ASSERT_EQ(waitpid(pid, &iStatus, 0), pid);
    EXPECT_TRUE(WIFEXITED(iStatus) && WEXITSTATUS(iStatus) == 0);
    EXPECT_EQ(ReadFile(m_strDir + "a.txt"), "A B\n");
    for (int fd : {afdTo[0], afdTo[1], afdFrom[0], afdFrom[1]})
        close(fd);
}


// A lock another keeps: the run waits about a second, then reports the
// file as busy and leaves it as it was.
TEST_F(ProcessFileTest, FileLockedByAnotherIsBusyAfterAboutASecond)
{
    WriteFile(m_strDir + "a.txt", "x");
    int fdHolder = open((m_strDir + "a.txt").c_str(), O_RDONLY);
    ASSERT_GE(fdHolder, 0);
    ASSERT_EQ(flock(fdHolder, LOCK_SH), 0);
    auto tStart = std::chrono::steady_clock::now();
    testing::internal::CaptureStdout();
    EXPECT_FALSE(ProcessFile(&run, m_strDir.c_str(), "a.txt"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Error 32 writing file \"" + m_strDir + "a.txt\".\n");
    double dSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - tStart).count();
    EXPECT_GT(dSeconds, 0.5);
    EXPECT_LT(dSeconds, 3.0);
    close(fdHolder);
    EXPECT_EQ(ReadFile(m_strDir + "a.txt"), "x");
}

// The walk of -r: after the mask's folder was listed, its subfolder is
// renamed and a link to a folder outside put in its place. The walk skips
// it; no file outside is touched, and the names printed are the usual ones.
std::string G_strWalkDir, G_strOutside;
void SwapSubfolderForLink(HOSTSTEP step, PCSZ pcszFolder)
{
    if (step != HOSTSTEP_FOLDER_LISTED || G_strWalkDir != pcszFolder)
        return;
    ASSERT_EQ(rename((G_strWalkDir + "sub").c_str(), (G_strWalkDir + ".old").c_str()), 0);
    ASSERT_EQ(symlink(G_strOutside.c_str(), (G_strWalkDir + "sub").c_str()), 0);
}

TEST_F(ProcessFileTest, WalkSkipsASubfolderSwappedForALink)
{
    G_strWalkDir = m_strDir + "tree/";
    G_strOutside = m_strDir + "outside";
    for (const std::string &strDir : {G_strWalkDir, G_strWalkDir + "sub", G_strWalkDir + "zz",
                                      G_strOutside})
        ASSERT_EQ(mkdir(strDir.c_str(), 0777), 0);
    for (const char *pszFile : {"a.txt", "sub/b.txt", "zz/c.txt"})
        WriteFile(G_strWalkDir + pszFile, "x");
    WriteFile(G_strOutside + "/b.txt", "x");
    std::string strMask = G_strWalkDir + "*.txt";
    run.Disk.pfnSeam = SwapSubfolderForLink;
    TREEWALK *pWalk = TreeWalkStart(strMask.c_str(), run.pFs);
    std::string strDir, strSeen;
    PCSZ pszName = nullptr;
    HHOSTFOLDER hFolder = nullptr;
    while (TreeWalkNext(pWalk, &strDir, &pszName, &hFolder)) {
        strSeen += strDir.substr(G_strWalkDir.size()) + pszName + " ";
        EXPECT_TRUE(ProcessFileIn(&run, hFolder, strDir.c_str(), pszName));
    }
    TreeWalkEnd(pWalk);
    run.Disk.pfnSeam = nullptr;
    EXPECT_EQ(strSeen, "a.txt zz/c.txt ");
    EXPECT_EQ(ReadFile(G_strOutside + "/b.txt"), "x");
    EXPECT_EQ(ReadFile(G_strWalkDir + "zz/c.txt"), "y");
}

}  // namespace
