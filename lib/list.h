// ITEMLIST: a doubly linked list of item pointers. The list allocates its
// nodes; with fFreeItems it also owns the items (malloc'ed blocks) and frees
// an item together with its node. Callers iterate along pNext from listFirst.
#ifndef LIB_LIST_H
#define LIB_LIST_H

#include "lib/types.h"

#define LIST_MAGIC 0xF124

typedef struct ITEMNODE {
    void *pItem;
    struct ITEMNODE *pNext;
    struct ITEMNODE *pPrev;
} ITEMNODE, *PITEMNODE;

typedef struct ITEMLIST {
    ULONG ulMagic; // LIST_MAGIC in an initialised header
    ULONG cItems;
    PITEMNODE pFirst;
    PITEMNODE pLast;
    BOOL fFreeItems;
} ITEMLIST, *PITEMLIST;

// Sort comparator: negative when A sorts before B. Only the low 16 bits of
// the result count, taken as a signed 16-bit value.
typedef int FNSORTLIST(void *pItemA, void *pItemB, void *pUser);
typedef FNSORTLIST *PFNSORTLIST;

// Zeroes the header and marks it valid; returns pList.
PITEMLIST listInit(PITEMLIST pList, BOOL fFreeItems);
// New node at the end; null for an invalid list or without memory.
PITEMNODE listAppend(PITEMLIST pList, void *pItem);
// First node; null if empty or invalid.
PITEMNODE listFirst(const ITEMLIST *pList);
// Last node; null if empty or invalid.
PITEMNODE listLast(const ITEMLIST *pList);
// Number of nodes; all bits set for an invalid list.
ULONG listCount(const ITEMLIST *pList);
// Node at position ulIndex, walking from the first node; null if too short.
PITEMNODE listNodeAt(const ITEMLIST *pList, ULONG ulIndex);
// Unlinks and frees the node (and its item with fFreeItems); FALSE for an
// invalid list or a null node.
BOOL listRemoveNode(PITEMLIST pList, PITEMNODE pNode);
// Removes every node (as listRemoveNode); FALSE for an invalid list.
BOOL listClear(PITEMLIST pList);
// Sorts the items in place with the list quicksort (not stable: equal items
// end in the order of its fixed partition scheme). The comparator must be a
// consistent ordering. FALSE for an invalid list or a null comparator.
BOOL listQuickSort(PITEMLIST pList, PFNSORTLIST pfnCompare, void *pUser);
// The same sort on an array of cItems item pointers, in place: equal items
// end in the order listQuickSort gives them. FALSE for a null comparator
// (or a null array with items).
BOOL listQuickSortItems(void **ppItems, ULONG cItems, PFNSORTLIST pfnCompare, void *pUser);

#endif
