/*
 *@@sourcefile pair.cpp:
 *      a class without a tagged comment of its own.
 */

class A
{
public:
    /*
     *@@ Get:
     *      a member defined in the body.
     */

    int Get(int a,    // in: first
            int b)    // in: second
    {
        return a;
    }
};

/*
 *@@ A::Set:
 *      a member defined outside the body.
 */

void A::Set(int x)    // in: the value
{
}

/*
 *@@ Elsewhere::Run:
 *      a class that is nowhere: no member line.
 */

void Elsewhere::Run(void)
{
}
