/*
 *@@sourcefile b.cpp:
 *      accumulators.
 */

/*
 *@@ Acc:
 *      an accumulator.
 */

class Acc
{
public:
    int operator()(int x);
};

/*
 *@@ Acc::operator():
 *      adds x to the total.
 */

int Acc::operator()(int x)
{
    return x;
}
