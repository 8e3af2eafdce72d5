/* Defines two object-like macros, one numeric and one a bare word. */
#define FOO 1
/* Expands to the identifier yes, without quotes, so it is not a string. */
#define BAR yes
