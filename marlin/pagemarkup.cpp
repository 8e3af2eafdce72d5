// The tags of the documenter's pages that lie outside the dialect.
#include "marlin/pagemarkup.h"

#include <cctype>
#include <cstring>

#include "lib/convstr.h"
#include "lib/xstring.h"
#include "marlin/marlin.h"
#include "marlin/run.h"

namespace {

// The end of the block that the opening tag at pStatus->pTagEnd begins: the
// ">" of the first closing tag "</NAME" (any case) that is followed by white
// space, "/" or ">", as browsers end a script. Null if there is none.
PSZ FindBlockEnd(PSTATUS pStatus, PCSZ pcszName)
{
    size_t cchName = strlen(pcszName);
    for (PSZ p = strstr(pStatus->pTagEnd + 1, "</"); p; p = strstr(p + 2, "</"))
    {
        if (!strxSameFolded(p + 2, pcszName, cchName))
            continue;
        char c = p[2 + cchName];
        if (c != '>' && c != '/' && !isspace((unsigned char)c))
            continue;
        return strchr(p + 2 + cchName, '>');
    }
    return nullptr;
}

// <SCRIPT> and <NAV>: the block is skipped with its content, closing tag
// included. Without a closing tag the rest of the file is skipped, as a
// browser does with an unclosed script, and a warning says so; a closing
// tag without an opening one is ignored.
PCSZ SkipBlock(PSTATUS pStatus, BOOL fClosing, PCSZ pcszName)
{
    if (fClosing)
        return nullptr;
    PSZ pEnd = FindBlockEnd(pStatus, pcszName);
    if (pEnd)
    {
        pStatus->pTagEnd = pEnd;
        return nullptr;
    }
    PSZ pLast = pStatus->pTagEnd + strlen(pStatus->pTagEnd) - 1;
    pStatus->pTagEnd = pLast;
    xsCopyPrintf(&pStatus->pRun->strError, "No closing </%s> tag found; the rest of the file is skipped.",
                 pcszName);
    return pStatus->pRun->strError.pszText;
}

PCSZ HandleSCRIPT(PARTICLETREENODE, PXSTRING, PSTATUS pStatus, BOOL fClosing, PSZ)
{
    return SkipBlock(pStatus, fClosing, "SCRIPT");
}

PCSZ HandleNAV(PARTICLETREENODE, PXSTRING, PSTATUS pStatus, BOOL fClosing, PSZ)
{
    return SkipBlock(pStatus, fClosing, "NAV");
}

// "</FONT>" is found by its name without the "/", like every closing tag.
// The pages of quillet -S add <LINK> (the stylesheet), <FORM> and <INPUT>
// (the search box), and <NAV> blocks (navigation, skipped whole, so that
// their links are neither text nor articles); <SCRIPT> is skipped with its
// code.
// (A tag without a handler is skipped without output.)
const TAGNODE G_aPageMarkup[] = {
    {"!DOCTYPE", nullptr}, {"META", nullptr},  {"FONT", nullptr},
    {"LINK", nullptr},     {"FORM", nullptr},  {"INPUT", nullptr},
    {"SCRIPT", HandleSCRIPT}, {"NAV", HandleNAV},
};

}  // namespace

const TAGNODE *FindPageMarkupTag(PCSZ pcszName)
{
    for (const TAGNODE &tag : G_aPageMarkup)
        if (!strxCompareI(tag.pcszName, pcszName))
            return &tag;
    return nullptr;
}
