// HTML tag translation: turns the text of one HTML file into the IPF text of
// its article. The dialect is plain HTML plus the converter's own attributes
// on <HTML> (GROUP, WIDTH, XPOS, HIDDEN, RESID, SUBLINKS, NOSUBLINKS), the
// conditional blocks <IFDEF name> and <IFNDEF name>, and character entities
// taken from the include-file defines.
#ifndef MARLIN_TAGS_H
#define MARLIN_TAGS_H

#include <vector>

#include "lib/types.h"
#include "lib/xstring.h"
#include "lib/list.h"
#include "marlin/articles.h"

struct MarlinRun;

// Values of STATUS.ulLinkState.
#define LINK_NONE 0   // no link open
#define LINK_TEXT 1   // a text link is open; its ":elink." is still due
#define LINK_AUTO 2   // an automatic link or an art link is open; no ":elink."

// Entries of STATUS.llListStack (list item pointers carry the number).
#define LIST_UNORDERED 1
#define LIST_ORDERED 2
#define LIST_DEFINITION 3
// Added to the entry of a definition list while its last ":dt." has no
// ":dd." after it; "</DL>" then writes an empty one.
#define LIST_TERM_OPEN 0x100

// Parser state of one file. Start it with InitStatus and release it with
// ClearStatus; nothing of it carries over to the next file.
typedef struct _STATUS
{
    MarlinRun *pRun;         // the run the file belongs to
    PSZ pSource;             // current character
    PSZ pTagEnd;             // the ">" of the tag being handled; a handler
                             // may move it forward, parsing resumes after it
    ULONG ulColumn;          // characters on the current IPF line
    BOOL fInHead;            // inside <HEAD>
    BOOL fItalics;           // <I>/<EM> open
    BOOL fBold;              // <B>/<STRONG> open
    BOOL fCode;              // <CODE>/<CITE>/<TT> open
    BOOL fUnderline;         // <U> open
    BOOL fPre;               // <PRE> open
    BOOL fLastWasSpace;      // last output was a blank or a line start
    BOOL fParagraphPending;  // a paragraph break is due before the next text
    ULONG ulLinkState;       // LINK_NONE, LINK_TEXT or LINK_AUTO
    XSTRING strLink;         // IPF link tag of the link being built
    PARTICLETREENODE pLinkTarget;  // its target article, null if it has
    ULONG cbLinkTarget;      // no markers; bytes of the name between them
    ITEMLIST llListStack;    // open lists, innermost last (LIST_* values)
    BOOL fFatal;             // a warning has ended the parsing of this file
    ULONG cIfdefDepth;       // open <IFDEF> blocks whose condition held
    ULONG cIfndefDepth;      // the same for <IFNDEF>

    // Bookkeeping of this implementation. The line numbers of messages come
    // from a table of the line feeds of the original text (tags have their
    // white space turned into blanks in place), and the searches for closing
    // tags remember where they failed, so that no position is searched twice.
    PSZ pszText;             // start of the text being parsed
    PULONG paulLineFeeds;    // offsets of the line feeds, ascending
    ULONG cLineFeeds;        // entries in paulLineFeeds
    PSZ pNoTitleEnd;         // no "</TITLE>" starts at or after this
    PSZ pNoIfdefEnd;         // no "</IFDEF>" starts at or after this
    PSZ pNoIfndefEnd;        // no "</IFNDEF>" starts at or after this
    const ULONG *pulUnresolved;     // offsets of unresolved references' "&",
    const ULONG *pulUnresolvedEnd;  // ascending; those before the current
                                    // character are dropped as it moves on
    XSTRING strAttrs;        // attribute text handed to the current handler
} STATUS, *PSTATUS;

// A tag handler: article, its IPF buffer, the parser state, TRUE for a
// closing tag, and the attribute text (null if the tag has none). Returns a
// warning text (a constant or the run's strError) or null.
typedef PCSZ FNTAGHANDLER(PARTICLETREENODE pArticle, PXSTRING pxstrIPF,
                          PSTATUS pStatus, BOOL fClosing, PSZ pszAttrs);
typedef FNTAGHANDLER *PFNTAGHANDLER;

// One tag of the table (constant).
typedef struct _TAGNODE
{
    PCSZ pcszName;
    PFNTAGHANDLER pfnHandler;  // null: the tag is known and ignored
} TAGNODE;

// Enters the 32 tags of the dialect into the run's tag index; FindTag does
// it at its first lookup.
void BuildTagsTable(const MarlinRun *pRun);

// Looks a tag name up in the run's tag index without regard to case, and
// with -d among the documenter's page markup; null if unknown.
const TAGNODE *FindTag(const MarlinRun *pRun, PCSZ pcszName);

// Inserted define values may add at most the run's cbEntityGrowthBase bytes
// (ENTITY_GROWTH_BASE unless the caller changed it, so that the fuzz target
// can make the inputs that reach the bound cheap) plus 16 times the length
// of the files read so far to all texts of the run (files and titles): one
// budget for the run, counted in its cbEntityInput and cbEntityInserted.

// Replaces the entity references "&NAME;" in pxstr by the values of the
// defines of that name. A reference that no define resolves stays, and its
// "&" is to be shown as text: with pUnresolved, the offsets of those "&" in
// the resulting text are stored there (ascending) for ParseFile, which is
// how a file's text is handled, so that tags keep their attribute values;
// without it (a title) each such "&" is written "&amp;" in the text.
// Without defines nothing is replaced and no unknown entity is reported.
void ResolveEntities(MarlinRun *pRun, PARTICLETREENODE pArticle, PXSTRING pxstr,
                     std::vector<ULONG> *pUnresolved = nullptr);

// Translates one file's text into the article's strIPF and strTitle and
// prints the warnings with file and line. White space inside tags is turned
// into blanks in the text itself. The "&" at the offsets of pUnresolved (as
// ResolveEntities stored them) are written "&amp." where they are text.
// Returns 0, or 1 if a fatal warning (an unclosed comment) ended the parsing.
ULONG ParseFile(MarlinRun *pRun, PARTICLETREENODE pArticle, PSZ pszSource,
                const std::vector<ULONG> *pUnresolved = nullptr);

// Turns "&amp;" into "&amp.", "&lt;" into "<" and "&gt;" into ">"; returns
// the number of references replaced. The cNotes link notes at paNotes (in
// the order of their markers) are moved with the text: their markers and
// names stay where the notes say.
ULONG ConvertEntitiesToIPF(PXSTRING pxstr, LINKNOTE *paNotes = nullptr, ULONG cNotes = 0);

// Parser steps, exposed for the tests.
void InitStatus(PSTATUS pStatus, MarlinRun *pRun, PSZ pszSource);
// Source line (1-based) of a position in the text being parsed.
ULONG LineOfPosition(const STATUS *pStatus, PCSZ pPos);
void ClearStatus(PSTATUS pStatus);
// Writes a pending paragraph break: a line feed alone inside <PRE>, ":lp."
// where the innermost open list is unordered or ordered (the compiler ends
// such a list at a ":p."), ":p." elsewhere.
void FlushParagraph(PXSTRING pxstrIPF, PSTATUS pStatus);
// The kind of the innermost open list (a LIST_* value), 0 if none.
ULONG InnermostList(const STATUS *pStatus);
// Reads the tag at pStatus->pSource (a "<") and calls its handler; leaves
// pSource on the last character consumed. Returns a warning text or null.
PCSZ ParseTag(PARTICLETREENODE pArticle, PXSTRING pxstrIPF, PSTATUS pStatus);

// The handlers of the tag table.
FNTAGHANDLER HandleP, HandleBR, HandleLI, HandleIMG, HandleHR, HandleI,
    HandleB, HandleU, HandleCODE, HandleA, HandleUL, HandleOL, HandleDL,
    HandleDT, HandleDD, HandleHEAD, HandlePRE, HandleHTML, HandleTITLE,
    HandleIFDEF, HandleIFNDEF;

#endif
