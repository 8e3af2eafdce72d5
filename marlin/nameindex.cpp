#include "marlin/nameindex.h"

#include <cstring>
#include <strings.h>

// Names fold as strcasecmp folds them in the C locale the programs run in:
// only the ASCII letters have a second case.
static inline unsigned char Fold(char c)
{
    unsigned char b = (unsigned char)c;
    return (b >= 'A' && b <= 'Z') ? (unsigned char)(b - 'A' + 'a') : b;
}

static inline uint64_t Mix(uint64_t ul)
{
    ul ^= ul >> 29;
    ul *= 0xbf58476d1ce4e5b9ull;
    return ul ^ (ul >> 32);
}

// The key of a name; a longer name hashes all its bytes (FNV-1a).
NameIndex::KEY NameIndex::MakeKey(PCSZ pcszName)
{
    unsigned char ab[16] = {};
    size_t i = 0;
    for (; i < 15 && pcszName[i]; ++i)
        ab[i] = Fold(pcszName[i]);
    KEY key;
    key.fLong = pcszName[i] != '\0';
    if (key.fLong)
        ab[15] = 1;
    memcpy(key.aul, ab, sizeof(ab));
    if (!key.fLong)
        key.ulHash = Mix(key.aul[0] * 0x9e3779b97f4a7c15ull ^ key.aul[1]);
    else
    {
        uint64_t ulHash = 1469598103934665603ull;
        for (PCSZ p = pcszName; *p; ++p)
            ulHash = (ulHash ^ Fold(*p)) * 1099511628211ull;
        key.ulHash = Mix(ulHash);
    }
    if (!key.ulHash)
        key.ulHash = 1;
    return key;
}

void NameIndex::Clear()
{
    std::vector<SLOT>().swap(m_aSlots);
    m_cUsed = 0;
}

// The name of a slot that holds a longer one.
PCSZ NameIndex::LongName(const SLOT &slot)
{
    PCSZ pcszName;
    memcpy(&pcszName, &slot.aulKey[0], sizeof(pcszName));
    return pcszName;
}

// The slot holding the name, or the free slot where it would go.
const NameIndex::SLOT *NameIndex::Lookup(PCSZ pcszName, const KEY &key) const
{
    size_t ulMask = m_aSlots.size() - 1;
    for (size_t i = (size_t)key.ulHash & ulMask;; i = (i + 1) & ulMask)
    {
        const SLOT &slot = m_aSlots[i];
        if (!slot.ulHash)
            return &slot;
        if (slot.ulHash != key.ulHash || slot.aulKey[1] != key.aul[1])
            continue;
        if (!key.fLong ? slot.aulKey[0] == key.aul[0]
                       : strcasecmp(LongName(slot), pcszName) == 0)
            return &slot;
    }
}

void *NameIndex::Find(PCSZ pcszName) const
{
    if (!pcszName || m_aSlots.empty())
        return nullptr;
    const SLOT *pSlot = Lookup(pcszName, MakeKey(pcszName));
    return pSlot->ulHash ? pSlot->pItem : nullptr;
}

// Doubles the table (at least 64 slots); entries keep their hashes.
void NameIndex::Grow()
{
    std::vector<SLOT> aOld(m_aSlots.empty() ? 64 : m_aSlots.size() * 2, SLOT());
    aOld.swap(m_aSlots);
    size_t ulMask = m_aSlots.size() - 1;
    for (const SLOT &slot : aOld)
        if (slot.ulHash)
        {
            // The names are distinct: the first free slot of the run.
            size_t i = (size_t)slot.ulHash & ulMask;
            while (m_aSlots[i].ulHash)
                i = (i + 1) & ulMask;
            m_aSlots[i] = slot;
        }
}

BOOL NameIndex::Insert(PCSZ pcszName, void *pItem)
{
    if (!pcszName)
        return FALSE;
    // At most half full, so that probe runs stay short.
    if (2 * (m_cUsed + 1) > m_aSlots.size())
        Grow();
    KEY key = MakeKey(pcszName);
    SLOT *pSlot = const_cast<SLOT *>(Lookup(pcszName, key));
    if (pSlot->ulHash)
        return FALSE;
    *pSlot = SLOT{key.ulHash, pItem, {key.aul[0], key.aul[1]}};
    if (key.fLong)
        memcpy(&pSlot->aulKey[0], &pcszName, sizeof(pcszName));
    ++m_cUsed;
    return TRUE;
}
