/*
 *@@sourcefile main.c:
 *      Demo file.
 *@@include #include <os2.h>
 *@@header "util.h"
 */

/* no tag here */

/*
 *@@category: Tools\Text
 *      Text helpers.
 */

/*
 *@@ MAX_LEN:
 *      Longest name.
 */

#define MAX_LEN 20

/*
 *@@ txtLen:
 *      Counts characters.
 */

int txtLen(const char *psz)  // the text
{
    return 0;
}

/*
 *@@ List:
 *      A list.
 */

template <class T> class List
{
    int c;
};
