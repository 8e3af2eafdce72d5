/*
 *@@sourcefile classes.h:
 *      Structures and classes.
 */

/*
 *@@ _POINT:
 *      A point.
 *@@added V2.0.0 (2025-02-01)
 */

typedef struct _POINT
{
    int x;     /* a { brace in a comment */
    int y;     // and } one here
} POINT, *PPOINT;

/*
 *@@ Base:
 *@@added V2.0.0 (2025-02-02)
 */

class Base
{
    /*
     *@@ Paint:
     *@@added V2.0.0 (2025-02-03)
     */

    virtual void Paint(HPS hps)
    {
    }
};

/*
 *@@ List:
 *@@added V2.0.0 (2025-02-04)
 */

template <class T> class List : public Base<T>
{
};

/*
 *@@ Dialog:
 *@@added V2.0.0 (2025-02-05)
 */

class Dialog : virtual public Window, public List
{
    /*
     *@@ Paint:
     *@@changed V2.0.1 (2025-03-01): overrides
     */

    void Paint(HPS hps)
    {
    }

    /*
     *@@ ID_DLG:
     */

    #define ID_DLG 100
};

/*
 *@@ Secret:
 */

class Secret : private Base
{
};

/*
 *@@ Anon:
 */

typedef struct {
    int a;
} ANON;

/*
 *@@ Open:
 */

class Open
{
    int a;
