/*
 *@@sourcefile view.h:
 *      declarations of view.cpp.
 *@@include #include "view.h"
 */

/*
 *@@ Checkable:
 *      anything with a check mark.
 */

class Checkable
{
    int fChecked;
};
