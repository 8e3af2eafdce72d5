/* Defines two string macros, the first of which mentions its own name as &LOOP; in its value. The
   C preprocessor leaves string literals alone, but code that replaces such references would meet
   LOOP again after each replacement. */
#define LOOP "x&LOOP;"
/* Contains no & reference, so its text is already final. */
#define NAME "Book"
