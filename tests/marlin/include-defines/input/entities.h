/* Entities of the test book; #define HIDDEN "x" is inside a comment */
#define TITLE "My \"best\" book"
#define NUM 42
#define PATH "c:\\dir"
#define TWO "line one\nline two"
#define NUM 43
// #define LINECOMMENT 1
#define EMPTY ""
#define NOVALUE
#define MARLIN_INTERNET_TITLE "Elsewhere"
int x; #define INLINE inline-word
#define CHAIN "&NUM;/&TITLE;"
