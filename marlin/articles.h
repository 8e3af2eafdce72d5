// The article tree: every HTML file reached from the root file is one
// article. Registers link targets once, reads the files in order of
// discovery, numbers the articles, replaces the link markers and composes
// the IPF document with the chapter of external links.
#ifndef MARLIN_ARTICLES_H
#define MARLIN_ARTICLES_H

#include <string>

#include "lib/types.h"
#include "lib/xstring.h"
#include "lib/list.h"

struct MarlinRun;

// Markers around a link target in an article's IPF text; replaced by the
// target's resource id once all articles are numbered.
#define LINK_MARKER1 "@#!LINK1@#!"
#define LINK_MARKER2 "@#!LINK2@#!"

// First automatic resource id.
#define FIRST_AUTO_RESID 10000

// One article, one per distinct link target, found by pszKey.
typedef struct _ARTICLETREENODE
{
    PSZ pszName;              // target name as written (owned); for the
                              // root its last path component
    PSZ pszKey;               // the file's path from the root's folder, by
                              // which the article is found: pszName itself
                              // for a page of the root's folder (owned
                              // only when it is another text)
    LONG lLevel;              // 1 for the root, linker's level + 1,
                              // -1 for an external target
    LONG lResid;              // resource id, -1 until assigned
    BOOL fProcessed;          // the file was read and parsed
    XSTRING strIPF;           // IPF text of the article body
    XSTRING strTitle;         // title from <TITLE>; empty if none
    struct _ARTICLETREENODE *pParentArticle;  // first linker; null for root
    LONG ulGroup;             // GROUP attribute; 0 = none
    PSZ pszWidth;             // WIDTH attribute; null = none
    PSZ pszXPos;              // XPOS attribute; null = none
    BOOL fHidden;             // HIDDEN attribute
    BOOL fWritten;            // written into the document

    // Children in order of registration, so that the document is composed
    // in one walk of the tree.
    struct _ARTICLETREENODE *pFirstChild;
    struct _ARTICLETREENODE *pLastChild;
    struct _ARTICLETREENODE *pNextSibling;

    // The targets of the links in strIPF in the order they were written,
    // with the places of their markers (see NoteLinkTarget): only these are
    // replaced, so that page text that looks like a marker stays text.
    // Freed once the markers are replaced.
    struct _LINKNOTE *paTargets;
    ULONG cTargets;
    ULONG cTargetsAlloc;
} ARTICLETREENODE, *PARTICLETREENODE;

// One link written into an article's text: its target, and where the first
// marker and the name behind it were written.
typedef struct _LINKNOTE
{
    PARTICLETREENODE pTarget;
    ULONG ulMarkerOfs;       // offset of the first marker in strIPF
    ULONG cbName;            // bytes of the name between the markers
} LINKNOTE;

// Frees an article and everything it owns.
void FreeArticle(PARTICLETREENODE pArticle);

// Returns the article of a target name linked from pLinkingArticle (null:
// from the root's folder). With lParentLevel -1 it only looks up (null for
// an unknown name); otherwise an unknown name is registered with level
// lParentLevel + 1 and pLinkingArticle as its parent, and becomes external
// (level -1) if no such file exists. A local name is read from the folder
// of the linking page, as a browser reads it.
PARTICLETREENODE FindOrCreateArticle(MarlinRun *pRun, PCSZ pcszName, LONG lParentLevel,
                                     PARTICLETREENODE pLinkingArticle);
// Registers the root file, as named on the command line, as the first
// article: its folder becomes the folder that every other page is found
// from, and its last path component its name, so that a run from another
// folder writes the document of a run inside the root's folder.
PARTICLETREENODE RegisterRootArticle(MarlinRun *pRun, PCSZ pcszRoot);
// The path on this host of the file that pcszTarget, linked from
// pLinkingArticle (null: from the root's folder), names.
std::string ArticleTargetPath(const MarlinRun *pRun, PARTICLETREENODE pLinkingArticle, PCSZ pcszTarget);

// Hands the document composed so far to its writer, which may empty the
// buffer; called after each article is appended.
typedef void FNDRAINIPF(PXSTRING pxstrIPF, void *pContext);

// Notes pTarget (null is ignored) as the target of the link just written
// into pArticle's text, with its first marker at ulMarkerOfs and a name of
// cbName bytes behind it.
void NoteLinkTarget(PARTICLETREENODE pArticle, PARTICLETREENODE pTarget, ULONG ulMarkerOfs,
                    ULONG cbName);

// Reads and parses all articles, numbers them, replaces the link markers
// and appends the articles and the Internet-links chapter to pxstrIPF
// (through pfnDrain, if given). Returns 0, 1 after a failure, or
// ERROR_NOT_ENOUGH_MEMORY when memory ran out (nothing printed then).
ULONG ProcessFiles(MarlinRun *pRun, PXSTRING pxstrIPF, FNDRAINIPF *pfnDrain = nullptr,
                   void *pDrainContext = nullptr);

// Gives every article without an explicit id the next automatic id;
// returns the number assigned.
ULONG AssignResids(MarlinRun *pRun);

// Replaces the link markers in every article's text by the target's id;
// 0 or 1 after an error (printed).
ULONG ReplaceLinks(MarlinRun *pRun);

// Appends every unwritten, local article below pParent (null: the root),
// each followed by its descendants, siblings in order of discovery.
void WriteArticles(MarlinRun *pRun, PXSTRING pxstrIPF, PARTICLETREENODE pParent);

// Appends one article's heading and text.
void WriteArticle(MarlinRun *pRun, PXSTRING pxstrIPF, PARTICLETREENODE pArticle);

// The IPF heading level of an article: its level, lowered by one above 1
// unless -r is set, and at most 6.
LONG HeadingLevel(const MarlinRun *pRun, PARTICLETREENODE pArticle);

// A title as IPF heading text: every ":" as "&colon." (a ":" before a
// letter would begin a tag) and every "&" that begins none of the symbols
// "&amp.", "&colon.", "&per." as "&amp.". A null text gives an empty one.
std::string HeadingText(PCSZ pcszText);

// Appends the chapter listing every external article, if there is one.
void WriteInternetChapter(MarlinRun *pRun, PXSTRING pxstrIPF);

#endif
