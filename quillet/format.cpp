// Comments to HTML: paragraphs, lists and preformatted lines, the entity
// replacement of names and code, and the automatic links by one key at a time.
#include "quillet/format.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "quillet/model.h"
#include "quillet/run.h"

const char G_pcszLinkBeginChars[] = "\r\n ()/\\-,.;*";
const char G_pcszLinkEndChars[] = "\r\n ()/\\-,.:;*&'";

typedef BSString::size_type size_type;
static const size_type npos = BSString::npos;

// ---------------------------------------------------------------------------
// Replacing all occurrences
// ---------------------------------------------------------------------------

// Replaces every occurrence of strFind in str by strRepl, left to right,
// never looking into inserted text: the same result as calling find_replace
// from offset 0 until it reports npos, but built in one pass, so the time
// grows with the text and not with text times occurrences.
static void ReplaceAll(BSString &str, const char *pcszFind, const char *pcszRepl)
{
    size_type pos = str.find(pcszFind, 0);
    if (pos == npos)
        return;
    const char *pcszText = str.c_str();
    size_type len = str.length(), cbFind = strlen(pcszFind), copied = 0;
    BSString strOut;
    strOut.reserve(len + 1);
    while (pos != npos)
    {
        strOut.append(pcszText + copied, pcszText + pos);
        strOut.append(pcszRepl);
        copied = pos + cbFind;
        pos = str.find(pcszFind, copied);
    }
    strOut.append(pcszText + copied, pcszText + len);
    str = strOut;
}

// ---------------------------------------------------------------------------
// ReplaceEntities
// ---------------------------------------------------------------------------

namespace {

constexpr int cEntityPairs = 20;

// Tags to keep are first parked under markers that contain no "<", ">" or
// "&", so that the escaping pairs in the middle leave them alone.
constexpr const char *apcszEntityTable[cEntityPairs][2] = {
    { "&", "@@@@amp@@@@" },
    { "<B>", "@@@@BBB@@@@" },
    { "</B>", "@@@@/BBB@@@@" },
    { "<I>", "@@@@III@@@@" },
    { "</I>", "@@@@/III@@@@" },
    { "<", "&lt;" },
    { ">", "&gt;" },
    { "\x84", "&auml;" },
    { "\x94", "&ouml;" },
    { "\x81", "&uuml;" },
    { "\x8E", "&Auml;" },
    { "\x99", "&Ouml;" },
    { "\x9A", "&Uuml;" },
    { "\xE1", "&szlig;" },
    { "(C)", "&copy;" },
    { "@@@@BBB@@@@", "<b>" },
    { "@@@@/BBB@@@@", "</b>" },
    { "@@@@III@@@@", "<I>" },
    { "@@@@/III@@@@", "</I>" },
    { "@@@@amp@@@@", "&" },
};

// TRUE if str holds a byte that starts some search text of the table;
// most names and many comments hold none, and then nothing can change.
struct ByteSet
{
    bool a[256];
};

constexpr ByteSet EntityStarts()
{
    ByteSet Set{};
    for (int i = 0; i < cEntityPairs; ++i)
        Set.a[(unsigned char)apcszEntityTable[i][0][0]] = true;
    return Set;
}

constexpr ByteSet s_EntityStarts = EntityStarts();

bool MayNeedEntities(const BSString &str)
{
    const unsigned char *p = (const unsigned char *)str.c_str();
    for (size_type i = 0, len = str.length(); i < len; ++i)
        if (s_EntityStarts.a[p[i]])
            return true;
    return false;
}

// The table's effect in one pass from left to right: the kept tags "<B>",
// "</B>", "<I>", "</I>" become "<b>", "</b>", "<I>", "</I>"; every other "<"
// and ">", the umlauts and "(C)" their entities; "&" and everything else
// stays. That holds while the text has none of the letters of a parking
// marker: then every marker that the pairs at the end of the table find is
// one that the pairs before them inserted. With such letters, a marker can
// be found across the border of an inserted one, and only the passes
// themselves give the right text: FALSE is returned, str unchanged.
// The bytes at which OneEntityPass stops.
constexpr ByteSet OnePassStops()
{
    ByteSet Set{};
    for (const char *p = "<>(\x84\x94\x81\x8E\x99\x9A\xE1" "aBI"; *p; ++p)
        Set.a[(unsigned char)*p] = true;
    return Set;
}

constexpr ByteSet s_OnePassStops = OnePassStops();

bool OneEntityPass(BSString &str)
{
    static constexpr const char *apcszTags[][2] = {
        { "<B>", "<b>" }, { "</B>", "</b>" }, { "<I>", "<I>" }, { "</I>", "</I>" },
    };
    const char *p = str.c_str(), *pEnd = p + str.length(), *pCopied = p;
    BSString strOut;
    while (p < pEnd)
    {
        if (!s_OnePassStops.a[(unsigned char)*p])
        {
            p++;
            continue;
        }
        const char *pcszRepl = nullptr;
        size_t cbFound = 1;
        switch ((unsigned char)*p)
        {
        case 'a':
        case 'B':
        case 'I':
            if (pEnd - p >= 3 && !memcmp(p, *p == 'a' ? "amp" : *p == 'B' ? "BBB" : "III", 3))
                return false;
            break;
        case '<':
            pcszRepl = "&lt;";
            for (const auto &Tag : apcszTags)
            {
                size_t cb = strlen(Tag[0]);
                if ((size_t)(pEnd - p) >= cb && !memcmp(p, Tag[0], cb))
                {
                    pcszRepl = Tag[1];
                    cbFound = cb;
                    break;
                }
            }
            break;
        case '>': pcszRepl = "&gt;"; break;
        case 0x84: pcszRepl = "&auml;"; break;
        case 0x94: pcszRepl = "&ouml;"; break;
        case 0x81: pcszRepl = "&uuml;"; break;
        case 0x8E: pcszRepl = "&Auml;"; break;
        case 0x99: pcszRepl = "&Ouml;"; break;
        case 0x9A: pcszRepl = "&Uuml;"; break;
        case 0xE1: pcszRepl = "&szlig;"; break;
        case '(':
            if (pEnd - p >= 3 && p[1] == 'C' && p[2] == ')')
            {
                pcszRepl = "&copy;";
                cbFound = 3;
            }
            break;
        }
        if (!pcszRepl)
        {
            p++;
            continue;
        }
        if (pCopied == str.c_str())
            strOut.reserve(str.length() + str.length() / 4 + 16);
        strOut.append(pCopied, p);
        strOut.append(pcszRepl);
        p += cbFound;
        pCopied = p;
    }
    if (pCopied != str.c_str())
    {
        strOut.append(pCopied, pEnd);
        str = strOut;
    }
    return true;
}

}   // namespace

void ReplaceEntities(BSString &str)
{
    if (!MayNeedEntities(str) || OneEntityPass(str))
        return;
    for (int i = 0; i < cEntityPairs; ++i)
        ReplaceAll(str, apcszEntityTable[i][0], apcszEntityTable[i][1]);
}

// ---------------------------------------------------------------------------
// EscapeCode and FormatDefinition
// ---------------------------------------------------------------------------

// The "&" at p (of a text ending at pEnd) begins what a browser could read
// as a reference: a letter, a digit or "#" follows it.
static bool AmpersandNeedsEscape(const char *p, const char *pEnd)
{
    return p + 1 < pEnd && (isalnum((unsigned char)p[1]) || p[1] == '#');
}

BOOL EscapeCode(BSString &str)
{
    const char *pcsz = str.c_str(), *pEnd = pcsz + str.length();
    const char *p = pcsz;
    for (; p < pEnd; ++p)
        if (*p == '<' || *p == '>' || (*p == '&' && AmpersandNeedsEscape(p, pEnd)))
            break;
    if (p == pEnd)
        return FALSE;
    BSString strOut;
    strOut.reserve(str.length() + str.length() / 4 + 8);
    const char *pCopied = pcsz;
    for (; p < pEnd; ++p)
    {
        const char *pcszRepl;
        if (*p == '<')
            pcszRepl = "&lt;";
        else if (*p == '>')
            pcszRepl = "&gt;";
        else if (*p == '&' && AmpersandNeedsEscape(p, pEnd))
            pcszRepl = "&amp;";
        else
            continue;
        strOut.append(pCopied, p);
        strOut.append(pcszRepl);
        pCopied = p + 1;
    }
    strOut.append(pCopied, pEnd);
    str = strOut;
    return TRUE;
}

void FormatDefinition(BSString &str)
{
    ReplaceAll(str, "\r\n", " \n");
    EscapeCode(str);
    ReplaceEntities(str);
}

// ---------------------------------------------------------------------------
// FormatParagraphs
// ---------------------------------------------------------------------------

namespace {

// State of one FormatParagraphs run.
struct ParagraphState
{
    explicit ParagraphState(BSString &strOut) : strOut(strOut) {}

    BSString &strOut;
    BOOL fListOpen = FALSE;
    ULONG ulListIndent = 0;     // indentation of the line that opened the list
    BOOL fParaPending = FALSE;
};

// Handles the text of one normal or preformatted line (from pBegin to pEnd,
// with its "\n" if it has one); an empty range is an empty line.
void FormatLine(ParagraphState &st, BOOL fPre, ULONG ulIndent,
                const char *pBegin, const char *pEnd)
{
    if (pBegin == pEnd)
    {
        if (!fPre)
            st.fParaPending = TRUE;
        st.strOut += '\n';
    }
    else if (!fPre && pEnd - pBegin >= 2 && pBegin[0] == '-' && pBegin[1] == '-')
    {
        if (!st.fListOpen)
        {
            st.fListOpen = TRUE;
            st.ulListIndent = ulIndent;
            st.strOut += "<ul><li>";
        }
        else
            st.strOut += "<p><li>";
        st.strOut.append(pBegin + 2, pEnd);
        st.fParaPending = FALSE;
    }
    else
    {
        if (st.fParaPending)
        {
            // After an empty line, text back at the list markers' indentation
            // ends the list; any other text starts a paragraph (inside the
            // current item if a list is open).
            if (st.fListOpen && ulIndent / 3 == st.ulListIndent / 3)
            {
                st.fListOpen = FALSE;
                st.strOut += "</ul>";
            }
            else
                st.strOut += "<p>";
            st.fParaPending = FALSE;
        }
        st.strOut.append(pBegin, pEnd);
    }
    if (fPre)
        st.strOut += "</pre>";
}

}   // namespace

void FormatParagraphs(BSString &str)
{
    size_type len = str.length();
    if (!len)
        return;
    const char *pcszText = str.c_str(), *pcszEnd = pcszText + len;
    // The text is built in a buffer of its own and then copied at its exact
    // size: descriptions stay with the model until their page is written,
    // and room to grow would be held all that time.
    BSString strBuild;
    strBuild.reserve((size_type)((unsigned long long)len * 12 / 10));
    ParagraphState st(strBuild);
    st.strOut += '\n';

    const char *pLine = pcszText;
    if (*pLine == '\n')
        pLine++;
    for (BOOL fDone = FALSE; !fDone;)
    {
        const char *pEOL = (const char *)memchr(pLine, '\n', pcszEnd - pLine);
        if (!pEOL)
        {
            pEOL = pcszEnd;
            fDone = TRUE;
        }
        // the line's text includes its "\n" when it has one
        const char *pTextEnd = pEOL < pcszEnd ? pEOL + 1 : pcszEnd;

        const char *p = pLine;
        while (p < pEOL && *p == ' ')
            p++;
        if (p == pcszEnd)
            ;                                   // nothing but blanks to the end
        else if (p == pEOL)
            FormatLine(st, FALSE, 0, p, p);     // empty line
        else
        {
            BOOL fPre = (*p == '+');
            if (fPre)
            {
                st.strOut += "<pre>";
                st.fParaPending = FALSE;
            }
            const char *pContent = (*p == '*' || fPre) ? p + 1 : p;
            ULONG ulIndent = 0;
            if (!fPre)
                for (; pContent < pEOL && *pContent == ' '; ++pContent)
                    ulIndent++;
            if (pContent >= pEOL)
                FormatLine(st, fPre, ulIndent, pContent, pContent);
            else
                FormatLine(st, fPre, ulIndent, pContent, pTextEnd);
        }
        pLine = pTextEnd;
    }
    if (st.fListOpen)
        st.strOut += "</ul>\n";

    // consecutive preformatted lines form one block
    ReplaceAll(st.strOut, "</pre><pre>", "");
    str.assign(st.strOut.c_str(), st.strOut.c_str() + st.strOut.length());
}

// ---------------------------------------------------------------------------
// FormatComment
// ---------------------------------------------------------------------------

void FormatComment(QuilletRun &run, BSString &strOutput, const BSString &strComment)
{
    BSString strResult;
    if (run.ulVerbosity >= 5)
        printf("\nFormatting comment %s\n", strComment.c_str());
    if (strComment.length())
    {
        size_type ulColon = strComment.find(':');
        size_type ulEnd = strComment.find("*/");
        if (ulEnd == npos)
        {
            printf("\nWARNING: invalid comment found.\n");
            fflush(stdout);
        }
        else
        {
            // the line with the tag and its colon is not part of the text
            size_type ulStart = 0;
            if (ulColon != npos)
            {
                size_type ulEOL = strComment.find('\n', ulColon);
                if (ulEOL != npos)
                    ulStart = ulEOL;
            }
            if (ulEnd > ulStart)
            {
                strResult.assign(strComment, ulStart, ulEnd - ulStart);
                ReplaceEntities(strResult);
                FormatParagraphs(strResult);
                size_type ulFirst = strResult.find_first_not_of(" \n");
                if (ulFirst != npos)
                {
                    char c = (char)toupper(strResult[ulFirst]);
                    if (c != (char)strResult[ulFirst])
                        strResult.replace(ulFirst, 1, BSString(&c, &c + 1));
                }
            }
        }
    }
    strOutput = strResult;
}

BSString FormatComment(QuilletRun &run, const BSString &strComment)
{
    BSString strResult;
    FormatComment(run, strResult, strComment);
    return strResult;
}

// ---------------------------------------------------------------------------
// InsertCrossLinks
// ---------------------------------------------------------------------------

// "<a href="target">text</A>", built in one string: links are made for
// every occurrence the cross-reference pass finds.
BSString LinkTo(const BSString &strTarget, const BSString &strText)
{
    BSString strLink;
    strLink.reserve(strTarget.length() + strText.length() + 17);
    strLink.append("<a href=\"");
    strLink.append(strTarget);
    strLink.append("\">");
    strLink.append(strText);
    strLink.append("</A>");
    return strLink;
}

BSString QueryDeclLink(const QLDeclBase *pDecl, BOOL fSelf)
{
    if (fSelf)
        return "<U>" + pDecl->strRefText + "</U>";
    const BSString *pstrTarget = &pDecl->strOutputFile;
    if (pDecl->IsA(QLTypedef::tClass))
    {
        const QLClass *pClass = static_cast<const QLTypedef *>(pDecl)->pClass;
        if (pClass)
            pstrTarget = &pClass->strOutputFile;
    }
    return LinkTo(*pstrTarget, pDecl->strRefText);
}

BSString QueryFileLink(const QLSourceFile *pFile)
{
    return LinkTo(pFile->strOutputFile, pFile->strHTMLName);
}

// Replaces the whole-word occurrences of strKey from ulFirst on (ulFirst is
// the first of them) by strLink, searching on behind each inserted text.
// The text is built anew in one pass; it equals replacing in place and
// searching the changed text, because the search only ever looks one byte
// back, and that byte is in the original text except directly behind an
// inserted link. There it is the link's last byte, ">", which may not stand
// before a word, so an occurrence right there is not linked.
static ULONG ReplaceWholeWordsFrom(BSString &str, const BSString &strKey,
                                   const BSString &strLink, size_type ulFirst)
{
    const char *pcszText = str.c_str();
    size_type len = str.length(), cbKey = strKey.length(), copied = 0;
    BSString strOut;
    strOut.reserve(len + strLink.length() + 1);
    ULONG cReplaced = 0;
    for (size_type pos = ulFirst; pos != npos;)
    {
        if (cReplaced && pos == copied)
        {
            pos = str.find_whole_word(strKey, pos + cbKey,
                                      G_pcszLinkBeginChars, G_pcszLinkEndChars);
            continue;
        }
        strOut.append(pcszText + copied, pcszText + pos);
        strOut.append(strLink);
        copied = pos + cbKey;
        cReplaced++;
        pos = str.find_whole_word(strKey, copied, G_pcszLinkBeginChars, G_pcszLinkEndChars);
    }
    strOut.append(pcszText + copied, pcszText + len);
    str = strOut;
    return cReplaced;
}

ULONG ReplaceWholeWords(BSString &str, const BSString &strKey, const BSString &strLink)
{
    size_type pos = str.find_whole_word(strKey, 0, G_pcszLinkBeginChars, G_pcszLinkEndChars);
    if (pos == npos)
        return 0;
    return ReplaceWholeWordsFrom(str, strKey, strLink, pos);
}

void InsertCrossLinks(QuilletRun &run, BSString &str, const BSString *pstrSelfName)
{
    for (QLDeclBase *pDecl : run.Declarations)
    {
        size_type pos = str.find_whole_word(pDecl->strRefKey, 0,
                                            G_pcszLinkBeginChars, G_pcszLinkEndChars);
        if (pos == npos)
            continue;
        BOOL fSelf = pstrSelfName && pDecl->strRefKey == *pstrSelfName;
        ReplaceWholeWordsFrom(str, pDecl->strRefKey, QueryDeclLink(pDecl, fSelf), pos);
    }
    for (QLSourceFile *pFile : run.SourceFiles)
    {
        if (!pFile->IsDocumented())
            continue;
        size_type pos = str.find_whole_word(pFile->strName, 0,
                                            G_pcszLinkBeginChars, G_pcszLinkEndChars);
        if (pos != npos)
            ReplaceWholeWordsFrom(str, pFile->strName, QueryFileLink(pFile), pos);
    }
}
