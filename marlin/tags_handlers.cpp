// The tag handlers. Apart from <HTML>, a handler that returns a warning has
// written nothing and changed nothing.
#include "marlin/tags.h"
#include "marlin/run.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "lib/convstr.h"
#include "lib/dbcs.h"
#include "lib/host.h"
#include "marlin/marlin.h"

namespace {

const char FN_HANDLEIMG[] = "HandleIMG(PARTICLETREENODE,PXSTRING,PSTATUS,BOOL,PSZ)";

// Owns a value read with strxGetAttrValue.
struct ATTRVALUE
{
    PSZ psz;
    ATTRVALUE(PCSZ pszAttrs, PCSZ pcszName)
        : psz(pszAttrs ? strxGetAttrValue(pszAttrs, pcszName, nullptr) : nullptr) {}
    ~ATTRVALUE() { free(psz); }
    ATTRVALUE(const ATTRVALUE &) = delete;
    ATTRVALUE &operator=(const ATTRVALUE &) = delete;
    PSZ Release() { PSZ p = psz; psz = nullptr; return p; }
};

// A value read in place, for one that is only looked at: whether it is
// there, and its bytes.
struct ATTRVIEW
{
    PCSZ p = nullptr;
    ULONG cb = 0;
    ATTRVIEW(PCSZ pszAttrs, PCSZ pcszName)
    {
        if (pszAttrs)
            p = strxFindAttrValue(pszAttrs, pcszName, &cb);
    }
    std::string Text() const { return std::string(p, cb); }
};

// The value of an attribute cut off in the attribute text itself, which
// the handler owns: for a handler that reads nothing more of that text. A
// link is read this way, as a book holds many.
PSZ TakeAttrValue(PSZ pszAttrs, PCSZ pcszName, ULONG *pcb)
{
    PSZ p = const_cast<PSZ>(strxFindAttrValue(pszAttrs, pcszName, pcb));
    if (p)
        p[*pcb] = '\0';
    return p;
}

ULONG ListEntry(const STATUS *pStatus)
{
    PITEMNODE pLast = listLast(&pStatus->llListStack);
    return pLast ? (ULONG)(ULONG_PTR)pLast->pItem : 0;
}

// Sets or clears LIST_TERM_OPEN on the innermost list's entry.
void SetTermOpen(PSTATUS pStatus, BOOL fOpen)
{
    PITEMNODE pLast = listLast(&pStatus->llListStack);
    ULONG ulEntry = ListEntry(pStatus) & ~(ULONG)LIST_TERM_OPEN;
    pLast->pItem = (void *)(ULONG_PTR)(fOpen ? ulEntry | LIST_TERM_OPEN : ulEntry);
}

void PushList(PSTATUS pStatus, ULONG ulKind)
{
    listAppend(&pStatus->llListStack, (void *)(ULONG_PTR)ulKind);
}

void PopList(PSTATUS pStatus)
{
    listRemoveNode(&pStatus->llListStack, listLast(&pStatus->llListStack));
}

// The IPF tags and the nesting warning of each kind of list.
struct LISTDEF
{
    PCSZ pcszOpen, pcszClose, pcszBadClose;
};
const LISTDEF G_aListDefs[] = {
    {"\n:ul compact.", "\n:eul.", "Invalid </UL> nesting."},
    {"\n:ol compact.", "\n:eol.", "Invalid </OL> nesting."},
    {"\n:dl compact break=all.", "\n:edl.", "Invalid </DL> nesting."},
};

// Opening: the list tag on a new line and the kind on the stack. Closing:
// only the innermost list, if it is of this kind.
PCSZ HandleList(PXSTRING pxstrIPF, PSTATUS pStatus, BOOL fClosing, ULONG ulKind)
{
    const LISTDEF &def = G_aListDefs[ulKind - LIST_UNORDERED];
    if (!fClosing)
    {
        xsAppend(pxstrIPF, def.pcszOpen, 0);
        PushList(pStatus, ulKind);
        pStatus->ulColumn = 0;
        return nullptr;
    }
    if (InnermostList(pStatus) != ulKind)
        return def.pcszBadClose;
    // A term of the list without a description gets an empty one; a list
    // without terms gets none (the compiler refuses a ":dd." without ":dt.").
    if (ListEntry(pStatus) & LIST_TERM_OPEN)
        xsAppend(pxstrIPF, "\n:dd.", 0);
    xsAppend(pxstrIPF, def.pcszClose, 0);
    PopList(pStatus);
    pStatus->fParagraphPending = TRUE;
    return nullptr;
}

// A term or description of the innermost definition list; fDD tells which.
PCSZ DefinitionItem(PXSTRING pxstrIPF, PSTATUS pStatus, BOOL fClosing,
                    PCSZ pcszTag, BOOL fDD, PCSZ pcszOutside)
{
    if (fClosing)
        return nullptr;
    if (InnermostList(pStatus) != LIST_DEFINITION)
        return pcszOutside;
    xsAppend(pxstrIPF, pcszTag, 0);
    pStatus->ulColumn = 0;
    SetTermOpen(pStatus, !fDD);
    return nullptr;
}

// A highlight or font that cannot nest: the opening tag writes pcszOn and
// sets *pfFlag, the closing one writes pcszOff and clears it.
PCSZ Toggle(PXSTRING pxstrIPF, BOOL fClosing, BOOL *pfFlag, PCSZ pcszOn,
            PCSZ pcszOff, PCSZ pcszNested, PCSZ pcszUnrelated)
{
    if ((fClosing != FALSE) != (*pfFlag != FALSE))
        return fClosing ? pcszUnrelated : pcszNested;
    xsAppend(pxstrIPF, fClosing ? pcszOff : pcszOn, 0);
    *pfFlag = !fClosing;
    return nullptr;
}

// A name that IPF writes between single quotes cannot hold one: the quote
// would end the attribute and turn the rest into markup. Such a name gets a
// warning (its text in the run's error scratch) and its picture or link is left out.
PCSZ QuoteInName(MarlinRun *pRun, PCSZ pcszName)
{
    if (!strchr(pcszName, '\''))
        return nullptr;
    xsCopyPrintf(&pRun->strError,
                 "The name \"%s\" holds a ' and cannot stand in an IPF attribute; "
                 "left out.", pcszName);
    return pRun->strError.pszText;
}

// A link target of pArticle whose name would go into the launch link of
// the Internet-links chapter: one that is no local file.
PCSZ QuoteInTarget(MarlinRun *pRun, PARTICLETREENODE pArticle, PCSZ pcszTarget)
{
    if (!strchr(pcszTarget, '\'')
        || pRun->Fs().FileExists(ArticleTargetPath(pRun, pArticle, pcszTarget).c_str()))
        return nullptr;
    return QuoteInName(pRun, pcszTarget);
}

// Registers a link target of the article.
PARTICLETREENODE RegisterTarget(MarlinRun *pRun, PARTICLETREENODE pArticle, PCSZ pcszTarget)
{
    return FindOrCreateArticle(pRun, pcszTarget, pArticle->lLevel, pArticle);
}

// The start of the link tag of MakeTargetLink, up to the first marker.
#define TARGET_LINK_START ":link reftype=hd res="

// Writes the link tag of strLink, the one MakeTargetLink made for pTarget
// (cbTarget bytes), into the article's text, and notes the target in the
// article, in the order the links are written.
void WriteTargetLink(PARTICLETREENODE pArticle, PXSTRING pxstrIPF, PSTATUS pStatus,
                     PARTICLETREENODE pTarget, ULONG cbTarget)
{
    ULONG ulMarkerOfs = pxstrIPF->ulLen + (ULONG)sizeof(TARGET_LINK_START) - 1;
    xsAppendX(pxstrIPF, &pStatus->strLink);
    NoteLinkTarget(pArticle, pTarget, ulMarkerOfs, cbTarget);
    pStatus->pLinkTarget = pTarget;
    pStatus->cbLinkTarget = cbTarget;
}

// A link left out for the quote in its name: the text stays, the closing
// </A> writes nothing (as after an automatic link) and a picture inside
// gets no art link.
PCSZ LeaveLinkOut(PSTATUS pStatus, PCSZ pcszWarning)
{
    xsCopy(&pStatus->strLink, "", 0);
    pStatus->pLinkTarget = nullptr;
    pStatus->ulLinkState = LINK_AUTO;
    return pcszWarning;
}

// The link tag of a target (cbTarget bytes), with the markers around its
// name: one for every link of a book, so it is put together without a
// format.
void MakeTargetLink(PSTATUS pStatus, PCSZ pcszTarget, ULONG cbTarget, PCSZ pcszEnd,
                    ULONG cbEnd)
{
    static const char szStart[] = TARGET_LINK_START LINK_MARKER1;
    const ULONG cbStart = sizeof(szStart) - 1, cbMarker2 = sizeof(LINK_MARKER2) - 1;
    PXSTRING pxstr = &pStatus->strLink;
    ULONG cb = cbStart + cbTarget + cbMarker2 + cbEnd;
    if (!xsReserve(pxstr, cb + 1))
        return;
    PSZ p = pxstr->pszText;
    memcpy(p, szStart, cbStart);
    memcpy(p += cbStart, pcszTarget, cbTarget);
    memcpy(p += cbTarget, LINK_MARKER2, cbMarker2);
    memcpy(p += cbMarker2, pcszEnd, cbEnd);
    p[cbEnd] = '\0';
    pxstr->ulLen = cb;
}

LONG ReadDecimal(PCSZ psz)
{
    return (LONG)strtol(psz, nullptr, 10);
}

// A resource id as written: a positive decimal number within LONG, else 0.
LONG ReadResid(PCSZ psz)
{
    long long ll = strtoll(psz, nullptr, 10);
    return ll > 0 && ll <= 0x7FFFFFFF ? (LONG)ll : 0;
}

// Whether the three letters at p are pcszUpper without regard to case.
BOOL IsExtension(PCSZ p, PCSZ pcszUpper)
{
    for (int i = 0; i < 3; ++i)
        if (strxFoldAscii((unsigned char)p[i]) != strxFoldAscii((unsigned char)pcszUpper[i]))
            return FALSE;
    return TRUE;
}

// The first ".INF" and the first ".HLP" in a link target, without regard to
// case, found in one walk over its periods.
void FindHelpExtensions(PCSZ pcszHref, PCSZ *ppInf, PCSZ *ppHlp)
{
    for (PCSZ p = strchr(pcszHref, '.'); p && !(*ppInf && *ppHlp); p = strchr(p + 1, '.'))
    {
        if (!*ppInf && IsExtension(p + 1, "INF"))
            *ppInf = p;
        if (!*ppHlp && IsExtension(p + 1, "HLP"))
            *ppHlp = p;
    }
}

// Results of MakeHrefLink.
enum HREFRESULT { HREF_LINK, HREF_WARNING, HREF_LEFT_OUT };

// The link tag of an HREF value in strLink; HREF_WARNING with the warning in
// *ppcszWarning, or HREF_LEFT_OUT when a quote in a name keeps the link out.
HREFRESULT MakeHrefLink(PARTICLETREENODE pArticle, PSTATUS pStatus, PCSZ pcszHref,
                        ULONG cbHref, PCSZ *ppcszWarning, PARTICLETREENODE *ppTarget)
{
    PCSZ pInf = nullptr, pHlp = nullptr;
    FindHelpExtensions(pcszHref, &pInf, &pHlp);
    if (pInf)
    {
        // "book.inf#Topic" starts the viewer with "book Topic".
        std::string strData(pcszHref);
        size_t ofs = pInf - pcszHref;
        if (strData[ofs + 4] == '#')
            strData[ofs + 4] = ' ';
        strData.erase(ofs, 4);
        if ((*ppcszWarning = QuoteInName(pStatus->pRun, pcszHref)))
            return HREF_LEFT_OUT;
        xsCopyPrintf(&pStatus->strLink,
                     ":link reftype=launch object='view.exe' data='%s'.",
                     strData.c_str());
        return HREF_LINK;
    }
    if (pHlp)
    {
        if (pHlp[4] != '#')
        {
            *ppcszWarning = "Invalid syntax in <A HREF=\"file.hlp#panel\".";
            return HREF_WARNING;
        }
        std::string strFile(pcszHref, pHlp + 4 - pcszHref);
        if ((*ppcszWarning = QuoteInName(pStatus->pRun, pcszHref)))
            return HREF_LEFT_OUT;
        xsCopyPrintf(&pStatus->strLink,
                     ":link reftype=hd refid=%d database='%s'.",
                     (int)ReadDecimal(pHlp + 5), strFile.c_str());
        return HREF_LINK;
    }
    if ((*ppcszWarning = QuoteInTarget(pStatus->pRun, pArticle, pcszHref)))
        return HREF_LEFT_OUT;
    *ppTarget = RegisterTarget(pStatus->pRun, pArticle, pcszHref);
    MakeTargetLink(pStatus, pcszHref, cbHref, ".", 1);
    return HREF_LINK;
}

// Searches pcszFind from p without regard to case; its first character
// must be one without case, such as "<".
PSZ FindNoCase(PSZ p, PCSZ pcszFind)
{
    size_t cb = strlen(pcszFind);
    for (; (p = strchr(p, pcszFind[0])); ++p)
        if (strxSameFolded(p, pcszFind, cb))
            return p;
    return nullptr;
}

// Finds a closing tag at or after pFrom; *ppNoneFrom remembers the earliest
// start from which a search failed, so no stretch of text is searched twice.
PSZ FindClosing(PSZ pFrom, PCSZ pcszClose, BOOL fNoCase, PSZ *ppNoneFrom)
{
    if (*ppNoneFrom && pFrom >= *ppNoneFrom)
        return nullptr;
    PSZ pHit = fNoCase ? FindNoCase(pFrom, pcszClose) : strstr(pFrom, pcszClose);
    if (!pHit)
        *ppNoneFrom = pFrom;
    return pHit;
}

BOOL IsTitleSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\t';
}

// <IFDEF> and <IFNDEF>: process the block when the define's presence is
// fWanted, else skip it up to the first closing tag of the same kind.
PCSZ Conditional(PSTATUS pStatus, BOOL fClosing, PSZ pszAttrs, BOOL fWanted,
                 ULONG *pcDepth, PSZ *ppNoneFrom, PCSZ pcszKind)
{
    MarlinRun *pRun = pStatus->pRun;
    if (fClosing)
    {
        if (!*pcDepth)
        {
            xsCopyPrintf(&pRun->strError, "Unrelated closing </%s> tag", pcszKind);
            return pRun->strError.pszText;
        }
        --*pcDepth;
        return nullptr;
    }
    PCSZ pcszCond = pszAttrs;
    while (pcszCond && *pcszCond == ' ')
        ++pcszCond;
    if (!pcszCond || !*pcszCond)
        return nullptr;
    if ((FindDefine(pRun, pcszCond) != nullptr) == (fWanted != FALSE))
    {
        ++*pcDepth;
        return nullptr;
    }
    std::string strClose = std::string("</") + pcszKind + ">";
    PSZ pClose = FindClosing(pStatus->pTagEnd + 1, strClose.c_str(), FALSE,
                             ppNoneFrom);
    if (!pClose)
    {
        xsCopyPrintf(&pRun->strError, "Cannot find closing </%s> tag", pcszKind);
        return pRun->strError.pszText;
    }
    pStatus->pTagEnd = pClose + strClose.size() - 1;
    if (pRun->ulVerbosity >= 2)
        printf("\n<%s '%s'> is FALSE, skipping %d chars", pcszKind, pcszCond,
               (int)(pStatus->pTagEnd + 1 - pStatus->pSource));
    return nullptr;
}

}  // namespace

ULONG InnermostList(const STATUS *pStatus)
{
    return ListEntry(pStatus) & ~(ULONG)LIST_TERM_OPEN;
}

PCSZ HandleP(PARTICLETREENODE, PXSTRING, PSTATUS pStatus, BOOL fClosing, PSZ)
{
    if (!fClosing)
        pStatus->fParagraphPending = TRUE;
    return nullptr;
}

PCSZ HandleBR(PARTICLETREENODE, PXSTRING pxstrIPF, PSTATUS pStatus,
              BOOL fClosing, PSZ)
{
    if (!fClosing)
    {
        xsAppend(pxstrIPF, "\n.br\n", 0);
        pStatus->ulColumn = 0;
    }
    return nullptr;
}

PCSZ HandleLI(PARTICLETREENODE, PXSTRING pxstrIPF, PSTATUS pStatus,
              BOOL fClosing, PSZ)
{
    if (fClosing)
        return nullptr;
    ULONG ulList = InnermostList(pStatus);
    if (ulList != LIST_UNORDERED && ulList != LIST_ORDERED)
        return "<LI> outside list.";
    if (pStatus->fParagraphPending)
    {
        xsAppend(pxstrIPF, "\n.br\n", 0);
        pStatus->fParagraphPending = FALSE;
    }
    xsAppend(pxstrIPF, ":li.\n", 0);
    pStatus->ulColumn = 0;
    return nullptr;
}

PCSZ HandleIMG(PARTICLETREENODE pArticle, PXSTRING pxstrIPF, PSTATUS pStatus, BOOL,
               PSZ pszAttrs)
{
    ATTRVALUE src(pszAttrs, "SRC");
    if (!src.psz)
        return "No SRC attribute to <IMG> tag.";

    // Only a period of the last path component begins an extension (either
    // separator may stand in a name read from the page).
    PCSZ pName = src.psz;
    for (PCSZ p = src.psz; *p; ++p)
        if (*p == '/' || *p == '\\')
            pName = p + 1;
    std::string strBitmap(src.psz);
    if (PCSZ pDot = dbcsStrRChr(pName, '.'))
        strBitmap.resize(pDot - src.psz);
    strBitmap += ".bmp";
    if (PCSZ pcszWarning = QuoteInName(pStatus->pRun, src.psz))
        return pcszWarning;
    if (!pStatus->pRun->Fs().FileExists(hostPathToFs(strBitmap.c_str()).c_str()))
        MARLIN_MESSAGE(pStatus->pRun, MSG_HTML_WARNING, FN_HANDLEIMG,
                       "The bitmap file \"%s\" was not found.", strBitmap.c_str());

    if (pStatus->ulLinkState == LINK_TEXT)
        xsAppend(pxstrIPF, ":elink.", 0);
    xsAppendPrintf(pxstrIPF,
                   pStatus->fParagraphPending
                       ? "\n:artwork name='%s' align=left."
                       : "\n:artwork name='%s' runin align=left.",
                   strBitmap.c_str());
    // (A link left out for its name has no link tag to repeat.)
    if (pStatus->ulLinkState != LINK_NONE && pStatus->strLink.ulLen)
    {
        // The repeated link is one more link to its target, noted as such.
        static const char szArtLink[] = "\n:artlink.\n";
        ULONG ulMarkerOfs = pxstrIPF->ulLen + (ULONG)(sizeof(szArtLink) - 1)
                            + (ULONG)(sizeof(TARGET_LINK_START) - 1);
        xsAppendPrintf(pxstrIPF, "%s%s\n:eartlink.\n", szArtLink,
                       pStatus->strLink.pszText ? pStatus->strLink.pszText : "");
        NoteLinkTarget(pArticle, pStatus->pLinkTarget, ulMarkerOfs, pStatus->cbLinkTarget);
        pStatus->ulLinkState = LINK_AUTO;
    }
    pStatus->fParagraphPending = FALSE;
    return nullptr;
}

PCSZ HandleHR(PARTICLETREENODE, PXSTRING pxstrIPF, PSTATUS pStatus,
              BOOL fClosing, PSZ)
{
    if (!fClosing)
    {
        xsAppend(pxstrIPF, ":cgraphic.", 0);
        xsAppend(pxstrIPF, std::string(80, '_').c_str(), 80);
        xsAppend(pxstrIPF, ":ecgraphic.", 0);
        pStatus->fParagraphPending = TRUE;
    }
    return nullptr;
}

PCSZ HandleI(PARTICLETREENODE, PXSTRING pxstrIPF, PSTATUS pStatus,
             BOOL fClosing, PSZ)
{
    return Toggle(pxstrIPF, fClosing, &pStatus->fItalics, ":hp1.", ":ehp1.",
                  "Nested <I> or <EM> tag.",
                  "Unrelated closing </I> or </EM> tag.");
}

PCSZ HandleB(PARTICLETREENODE, PXSTRING pxstrIPF, PSTATUS pStatus,
             BOOL fClosing, PSZ)
{
    return Toggle(pxstrIPF, fClosing, &pStatus->fBold, ":hp2.", ":ehp2.",
                  "Nested <B> or <STRONG> tag.",
                  "Unrelated closing </B> or </STRONG> tag.");
}

PCSZ HandleU(PARTICLETREENODE, PXSTRING pxstrIPF, PSTATUS pStatus,
             BOOL fClosing, PSZ)
{
    return Toggle(pxstrIPF, fClosing, &pStatus->fUnderline, ":hp5.", ":ehp5.",
                  "Nested <U> tag.", "Unrelated closing </U> tag.");
}

PCSZ HandleCODE(PARTICLETREENODE, PXSTRING pxstrIPF, PSTATUS pStatus,
                BOOL fClosing, PSZ)
{
    return Toggle(pxstrIPF, fClosing, &pStatus->fCode,
                  ":font facename='Courier' size=18x12.",
                  ":font facename=default size=0x0.",
                  "Nested <CODE>, <CITE>, or <TT> tag.",
                  "Unrelated closing </CODE>, </CITE>, or </TT> tag.");
}

PCSZ HandleA(PARTICLETREENODE pArticle, PXSTRING pxstrIPF, PSTATUS pStatus,
             BOOL fClosing, PSZ pszAttrs)
{
    if (fClosing)
    {
        if (pStatus->ulLinkState == LINK_NONE)
            return "Unrelated closing </A> tag.";
        if (pStatus->ulLinkState == LINK_TEXT)
            xsAppend(pxstrIPF, ":elink.", 0);
        pStatus->ulLinkState = LINK_NONE;
        return nullptr;
    }
    if (pStatus->ulLinkState != LINK_NONE)
        return "Nested <A ...> blocks.";
    if (!pszAttrs)
        return "<A> tag has no attributes.";

    ULONG cbTarget = 0;
    if (PSZ pszAuto = TakeAttrValue(pszAttrs, "AUTO", &cbTarget))
    {
        if (PCSZ pcszWarning = QuoteInTarget(pStatus->pRun, pArticle, pszAuto))
            return LeaveLinkOut(pStatus, pcszWarning);
        PARTICLETREENODE pTarget = RegisterTarget(pStatus->pRun, pArticle, pszAuto);
        static const char szAutoEnd[] = " auto dependent.";
        MakeTargetLink(pStatus, pszAuto, cbTarget, szAutoEnd, sizeof(szAutoEnd) - 1);
        WriteTargetLink(pArticle, pxstrIPF, pStatus, pTarget, cbTarget);
        pStatus->ulLinkState = LINK_AUTO;
        return nullptr;
    }
    PSZ pszHref = TakeAttrValue(pszAttrs, "HREF", &cbTarget);
    if (!pszHref)
        return "Unknown attribute to <A> tag.";
    PCSZ pcszWarning = nullptr;
    PARTICLETREENODE pTarget = nullptr;
    switch (MakeHrefLink(pArticle, pStatus, pszHref, cbTarget, &pcszWarning, &pTarget))
    {
    case HREF_WARNING:
        return pcszWarning;
    case HREF_LEFT_OUT:
        return LeaveLinkOut(pStatus, pcszWarning);
    case HREF_LINK:
        break;
    }
    // (A link to a help file or book has no target article.)
    WriteTargetLink(pArticle, pxstrIPF, pStatus, pTarget, cbTarget);
    pStatus->ulLinkState = LINK_TEXT;
    return nullptr;
}

PCSZ HandleUL(PARTICLETREENODE, PXSTRING pxstrIPF, PSTATUS pStatus,
              BOOL fClosing, PSZ)
{
    return HandleList(pxstrIPF, pStatus, fClosing, LIST_UNORDERED);
}

PCSZ HandleOL(PARTICLETREENODE, PXSTRING pxstrIPF, PSTATUS pStatus,
              BOOL fClosing, PSZ)
{
    return HandleList(pxstrIPF, pStatus, fClosing, LIST_ORDERED);
}

PCSZ HandleDL(PARTICLETREENODE, PXSTRING pxstrIPF, PSTATUS pStatus,
              BOOL fClosing, PSZ)
{
    return HandleList(pxstrIPF, pStatus, fClosing, LIST_DEFINITION);
}

PCSZ HandleDT(PARTICLETREENODE, PXSTRING pxstrIPF, PSTATUS pStatus,
              BOOL fClosing, PSZ)
{
    return DefinitionItem(pxstrIPF, pStatus, fClosing, "\n:dt.", FALSE,
                          "<DT> outside of <DL>.");
}

PCSZ HandleDD(PARTICLETREENODE, PXSTRING pxstrIPF, PSTATUS pStatus,
              BOOL fClosing, PSZ)
{
    return DefinitionItem(pxstrIPF, pStatus, fClosing, "\n:dd.", TRUE,
                          "<DD> outside of <DL>.");
}

PCSZ HandleHEAD(PARTICLETREENODE, PXSTRING, PSTATUS pStatus, BOOL fClosing,
                PSZ)
{
    pStatus->fInHead = !fClosing;
    return nullptr;
}

PCSZ HandlePRE(PARTICLETREENODE, PXSTRING pxstrIPF, PSTATUS pStatus,
               BOOL fClosing, PSZ)
{
    PCSZ pcszWarning = Toggle(pxstrIPF, fClosing, &pStatus->fPre,
                              "\n:cgraphic.", "\n:ecgraphic.",
                              "Nested <PRE> tag.",
                              "Unrelated closing </PRE> tag.");
    if (!pcszWarning && fClosing)
        pStatus->fParagraphPending = TRUE;
    return pcszWarning;
}

PCSZ HandleHTML(PARTICLETREENODE pArticle, PXSTRING, PSTATUS, BOOL fClosing,
                PSZ pszAttrs)
{
    if (fClosing || !pszAttrs)
        return nullptr;
    ATTRVIEW group(pszAttrs, "GROUP");
    if (group.p)
        pArticle->ulGroup = ReadDecimal(group.Text().c_str());
    ATTRVALUE width(pszAttrs, "WIDTH");
    if (width.psz)
    {
        free(pArticle->pszWidth);
        pArticle->pszWidth = width.Release();
    }
    ATTRVALUE xpos(pszAttrs, "XPOS");
    if (xpos.psz)
    {
        free(pArticle->pszXPos);
        pArticle->pszXPos = xpos.Release();
    }
    if (ATTRVIEW(pszAttrs, "HIDDEN").p)
        pArticle->fHidden = TRUE;
    ATTRVIEW resid(pszAttrs, "RESID");
    if (resid.p)
    {
        // An invalid id is left out: the article keeps the one it has, so
        // that no heading gets "res=0" and the links to it resolve.
        LONG lResid = ReadResid(resid.Text().c_str());
        if (lResid <= 0)
            return "Invalid RESID in <HTML> tag.";
        pArticle->lResid = lResid;
    }
    return nullptr;
}

PCSZ HandleTITLE(PARTICLETREENODE pArticle, PXSTRING, PSTATUS pStatus,
                 BOOL fClosing, PSZ)
{
    if (fClosing)
        return nullptr;
    PSZ pStart = pStatus->pTagEnd + 1;
    while (IsTitleSpace(*pStart))
        ++pStart;
    if (!*pStart)
        return "Incomplete <TITLE>.";
    PSZ pClose = FindClosing(pStart, "</TITLE>", TRUE, &pStatus->pNoTitleEnd);
    if (!pClose)
        return "<TITLE> has no closing tag.";
    PSZ pEnd = pClose;
    while (pEnd > pStart && IsTitleSpace(pEnd[-1]))
        --pEnd;
    if (pEnd == pStart)
        return "Empty <TITLE> block.";
    xsCopy(&pArticle->strTitle, pStart, (ULONG)(pEnd - pStart));
    ResolveEntities(pStatus->pRun, pArticle, &pArticle->strTitle);
    pStatus->pTagEnd = pClose + strlen("</TITLE>") - 1;
    return nullptr;
}

PCSZ HandleIFDEF(PARTICLETREENODE, PXSTRING, PSTATUS pStatus, BOOL fClosing,
                 PSZ pszAttrs)
{
    return Conditional(pStatus, fClosing, pszAttrs, TRUE, &pStatus->cIfdefDepth,
                       &pStatus->pNoIfdefEnd, "IFDEF");
}

PCSZ HandleIFNDEF(PARTICLETREENODE, PXSTRING, PSTATUS pStatus, BOOL fClosing,
                  PSZ pszAttrs)
{
    return Conditional(pStatus, fClosing, pszAttrs, FALSE,
                       &pStatus->cIfndefDepth, &pStatus->pNoIfndefEnd,
                       "IFNDEF");
}
