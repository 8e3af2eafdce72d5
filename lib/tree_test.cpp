/*
 * Builds trees through a small wrapper and checks them in two ways: an ascending run against its
 * exact shape, and random keys against the colour rules, the sorted key list and rbFind. The
 * recursive helpers follow the raw links down to the sentinel, so they also catch wrong links that
 * a lookup would not meet. Keys start at 1, which leaves 0 to stand for the sentinel.
 */
#include "lib/tree.h"

#include <algorithm>
#include <random>
#include <vector>

#include <gtest/gtest.h>

namespace {

int compareNumbers(ULONG_PTR a, ULONG_PTR b)
{
    // Compared and not subtracted: the keys are unsigned, so a difference would not turn negative.
    return a < b ? -1 : (a > b ? 1 : 0);
}

struct Tree {
    PRBNODE pRoot;
    ULONG cNodes;
    // Sized once and not to be grown or copied, because the tree's links point into these
    // elements.
    std::vector<RBNODE> nodes;
    explicit Tree(size_t cMax) : nodes(cMax) { rbInit(&pRoot, &cNodes); }
    // Slot i must not be in the tree yet, or its links would be overwritten while other nodes
    // still point to it.
    int insert(size_t i, ULONG_PTR ulKey)
    {
        nodes[i].ulKey = ulKey;
        return rbInsert(&pRoot, &cNodes, &nodes[i], compareNumbers);
    }
};

// Checks the red-black rules below p and returns its black height.
int blackHeight(PRBNODE p)
{
    if (p == rbSentinel())
        return 1;
    // A missing child passes this test too, since the sentinel is black.
    if (p->bColor == RB_RED) {
        EXPECT_EQ(p->pLeft->bColor, RB_BLACK);
        EXPECT_EQ(p->pRight->bColor, RB_BLACK);
    }
    if (p->pLeft != rbSentinel()) {
        EXPECT_EQ(p->pLeft->pParent, p);
    }
    if (p->pRight != rbSentinel()) {
        EXPECT_EQ(p->pRight->pParent, p);
    }
    int hLeft = blackHeight(p->pLeft), hRight = blackHeight(p->pRight);
    EXPECT_EQ(hLeft, hRight);
    // The sentinel counts 1, so a black leaf has height 2 and a red leaf 1.
    return hLeft + (p->bColor == RB_BLACK);
}

// The keys below p in order.
void collectKeys(PRBNODE p, std::vector<ULONG_PTR> &keys)
{
    if (p == rbSentinel())
        return;
    collectKeys(p->pLeft, keys);
    keys.push_back(p->ulKey);
    collectKeys(p->pRight, keys);
}

TEST(RedBlackTree, ShapeForAscendingKeysOneToSeven)
{
    Tree t(7);
    for (size_t i = 0; i < 7; i++)
        ASSERT_EQ(t.insert(i, i + 1), 0);
    EXPECT_EQ(t.cNodes, 7u);
    // Keys 3, 5 and 7 each cause a rotation, at 1, 3 and 5, while 4 and 6 only recolour. That
    // leaves 2 as the root and 4 red below it.
    struct {
        ULONG_PTR ulKey, ulLeft, ulRight; // 0: the sentinel
        BYTE bColor;
    } shape[] = {
        {2, 1, 4, RB_BLACK}, {1, 0, 0, RB_BLACK}, {4, 3, 6, RB_RED}, {3, 0, 0, RB_BLACK},
        {6, 5, 7, RB_BLACK}, {5, 0, 0, RB_RED},   {7, 0, 0, RB_RED},
    };
    EXPECT_EQ(t.pRoot->ulKey, 2u);
    EXPECT_EQ(t.pRoot->pParent, nullptr);
    for (const auto &s : shape) {
        PRBNODE p = rbFind(t.pRoot, s.ulKey, compareNumbers);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->bColor, s.bColor) << s.ulKey;
        EXPECT_EQ(p->pLeft->ulKey, s.ulLeft) << s.ulKey;
        EXPECT_EQ(p->pRight->ulKey, s.ulRight) << s.ulKey;
    }
    EXPECT_EQ(rbFind(t.pRoot, 8, compareNumbers), nullptr);
}

TEST(RedBlackTree, DuplicateKeyLeavesTheTreeUnchanged)
{
    Tree t(3);
    ASSERT_EQ(t.insert(0, 5), 0);
    ASSERT_EQ(t.insert(1, 9), 0);
    EXPECT_EQ(t.insert(2, 5), -1);
    EXPECT_EQ(t.cNodes, 2u);
    // Finding slot 0 shows that the refused node in slot 2 did not take the place of the first.
    EXPECT_EQ(rbFind(t.pRoot, 5, compareNumbers), &t.nodes[0]);
    PRBNODE pEmpty;
    rbInit(&pEmpty, nullptr);
    EXPECT_EQ(rbFind(pEmpty, 5, compareNumbers), nullptr);
    EXPECT_EQ(pEmpty, rbSentinel());
}

TEST(RedBlackTree, StaysBalancedAndOrderedForRandomKeys)
{
    std::mt19937 rng(9);
    Tree t(3000);
    std::vector<ULONG_PTR> inserted;
    for (size_t i = 0; i < t.nodes.size(); i++) {
        // Drawing 3000 keys from 5000 values brings repeats, so refused insertions are mixed in;
        // the list takes accepted keys only and must match both count and walk.
        ULONG_PTR ulKey = 1 + rng() % 5000;
        if (t.insert(i, ulKey) == 0)
            inserted.push_back(ulKey);
    }
    EXPECT_EQ(t.cNodes, inserted.size());
    EXPECT_EQ(t.pRoot->bColor, RB_BLACK);
    // The height itself is not needed; the call is made for the checks inside it.
    blackHeight(t.pRoot);
    std::sort(inserted.begin(), inserted.end());
    std::vector<ULONG_PTR> walked;
    collectKeys(t.pRoot, walked);
    EXPECT_EQ(walked, inserted);
    for (ULONG_PTR ulKey : inserted)
        EXPECT_EQ(rbFind(t.pRoot, ulKey, compareNumbers)->ulKey, ulKey);
    // The sentinel was never written to.
    EXPECT_EQ(rbSentinel()->pLeft, rbSentinel());
    EXPECT_EQ(rbSentinel()->bColor, RB_BLACK);
    EXPECT_EQ(rbSentinel()->ulKey, 0u);
}

} // namespace
