#include "lib/list.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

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
    PITEMNODE pNode = static_cast<PITEMNODE>(malloc(sizeof(ITEMNODE)));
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

PITEMNODE listInsertAt(PITEMLIST pList, void *pItem, ULONG ulIndex)
{
    if (!isValid(pList))
        return nullptr;
    if (ulIndex == 0)
        return linkNew(pList, nullptr, pItem);
    PITEMNODE pBefore = listNodeAt(pList, ulIndex - 1);
    return linkNew(pList, pBefore ? pBefore : pList->pLast, pItem);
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

BOOL listSwapItems(PITEMNODE pNodeA, PITEMNODE pNodeB)
{
    if (!pNodeA || !pNodeB)
        return FALSE;
    std::swap(pNodeA->pItem, pNodeB->pItem);
    return TRUE;
}

// The sort works on an array of the item pointers, so that every position is
// reached in constant time; moving pointers between array slots is the same
// as moving them between the nodes at those positions. The partition scheme
// (last item as pivot, i running up, j running down, swap, pivot into place)
// fixes the order of equal items, which callers rely on.
namespace {
struct Sorter {
    std::vector<void *> &items;
    PFNSORTLIST pfnCompare;
    void *pUser;

    // Only the low 16 bits of a comparator result count, as a signed value.
    bool less(long a, void *pPivot) const
    {
        return SHORT(USHORT(pfnCompare(items[a], pPivot, pUser))) < 0;
    }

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

    // Both halves are independent, so recursing into the smaller one and
    // looping on the larger one gives the same order with a stack depth of
    // at most log2(n).
    void sort(long lo, long hi)
    {
        while (hi > lo && !finishAscending(lo, hi)) {
            long i = partition(lo, hi);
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
} // namespace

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
    Sorter sorter{items, pfnCompare, pUser};
    sorter.sort(0, long(items.size()) - 1);
    size_t i = 0;
    for (PITEMNODE p = pList->pFirst; p; p = p->pNext)
        p->pItem = items[i++];
    return TRUE;
}
