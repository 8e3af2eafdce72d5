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

// FNV-1a over the folded bytes, with a final mix so that the low bits,
// which pick the slot, depend on every byte.
uint64_t NameIndex::Hash(PCSZ pcszName, size_t *pcbName)
{
    uint64_t ulHash = 1469598103934665603ull;
    PCSZ p = pcszName;
    for (; *p; ++p)
        ulHash = (ulHash ^ Fold(*p)) * 1099511628211ull;
    *pcbName = (size_t)(p - pcszName);
    ulHash ^= ulHash >> 29;
    ulHash *= 0xbf58476d1ce4e5b9ull;
    ulHash ^= ulHash >> 32;
    return ulHash ? ulHash : 1;
}

void NameIndex::Clear()
{
    std::vector<SLOT>().swap(m_aSlots);
    m_cUsed = 0;
}

bool NameIndex::SameName(const SLOT &slot, PCSZ pcszName, size_t cbName)
{
    bool fLong = slot.achName[CB_INLINE] != '\0';
    if (cbName >= CB_INLINE)
    {
        if (!fLong)
            return false;
        PCSZ pcszLong;
        memcpy(&pcszLong, slot.achName, sizeof(pcszLong));
        return strcasecmp(pcszLong, pcszName) == 0;
    }
    if (fLong)
        return false;
    for (size_t i = 0; i < cbName; ++i)
        if ((unsigned char)slot.achName[i] != Fold(pcszName[i]))
            return false;
    return slot.achName[cbName] == '\0';
}

// The slot holding the name, or the free slot where it would go.
const NameIndex::SLOT *NameIndex::Lookup(PCSZ pcszName, size_t cbName,
                                         uint64_t ulHash) const
{
    size_t ulMask = m_aSlots.size() - 1;
    for (size_t i = (size_t)ulHash & ulMask;; i = (i + 1) & ulMask)
    {
        const SLOT &slot = m_aSlots[i];
        if (!slot.ulHash || (slot.ulHash == ulHash && SameName(slot, pcszName, cbName)))
            return &slot;
    }
}

void *NameIndex::Find(PCSZ pcszName) const
{
    if (!pcszName || m_aSlots.empty())
        return nullptr;
    size_t cbName;
    uint64_t ulHash = Hash(pcszName, &cbName);
    const SLOT *pSlot = Lookup(pcszName, cbName, ulHash);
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
    size_t cbName;
    uint64_t ulHash = Hash(pcszName, &cbName);
    SLOT *pSlot = const_cast<SLOT *>(Lookup(pcszName, cbName, ulHash));
    if (pSlot->ulHash)
        return FALSE;
    *pSlot = SLOT();
    pSlot->ulHash = ulHash;
    pSlot->pItem = pItem;
    if (cbName < CB_INLINE)
        for (size_t i = 0; i < cbName; ++i)
            pSlot->achName[i] = (char)Fold(pcszName[i]);
    else
    {
        memcpy(pSlot->achName, &pcszName, sizeof(pcszName));
        pSlot->achName[CB_INLINE] = 1;
    }
    ++m_cUsed;
    return TRUE;
}
