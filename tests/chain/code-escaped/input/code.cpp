/*
 *@@sourcefile code.cpp:
 *      code with angle brackets and ampersands. What a comment
 *      writes keeps its rule: &copy; stays an entity, <B>bold</B>
 *      stays bold.
 */

/*
 *@@ names:
 *      the first n names.
 */

std::vector<std::string> names(int n)   // in: how many
{
    return std::vector<std::string>();
}

/*
 *@@ size:
 *      the size of a map.
 */

int size(Map<B> m,              // in: the map
         const Map<B> &rOther)  // in: another one
{
    return 0;
}

/*
 *@@ Pair:
 *      two values.
 */

struct Pair
{
    int first, second;
    bool Both() const { return first&&second; }
    const int *Address() const { return &first; }
};
