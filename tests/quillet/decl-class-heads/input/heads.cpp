/*
 *@@ Widget:
 *      a widget.
 */

class API Widget {
 public:
  /*
   *@@ Draw:
   *      draws it.
   */
  void Draw(int x)   // in: where
  {
  }
};

/*
 *@@ Store:
 *      an exported class.
 */

class MYLIB_EXPORT Store
{
};

/*
 *@@ S:
 *      a packed structure.
 */

struct __attribute__((packed)) S {
    char c;
};

/*
 *@@ V:
 *      an aligned class.
 */

class alignas(16) V {
};

/*
 *@@ R:
 *      a final class with an attribute.
 */

class [[nodiscard]] R final : public Widget {
};

/*
 *@@ gzfilebuf:
 *      a base class named with "::".
 */

class gzfilebuf : public std::streambuf
{
};

/*
 *@@ X:
 *      a base with template arguments, and a structure inside.
 */

class X : public Regexp::Walker<int>
{
    /*
     *@@ Node:
     *      a structure in the body of X.
     */

    struct Node {
        /*
         *@@ Get:
         *      a member of the structure.
         */

        int Get(int a)    // in: the key
        {
        }
    };
};
