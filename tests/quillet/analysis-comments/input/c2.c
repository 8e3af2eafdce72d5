/*/ hides /* nested */
/* plain */
/*
 * the x@@y text has a tag inside a word
 */
int proto(void);
/*
 *@@ LATER:
 */
#define LATER 1
