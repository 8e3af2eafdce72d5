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

#include "lib/convstr.h"

// KEYOF gives an item's key (a KEY, compared with ==); it may look at state
// of its own, given to the constructor. HASH hashes a key.
template <class T, class KEY, class KEYOF, class HASH = std::hash<KEY>>
class HashIndex
{
public:
    explicit HashIndex(KEYOF KeyOf = KEYOF()) : _KeyOf(KeyOf) {}

    // The item with the key, or null.
    T *Find(const KEY &Key) const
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
    T *Add(T *pItem)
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

    size_t Count() const { return _cItems; }

    // Calls Fn(pItem) for every item, in no particular order.
    template <class FN>
    void ForEach(FN Fn) const
    {
        for (T *p : _Slots)
            if (p)
                Fn(p);
    }

    // Forgets every item. A table of at most cKeep slots keeps its room for
    // the next items (a program run many times in one process makes its
    // table once); a larger one is freed.
    void Clear(size_t cKeep = 1024)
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
    size_t Slot(const KEY &Key) const
    {
        uint64_t h = HASH()(Key);
        h ^= h >> 33;
        h *= 0xFF51AFD7ED558CCDull;
        h ^= h >> 33;
        return (size_t)h & (_Slots.size() - 1);
    }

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

// The key of an index of names compared without regard to ASCII case
// (strxFoldAscii), for names a user may write in either case; its hash is
// that of the folded bytes. Both walk the name once, without a strlen
// first: a lookup in a book compares a name or two.
struct FoldedName
{
    PCSZ psz;

    FoldedName(PCSZ pcsz) : psz(pcsz) {}
    bool operator==(const FoldedName &Other) const
    {
        const unsigned char *pA = (const unsigned char *)psz;
        const unsigned char *pB = (const unsigned char *)Other.psz;
        for (;; ++pA, ++pB)
        {
            unsigned char a = strxFoldAscii(*pA);
            if (a != strxFoldAscii(*pB))
                return false;
            if (!a)
                return true;
        }
    }
};

struct FoldedNameHash
{
    // FNV-1a over the folded bytes; HashIndex mixes the bits further.
    size_t operator()(const FoldedName &Key) const
    {
        uint64_t h = 0xCBF29CE484222325ull;
        for (const unsigned char *p = (const unsigned char *)Key.psz; *p; ++p)
            h = (h ^ strxFoldAscii(*p)) * 0x100000001B3ull;
        return (size_t)h;
    }
};

#endif
