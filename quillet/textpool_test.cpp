// Text pool: one exact-size buffer per distinct text, shared by every
// holder and left behind by a holder that changes its text.
#include "quillet/run.h"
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
    QuilletRun run;
    BSString strA("HWND"), strB;
    strB.reserve(64);
    strB += "HW";
    strB += "ND";
    PoolText(run, strA);
    PoolText(run, strB);
    EXPECT_EQ(strA.QueryBuffer(), strB.QueryBuffer());
    // the pooled copy has the text's size, not the room strB was given
    EXPECT_GE(strA.QueryBuffer()->Capacity(), 5u);
    EXPECT_LT(strA.QueryBuffer()->Capacity(), 64u);
    EXPECT_EQ(QueryPooledTextCount(run), 1u);

    // a text that differs only in its last byte or its length is another one
    BSString strC("HWNE"), strD("HWN");
    PoolText(run, strC);
    PoolText(run, strD);
    EXPECT_NE(strC.QueryBuffer(), strA.QueryBuffer());
    EXPECT_NE(strD.QueryBuffer(), strA.QueryBuffer());
    EXPECT_EQ(QueryPooledTextCount(run), 3u);

    // an empty text gets no buffer and no entry
    BSString strEmpty;
    PoolText(run, strEmpty);
    EXPECT_EQ(strEmpty.QueryBuffer(), nullptr);
    EXPECT_EQ(QueryPooledTextCount(run), 3u);
}

TEST(TextPool, ChangingOneHolderLeavesTheOthers)
{
    BSString strA("ULONG");
    {
        QuilletRun run;
        BSString strB("ULONG");
        PoolText(run, strA);
        PoolText(run, strB);
        strB += " *";
        EXPECT_EQ(Str(strA), "ULONG");
        EXPECT_EQ(Str(strB), "ULONG *");
        BSString strC("ULONG");
        PoolText(run, strC);
        EXPECT_EQ(strC.QueryBuffer(), strA.QueryBuffer());
    }

    // once the run is gone the holders keep their texts; the pool of
    // another run starts afresh
    QuilletRun run;
    EXPECT_EQ(QueryPooledTextCount(run), 0u);
    EXPECT_EQ(Str(strA), "ULONG");
    BSString strD("ULONG");
    PoolText(run, strD);
    EXPECT_NE(strD.QueryBuffer(), strA.QueryBuffer());
}

TEST(TextPool, TextsAreFoundAgainAfterTheTableGrows)
{
    QuilletRun run;
    std::vector<BSString> First;
    for (int i = 0; i < 5000; ++i)
    {
        First.emplace_back(("type" + std::to_string(i)).c_str());
        PoolText(run, First.back());
    }
    EXPECT_EQ(QueryPooledTextCount(run), 5000u);
    for (int i = 0; i < 5000; ++i)
    {
        BSString str(("type" + std::to_string(i)).c_str());
        PoolText(run, str);
        ASSERT_EQ(str.QueryBuffer(), First[i].QueryBuffer()) << i;
    }
    EXPECT_EQ(QueryPooledTextCount(run), 5000u);
}

// A file's texts are shared while the file is read; when it ends, its
// pool lets go and the holders share the one buffer among themselves, with
// nothing left in the run's pool.
TEST(TextPool, FileTextsGoWithTheFile)
{
    QuilletRun run;
    BSString strA("in: the window"), strB("in: the window"), strC("out: the text");
    PoolFileText(run, strA);
    PoolFileText(run, strB);
    PoolFileText(run, strC);
    ASSERT_EQ(strA.QueryBuffer(), strB.QueryBuffer());
    EXPECT_NE(strC.QueryBuffer(), strA.QueryBuffer());
    EXPECT_EQ(strA.QueryBuffer()->cShared, 2u);   // strB and the file's copy
    EndFileTexts(run);
    EXPECT_EQ(strA.QueryBuffer()->cShared, 1u);   // strB alone
    EXPECT_EQ(strC.QueryBuffer()->cShared, 0u);
    EXPECT_EQ(QueryPooledTextCount(run), 0u);

    // the next file starts afresh
    BSString strD("in: the window");
    PoolFileText(run, strD);
    EXPECT_NE(strD.QueryBuffer(), strA.QueryBuffer());
    EXPECT_EQ(Str(strA), "in: the window");
}

}   // namespace
