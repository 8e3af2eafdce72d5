/*
 *@@sourcefile types.h:
 *      Enumerations of every form, and defines with values.
 */

/*
 *@@category: Types
 *      The types of the library.
 */

/*
 *@@ Color:
 *      A plain enumeration; see also Access and Env::OpenFile().
 */

enum Color { Red, Green = 2, Blue };

/*
 *@@ Access:
 *      A scoped enumeration with its underlying type.
 *@@added V1.1.0 (2025-02-01)
 */

enum class Access : unsigned char
{
    None = 0,           // no access
    Read = 1 << 0,      /* may read */
    // may write, also
    // to the end
    Write = 1 << 1,
    All = Read | Write  // both,
                        // in one
};

/*
 *@@ LEVEL:
 *      A typedef of a tagged enumeration.
 */

typedef enum _LEVEL
{
    LEVEL_LOW,          ///< the lowest
    LEVEL_HIGH = -1     /**< the highest */
} LEVEL, *PLEVEL;

/*
 *@@ Flags:
 *      An enumeration without a name.
 */

enum
{
    FLAG_A = 0x01,
    FLAG_B = FLAG_A << 1,
};

enum Untagged { U1, U2 };

/*
 *@@ BUF_MAX:
 *      An object-like define.
 */

#define BUF_MAX     (4 * 1024)  // bytes

/*
 *@@ MIN:
 *      A function-like define.
 */

#define MIN(a, b)   ((a) < (b) ? (a) : (b))

/*
 *@@ SWAP:
 *      A define over three lines.
 */

#define SWAP(t, a, b) do { \
        t x = a; a = b; b = x; \
    } while (0)
