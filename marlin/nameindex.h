// A hash index of names compared without regard to case, kept beside the
// converter's article tree. The tree orders the names; the index answers
// the lookups, which a book makes for every link it holds, in about one
// memory access instead of a walk of some twenty case-insensitive
// comparisons.
#ifndef MARLIN_NAMEINDEX_H
#define MARLIN_NAMEINDEX_H

#include <cstdint>
#include <vector>

#include "lib/types.h"

class NameIndex
{
public:
    // Forgets every entry.
    void Clear();
    // The item entered under a name equal to pcszName without regard to
    // case (as strxCompareI compares), or null.
    void *Find(PCSZ pcszName) const;
    // Enters pItem under pcszName, which must stay valid as long as the
    // entry (it is usually the key of the record); FALSE if the name is
    // there already. Throws std::bad_alloc when memory runs out.
    BOOL Insert(PCSZ pcszName, void *pItem);

private:
    // The first 15 bytes of a name, folded, zero-padded, in two words; the
    // last byte is 1 for a longer name. Names up to 15 bytes, the usual
    // page and tag names, compare as two words kept in the slot itself, so
    // that most lookups read one slot and nothing else. A slot fills half a
    // cache line and never straddles two, so a lookup in a large table costs
    // one miss.
    struct KEY
    {
        uint64_t aul[2];
        uint64_t ulHash;
        bool fLong;
    };
    struct alignas(32) SLOT
    {
        uint64_t ulHash;            // 0: free slot (no name hashes to 0)
        void *pItem;
        // The key of the name; for a longer name the first word holds the
        // address of the name instead (the second keeps the flag byte).
        uint64_t aulKey[2];
    };
    static_assert(sizeof(SLOT) == 32, "two slots fill a cache line");
    static KEY MakeKey(PCSZ pcszName);
    static PCSZ LongName(const SLOT &slot);
    const SLOT *Lookup(PCSZ pcszName, const KEY &key) const;
    void Grow();

    std::vector<SLOT> m_aSlots;   // open addressing, power-of-two size
    size_t m_cUsed = 0;
};

#endif
