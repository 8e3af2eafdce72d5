// Text pool: one exact-size buffer per distinct text, shared by every
// holder and left behind by a holder that changes its text.
#include "quillet/textpool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Str(const BSString &s)
{
    return std::string(s.c_str(), s.length());
}

TEST(TextPool, EqualTextsShareOneExactBuffer)
{
    ResetTextPool();
    BSString strA("HWND"), strB;
    strB.reserve(64);
    strB += "HW";
    strB += "ND";
    PoolText(strA);
    PoolText(strB);
    EXPECT_EQ(strA.QueryBuffer(), strB.QueryBuffer());
    EXPECT_EQ(strA.QueryBuffer()->cbAlloc, 5u);
    EXPECT_EQ(QueryPooledTextCount(), 1u);

    // a text that differs only in its last byte or its length is another one
    BSString strC("HWNE"), strD("HWN");
    PoolText(strC);
    PoolText(strD);
    EXPECT_NE(strC.QueryBuffer(), strA.QueryBuffer());
    EXPECT_NE(strD.QueryBuffer(), strA.QueryBuffer());
    EXPECT_EQ(QueryPooledTextCount(), 3u);

    // an empty text gets no buffer and no entry
    BSString strEmpty;
    PoolText(strEmpty);
    EXPECT_EQ(strEmpty.QueryBuffer(), nullptr);
    EXPECT_EQ(QueryPooledTextCount(), 3u);
}

TEST(TextPool, ChangingOneHolderLeavesTheOthers)
{
    ResetTextPool();
    BSString strA("ULONG"), strB("ULONG");
    PoolText(strA);
    PoolText(strB);
    strB += " *";
    EXPECT_EQ(Str(strA), "ULONG");
    EXPECT_EQ(Str(strB), "ULONG *");
    BSString strC("ULONG");
    PoolText(strC);
    EXPECT_EQ(strC.QueryBuffer(), strA.QueryBuffer());

    // after a reset the holders keep their texts; new ones start afresh
    ResetTextPool();
    EXPECT_EQ(QueryPooledTextCount(), 0u);
    EXPECT_EQ(Str(strA), "ULONG");
    BSString strD("ULONG");
    PoolText(strD);
    EXPECT_NE(strD.QueryBuffer(), strA.QueryBuffer());
}

TEST(TextPool, TextsAreFoundAgainAfterTheTableGrows)
{
    ResetTextPool();
    std::vector<BSString> First;
    for (int i = 0; i < 5000; ++i)
    {
        First.emplace_back(("type" + std::to_string(i)).c_str());
        PoolText(First.back());
    }
    EXPECT_EQ(QueryPooledTextCount(), 5000u);
    for (int i = 0; i < 5000; ++i)
    {
        BSString str(("type" + std::to_string(i)).c_str());
        PoolText(str);
        ASSERT_EQ(str.QueryBuffer(), First[i].QueryBuffer()) << i;
    }
    EXPECT_EQ(QueryPooledTextCount(), 5000u);
}

}   // namespace
