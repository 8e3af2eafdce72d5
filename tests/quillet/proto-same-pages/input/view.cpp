/*
 *@@sourcefile view.cpp:
 *      widgets that draw themselves; Button is the one
 *      that most others derive from.
 *@@header view.h
 *@@somclass Folder fdr_
 */

/*
 *@@ Widget:
 *      the root of all widgets.
 */

class Widget
{
    public:
        /*
         *@@ Draw:
         *      draws the Widget.
         */

        virtual void Draw(int x,    // in: column
                          int y)    // in: row
        {
        }
};

/*
 *@@ Button:
 *      a Widget that can be pressed.
 */

class Button : public Widget
{
    public:
        /*
         *@@ Draw:
         *      draws a raised frame.
         */

        virtual void Draw(int x,
                          int y)
        {
        }
};

/*
 *@@ ImageButton:
 *      a Button with a picture.
 */

class ImageButton : public Button
{
    public:
        /*
         *@@ Draw:
         *      draws the picture.
         */

        virtual void Draw(int x,
                          int y)
        {
        }
};

/*
 *@@ Toggle:
 *      a Button that stays down.
 */

class Toggle : public Button, public Checkable
{
    int fDown;
};

/*
 *@@ Popup:
 *      a window of the toolkit.
 */

class Popup : public Window
{
    int cx;
};

/*
 *@@ Button::Click:
 *      presses the Button.
 */

void Button::Click()
{
}

/*
 *@@ fdr_Open:
 *      opens a folder.
 */

BOOL fdr_Open(PSZ pszPath)   // in: folder path
{
    return TRUE;
}
