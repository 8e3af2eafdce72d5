// The name index: names found without regard to ASCII case, short names
// kept in the slot and long ones compared through their key, every entry
// kept over the growth of the table.
#include "marlin/nameindex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(NameIndex, FindsNamesWithoutRegardToCase)
{
    NameIndex index;
    static int aItems[4];
    const char *apcszNames[] = {"index.htm", "A-very-long-page-name.htm", "", "\xc4pfel.htm"};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(index.Insert(apcszNames[i], &aItems[i]));
    EXPECT_FALSE(index.Insert("INDEX.HTM", &aItems[1]));   // already there
    struct { const char *pcszName; void *pItem; } cases[] = {
        {"Index.HTM", &aItems[0]},
        {"a-VERY-long-page-name.htm", &aItems[1]},
        {"", &aItems[2]},
        {"\xc4PFEL.htm", &aItems[3]},
        {"\xe4pfel.htm", nullptr},        // only ASCII letters have two cases
        {"index.ht", nullptr},            // a prefix is another name
        {"index.htm ", nullptr},
        {"a-very-long-page-name.htmx", nullptr},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.pItem, index.Find(c.pcszName)) << c.pcszName;
    index.Clear();
    EXPECT_EQ(nullptr, index.Find("index.htm"));
}

TEST(NameIndex, KeepsEveryEntryWhileGrowing)
{
    NameIndex index;
    std::vector<std::string> names;
    for (int i = 0; i < 5000; ++i)
        names.push_back("xf" + std::to_string(i * 7919) + (i % 2 ? ".htm" : "-long-name.htm"));
    for (size_t i = 0; i < names.size(); ++i)
        ASSERT_TRUE(index.Insert(names[i].c_str(), &names[i]));
    for (size_t i = 0; i < names.size(); ++i)
    {
        std::string strUpper = names[i];
        for (char &c : strUpper)
            c = (char)toupper((unsigned char)c);
        ASSERT_EQ(&names[i], index.Find(strUpper.c_str())) << names[i];
    }
}

} // namespace
