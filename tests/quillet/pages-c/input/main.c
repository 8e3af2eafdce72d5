/*
 *@@sourcefile main.c:
 *      splits lines into tokens.
 *
 *@@include #include <stdio.h>
 *@@header "tok.h"
 *@@added V1.0.0 (2024-01-10) [anna]
 *@@reviewed V1.1.0 (2024-03-01) [carl]: ok
 *@@reviewed V1.0.0 (2024-02-01)
 */

#include <stdio.h>

/*
 *@@category: Tools\Text\Parsing
 *      everything that reads text.
 */

/*
 *@@gloss: tok token
 *      a run of letters in a line.
 */

/*
 *@@ MAX_TOKENS:
 *      at most MAX_TOKENS tokens per line.
 */

#define MAX_TOKENS 64

/*
 *@@ ParseLine:
 *      splits a line into a TOKEN array; see @tok.
 *
 *@@changed V1.1.0 [bert]: stops at MAX_TOKENS.
 */

int ParseLine(const char *pcsz,   // in: the line,
                                  // zero-terminated
              PTOKEN paTokens,    // out: the tokens
              int cMax)           // in: array size
{
    switch (*pcsz)
    {
        /*
         *@@ case TOK_WORD:
         *      a word starts here.
         */

        case TOK_WORD:
            return 1;
    }
    return 0;
}
