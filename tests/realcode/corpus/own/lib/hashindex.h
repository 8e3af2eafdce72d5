/*
 *@@sourcefile hashindex.h:
 *      lib/hashindex.h, with comments added for the documenter.
 */
// Items found by a key of their own, in one table of pointers: open
// addressing, probed linearly from the key's hash, kept at most half full,
// so that no item costs an allocation of its own. The items stay where
// their owner keeps them; the table only points to them.
#ifndef LIB_HASHINDEX_H
#define LIB_HASHINDEX_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// KEYOF gives an item's key (a KEY, compared with ==); it may look at state
// of its own, given to the constructor. HASH hashes a key.
/*
 *@@ HashIndex:
 *      the class of hashindex.h.
 */
template <class T, class KEY, class KEYOF, class HASH = std::hash<KEY>>
class HashIndex
{
/*
 *@@ HashIndex::HashIndex:
 *      the function HashIndex of hashindex.h.
 */
public:
    explicit HashIndex(KEYOF KeyOf = KEYOF()) : _KeyOf(KeyOf) {}    // in: parameter KeyOf

    // The item with the key, or null.
    /*
     *@@ HashIndex::Find:
     *      the function Find of hashindex.h.
     */
    T *Find(const KEY &Key) const    // in: parameter Key
    {
        if (_Slots.empty())
            return nullptr;
        size_t iMask = _Slots.size() - 1;
        for (size_t i = Slot(Key); _Slots[i]; i = (i + 1) & iMask)
            if (_KeyOf(_Slots[i]) == Key)
                return _Slots[i];
        return nullptr;
    }

    // Adds the item unless one with its key is there already; returns the
    // item that holds the key.
    /*
     *@@ HashIndex::Add:
     *      the function Add of hashindex.h.
     */
    T *Add(T *pItem)    // in: parameter pItem
    {
        if ((_cItems + 1) * 2 > _Slots.size())
            Grow();
        KEY Key = _KeyOf(pItem);
        size_t iMask = _Slots.size() - 1;
        size_t i = Slot(Key);
        for (; _Slots[i]; i = (i + 1) & iMask)
            if (_KeyOf(_Slots[i]) == Key)
                return _Slots[i];
        _Slots[i] = pItem;
        ++_cItems;
        return pItem;
    }

    /*
     *@@ HashIndex::Count:
     *      the function Count of hashindex.h.
     */
    size_t Count() const { return _cItems; }

    // Forgets every item. A table of at most cKeep slots keeps its room for
    // the next items (a program run many times in one process makes its
    // table once); a larger one is freed.
    /*
     *@@ HashIndex::Clear:
     *      the function Clear of hashindex.h.
     */
    void Clear(size_t cKeep = 1024)    // in: parameter cKeep
    {
        if (_Slots.size() > cKeep)
            std::vector<T *>().swap(_Slots);
        else
            std::fill(_Slots.begin(), _Slots.end(), nullptr);
        _cItems = 0;
    }

private:
    // The first slot to look at: the hash's bits well mixed, since the
    // table takes the low ones.
    /*
     *@@ HashIndex::Slot:
     *      the function Slot of hashindex.h.
     */
    size_t Slot(const KEY &Key) const    // in: parameter Key
    {
        uint64_t h = HASH()(Key);
        h ^= h >> 33;
        h *= 0xFF51AFD7ED558CCDull;
        h ^= h >> 33;
        return (size_t)h & (_Slots.size() - 1);
    }

    /*
     *@@ HashIndex::Grow:
     *      the function Grow of hashindex.h.
     */
    void Grow()
    {
        std::vector<T *> Old(_Slots.empty() ? 64 : 2 * _Slots.size(), nullptr);
        Old.swap(_Slots);
        size_t iMask = _Slots.size() - 1;
        for (T *p : Old)
            if (p)
            {
                size_t i = Slot(_KeyOf(p));
                while (_Slots[i])
                    i = (i + 1) & iMask;
                _Slots[i] = p;
            }
    }

    KEYOF _KeyOf;
    std::vector<T *> _Slots;
    size_t _cItems = 0;
};

#endif
