// The tags of the documenter's pages that lie outside the dialect.
#include "marlin/pagemarkup.h"

#include "lib/convstr.h"

BOOL G_fKnowPageMarkup = FALSE;

namespace {

// "</FONT>" is found by its name without the "/", like every closing tag.
const PCSZ G_apcszPageMarkup[] = {"!DOCTYPE", "META", "FONT"};
const size_t C_PAGEMARKUP = sizeof(G_apcszPageMarkup) / sizeof(G_apcszPageMarkup[0]);

// Their nodes, without a handler: the tag is skipped without output and
// without a warning.
TAGNODE G_aPageMarkupTags[C_PAGEMARKUP];

}  // namespace

PTAGNODE FindPageMarkupTag(PCSZ pcszName)
{
    for (size_t i = 0; i < C_PAGEMARKUP; ++i)
        if (!strxCompareI(G_apcszPageMarkup[i], pcszName))
        {
            G_aPageMarkupTags[i].Tree.ulKey = (ULONG_PTR)G_apcszPageMarkup[i];
            return &G_aPageMarkupTags[i];
        }
    return nullptr;
}
