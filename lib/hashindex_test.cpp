// The index of items by a key of their own: the first item of a key stays,
// every item is found again however its keys collide and however far the
// table grew, and clearing forgets them all.
#include "lib/hashindex.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <string_view>

namespace {

struct Item
{
    int iKey;
    int iValue;
};

struct KeyOf
{
    int operator()(const Item *p) const { return p->iKey; }
};

// Every key in one slot, or in few: probing has to do all the finding.
struct SameHash
{
    size_t operator()(int) const { return 7; }
};

struct FewHashes
{
    size_t operator()(int i) const { return (size_t)(i % 3); }
};

template <class HASH>
void FindAllAfterGrowing(int cItems)
{
    std::deque<Item> Items;
    HashIndex<Item, int, KeyOf, HASH> Index;
    for (int i = 0; i < cItems; ++i)
    {
        Items.push_back({i * 5, i});
        ASSERT_EQ(Index.Add(&Items.back()), &Items.back()) << i;
    }
    // a second item of a key finds the first one
    Item Twin = {10, -1};
    EXPECT_EQ(Index.Add(&Twin), &Items[2]);
    EXPECT_EQ(Index.Count(), (size_t)cItems);
    for (int i = 0; i < cItems; ++i)
    {
        Item *p = Index.Find(i * 5);
        ASSERT_NE(p, nullptr) << i;
        EXPECT_EQ(p->iValue, i);
        EXPECT_EQ(Index.Find(i * 5 + 1), nullptr) << i;
    }
    Index.Clear();
    EXPECT_EQ(Index.Count(), 0u);
    EXPECT_EQ(Index.Find(0), nullptr);
    EXPECT_EQ(Index.Find(10), nullptr);
    EXPECT_EQ(Index.Add(&Twin), &Twin);
    EXPECT_EQ(Index.Find(10), &Twin);
}

TEST(HashIndex, ItemsAreFoundWhateverTheirHashes)
{
    FindAllAfterGrowing<std::hash<int>>(5000);
    FindAllAfterGrowing<FewHashes>(700);
    FindAllAfterGrowing<SameHash>(200);
}

// A key function with state of its own: names kept as offsets into a text
// that moves as it grows.
TEST(HashIndex, KeysMayComeFromTheOwnersState)
{
    struct Name
    {
        size_t ofs;
    };
    struct NameOf
    {
        const std::string *pstrText;
        std::string_view operator()(const Name *p) const { return pstrText->c_str() + p->ofs; }
    };
    std::string strText;
    std::deque<Name> Names;
    HashIndex<Name, std::string_view, NameOf> Index(NameOf{&strText});
    for (int i = 0; i < 300; ++i)
    {
        Names.push_back({strText.size()});
        strText += "page" + std::to_string(i) + ".htm";
        strText += '\0';
        Index.Add(&Names.back());
    }
    for (int i = 0; i < 300; ++i)
        EXPECT_EQ(Index.Find("page" + std::to_string(i) + ".htm"), &Names[i]) << i;
    EXPECT_EQ(Index.Find("page300.htm"), nullptr);
}

}   // namespace
