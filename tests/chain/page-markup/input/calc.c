/*
 *@@sourcefile calc.c:
 *      adds numbers.
 */

/*
 *@@ calcTwice:
 *      returns twice a.
 *
 *@@added V1.0.0 (2026-01-01) [me]: first version.
 */

int calcTwice(int a)
{
    return a + a;
}
