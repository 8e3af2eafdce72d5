/*
 * Runs the growable string through growth, take-over, copying, formatting, replacement, line ends
 * and whole-word search. Each test sets up its own records and clears those that own heap memory.
 * Records wrapped around string literals by xsInitTake serve as patterns to read and are not
 * cleared, since xsClear would pass a literal to free. The random line-end test compares the
 * one-pass conversion with a loop of replacements.
 */
#include "lib/xstring.h"

#include <random>
#include <string>

#include <gtest/gtest.h>

namespace {

// Takes ulLen and not the terminator as the length, so a wrong length shows, and keeps a record
// without storage apart from an empty text.
std::string text(const XSTRING &x)
{
    return x.pszText ? std::string(x.pszText, x.ulLen) : std::string("<null>");
}

TEST(XString, InitSetsTheGrowthStep)
{
    XSTRING x;
    xsInit(&x, 100);
    EXPECT_EQ(x.cbAlloc, 100u);
    EXPECT_EQ(x.ulGrowBy, 10u);
    EXPECT_STREQ(x.pszText, "");
    // xsInit zeroes the record without freeing its block, so the clear has to come before the next
    // init.
    xsClear(&x);
    xsInit(&x, 9);
    // A tenth of 9 rounds down to 0, and without a step the block grows to exactly the 15 bytes
    // asked for.
    EXPECT_EQ(x.ulGrowBy, 0u);
    EXPECT_EQ(xsReserve(&x, 15), 15u);
    xsClear(&x);
    EXPECT_EQ(x.pszText, nullptr);
    EXPECT_EQ(x.cbAlloc, 0u);
}

TEST(XString, ReserveGrowsInWholeSteps)
{
    // The step is 10. For 101 bytes (101 + 10 - 100) / 10 gives one step, so 110; for 110 bytes it
    // gives two, so 120, because a grown block ends up larger than the request.
    struct {
        ULONG cb, cbAfter;
    } cases[] = {{100, 100}, {50, 100}, {101, 110}, {110, 120}, {111, 120}, {135, 140}};
    for (const auto &c : cases) {
        XSTRING x;
        xsInit(&x, 100);
        EXPECT_EQ(xsReserve(&x, c.cb), c.cbAfter) << c.cb;
        EXPECT_EQ(x.cbAlloc, c.cbAfter);
        xsClear(&x);
    }
}

TEST(XString, TakeOverWithoutCopy)
{
    XSTRING x;
    // The block must come from malloc, as strdup's does, because the record frees it later.
    PSZ psz = strdup("hello world");
    xsInitTake(&x, psz, 0);
    EXPECT_EQ(x.pszText, psz);
    EXPECT_EQ(x.ulLen, 11u);
    // 11 characters and the terminator; the step is 11 * 10 / 100, rounded down to 1.
    EXPECT_EQ(x.cbAlloc, 12u);
    EXPECT_EQ(x.ulGrowBy, 1u);
    // Frees the first string before taking the second, so psz must not be used or freed from here
    // on.
    EXPECT_EQ(xsTake(&x, strdup("ab"), 0), 2u);
    EXPECT_EQ(text(x), "ab");
    EXPECT_EQ(xsTake(nullptr, nullptr, 0), 0u);
    xsClear(&x);
}

TEST(XString, CopyAndAppend)
{
    XSTRING x;
    // Zero bytes means no storage and no growth step, so blocks below get exactly the size needed.
    xsInit(&x, 0);
    EXPECT_EQ(xsCopy(&x, "", 0), 0u);
    EXPECT_EQ(x.pszText, nullptr); // no storage stays no storage
    EXPECT_EQ(xsCopy(&x, "abcdef", 3), 3u);
    EXPECT_EQ(text(x), "abc");
    EXPECT_EQ(xsAppend(&x, "abc", 0), 6u);
    EXPECT_EQ(xsAppend(&x, nullptr, 5), 0u);
    EXPECT_EQ(xsAppendChar(&x, 'z'), 7u);
    EXPECT_EQ(xsAppendChar(&x, '\0'), 0u);
    EXPECT_EQ(text(x), "abcabcz");
    // The block holds 8 bytes and 11 are needed, so it is reallocated while the source points into
    // it. xsAppend keeps the source as an offset and finds it again in the new block.
    EXPECT_EQ(xsAppend(&x, x.pszText, 3), 10u); // from its own text
    EXPECT_EQ(text(x), "abcabczabc");
    XSTRING y;
    xsInit(&y, 0);
    EXPECT_EQ(xsAppendX(&y, &x), 10u);
    EXPECT_EQ(xsAppendX(&y, nullptr), 0u);
    EXPECT_EQ(xsCopy(&x, "", 0), 0u); // storage kept, empty text
    EXPECT_NE(x.pszText, nullptr);
    EXPECT_STREQ(x.pszText, "");
    xsClear(&x);
    xsClear(&y);
}

TEST(XString, NullRecordsAndSourcesChangeNothing)
{
    XSTRING x, xFind, xRepl;
    xsInit(&x, 0);
    xsCopy(&x, "abc", 0);
    xsInitTake(&xFind, const_cast<PSZ>("b"), 0);
    xsInitTake(&xRepl, const_cast<PSZ>("B"), 0);
    ULONG aTable[256], ofs = 0;
    BOOL fValid = FALSE;
    EXPECT_EQ(xsCopy(nullptr, "a", 0), 0u);
    EXPECT_EQ(xsAppend(nullptr, "a", 0), 0u);
    EXPECT_EQ(xsAppendChar(nullptr, 'a'), 0u);
    EXPECT_EQ(xsAppendPrintf(nullptr, "%d", 1), 0u);
    EXPECT_EQ(xsReserve(nullptr, 10), 0u);
    EXPECT_EQ(xsFindReplace(nullptr, &ofs, &xFind, &xRepl, aTable, &fValid), 0u);
    EXPECT_EQ(xsFindReplace(&x, &ofs, nullptr, &xRepl, aTable, &fValid), 0u);
    EXPECT_EQ(xsFindReplace(&x, &ofs, &xFind, nullptr, aTable, &fValid), 0u);
    EXPECT_EQ(xsFindReplaceC(&x, &ofs, nullptr, "B"), 0u);
    EXPECT_EQ(xsFindWord(nullptr, 0, &xFind, aTable, &fValid, " ", " "), nullptr);
    EXPECT_EQ(xsFindWord(&x, 0, nullptr, aTable, &fValid, " ", " "), nullptr);
    EXPECT_EQ(xsConvertLineEnds(nullptr, TRUE), 0u);
    xsInitTake(nullptr, nullptr, 0);
    xsClear(nullptr);
    // a null source copies as the empty string
    EXPECT_EQ(xsCopy(&x, nullptr, 5), 0u);
    // The length 5 is ignored for a null source, and the storage of "abc" stays in place.
    EXPECT_STREQ(x.pszText, "");
    // an empty pattern and an offset at the end replace nothing
    xsCopy(&x, "abc", 0);
    XSTRING xEmpty;
    xsInit(&xEmpty, 0);
    EXPECT_EQ(xsFindReplace(&x, &ofs, &xEmpty, &xRepl, aTable, &fValid), 0u);
    ofs = 3;
    // Offset 3 equals the length, so no byte is left to search, and the refused call does not move
    // the offset.
    EXPECT_EQ(xsFindReplace(&x, &ofs, &xFind, &xRepl, aTable, &fValid), 0u);
    EXPECT_EQ(text(x), "abc");
    EXPECT_EQ(ofs, 3u);
    xsClear(&x);
}

TEST(XString, PrintfKeepsLongResultsWhole)
{
    XSTRING x;
    xsInit(&x, 0);
    EXPECT_EQ(xsCopyPrintf(&x, "%s-%03d", "id", 7), 6u);
    EXPECT_EQ(text(x), "id-007");
    // 1999 characters and the terminator just fill the 2000-byte scratch buffer. The append below
    // formats 2000 characters, the shortest result that needs the second pass into a heap buffer.
    std::string strLong(1999, 'q');
    EXPECT_EQ(xsCopyPrintf(&x, "%s", strLong.c_str()), 1999u);
    EXPECT_EQ(xsAppendPrintf(&x, "%s%s", strLong.c_str(), "!"), 1999u + 2000u);
    EXPECT_EQ(text(x), strLong + strLong + "!");
    xsClear(&x);
}

TEST(XString, ReplaceRange)
{
    // With ulInit 0 the block for "hello" has exactly 6 bytes, so a longer result needs a new
    // block; with 64 the tail is shifted in place. The first row gives 5 - 3 + 2 = 4. A result of
    // 0 stands both for a refusal and for an emptied text, so the text is compared as well.
    struct {
        const char *pszStart;
        ULONG ulInit, ofs, cbOld;
        const char *pszNew;
        ULONG cbNew, ulResult;
        const char *pszAfter;
    } cases[] = {
        {"hello", 0, 1, 3, "EY", 2, 4, "hEYo"},
        {"hello", 0, 1, 5, "x", 1, 0, "hello"},       // beyond the text: refused
        {"hello", 0, 5, 0, "!!", 2, 7, "hello!!"},   // grows a new block
        {"hello", 64, 0, 0, "<<", 2, 7, "<<hello"},  // in place
        {"hello", 0, 0, 5, "", 0, 0, ""},
        {"hello", 0, 0, 1, nullptr, 1, 0, "hello"},  // null new text: refused
        {"hello", 0, 0, 1, nullptr, 0, 4, "ello"},
    };
    for (const auto &c : cases) {
        XSTRING x;
        xsInit(&x, c.ulInit);
        xsCopy(&x, c.pszStart, 0);
        EXPECT_EQ(xsReplaceRange(&x, c.ofs, c.cbOld, c.pszNew, c.cbNew), c.ulResult);
        EXPECT_EQ(text(x), c.pszAfter);
        // The comparison above goes by length and would miss a terminator left behind by the move.
        EXPECT_EQ(x.pszText[x.ulLen], '\0');
        xsClear(&x);
    }
    EXPECT_EQ(xsReplaceRange(nullptr, 0, 0, "a", 1), 0u);
}

TEST(XString, FindReplaceContinuesBehindTheInsertedText)
{
    XSTRING x;
    xsInit(&x, 0);
    xsCopy(&x, "aaa", 0);
    ULONG ofs = 0, aOffsets[8], c = 0;
    // The offset lands behind each inserted "aa", so only the three original letters are replaced.
    // The limit keeps the writes within aOffsets should the offset ever fail to advance.
    while (xsFindReplaceC(&x, &ofs, "a", "aa") && c < 8)
        aOffsets[c++] = ofs;
    EXPECT_EQ(text(x), "aaaaaa");
    ASSERT_EQ(c, 3u);
    EXPECT_EQ(aOffsets[0], 2u);
    EXPECT_EQ(aOffsets[1], 4u);
    EXPECT_EQ(aOffsets[2], 6u);

    // A replacement that empties the string reports 0 but is done.
    xsCopy(&x, "ab", 0);
    ofs = 0;
    EXPECT_EQ(xsFindReplaceC(&x, &ofs, "ab", ""), 0u);
    EXPECT_EQ(text(x), "");
    // With an empty text offset 0 is already the end, so here 0 means that nothing was replaced.
    ofs = 0;
    EXPECT_EQ(xsFindReplaceC(&x, &ofs, "a", "b"), 0u);
    xsClear(&x);
}

// The line-end conversion as a loop of find-and-replace calls.
std::string convertByLoop(const std::string &str, BOOL fToLF)
{
    XSTRING x, xFind, xRepl;
    xsInit(&x, 0);
    xsCopy(&x, str.data(), ULONG(str.size()));
    xsInitTake(&xFind, const_cast<PSZ>(fToLF ? "\r\n" : "\n"), 0);
    xsInitTake(&xRepl, const_cast<PSZ>(fToLF ? "\n" : "\r\n"), 0);
    // Table and flag are local because they fit one pattern only, and the pattern changes with the
    // direction. Within the loop the table is built once and reused.
    ULONG aTable[256], ofs = 0;
    BOOL fValid = FALSE;
    // Neither replacement is empty, so a successful call cannot return 0 and the loop runs until
    // no match is left.
    while (xsFindReplace(&x, &ofs, &xFind, &xRepl, aTable, &fValid))
        ;
    std::string strResult = text(x);
    xsClear(&x);
    return strResult;
}

TEST(XString, ConvertLineEnds)
{
    XSTRING x;
    xsInit(&x, 0);
    xsCopy(&x, "a\r\nb\n", 0);
    EXPECT_EQ(xsConvertLineEnds(&x, TRUE), 0u);
    EXPECT_EQ(text(x), "a\nb\n");
    xsCopy(&x, "a\nb", 0);
    xsConvertLineEnds(&x, FALSE);
    EXPECT_EQ(text(x), "a\r\nb");
    xsCopy(&x, "\r\n", 0);
    xsConvertLineEnds(&x, FALSE);
    // The existing CR is not taken into account: the LF gets its own, which makes two.
    EXPECT_EQ(text(x), "\r\r\n");
    xsClear(&x);

    std::mt19937 rng(3);
    const char achBytes[] = {'\r', '\n', 'x'};
    for (int iRound = 0; iRound < 500; iRound++) {
        // With three byte values, runs such as CR CR LF and a CR at the very end come up often.
        std::string str(1 + rng() % 12, 'x');
        for (char &c : str)
            c = achBytes[rng() % 3];
        for (BOOL fToLF : {TRUE, FALSE}) {
            // The conversion works in place, so each direction starts again from the unchanged
            // str.
            xsInit(&x, 0);
            xsCopy(&x, str.data(), ULONG(str.size()));
            xsConvertLineEnds(&x, fToLF);
            ASSERT_EQ(text(x), convertByLoop(str, fToLF)) << fToLF;
            xsClear(&x);
        }
    }
}

TEST(XString, FindWordSkipsPartsOfWords)
{
    XSTRING x, xFind;
    xsInit(&x, 0);
    xsCopy(&x, "print int", 0);
    xsInitTake(&xFind, const_cast<PSZ>("int"), 0);
    ULONG aTable[256];
    BOOL fValid = FALSE;
    // "int" also stands at offset 2, inside "print", but the 'r' before it is no border, so the
    // search goes on to 6.
    EXPECT_EQ(xsFindWord(&x, 0, &xFind, aTable, &fValid, " ", " "), x.pszText + 6);
    xsCopy(&x, "print", 0);
    // The table is still valid, since only the searched text changed and not the pattern.
    EXPECT_EQ(xsFindWord(&x, 0, &xFind, aTable, &fValid, " ", " "), nullptr);
    xsClear(&x);
}

} // namespace
