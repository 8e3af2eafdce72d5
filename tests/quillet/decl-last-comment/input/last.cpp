/*
 *@@ Pair:
 *      two numbers.
 */

class Pair
{
public:
    /*
     *@@ Get:
     *      the comment of the last parameter behind a
     *      qualifier.
     */

    int Get(int a,           // in: first
            int b) const     // in: second
    {
        return a;
    }
};

/*
 *@@ put:
 *      the comment of the last parameter behind the brace.
 */

int put(int a,      // in: first
        int b) {    // in: second
    return 0;
}

/*
 *@@ take:
 *      a comment behind a brace of its own line is the
 *      body's.
 */

int take(int a)     // in: the value
{   // the body starts
    return a;
}
