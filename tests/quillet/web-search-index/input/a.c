/*
 *@@sourcefile a.c:
 *      sums.
 */

/*
 *@@category: Math\Sums
 *      adding numbers.
 */

/*
 *@@gloss: carry the "carry" \ bit
 *      what goes on to the next digit.
 */

/*
 *@@ SUM_MAX:
 *      the largest sum.
 */

#define SUM_MAX 99

/*
 *@@ Add:
 *      adds two numbers.
 */

int Add(int a, int b)
{
    return a + b;
}
