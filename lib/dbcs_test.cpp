#include "lib/dbcs.h"

#include <gtest/gtest.h>

#include "lib/convstr.h"

namespace {

// Runs first: nothing has set ranges yet, so the host is asked.
TEST(Dbcs, HostAnswersSingleByte)
{
    EXPECT_FALSE(dbcsQueryActive());
    const char *psz = "a\x81" "b";
    EXPECT_EQ(dbcsStrChr(psz, 'b'), psz + 2);
}

TEST(Dbcs, LeadBytesHideTheirTrailBytes)
{
    const BYTE abRanges[] = {0x81, 0x82, 0xe0, 0xe0, 0, 0};
    dbcsSetLeadByteRanges(abRanges);
    ASSERT_TRUE(dbcsQueryActive());
    // a, lead 0x81 + trail 'b', lead 0xe0 + trail 0x81, b, x
    const char *psz = "a\x81" "b\xe0\x81" "bx";
    EXPECT_EQ(dbcsStrChr(psz, 'b'), psz + 5);
    const char *psz2 = "b\x81" "bc";
    EXPECT_EQ(dbcsStrRChr(psz2, 'b'), psz2);
    EXPECT_EQ(dbcsStrChr(psz2, '\x81'), nullptr);
    EXPECT_EQ(dbcsStrChr("\x81", 'x'), nullptr); // lead byte at the end
    EXPECT_EQ(strxCountChar("b\x81" "bbb", 'b'), 3u);

    dbcsSetLeadByteRanges(nullptr);
    EXPECT_FALSE(dbcsQueryActive());
    EXPECT_EQ(dbcsStrRChr(psz2, 'b'), psz2 + 2);
    EXPECT_EQ(strxCountChar("b\x81" "bbb", 'b'), 4u);
    EXPECT_EQ(strxCountChar("abc", '\0'), 0u);
}

} // namespace
