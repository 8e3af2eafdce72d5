// A hash index of names compared without regard to case, kept beside the
// converter's trees (articles, tags, defines). The trees order the names;
// the index answers the lookups, which a book makes for every link, tag and
// entity it holds, in about one memory access instead of a walk of some
// twenty case-insensitive comparisons.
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
    // read one slot and nothing else.
    static const size_t CB_INLINE = 16;
    struct SLOT
    {
        uint64_t ulHash;
        PCSZ pcszName;              // null: free slot
        void *pItem;
        char achFolded[CB_INLINE];  // folded name if shorter, else empty
    };
    static uint64_t Hash(PCSZ pcszName, size_t *pcbName);
    static bool SameName(const SLOT &slot, PCSZ pcszName, size_t cbName);
    const SLOT *Lookup(PCSZ pcszName, size_t cbName, uint64_t ulHash) const;
    void Grow();

    std::vector<SLOT> m_aSlots;   // open addressing, power-of-two size
    size_t m_cUsed = 0;
};

#endif
