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

// Names found without regard to ASCII case, short and long ones alike, every
// entry kept over the growth of the table.
namespace {

struct Page
{
    std::string strName;
};

struct PageName
{
    FoldedName operator()(const Page *p) const { return FoldedName(p->strName.c_str()); }
};

typedef HashIndex<Page, FoldedName, PageName, FoldedNameHash> PageIndex;

TEST(FoldedNameIndex, FindsNamesWithoutRegardToCase)
{
    PageIndex Index;
    Page aPages[] = {{"index.htm"}, {"A-very-long-page-name.htm"}, {""}, {"\xc4pfel.htm"}};
    for (Page &page : aPages)
        EXPECT_EQ(&page, Index.Add(&page));
    Page Twin = {"INDEX.HTM"};
    EXPECT_EQ(&aPages[0], Index.Add(&Twin));   // already there
    struct { const char *pcszName; Page *pItem; } cases[] = {
        {"Index.HTM", &aPages[0]},
        {"a-VERY-long-page-name.htm", &aPages[1]},
        {"", &aPages[2]},
        {"\xc4PFEL.htm", &aPages[3]},
        {"\xe4pfel.htm", nullptr},        // only ASCII letters have two cases
        {"index.ht", nullptr},            // a prefix is another name
        {"index.htm ", nullptr},
        {"a-very-long-page-name.htmx", nullptr},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.pItem, Index.Find(c.pcszName)) << c.pcszName;
    Index.Clear();
    EXPECT_EQ(nullptr, Index.Find("index.htm"));
}

TEST(FoldedNameIndex, KeepsEveryEntryWhileGrowing)
{
    PageIndex Index;
    std::deque<Page> Pages;
    for (int i = 0; i < 5000; ++i)
        Pages.push_back({"xf" + std::to_string(i * 7919) + (i % 2 ? ".htm" : "-long-name.htm")});
    for (Page &page : Pages)
        ASSERT_EQ(&page, Index.Add(&page));
    for (Page &page : Pages)
    {
        std::string strUpper = page.strName;
        for (char &c : strUpper)
            c = (char)toupper((unsigned char)c);
        ASSERT_EQ(&page, Index.Find(strUpper.c_str())) << page.strName;
    }
}

} // namespace
