/* Character entities of the documenter's pages, for marlin -i.
 *
 * The documenter writes the national characters of code page 850 as HTML
 * entities; these defines turn them back into the code page 850 bytes that
 * the IPF compiler reads. The values are the raw bytes, so keep this file
 * in code page 850. &lt;, &gt; and &amp; need no define: marlin writes them
 * in IPF form itself. Define names ignore case, so &Auml; takes the value
 * of auml: the upper-case umlauts cannot have defines of their own.
 */

#define auml "Ñ"
#define ouml "î"
#define uuml "Å"
#define szlig "·"
#define copy "(C)"

/* Heading of the chapter that lists the external links. */
#define MARLIN_INTERNET_TITLE "Links to the Internet"
