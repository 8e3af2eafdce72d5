/*
 *@@ Show:
 *      Shows the window.
 *@@added V1.0.0 (2025-01-01)
 */

BOOL Show(HWND hwnd,   // the window
          ULONG fl)    // flags
{
    return TRUE;
}

/*
 *@@ ShowOne:
 *      Both parameters on one line: both are read.
 *@@added V1.0.0 (2025-01-02)
 */

BOOL ShowOne(HWND hwnd, ULONG fl)
{
    return FALSE;
}

/*
 *@@ Cont:
 *      Comments that go on in further lines.
 *@@added V1.0.0 (2025-01-03)
 */

static SOMLINK void Cont(int a,           // first
                                          // more
                         char* psz,       // second
                         const char **ppsz) // last
                                          // tail
{
}

/*
 *@@ f:
 *      No parameters.
 *@@added V1.0.0 (2025-01-04)
 */

void f(void)
{
}

/*
 *@@ Dialog::Run:
 *      Qualified, of a class that is not documented.
 *@@added V1.0.0 (2025-01-05)
 */

int Dialog::Run(int i)
{
    return i;
}

/*
 *@@ Proto:
 *      A prototype documents nothing.
 *@@added V1.0.0 (2025-01-06)
 */

int Proto(int a);

/*
 *@@ Var:
 *      A variable between the comment and the function.
 */

int x;
int g(int a)
{
    return a;
}

/*
 *@@ Broken:
 */

void Broken(int a // never closed)
{
}
