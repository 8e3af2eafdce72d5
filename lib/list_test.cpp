#include "lib/list.h"

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Items are small integers stored in the pointers; the key is value / 10, so
// items with the same tens digit compare equal and show the order the sort
// leaves them in.
void *item(long l) { return reinterpret_cast<void *>(l); }
long value(void *p) { return long(reinterpret_cast<intptr_t>(p)); }

int compareTens(void *pA, void *pB, void *)
{
    return int(value(pA) / 10 - value(pB) / 10);
}

std::vector<long> values(const ITEMLIST &list)
{
    std::vector<long> v;
    for (PITEMNODE p = listFirst(&list); p; p = p->pNext)
        v.push_back(value(p->pItem));
    return v;
}

void fill(ITEMLIST &list, const std::vector<long> &v)
{
    listInit(&list, FALSE);
    for (long l : v)
        listAppend(&list, item(l));
}

// The sort scheme written out literally: positions located by walking the
// list with listNodeAt, items swapped between the nodes.
void literalSort(PITEMLIST pList, long lo, long hi)
{
    if (hi <= lo)
        return;
    PITEMNODE pPivot = listNodeAt(pList, ULONG(hi));
    long i = lo, j = hi - 1;
    PITEMNODE pI = listNodeAt(pList, ULONG(i)), pJ = listNodeAt(pList, ULONG(j));
    for (;;) {
        while (SHORT(compareTens(pI->pItem, pPivot->pItem, nullptr)) < 0) {
            i++;
            pI = pI->pNext;
        }
        while (SHORT(compareTens(pJ->pItem, pPivot->pItem, nullptr)) >= 0 && j > i) {
            j--;
            pJ = pJ->pPrev;
        }
        if (j <= i)
            break;
        std::swap(pI->pItem, pJ->pItem);
    }
    std::swap(pI->pItem, pPivot->pItem);
    literalSort(pList, lo, i - 1);
    literalSort(pList, i + 1, hi);
}

TEST(List, AppendAndRemove)
{
    ITEMLIST list;
    listInit(&list, FALSE);
    EXPECT_NE(listAppend(&list, item(5)), nullptr);
    EXPECT_EQ(list.pFirst, list.pLast);
    EXPECT_EQ(listCount(&list), 1u);
    for (long l : {1, 4, 2, 3})
        listAppend(&list, item(l));
    EXPECT_EQ(values(list), (std::vector<long>{5, 1, 4, 2, 3}));
    EXPECT_EQ(value(listNodeAt(&list, 2)->pItem), 4);
    EXPECT_EQ(listNodeAt(&list, 5), nullptr);
    EXPECT_EQ(list.pLast->pPrev->pNext, list.pLast);

    EXPECT_TRUE(listRemoveNode(&list, list.pFirst));
    EXPECT_TRUE(listRemoveNode(&list, list.pLast));
    EXPECT_TRUE(listRemoveNode(&list, listNodeAt(&list, 1)));
    EXPECT_EQ(values(list), (std::vector<long>{1, 2}));
    EXPECT_EQ(list.pFirst->pPrev, nullptr);
    EXPECT_EQ(list.pLast->pNext, nullptr);
    EXPECT_FALSE(listRemoveNode(&list, nullptr));
    EXPECT_TRUE(listClear(&list));
    EXPECT_EQ(list.pFirst, nullptr);
    EXPECT_EQ(list.pLast, nullptr);
    EXPECT_EQ(listCount(&list), 0u);
}

TEST(List, OwnedItemsAreFreedWithTheirNode)
{
    ITEMLIST list;
    listInit(&list, TRUE);
    listAppend(&list, malloc(16));
    listAppend(&list, nullptr);
    EXPECT_TRUE(listRemoveNode(&list, list.pFirst)); // the sanitizer build sees a leak otherwise
    EXPECT_TRUE(listClear(&list));
}

TEST(List, InvalidHeadersAreRefused)
{
    ITEMLIST bad = {};
    EXPECT_EQ(listAppend(&bad, item(1)), nullptr);
    EXPECT_EQ(listCount(&bad), 0xFFFFFFFFu);
    EXPECT_EQ(listFirst(&bad), nullptr);
    EXPECT_FALSE(listRemoveNode(&bad, reinterpret_cast<PITEMNODE>(&bad)));
    EXPECT_FALSE(listQuickSort(&bad, compareTens, nullptr));
}

TEST(ListQuickSort, EqualKeysEndInTheOrderOfTheScheme)
{
    std::vector<std::vector<long>> inputs = {
        {},
        {11},
        {12, 11},
        {11, 12, 13},
        {21, 11, 22, 12, 23, 13},
        {31, 32, 33, 34, 35},
        {15, 24, 13, 22, 11, 20, 19},
        {41, 11, 42, 12, 31, 21, 43, 13, 32, 22},
        {10, 20, 30, 40},                 // ascending
        {11, 12, 13, 14},                 // all equal
        {11, 12, 21, 31, 32, 33, 41},     // ascending with runs
        {11, 12, 21, 31, 32, 33, 41, 22}, // ascending but the last
    };
    std::mt19937 rng(11);
    auto byTens = [](long a, long b) { return a / 10 < b / 10; };
    for (int iRound = 0; iRound < 300; iRound++) {
        std::vector<long> v(rng() % 30);
        for (size_t k = 0; k < v.size(); k++)
            v[k] = long(10 * (rng() % 4) + k % 10);
        // Also ascending and nearly ascending lists, which take a shortcut.
        if (iRound % 3 != 0)
            std::stable_sort(v.begin(), v.end(), byTens);
        if (iRound % 3 == 2 && v.size() > 2)
            std::swap(v[rng() % v.size()], v[rng() % v.size()]);
        inputs.push_back(v);
    }
    // Long lists on which the scheme needs far more comparisons than usual:
    // descending keys and a sorted tail behind unsorted items, once without
    // equal keys (the sort may take another way to the same order) and once
    // with equal keys (the scheme has to run to its end).
    const long cLong = 2000;
    std::vector<long> vDescending, vTail, vDescendingPairs, vTailWithPairs;
    for (long k = 0; k < cLong; k++) {
        // unsorted pairs of equal keys, then a sorted tail with a few more
        long lTens = k < cLong / 2 ? long(rng() % 50) : 50 + (k - cLong / 2) / 3;
        vTailWithPairs.push_back(10 * lTens + k % 10);
        vDescending.push_back(10 * (cLong - k));
        vTail.push_back(k < cLong / 2 ? 10 * long(rng() % cLong) * 2 + 10 : 10 * (2 * cLong + k));
        vDescendingPairs.push_back(10 * ((cLong - k) / 2) + k % 10);
    }
    std::sort(vTail.begin(), vTail.begin() + cLong / 2);
    std::reverse(vTail.begin(), vTail.begin() + cLong / 2);
    vTail.erase(std::unique(vTail.begin(), vTail.end()), vTail.end());
    inputs.push_back(vDescending);
    inputs.push_back(vTail);
    inputs.push_back(vDescendingPairs);
    inputs.push_back(vTailWithPairs);
    for (const auto &v : inputs) {
        ITEMLIST fast, literal;
        fill(fast, v);
        fill(literal, v);
        ASSERT_TRUE(listQuickSort(&fast, compareTens, nullptr));
        literalSort(&literal, 0, long(v.size()) - 1);
        EXPECT_EQ(values(fast), values(literal));
        listClear(&fast);
        listClear(&literal);
    }
}

TEST(ListQuickSort, OnlyTheLow16BitsOfTheComparatorCount)
{
    // 98304 is 0x18000: its low 16 bits 0x8000 are a negative SHORT, and
    // 65537 (0x10001) counts as 1. Read as full ints both would be positive
    // and nothing would sort.
    auto compareWide = [](void *pA, void *pB, void *) -> int {
        return value(pA) < value(pB) ? 98304 : (value(pA) > value(pB) ? 65537 : 0);
    };
    ITEMLIST list;
    fill(list, {3, 1, 5, 2, 4});
    ASSERT_TRUE(listQuickSort(&list, compareWide, nullptr));
    EXPECT_EQ(values(list), (std::vector<long>{1, 2, 3, 4, 5}));
    EXPECT_FALSE(listQuickSort(&list, nullptr, nullptr));
    listClear(&list);
}

TEST(ListQuickSort, DescendingListsWithoutEqualKeysStayFast)
{
    // The scheme itself would compare some 2 * 10^8 times here.
    ITEMLIST list;
    listInit(&list, FALSE);
    const long cItems = 20000;
    for (long k = 0; k < cItems; k++)
        listAppend(&list, item(cItems - k));
    long cCalls = 0;
    auto compareCounting = [](void *pA, void *pB, void *pUser) -> int {
        ++*static_cast<long *>(pUser);
        return value(pA) < value(pB) ? -1 : value(pA) > value(pB);
    };
    ASSERT_TRUE(listQuickSort(&list, compareCounting, &cCalls));
    EXPECT_LT(cCalls, 4000000);
    std::vector<long> v = values(list);
    EXPECT_TRUE(std::is_sorted(v.begin(), v.end()));
    EXPECT_EQ(v.front(), 1);
    listClear(&list);
}

TEST(ListQuickSort, SortsLargeListsAndPassesTheUserPointer)
{
    ITEMLIST list;
    listInit(&list, FALSE);
    std::mt19937 rng(5);
    for (int k = 0; k < 50000; k++)
        listAppend(&list, item(long(rng() % 1000000)));
    long cCalls = 0;
    auto compareCounting = [](void *pA, void *pB, void *pUser) -> int {
        ++*static_cast<long *>(pUser);
        return value(pA) < value(pB) ? -1 : value(pA) > value(pB);
    };
    ASSERT_TRUE(listQuickSort(&list, compareCounting, &cCalls));
    EXPECT_GT(cCalls, 0);
    std::vector<long> v = values(list);
    EXPECT_EQ(v.size(), 50000u);
    EXPECT_TRUE(std::is_sorted(v.begin(), v.end()));
    listClear(&list);
}

} // namespace
