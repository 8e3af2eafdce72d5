/* Defines a string macro; the quotes belong to the replacement text. */
#define NAME "Book"
