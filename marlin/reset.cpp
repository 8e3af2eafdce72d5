// The converter's reset between runs in one process.
#include "marlin/reset.h"

#include <cstdlib>

#include "marlin/articles.h"
#include "marlin/ipfwriter.h"
#include "marlin/marlin.h"
#include "marlin/tags.h"

// Walks the article list and frees the heap texts and target array of each article before the
// article itself, since they are reached through it.
static void FreeArticles(void)
{
    for (PITEMNODE pNode = listFirst(&G_llArticles); pNode; pNode = pNode->pNext)
    {
        PARTICLETREENODE pArticle = (PARTICLETREENODE)pNode->pItem;
        // Key and name may be one shared pointer; it is then freed once, as the name below.
        if (pArticle->pszKey != pArticle->pszName)
            free(pArticle->pszKey);
        free(pArticle->pszName);
        xsClear(&pArticle->strIPF);
        xsClear(&pArticle->strTitle);
        free(pArticle->pszWidth);
        free(pArticle->pszXPos);
        free(pArticle->paTargets);
        free(pArticle);
    }
    // Cleared only after the loop, which still reads pNext from the nodes.
    listClear(&G_llArticles);
}

void marlinReset(void)
{
    // No article lookup may come between this and ResetRunState, as the index may still refer to
    // freed articles.
    FreeArticles();
    // Defines, special texts, settings, counters and the article index.
    ResetRunState();
    xsClear(&G_strError);
    xsClear(&G_strCrashContext);
    G_pfnPhaseHook = nullptr;
    G_cbEntityGrowthBase = ENTITY_GROWTH_BASE;
    G_fIpfWriterThread = true;
}
