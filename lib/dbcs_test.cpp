#include "lib/dbcs.h"

#include <gtest/gtest.h>

#include "lib/convstr.h"

namespace {

TEST(Dbcs, HostAnswersSingleByte)
{
    EXPECT_FALSE(dbcsQueryActive());
    EXPECT_FALSE(dbcsQueryActive(&dbcsHostTable()));
    const char *psz = "a\x81" "b";
    EXPECT_EQ(dbcsStrChr(psz, 'b'), psz + 2);
    EXPECT_EQ(strxCountChar("b\x81" "bbb", 'b'), 4u);
    EXPECT_EQ(strxCountChar("abc", '\0'), 0u);
}

TEST(Dbcs, LeadBytesHideTheirTrailBytes)
{
    const BYTE abRanges[] = {0x81, 0x82, 0xe0, 0xe0, 0, 0};
    DBCSTABLE table;
    dbcsSetLeadByteRanges(&table, abRanges);
    ASSERT_TRUE(dbcsQueryActive(&table));
    // a, lead 0x81 + trail 'b', lead 0xe0 + trail 0x81, b, x
    const char *psz = "a\x81" "b\xe0\x81" "bx";
    EXPECT_EQ(dbcsStrChr(psz, 'b', &table), psz + 5);
    const char *psz2 = "b\x81" "bc";
    EXPECT_EQ(dbcsStrRChr(psz2, 'b', &table), psz2);
    EXPECT_EQ(dbcsStrChr(psz2, '\x81', &table), nullptr);
    EXPECT_EQ(dbcsStrChr("\x81", 'x', &table), nullptr); // lead byte at the end
    // The host's table is not changed by another.
    EXPECT_EQ(dbcsStrRChr(psz2, 'b'), psz2 + 2);

    dbcsSetLeadByteRanges(&table, nullptr);
    EXPECT_FALSE(dbcsQueryActive(&table));
    EXPECT_EQ(dbcsStrRChr(psz2, 'b', &table), psz2 + 2);
}

} // namespace
