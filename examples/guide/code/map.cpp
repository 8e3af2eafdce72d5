/*
 *@@ mapFind:
 *      finds the entries of a key; <B>never</B> null.
 */

std::vector<Entry<B>> mapFind(const Map<B> &map,   // in: the map
                              int key)             // in: the key
{
    return map.first&&key ? map.find(key) : std::vector<Entry<B>>();
}

/*
 *@@ Cursor:
 *      a place in a map.
 */

struct Cursor
{
    const Map<B> *pMap;
    bool Valid() const { return pMap&&pMap->size(); }
};
