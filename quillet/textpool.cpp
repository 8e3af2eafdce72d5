#include "quillet/textpool.h"

#include <deque>
#include <string_view>

#include "lib/hashindex.h"

namespace {

struct TextView
{
    std::string_view operator()(const BSString *pstr) const
    {
        return std::string_view(pstr->c_str(), pstr->length());
    }
};

// The pool's copies, and their index by text.
struct TextPool
{
    std::deque<BSString> Texts;
    HashIndex<BSString, std::string_view, TextView> Index;
};

// Never destroyed, so that no text goes away during the static destructors.
TextPool &Pool()
{
    static TextPool *pPool = new TextPool;
    return *pPool;
}

}   // namespace

void PoolText(BSString &str)
{
    if (!str.length())
        return;
    TextPool &Shared = Pool();
    std::string_view Text(str.c_str(), str.length());
    const BSString *pCopy = Shared.Index.Find(Text);
    if (!pCopy)
    {
        // a copy of exactly the text's size: the string may have been
        // built with room to grow
        Shared.Texts.emplace_back(Text.data(), Text.data() + Text.size());
        if (!Shared.Texts.back().length())
        {
            // no memory for the copy: the string keeps its own
            Shared.Texts.pop_back();
            return;
        }
        pCopy = Shared.Index.Add(&Shared.Texts.back());
    }
    str = *pCopy;
}

unsigned long QueryPooledTextCount()
{
    return (unsigned long)Pool().Index.Count();
}

void ResetTextPool()
{
    TextPool &Shared = Pool();
    Shared.Index.Clear(0);
    Shared.Texts.clear();
}
