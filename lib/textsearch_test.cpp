/*
 * Checks the byte search against hand-picked cases and against std::search on random texts, and
 * the comment-mark finders against strstr. Most search cases go through findOffset, which hands
 * over a fresh table on each call. Tests about the table, its flag or the buffer end call
 * strxMemFind directly. The random rounds use a fixed seed, so a failing round can be repeated.
 */
#include "lib/textsearch.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include <gtest/gtest.h>

namespace {

// Turns the returned pointer into an offset, with -1 for no match, so that results compare as
// plain numbers. The flag starts FALSE because the table is uninitialised and a shift table fits
// one needle only.
long findOffset(const std::string &strHay, const std::string &strNeedle)
{
    ULONG aTable[256];
    BOOL fValid = FALSE;
    PSZ p = strxMemFind(strHay.c_str(), ULONG(strHay.size()), strNeedle.c_str(),
                        ULONG(strNeedle.size()), aTable, &fValid);
    return p ? long(p - strHay.c_str()) : -1;
}

TEST(MemFind, FindsFirstOccurrence)
{
    // In "aaab" the first needle byte also fits at 0 and 1, where the second does not, so the
    // answer is 2. An empty needle is found at 0 even in an empty text.
    struct {
        const char *pszHay, *pszNeedle;
        long ofs;
    } cases[] = {
        {"xxabcabc", "abc", 2}, {"anything", "", 0}, {"abc", "abcd", -1},
        {"abc", "abc", 0},      {"aaab", "ab", 2},   {"abcab", "b", 1},
        {"xyz", "q", -1},       {"abab", "bab", 1},  {"", "", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(findOffset(c.pszHay, c.pszNeedle), c.ofs) << c.pszHay << " / " << c.pszNeedle;
}

TEST(MemFind, AgreesWithPlainSearchOnRandomTexts)
{
    std::mt19937 rng(7);
    for (int iRound = 0; iRound < 2000; iRound++) {
        // Odd rounds take needles long enough for the library scan; even
        // rounds short needles in texts long enough for several blocks of
        // sixteen windows. Half of the needles are cut from the text
        // itself so that they match.
        bool fLong = iRound % 2;
        // Texts have 0 to 199 or 0 to 99 bytes, so some are shorter than their needle and must
        // give -1.
        std::string strHay(rng() % (fLong ? 200 : 100), 'a');
        std::string strNeedle(fLong ? 30 + rng() % 10 : 1 + rng() % 12, 'a');
        // So few letters make partial matches frequent, which is where a wrong shift would skip an
        // occurrence.
        unsigned cLetters = fLong ? 2 : 3;
        for (char &c : strHay)
            c = char('a' + rng() % cLetters);
        for (char &c : strNeedle)
            c = char('a' + rng() % cLetters);
        // The size test keeps the modulus above zero. For 10 bytes and a needle of 4 the cut
        // starts at 0 to 5.
        if (strHay.size() > strNeedle.size() && rng() % 2)
            strNeedle = strHay.substr(rng() % (strHay.size() - strNeedle.size()), strNeedle.size());
        // A cut needle may also occur before the place it was cut from, so the expected offset is
        // searched for afresh.
        auto it = std::search(strHay.begin(), strHay.end(), strNeedle.begin(), strNeedle.end());
        long ofsExpected = it == strHay.end() ? -1 : long(it - strHay.begin());
        ASSERT_EQ(findOffset(strHay, strNeedle), ofsExpected) << strHay << " / " << strNeedle;
    }
}

// The comment marks are found where strstr finds them, also when they
// share a byte ("/*/"), stand at either end or do not come at all.
TEST(CommentMarks, FoundWhereStrstrFindsThem)
{
    const char *apszTexts[] = {
        "", "/", "*", "/*", "*/", "/*/", "*/*", "//**//", "a / b * c",
        "x = *p / 2; /* c */ y", "/ * /", "**/", "s = \"/\"; /**/", "* /* */",
    };
    for (const char *psz : apszTexts) {
        EXPECT_EQ(strxFindCommentOpen(psz), strstr(psz, "/*")) << psz;
        EXPECT_EQ(strxFindCommentClose(psz), strstr(psz, "*/")) << psz;
        size_t cb = strlen(psz);
        for (size_t ofs = 1; ofs <= cb; ofs++) {
            EXPECT_EQ(strxFindCommentOpen(psz + ofs), strstr(psz + ofs, "/*")) << psz << "+" << ofs;
            EXPECT_EQ(strxFindCommentClose(psz + ofs), strstr(psz + ofs, "*/")) << psz << "+" << ofs;
        }
    }
}

TEST(MemFind, ShiftTableIsBuiltOnceAndKeyedByLastPosition)
{
    ULONG aTable[256];
    BOOL fValid = FALSE;
    const char *pszHay = "xxabaxx";
    EXPECT_EQ(strxMemFind(pszHay, 7, "aba", 3, aTable, &fValid), pszHay + 2);
    EXPECT_TRUE(fValid);
    // A shift is the needle length minus the last position of the byte: 3 - 2 = 1 for 'a', 3 - 1 =
    // 2 for 'b'. A byte outside the needle gets 3 + 1 = 4. The BYTE cast keeps the index from
    // going negative where char is signed.
    EXPECT_EQ(aTable[BYTE('a')], 1u);
    EXPECT_EQ(aTable[BYTE('b')], 2u);
    EXPECT_EQ(aTable[BYTE('x')], 4u);
    EXPECT_EQ(aTable[0], 4u);

    // A valid flag keeps the table as it is: shifts of 1 still find the
    // occurrence, and the table is not rewritten.
    std::fill(aTable, aTable + 256, 1u);
    EXPECT_EQ(strxMemFind(pszHay, 7, "aba", 3, aTable, &fValid), pszHay + 2);
    EXPECT_EQ(aTable[BYTE('x')], 1u);

    // The flag is TRUE by now, yet a null text or a null table still gives null.
    EXPECT_EQ(strxMemFind(nullptr, 3, "a", 1, aTable, &fValid), nullptr);
    EXPECT_EQ(strxMemFind(pszHay, 7, "a", 1, nullptr, &fValid), nullptr);
}

TEST(MemFind, ReadsNoFurtherThanTheTerminator)
{
    // An exact-size heap block: the sanitizer build catches a read past it.
    const char szText[] = "abcdefgh";
    char *pHay = static_cast<char *>(malloc(sizeof(szText)));
    memcpy(pHay, szText, sizeof(szText));
    ULONG aTable[256];
    // With a null flag pointer each call fills the table anew, so one table can serve three
    // different needles. The match ends at the last text byte, and both misses have to run through
    // to the end.
    EXPECT_EQ(strxMemFind(pHay, 8, "gh", 2, aTable, nullptr), pHay + 6);
    EXPECT_EQ(strxMemFind(pHay, 8, "zz", 2, aTable, nullptr), nullptr);
    EXPECT_EQ(strxMemFind(pHay, 8, "q", 1, aTable, nullptr), nullptr);
    free(pHay);
}

TEST(IsWord, ChecksBothBordersAndDoubledDelimiters)
{
    // A single '.' ends a word and ".." does not, but two blanks do, so doubling does not matter
    // for the blank.
    struct {
        const char *pszText;
        ULONG ofs, cb;
        BOOL fWord;
    } cases[] = {
        {"foo.bar", 0, 3, TRUE},   {"foo..bar", 0, 3, FALSE}, {"foo. bar", 0, 3, TRUE},
        {"foo", 0, 3, TRUE},       {"xfoo bar", 1, 3, FALSE}, {" foo bar", 1, 3, TRUE},
        {"foox", 0, 3, FALSE},     {"a::b", 0, 1, FALSE},     {"a  b", 0, 1, TRUE},
    };
    for (const auto &c : cases)
        EXPECT_EQ(strxIsWord(c.pszText, c.pszText + c.ofs, c.cb, " ", " .:"), c.fWord)
            << c.pszText << " at " << c.ofs;
}

TEST(SmallHelpers, EndOfLineCopySubstrDup)
{
    // 99 is no offset these texts can give, so a call that leaves the variable unwritten shows up.
    ULONG ofs = 99;
    const char *psz = "ab\r\ncd";
    EXPECT_EQ(strxFindEOL(psz, &ofs), psz + 2);
    EXPECT_EQ(ofs, 2u);
    EXPECT_EQ(*strxFindEOL("abc", &ofs), '\0');
    EXPECT_EQ(ofs, 3u);

    char szTarget[4];
    EXPECT_EQ(strxCopyN(szTarget, "abcdef", 3), 3u);
    EXPECT_STREQ(szTarget, "abc");
    // A null source copies nothing but still terminates, which wipes the "abc" of the call before.
    EXPECT_EQ(strxCopyN(szTarget, nullptr, 3), 0u);
    EXPECT_STREQ(szTarget, "");

    PSZ pszSub = strxSubstr(psz, psz + 2);
    EXPECT_STREQ(pszSub, "ab");
    free(pszSub);
    // An empty range gives null and not an empty string, so there is nothing to free.
    EXPECT_EQ(strxSubstr(psz + 2, psz + 2), nullptr);

    ULONG ulLen = 99;
    EXPECT_EQ(strxDup("", &ulLen), nullptr);
    EXPECT_EQ(ulLen, 0u);
    PSZ pszDup = strxDup("xyz", &ulLen);
    EXPECT_STREQ(pszDup, "xyz");
    EXPECT_EQ(ulLen, 3u);
    free(pszDup);
}

} // namespace
