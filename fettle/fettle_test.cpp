#include "fettle/fettle.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string Text(const XSTRING &x)
{
    return x.pszText ? std::string(x.pszText, x.ulLen) : std::string();
}

// Sets the search and replacement strings of the run; the shift table must
// be rebuilt for a new search string.
void UseStrings(const std::string &strSearch, const std::string &strReplace)
{
    xsCopy(&G_strSearch, strSearch.data(), (ULONG)strSearch.size());
    xsCopy(&G_strReplace, strReplace.data(), (ULONG)strReplace.size());
    G_fShiftTableValid = FALSE;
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
Replaced Replace(const std::string &strText)
{
    Replaced r;
    XSTRING strOut;
    xsInit(&strOut, 0);
    ULONG cReplaced = 0;
    EXPECT_TRUE(ReplaceAll(strText.c_str(), (ULONG)strText.size(), &strOut, CollectPosition,
                           &r.aulPositions, &cReplaced));
    EXPECT_EQ(cReplaced, r.aulPositions.size());
    r.strText = cReplaced ? Text(strOut) : strText;
    xsClear(&strOut);

    std::vector<uint64_t> aulWithoutText;
    EXPECT_TRUE(ReplaceAll(strText.c_str(), (ULONG)strText.size(), nullptr, CollectPosition,
                           &aulWithoutText, &cReplaced));
    EXPECT_EQ(aulWithoutText, r.aulPositions);
    return r;
}

// The replacement loop as the helper library defines it: xsFindReplace from
// offset 0 until it reports nothing replaced.
Replaced ReplaceByLibraryLoop(const std::string &strText)
{
    XSTRING str;
    xsInit(&str, 0);
    xsCopy(&str, strText.data(), (ULONG)strText.size());
    ULONG aulTable[256];
    BOOL fValid = FALSE;
    ULONG ulOfs = 0;
    Replaced r;
    while (xsFindReplace(&str, &ulOfs, &G_strSearch, &G_strReplace, aulTable, &fValid))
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
        UseStrings(c.strSearch, c.strReplace);
        Replaced r = Replace(c.strIn);
        EXPECT_EQ(r.strText, c.strOut) << "search " << c.strSearch;
        EXPECT_EQ(r.aulPositions, c.aulPositions) << "search " << c.strSearch;
    }
}

// The one-pass rewrite must give exactly the bytes and positions of the
// library's replace-and-continue loop.
TEST(Replace, MatchesLibraryLoopOnRandomTexts)
{
    std::mt19937 rng(4711);
    const char achAlphabet[] = {'a', 'b', '\0'};
    auto randomText = [&](size_t cbMin, size_t cbMax) {
        std::string str(cbMin + rng() % (cbMax - cbMin + 1), 'a');
        for (char &c : str)
            c = achAlphabet[rng() % 3];
        return str;
    };
    for (int i = 0; i < 2000; ++i) {
        UseStrings(randomText(1, 3), randomText(0, 4));
        std::string strIn = randomText(0, 40);
        Replaced r = Replace(strIn);
        // the library loop cannot tell an emptied text from no replacement
        if (r.strText.empty())
            continue;
        Replaced expected = ReplaceByLibraryLoop(strIn);
        ASSERT_EQ(r.strText, expected.strText) << "case " << i;
        ASSERT_EQ(r.aulPositions, expected.aulPositions) << "case " << i;
    }
}

class ProcessFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char szTemplate[] = "/tmp/fettle_test.XXXXXX";
        ASSERT_NE(mkdtemp(szTemplate), nullptr);
        m_strDir = std::string(szTemplate) + "/";
        UseStrings("x", "y");
        G_fTestMode = FALSE;
        G_fQuiet = TRUE;
        G_pszFileMask = const_cast<PSZ>("*.txt");
    }
    void TearDown() override
    {
        std::string strCmd = "rm -rf '" + m_strDir + "'";
        EXPECT_EQ(system(strCmd.c_str()), 0);
    }
    std::string m_strDir;
};

TEST_F(ProcessFileTest, UnreadableFileEndsTheRun)
{
    // a name that is listed but gone by the time it is read, and a directory
    ASSERT_EQ(mkdir((m_strDir + "sub.txt").c_str(), 0755), 0);
    for (const char *pszName : {"gone.txt", "sub.txt"}) {
        testing::internal::CaptureStdout();
        EXPECT_FALSE(ProcessFile(m_strDir.c_str(), pszName));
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
    G_fTestMode = TRUE;

    ULONG cFiles = 0;
    testing::internal::CaptureStdout();
    EXPECT_TRUE(ProcessListing(m_strDir.c_str(), nullptr, "a.txt", FailingFindNext, &cFiles));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Error 5 listing the files for file mask \"*.txt\".\n");
    EXPECT_EQ(cFiles, 2u);
    EXPECT_EQ(G_cFindNextCalls, 2);
}

}  // namespace
