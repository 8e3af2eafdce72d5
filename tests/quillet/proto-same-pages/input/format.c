/*
 *@@sourcefile format.c:
 *      how the text of a comment becomes HTML.
 */

/*
 *@@ fmtShow:
 *      the first paragraph; its first letter becomes a
 *      capital.
 *
 *      After an empty line a new paragraph begins. <B>Bold</B>
 *      and <I>italic</I> stay; <b>this</b> is shown as typed,
 *      so is a < b; an entity such as &auml; passes through,
 *      and (C) becomes the copyright sign.
 *
 *      The modes:
 *
 *      --  fast: skips the checks.
 *      --  safe: checks every byte; a long
 *          item goes on on the next line.
 *
 *          A second paragraph of the same item.
 *
 *      Text at the indentation of the dashes ends the list.
 *
 +          if (fmtShow(1))
 +              return;
 */

void fmtShow(int fSafe)    // in: 1 for the safe mode
{
}
