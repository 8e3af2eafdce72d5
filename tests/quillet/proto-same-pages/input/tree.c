/*
 *@@sourcefile tree.c:
 *      a balanced tree.
 */

/*
 *@@category: Containers\Trees
 *      ordered trees for fast lookup.
 */

/*
 *@@ treeInsert:
 *      adds an item at its place.
 */

int treeInsert(void *pItem)    // in: the item
{
    return 0;
}
