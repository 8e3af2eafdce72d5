// A red-black tree of caller-allocated records that begin with an RBNODE.
// Every empty child is one static black sentinel; an empty tree is a root
// pointer to it. The comparator alone interprets the keys (usually pointers
// to key texts). The tree never frees or copies the records.
#ifndef LIB_TREE_H
#define LIB_TREE_H

#include "lib/types.h"

#define RB_RED 1
#define RB_BLACK 0

typedef struct RBNODE {
    struct RBNODE *pLeft;
    struct RBNODE *pRight;
    struct RBNODE *pParent;
    BYTE bColor;     // RB_RED or RB_BLACK
    ULONG_PTR ulKey; // a number or a pointer; only the comparator reads it
} RBNODE, *PRBNODE;

// Key comparison: negative when A sorts before B, 0 when equal.
typedef int FNRBCOMPARE(ULONG_PTR ulKeyA, ULONG_PTR ulKeyB);
typedef FNRBCOMPARE *PFNRBCOMPARE;

// The sentinel that stands for every empty child.
PRBNODE rbSentinel(void);
// Makes *ppRoot an empty tree; *pcNodes = 0 if given.
void rbInit(PRBNODE *ppRoot, PULONG pcNodes);
// Inserts pNode (its ulKey set by the caller); 0 on success, -1 if an equal
// key exists (tree unchanged, the caller keeps the node).
int rbInsert(PRBNODE *ppRoot, PULONG pcNodes, PRBNODE pNode, PFNRBCOMPARE pfnCompare);
// Node whose key compares equal to ulKey, or null.
PRBNODE rbFind(PRBNODE pRoot, ULONG_PTR ulKey, PFNRBCOMPARE pfnCompare);

#endif
