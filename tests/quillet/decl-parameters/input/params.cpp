/*
 *@@ find:
 *      a default argument with parentheses.
 */

int find(int a,              // in: where to start
         Range b = Range())  // in: where to look
{
    return 0;
}

/*
 *@@ rstrip:
 *      two parameters on one line.
 */

static char* rstrip(char* s, char* end)
{
    return s;
}

/*
 *@@ Schedule:
 *      a function pointer.
 */

void Schedule(void (*function)(void* arg),   // in: what to run
              void* arg)                     // in: its argument
{
}

/*
 *@@ names:
 *      a comma in a literal, and a comment line of its own
 *      before the last parameter.
 */

int names(const char **ppsz,               // in: the names
          const char *sep = ", ",          // in: put between them,
                                           // two characters
          int n)                           // in: how many
{
    return 0;
}
