#include "quillet/textpool.h"

#include <cstring>
#include <vector>

namespace {

// An open-addressing table of strings (one pointer per slot, no node per
// text), kept at most half full, probed linearly from the text's hash.
class TextTable
{
public:
    BSString &Find(const char *p, ULONG cb)
    {
        if ((_cUsed + 1) * 2 > _Slots.size())
            Grow();
        size_t mask = _Slots.size() - 1;
        for (size_t i = Hash(p, cb) & mask;; i = (i + 1) & mask)
        {
            BSString &slot = _Slots[i];
            if (!slot.length())
                return slot;
            if (slot.length() == cb && !memcmp(slot.c_str(), p, cb))
                return slot;
        }
    }
    void Enter(BSString &slot, const BSString &str)
    {
        // a copy of exactly the text's size: the string may have been
        // built with room to grow
        slot.assign(str.c_str(), str.c_str() + str.length());
        if (slot.length())
            ++_cUsed;
    }
    unsigned long Count() const { return _cUsed; }
    void Clear()
    {
        std::vector<BSString>().swap(_Slots);
        _cUsed = 0;
    }

private:
    // FNV-1a: cheap and good enough for short texts.
    static size_t Hash(const char *p, ULONG cb)
    {
        size_t h = 14695981039346656037ULL;
        for (ULONG i = 0; i < cb; ++i)
            h = (h ^ (unsigned char)p[i]) * 1099511628211ULL;
        return h;
    }
    void Grow()
    {
        std::vector<BSString> Old;
        Old.swap(_Slots);
        _Slots.resize(Old.empty() ? 256 : Old.size() * 2);
        size_t mask = _Slots.size() - 1;
        for (BSString &str : Old)
        {
            if (!str.length())
                continue;
            size_t i = Hash(str.c_str(), str.length()) & mask;
            while (_Slots[i].length())
                i = (i + 1) & mask;
            // moves the share instead of copying the text
            std::swap(_Slots[i], str);
        }
    }

    std::vector<BSString> _Slots;
    unsigned long _cUsed = 0;
};

// Never destroyed, so that no text goes away during the static destructors.
TextTable &Pool()
{
    static TextTable *pPool = new TextTable;
    return *pPool;
}

}   // namespace

void PoolText(BSString &str)
{
    if (!str.length())
        return;
    TextTable &Texts = Pool();
    BSString &slot = Texts.Find(str.c_str(), str.length());
    if (!slot.length())
        Texts.Enter(slot, str);
    if (slot.length())
        str = slot;
}

unsigned long QueryPooledTextCount()
{
    return Pool().Count();
}

void ResetTextPool()
{
    Pool().Clear();
}
