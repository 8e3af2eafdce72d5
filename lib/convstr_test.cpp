/*
 * Checks string helpers that compare, format, fold and search text, and those that pull attribute
 * values out of HTML-like tags. The cases mostly sit in tables or nested value lists that a loop
 * runs through, so a new case is one more entry. The two number formatters are measured against
 * the standard library's output for the same value, not against strings written by hand.
 */
#include "lib/convstr.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

namespace {

// The result must be exactly -1, 0 or 1, not just have the right sign. "B" against "a" gives 1
// although 'B' (66) is the smaller byte, which shows that letters are folded before they are
// ordered. A text that is a prefix of the other comes first.
TEST(CompareI, IgnoresCaseAndOrdersNullFirst)
{
    struct {
        const char *pszA, *pszB;
        int iResult;
    } cases[] = {
        {"abc", "ABC", 0}, {nullptr, "a", -1}, {"a", nullptr, 1}, {nullptr, nullptr, 0},
        {"abc", "abd", -1}, {"B", "a", 1}, {"", "a", -1}, {"Zebra", "zebraS", -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(strxCompareI(c.pszA, c.pszB), c.iResult)
            << (c.pszA ? c.pszA : "null") << " / " << (c.pszB ? c.pszB : "null");
}

// As "%lld" writes them, the extremes included, with the end returned.
TEST(FormatDecimal, WritesAsPrintfDoes)
{
    // 4294967295 would turn into -1 if the value passed through a signed 32-bit type, and
    // INT64_MIN has no positive counterpart, so simply negating it would overflow.
    for (int64_t ll : {int64_t(0), int64_t(7), int64_t(-1), int64_t(10), int64_t(-2147483647 - 1),
                       int64_t(4294967295u), INT64_MAX, INT64_MIN})
    {
        char sz[STRX_DECIMAL_MAX];
        PSZ pEnd = strxFormatDecimal(ll, sz);
        std::string strExpected = std::to_string(ll);
        EXPECT_EQ(strExpected, sz);
        // The returned pointer must stand on the terminating zero: for -1 it is sz + 2.
        EXPECT_EQ(strExpected.size(), size_t(pEnd - sz)) << ll;
    }
}

// With a width and in base 16, as "%0*lld" and "%0*llX" write them; a
// width beyond the buffer is cut to what fits.
TEST(FormatInteger, WritesAsPrintfDoesWithWidthAndBase)
{
    for (int64_t ll : {int64_t(0), int64_t(9), int64_t(-12), int64_t(255), int64_t(0xABCDEF),
                       int64_t(-2147483647 - 1), INT64_MAX, INT64_MIN})
        for (int iBase : {10, 16})
            for (int cchMin : {0, 1, 2, 4, 6, 20, 23, 40})
            {
                char sz[STRX_DECIMAL_MAX], szExpected[64];
                PSZ pEnd = strxFormatInteger(ll, sz, cchMin, iBase);
                // The width counts the sign, so -12 at width 4 is "-012". In base 16 a negative
                // value appears as its 64-bit two's complement, -12 as FFFFFFFFFFFFFFF4. The
                // expected width stops at STRX_DECIMAL_MAX - 1 to leave room for the terminating
                // zero.
                snprintf(szExpected, sizeof(szExpected), iBase == 10 ? "%0*lld" : "%0*llX",
                         cchMin > STRX_DECIMAL_MAX - 1 ? STRX_DECIMAL_MAX - 1 : cchMin,
                         (long long)ll);
                EXPECT_STREQ(szExpected, sz) << ll << " " << iBase << " " << cchMin;
                EXPECT_EQ(strlen(sz), size_t(pEnd - sz));
            }
}

// The fold of the indexes: ASCII letters only, as strcasecmp folds in the
// C locale.
TEST(FoldAscii, OnlyAsciiLettersHaveTwoCases)
{
    // The counter is an int because an unsigned char could never reach 256 and the loop would not
    // end.
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(strxFoldAscii((unsigned char)b), b >= 'A' && b <= 'Z' ? b + 32 : b) << b;
    EXPECT_TRUE(strxSameFolded("Index.HTM", "index.htm", 9));
    // 0xC4 and 0xE4 are also 32 apart, but lie outside ASCII and must stay different.
    EXPECT_FALSE(strxSameFolded("\xc4pfel", "\xe4pfel", 6));
    EXPECT_FALSE(strxSameFolded("a[", "A{", 2));   // '[' and '{' are 32 apart, no letters
}

TEST(FindI, PointsIntoTheOriginal)
{
    const char *psz = "<Html Title>";
    EXPECT_EQ(strxFindI(psz, "TITLE"), psz + 6);
    EXPECT_EQ(strxFindI(psz, "head"), nullptr);
    EXPECT_EQ(strxFindI(nullptr, "a"), nullptr);
    EXPECT_EQ(strxFindI(psz, nullptr), nullptr);
}

// Each row goes through three functions: one finds the place behind the name, one returns the
// value in a buffer to be freed, one points at it in the text.
TEST(Attributes, FindAndReadValues)
{
    struct {
        const char *pszText, *pszAttr;
        // For a quoted value this is the opening quote, so SRC gives 9 here and 10 for the value.
        // The name may match as a mere prefix: ID is found in IDX and yields "X=4".
        long ofsFind;           // where strxFindAttr points, -1 for null
        long ofsValue;          // reported by strxGetAttrValue
        const char *pszValue;   // null for none
    } cases[] = {
        {"<IMG SRC=\"a b.bmp\" WIDTH=3>", "src", 9, 10, "a b.bmp"},
        {"<IMG SRC=\"a b.bmp\" WIDTH=3>", "width", 25, 25, "3"},
        {"<A IDX=4>", "ID", 5, 5, "X=4"},
        {"<A HREF=x.htm>", "name", -1, 0, nullptr},
        {"<A HREF = \r\n x.htm NAME=y>", "href", 13, 13, "x.htm"},
        {"<HTML XPOS=30% WIDTH=70%>", "xpos", 11, 11, "30%"},
        {"<A HREF=\"\">", "href", 8, 0, nullptr},      // empty value
        {"<A TITLE=a<b>c>", "title", 9, 9, "a<b>c"},    // nested brackets kept
        {"<BR CLEAR>", "clear", 9, 0, nullptr},         // the name ends the tag
        {"<P\tALIGN=x>", "align", 9, 9, "x"},
    };
    for (const auto &c : cases) {
        PSZ pFound = strxFindAttr(c.pszText, c.pszAttr);
        EXPECT_EQ(pFound, c.ofsFind < 0 ? nullptr : c.pszText + c.ofsFind)
            << c.pszText << " " << c.pszAttr;
        ULONG ulOfs = 999;
        PSZ pszValue = strxGetAttrValue(c.pszText, c.pszAttr, &ulOfs);
        if (c.pszValue) {
            ASSERT_NE(pszValue, nullptr) << c.pszText << " " << c.pszAttr;
            EXPECT_STREQ(pszValue, c.pszValue);
            EXPECT_EQ(ulOfs, ULONG(c.ofsValue));
        } else {
            EXPECT_EQ(pszValue, nullptr) << c.pszText << " " << c.pszAttr;
        }
        // The caller owns the returned value; freeing null, as in the rows without one, does
        // nothing.
        free(pszValue);
        // The value in place: the same bytes at the same offset.
        ULONG cbValue = 999;
        PCSZ pValue = strxFindAttrValue(c.pszText, c.pszAttr, &cbValue);
        if (c.pszValue) {
            EXPECT_EQ(pValue, c.pszText + c.ofsValue) << c.pszText << " " << c.pszAttr;
            EXPECT_EQ(cbValue, ULONG(strlen(c.pszValue)));
        } else {
            EXPECT_EQ(pValue, nullptr) << c.pszText << " " << c.pszAttr;
            // Without a value the length variable must keep what it held before the call.
            EXPECT_EQ(cbValue, 999u);
        }
    }
    EXPECT_EQ(strxFindAttr(nullptr, "a"), nullptr);
    EXPECT_EQ(strxGetAttrValue("<A B=1>", nullptr, nullptr), nullptr);
}

} // namespace
