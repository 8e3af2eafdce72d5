/*
 *@@sourcefile list.c:
 *      a doubly linked list.
 */

/*
 *@@category: Containers\Lists
 *      lists of items that keep the order of insertion.
 */

/*
 *@@ listAppend:
 *      adds an item at the end.
 */

int listAppend(void *pItem)    // in: the item
{
    return 0;
}
