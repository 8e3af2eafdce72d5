// The run's pool of shared texts.
#include "quillet/textpool.h"

#include <deque>
#include <string_view>

#include "lib/hashindex.h"
#include "quillet/run.h"

namespace {

struct TextView
{
    std::string_view operator()(const BSString *pstr) const
    {
        return std::string_view(pstr->c_str(), pstr->length());
    }
};

}   // namespace

// The pool's copies, and their index by text.
struct TextPool
{
    std::deque<BSString> Texts;
    HashIndex<BSString, std::string_view, TextView> Index;
};

void FreeRunPart(TextPool *p)
{
    delete p;
}

static void PoolIn(RunPart<TextPool> &pPool, BSString &str)
{
    if (!str.length())
        return;
    if (!pPool)
        pPool.reset(new TextPool);
    TextPool &Shared = *pPool;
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

void PoolText(QuilletRun &run, BSString &str)
{
    PoolIn(run.pTextPool, str);
}

void PoolFileText(QuilletRun &run, BSString &str)
{
    PoolIn(run.Walk.pFileTexts, str);
}

void EndFileTexts(QuilletRun &run)
{
    run.Walk.pFileTexts.reset();
}

unsigned long QueryPooledTextCount(const QuilletRun &run)
{
    return run.pTextPool ? (unsigned long)run.pTextPool->Index.Count() : 0;
}
