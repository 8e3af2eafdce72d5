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
    // Short names are kept folded in the slot itself, so that most lookups
    // read one slot and nothing else. A slot fills half a cache line and
    // never straddles two, so a lookup in a large table costs one miss.
    static const size_t CB_INLINE = 15;
    struct alignas(32) SLOT
    {
        uint64_t ulHash;            // 0: free slot (no name hashes to 0)
        void *pItem;
        // A name shorter than CB_INLINE folded and zero-padded; else the
        // address of the name in the first bytes and the last byte set.
        char achName[CB_INLINE + 1];
    };
    static_assert(sizeof(SLOT) == 32, "two slots fill a cache line");
    static uint64_t Hash(PCSZ pcszName, size_t *pcbName);
    static bool SameName(const SLOT &slot, PCSZ pcszName, size_t cbName);
    const SLOT *Lookup(PCSZ pcszName, size_t cbName, uint64_t ulHash) const;
    void Grow();

    std::vector<SLOT> m_aSlots;   // open addressing, power-of-two size
    size_t m_cUsed = 0;
};

#endif
