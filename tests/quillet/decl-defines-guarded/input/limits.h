/*
 *@@sourcefile limits.h:
 *      defines as headers write them.
 */

/*
 *@@ MAX_LINE:
 *      the longest line; a guarded default.
 */

#ifndef MAX_LINE
#define MAX_LINE 200    /* bytes */
#endif

/*
 *@@ MAX_NAME:
 *      blanks after the hash, a line comment behind the value.
 */

#ifdef HAVE_LIMITS
#  define MAX_NAME NAME_MAX   // from the system
#endif

/*
 *@@ CHECK:
 *      a statement with semicolons, the last of a chain.
 */

#if defined(DEBUG) && \
    !defined(NDEBUG)
#   define CHECK(x) if (!(x)) abort();
#elif defined(TRACE)
#   define CHECK(x) trace(x);
#else
#	define CHECK(x)
#endif

/*
 *@@ TAB_WIDTH:
 *      a tab between the name and the value.
 */

#define TAB_WIDTH	8

/*
 *@@ NOT_DEFINE:
 *      a condition followed by no define documents nothing.
 */

#ifndef NOT_DEFINE
int iNotDefine;
#endif
