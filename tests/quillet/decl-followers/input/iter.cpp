/*
 *@@ Iter:
 *      an iterator.
 */
class Iter
{
 public:
  /*
   *@@ RegisterCleanup:
   *      a prototype behind an alias.
   */
  using CleanupFunction = void (*)(void* arg1, void* arg2);
  void RegisterCleanup(CleanupFunction function, void* arg1, void* arg2);

  /*
   *@@ Seek:
   *      the last prototype before a nested struct.
   */
  virtual void Seek(int target) = 0;

 private:
  struct Node {
    int x;
  };

  /*
   *@@ Size:
   *      an access label and a friend before the function.
   */
 public:
  friend class Other;
  static_assert(sizeof(int) == 4, "int; of 4");
  int Size(void) const
  {
    return 0;
  }
};

/*
 *@@ Count:
 *      a typedef before the function.
 */
typedef int COUNT;
COUNT Count(void)
{
    return 0;
}

/*
 *@@ x:
 *      a variable before a structure.
 */
int x;
struct After {
    int y;
};
