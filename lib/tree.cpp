/*
 * Keeps caller-owned nodes in a red-black tree. Insertion walks down by the comparator, links the
 * node in red and lets fixUp restore the colour rules through recolouring and rotations; lookup
 * walks down the same way. Both walks end at the shared sentinel, while the root's parent is null.
 * rbInit has to come first, since a null root is refused and does not mean an empty tree.
 */
#include "lib/tree.h"

// The one sentinel of all trees: black, key 0, children pointing to itself.
// Rotations and the fix-up never write to it.
static RBNODE G_rbNil = {&G_rbNil, &G_rbNil, nullptr, RB_BLACK, 0};

PRBNODE rbSentinel(void)
{
    return &G_rbNil;
}

void rbInit(PRBNODE *ppRoot, PULONG pcNodes)
{
    if (ppRoot)
        *ppRoot = &G_rbNil;
    if (pcNodes)
        *pcNodes = 0;
}

// Replaces pOld by pNew in pOld's parent (or as the root).
static void replaceChild(PRBNODE *ppRoot, PRBNODE pOld, PRBNODE pNew)
{
    PRBNODE pParent = pOld->pParent;
    if (!pParent)
        *ppRoot = pNew;
    else if (pParent->pLeft == pOld)
        pParent->pLeft = pNew;
    else
        pParent->pRight = pNew;
    // Written without a test, so pNew must be a real node; the rotations pass the child they lift.
    pNew->pParent = pParent;
}

// Lifts the right child y into the place of x. The left subtree of y holds the keys between the
// two and moves under x, so the key order stays. y must not be the sentinel.
static void rotateLeft(PRBNODE *ppRoot, PRBNODE x)
{
    PRBNODE y = x->pRight;
    x->pRight = y->pLeft;
    if (y->pLeft != &G_rbNil)
        y->pLeft->pParent = x;
    // Reads x->pParent, so it has to run before x is hung below y.
    replaceChild(ppRoot, x, y);
    y->pLeft = x;
    x->pParent = y;
}

static void rotateRight(PRBNODE *ppRoot, PRBNODE x)
{
    PRBNODE y = x->pLeft;
    x->pLeft = y->pRight;
    if (y->pRight != &G_rbNil)
        y->pRight->pParent = x;
    replaceChild(ppRoot, x, y);
    y->pRight = x;
    x->pParent = y;
}

// Standard insertion fix-up: a red uncle is recoloured and the walk moves up
// two levels; a black uncle ends the walk with one or two rotations.
static void fixUp(PRBNODE *ppRoot, PRBNODE x)
{
    // The root is black on entry, so a red parent is not the root and the grandparent g exists.
    while (x != *ppRoot && x->pParent->bColor == RB_RED) {
        PRBNODE p = x->pParent;
        PRBNODE g = p->pParent;
        bool fLeft = (p == g->pLeft);
        PRBNODE u = fLeft ? g->pRight : g->pLeft;
        if (u->bColor == RB_RED) {
            p->bColor = RB_BLACK;
            u->bColor = RB_BLACK;
            g->bColor = RB_RED;
            x = g;
            continue;
        }
        // An inner grandchild is first turned outward. With g = 3, p = 1 and x = 2, the rotation
        // at 1 gives the chain 3, 2, 1, and x then names the lowest node, 1. Its parent, now 2, is
        // the one to blacken and lift over g, which is why p is not used below.
        if (fLeft && x == p->pRight) {
            x = p;
            rotateLeft(ppRoot, x);
        } else if (!fLeft && x == p->pLeft) {
            x = p;
            rotateRight(ppRoot, x);
        }
        x->pParent->bColor = RB_BLACK;
        g->bColor = RB_RED;
        if (fLeft)
            rotateRight(ppRoot, g);
        else
            rotateLeft(ppRoot, g);
    }
    (*ppRoot)->bColor = RB_BLACK;
}

int rbInsert(PRBNODE *ppRoot, PULONG pcNodes, PRBNODE pNode, PFNRBCOMPARE pfnCompare)
{
    if (!ppRoot || !*ppRoot || !pNode || !pfnCompare)
        return -1;
    PRBNODE pParent = nullptr;
    for (PRBNODE p = *ppRoot; p != &G_rbNil;) {
        int iCmp = pfnCompare(pNode->ulKey, p->ulKey);
        if (iCmp == 0)
            return -1;
        pParent = p;
        p = iCmp < 0 ? p->pLeft : p->pRight;
    }
    // The node is written only after the walk met no equal key, so a refused node stays as it was.
    pNode->pParent = pParent;
    pNode->pLeft = &G_rbNil;
    pNode->pRight = &G_rbNil;
    pNode->bColor = RB_RED;
    if (!pParent)
        *ppRoot = pNode;
    else if (pfnCompare(pNode->ulKey, pParent->ulKey) < 0)
        pParent->pLeft = pNode;
    else
        pParent->pRight = pNode;
    fixUp(ppRoot, pNode);
    if (pcNodes)
        (*pcNodes)++;
    return 0;
}

PRBNODE rbFind(PRBNODE pRoot, ULONG_PTR ulKey, PFNRBCOMPARE pfnCompare)
{
    if (!pRoot || !pfnCompare)
        return nullptr;
    for (PRBNODE p = pRoot; p != &G_rbNil;) {
        int iCmp = pfnCompare(ulKey, p->ulKey);
        if (iCmp == 0)
            return p;
        p = iCmp < 0 ? p->pLeft : p->pRight;
    }
    return nullptr;
}
