#include "lib/list.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "lib/memory.h"

static bool isValid(const ITEMLIST *pList)
{
    return pList && pList->ulMagic == LIST_MAGIC;
}

PITEMLIST listInit(PITEMLIST pList, BOOL fFreeItems)
{
    if (!pList)
        return nullptr;
    memset(pList, 0, sizeof(*pList));
    pList->ulMagic = LIST_MAGIC;
    pList->fFreeItems = fFreeItems;
    return pList;
}

static PITEMNODE newNode(void *pItem)
{
    PITEMNODE pNode = static_cast<PITEMNODE>(memAlloc(sizeof(ITEMNODE)));
    if (pNode) {
        pNode->pItem = pItem;
        pNode->pNext = nullptr;
        pNode->pPrev = nullptr;
    }
    return pNode;
}

// Links a new node for pItem behind pBefore, or at the front for null.
static PITEMNODE linkNew(PITEMLIST pList, PITEMNODE pBefore, void *pItem)
{
    PITEMNODE pNode = newNode(pItem);
    if (!pNode)
        return nullptr;
    PITEMNODE pAfter = pBefore ? pBefore->pNext : pList->pFirst;
    pNode->pPrev = pBefore;
    pNode->pNext = pAfter;
    if (pBefore)
        pBefore->pNext = pNode;
    else
        pList->pFirst = pNode;
    if (pAfter)
        pAfter->pPrev = pNode;
    else
        pList->pLast = pNode;
    pList->cItems++;
    return pNode;
}

PITEMNODE listAppend(PITEMLIST pList, void *pItem)
{
    if (!isValid(pList))
        return nullptr;
    return linkNew(pList, pList->pLast, pItem);
}

PITEMNODE listFirst(const ITEMLIST *pList)
{
    return isValid(pList) ? pList->pFirst : nullptr;
}

PITEMNODE listLast(const ITEMLIST *pList)
{
    return isValid(pList) ? pList->pLast : nullptr;
}

ULONG listCount(const ITEMLIST *pList)
{
    return isValid(pList) ? pList->cItems : 0xFFFFFFFFu;
}

PITEMNODE listNodeAt(const ITEMLIST *pList, ULONG ulIndex)
{
    if (!isValid(pList))
        return nullptr;
    PITEMNODE pNode = pList->pFirst;
    for (ULONG i = 0; pNode && i < ulIndex; i++)
        pNode = pNode->pNext;
    return pNode;
}

BOOL listRemoveNode(PITEMLIST pList, PITEMNODE pNode)
{
    if (!isValid(pList) || !pNode)
        return FALSE;
    if (pNode->pPrev)
        pNode->pPrev->pNext = pNode->pNext;
    else
        pList->pFirst = pNode->pNext;
    if (pNode->pNext)
        pNode->pNext->pPrev = pNode->pPrev;
    else
        pList->pLast = pNode->pPrev;
    pList->cItems--;
    if (pList->fFreeItems && pNode->pItem)
        free(pNode->pItem);
    free(pNode);
    return TRUE;
}

BOOL listClear(PITEMLIST pList)
{
    if (!isValid(pList))
        return FALSE;
    while (pList->pFirst)
        listRemoveNode(pList, pList->pFirst);
    return TRUE;
}

// The sort works on an array of the item pointers, so that every position is
// reached in constant time; moving pointers between array slots is the same
// as moving them between the nodes at those positions. The partition scheme
// (last item as pivot, i running up, j running down, swap, pivot into place)
// fixes the order of equal items, which callers rely on.
namespace {
// Thrown by a sorter whose comparison budget is spent.
struct BudgetSpent {};

struct Sorter {
    std::vector<void *> &items;
    PFNSORTLIST pfnCompare;
    void *pUser;
    // Comparisons still allowed; negative: no limit.
    long long cBudget;

    // Only the low 16 bits of a comparator result count, as a signed value.
    bool lessItems(void *pA, void *pB)
    {
        if (cBudget >= 0 && cBudget-- == 0)
            throw BudgetSpent();
        return SHORT(USHORT(pfnCompare(pA, pB, pUser))) < 0;
    }
    bool less(long a, void *pPivot) { return lessItems(items[a], pPivot); }

    long partition(long lo, long hi)
    {
        void *pPivot = items[hi];
        long i = lo, j = hi - 1;
        for (;;) {
            // The pivot itself ends the upward run for any sane comparator;
            // the bound keeps an inconsistent one inside the range.
            while (i < hi && less(i, pPivot))
                i++;
            while (j > i && !less(j, pPivot))
                j--;
            if (j <= i)
                break;
            std::swap(items[i], items[j]);
        }
        std::swap(items[i], items[hi]);
        return i;
    }

    // An ascending range (no item sorts before its predecessor) comes out of
    // the scheme with every run of equal items rotated right by one: the
    // last item of a run is the pivot that lands at the run's start, and the
    // rest keep their order. Doing that directly takes one pass instead of
    // a partition per item, which keeps sorted and nearly sorted lists (and
    // lists of equal keys) from quadratic time. The check stops at the first
    // descent, so unsorted ranges pay almost nothing for it.
    bool finishAscending(long lo, long hi)
    {
        for (long k = lo; k < hi; k++)
            if (less(k + 1, items[k]))
                return false;
        long ofsRun = lo;
        for (long k = lo; k <= hi; k++) {
            if (k == hi || less(k, items[k + 1])) {
                std::rotate(items.begin() + ofsRun, items.begin() + k, items.begin() + k + 1);
                ofsRun = k + 1;
            }
        }
        return true;
    }

    // A pivot that sorts after every other item of its range stays where it
    // is, and the scheme goes on with the range one shorter. After such a
    // partition, the end of the range is walked back over every item that
    // sorts after all items before it (found in one pass from the start),
    // since each of them would be such a pivot in turn. This keeps a sorted
    // tail behind unsorted items from costing a partition per item.
    long dropTrailingMaxima(long lo, long hi)
    {
        std::vector<bool> fAfterAll(size_t(hi - lo + 1), false);
        long iMax = lo;
        for (long k = lo + 1; k <= hi; k++)
            if (lessItems(items[iMax], items[k])) {
                fAfterAll[size_t(k - lo)] = true;
                iMax = k;
            }
        while (hi > lo && fAfterAll[size_t(hi - lo)])
            hi--;
        return hi;
    }

    // Both halves are independent, so recursing into the smaller one and
    // looping on the larger one gives the same order with a stack depth of
    // at most log2(n).
    void sort(long lo, long hi)
    {
        while (hi > lo && !finishAscending(lo, hi)) {
            long i = partition(lo, hi);
            if (i == hi) {
                hi = dropTrailingMaxima(lo, hi - 1);
                continue;
            }
            if (i - lo < hi - i) {
                sort(lo, i - 1);
                lo = i + 1;
            } else {
                sort(i + 1, hi);
                hi = i - 1;
            }
        }
    }
};

// Where no two items compare equal, every correct sort gives the same
// order, so a merge sort may stand in for the scheme. Succeeds (and leaves
// the sorted items) only if each item sorts strictly before the next.
bool sortWithoutEqualItems(Sorter &sorter, std::vector<void *> &items)
{
    std::stable_sort(items.begin(), items.end(),
                     [&sorter](void *pA, void *pB) { return sorter.lessItems(pA, pB); });
    for (size_t k = 1; k < items.size(); k++)
        if (!sorter.lessItems(items[k - 1], items[k]))
            return false;
    return true;
}
} // namespace

// The list quicksort on an array of items.
static void sortItems(std::vector<void *> &items, PFNSORTLIST pfnCompare, void *pUser)
{
    // The scheme is quadratic on some orders (descending lists, for one).
    // It runs first with a budget of
    // comparisons that any ordinary input stays within; past it, a list
    // without equal items is merge sorted, which gives the same order, and
    // only a list with equal items runs the scheme to its end.
    const std::vector<void *> original = items;
    long long cItems = (long long)items.size(), cLog = 1;
    while ((1LL << cLog) < cItems)
        cLog++;
    Sorter sorter{items, pfnCompare, pUser, 8 * cItems * cLog + 1024};
    try {
        sorter.sort(0, long(items.size()) - 1);
    } catch (const BudgetSpent &) {
        sorter.cBudget = -1;
        items = original;
        if (!sortWithoutEqualItems(sorter, items)) {
            items = original;
            sorter.sort(0, long(items.size()) - 1);
        }
    }
}

BOOL listQuickSortItems(void **ppItems, ULONG cItems, PFNSORTLIST pfnCompare, void *pUser)
{
    if (!pfnCompare || (cItems && !ppItems))
        return FALSE;
    if (cItems < 2)
        return TRUE;
    std::vector<void *> items(ppItems, ppItems + cItems);
    sortItems(items, pfnCompare, pUser);
    std::copy(items.begin(), items.end(), ppItems);
    return TRUE;
}

BOOL listQuickSort(PITEMLIST pList, PFNSORTLIST pfnCompare, void *pUser)
{
    if (!isValid(pList) || !pfnCompare)
        return FALSE;
    if (pList->cItems < 2)
        return TRUE;
    std::vector<void *> items;
    items.reserve(pList->cItems);
    for (PITEMNODE p = pList->pFirst; p; p = p->pNext)
        items.push_back(p->pItem);
    sortItems(items, pfnCompare, pUser);
    size_t i = 0;
    for (PITEMNODE p = pList->pFirst; p; p = p->pNext)
        p->pItem = items[i++];
    return TRUE;
}
