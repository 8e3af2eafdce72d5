#include "strings/bsstring.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "lib/textsearch.h"

DEFINE_CLASS(BSStringBuf, BSRoot);
DEFINE_CLASS(BSStringBase, BSRoot);
DEFINE_CLASS(BSString, BSStringBase);

constexpr BSStringBase::size_type BSStringBase::npos;

const char BSString::s_szEmpty[1] = { 0 };

namespace {

// 256-bit membership set of the bytes of a zero-terminated string.
class ByteSet
{
public:
    explicit ByteSet(const char *pcszSet)
    {
        memset(_aBits, 0, sizeof(_aBits));
        for (const unsigned char *p = (const unsigned char *)pcszSet; *p; ++p)
            _aBits[*p >> 5] |= 1u << (*p & 31);
    }
    bool Has(unsigned char c) const { return (_aBits[c >> 5] >> (c & 31)) & 1u; }

private:
    ULONG _aBits[8];
};

PFNBSOUTOFMEMORY s_pfnOutOfMemory = nullptr;

// An allocation for a string's text failed.
void OutOfMemory()
{
    if (s_pfnOutOfMemory)
        s_pfnOutOfMemory();
}

}   // namespace

void bsSetOutOfMemoryHandler(PFNBSOUTOFMEMORY pfnHandler)
{
    s_pfnOutOfMemory = pfnHandler;
}

// ---------------------------------------------------------------------------
// BSStringBuf
// ---------------------------------------------------------------------------

BSStringBuf::BSStringBuf(const char *p, ULONG cb, ULONG cbAlloc)
    : BSRoot(&tClass), pShiftTable(nullptr), fShiftTableValid(FALSE), cShared(0)
{
    xsInit(&xstr, 0);
    if (cb && cbAlloc < cb + 1)
        cbAlloc = cb + 1;
    if (cbAlloc && xsReserve(&xstr, cbAlloc))
    {
        if (cb)
            memcpy(xstr.pszText, p, cb);
        xstr.pszText[cb] = 0;
        xstr.ulLen = cb;
    }
    else if (cbAlloc)
        OutOfMemory();
}

BSStringBuf::BSStringBuf(ULONG cb)
    : BSRoot(&tClass), pShiftTable(nullptr), fShiftTableValid(FALSE), cShared(0)
{
    xsInit(&xstr, cb);
    if (cb && !xstr.pszText)
        OutOfMemory();
}

BSStringBuf::~BSStringBuf()
{
    DiscardShiftTable();
    xsClear(&xstr);
}

void BSStringBuf::DiscardShiftTable()
{
    delete[] pShiftTable;
    pShiftTable = nullptr;
    fShiftTableValid = FALSE;
}

ULONG *BSStringBuf::QueryShiftTable()
{
    if (!pShiftTable)
    {
        pShiftTable = new (std::nothrow) ULONG[256];
        fShiftTableValid = FALSE;
        if (!pShiftTable)
            OutOfMemory();
    }
    return pShiftTable;
}

// ---------------------------------------------------------------------------
// Construction and assignment
// ---------------------------------------------------------------------------

BSString::BSString() : BSStringBase(&tClass) {}

BSString::BSString(const BSString &s) : BSStringBase(&tClass)
{
    share(s);
}

BSString::BSString(const char *psz) : BSStringBase(&tClass)
{
    if (psz)
        copy_bytes(psz, (size_type)strlen(psz));
}

BSString::BSString(const char *pBegin, const char *pEnd) : BSStringBase(&tClass)
{
    if (pBegin && pEnd > pBegin)
        copy_bytes(pBegin, (size_type)(pEnd - pBegin));
}

BSString::BSString(const BSString &s, size_type ofs, size_type count)
    : BSStringBase(&tClass)
{
    copy_substr(s, ofs, count);
}

BSString::~BSString()
{
    release_buffer();
}

// The assignments build the new content before the old buffer is released,
// so that a source inside this very string stays valid while it is read.

BSString &BSString::operator=(const BSString &s)
{
    if (pBuf != s.pBuf)
    {
        release_buffer();
        share(s);
    }
    return *this;
}

void BSString::assign(const char *psz)
{
    BSString strNew(psz);
    *this = strNew;
}

void BSString::assign(const char *pBegin, const char *pEnd)
{
    BSString strNew(pBegin, pEnd);
    *this = strNew;
}

void BSString::assign(const BSString &s, size_type ofs, size_type count)
{
    BSString strNew(s, ofs, count);
    *this = strNew;
}

BSString BSString::substr(size_type ofs, size_type count) const
{
    return BSString(*this, ofs, count);
}

void BSString::release_buffer()
{
    if (!pBuf)
        return;
    if (pBuf->cShared > 0)
        pBuf->cShared--;
    else
        delete pBuf;
    pBuf = nullptr;
}

void BSString::share(const BSString &s)
{
    pBuf = s.pBuf;
    if (pBuf)
        pBuf->cShared++;
}

// A new private buffer with cb bytes at p; a length of 0 gives a buffer
// without storage. This string must have no buffer.
void BSString::copy_bytes(const char *p, size_type cb)
{
    pBuf = new (std::nothrow) BSStringBuf(p, cb, 0);
    if (!pBuf)
        OutOfMemory();
}

// Substring copy; this string must have no buffer.
void BSString::copy_substr(const BSString &s, size_type ofs, size_type count)
{
    if (!s.pBuf)
        return;
    if (ofs == 0 && count == npos)
    {
        share(s);
        return;
    }
    size_type len = s.length();
    if (ofs >= len)
        return;
    const char *pcszText = s.pBuf->xstr.pszText;
    if (count == npos || count == 0)
        // a count of 0 means the rest of the string, up to its first NUL
        count = (size_type)strnlen(pcszText + ofs, len - ofs);
    else if (count > len || (unsigned long long)ofs + count > len)
        count = len - ofs;
    copy_bytes(pcszText + ofs, count);
}

// ---------------------------------------------------------------------------
// Append
// ---------------------------------------------------------------------------

void BSString::reserve(size_type cb)
{
    if (!pBuf)
    {
        if (cb)
        {
            pBuf = new (std::nothrow) BSStringBuf(cb);
            if (!pBuf)
                OutOfMemory();
        }
        return;
    }
    if (pBuf->cShared > 0)
    {
        size_type len = length();
        if (cb < len + 1)
            cb = len + 1;
        BSStringBuf *pOld = pBuf;
        pBuf = new (std::nothrow) BSStringBuf(pOld->xstr.pszText, len, cb);
        pOld->cShared--;
        if (!pBuf)
            OutOfMemory();
        return;
    }
    if (xsReserve(&pBuf->xstr, cb) < cb)
        OutOfMemory();
    pBuf->DiscardShiftTable();
}

// Room for cbNeeded bytes before an append. A buffer that must grow grows by
// at least half its size, so that a string built by many small appends is
// copied a logarithmic number of times rather than once per append.
static BSString::size_type GrowTarget(const BSStringBuf *pBuf,
                                      BSString::size_type cbNeeded)
{
    if (!pBuf || pBuf->cShared || cbNeeded <= pBuf->xstr.cbAlloc)
        return cbNeeded;
    unsigned long long cbGrown = pBuf->xstr.cbAlloc + pBuf->xstr.cbAlloc / 2ull;
    if (cbGrown > 0xFFFFFFF0ull)
        cbGrown = 0xFFFFFFF0ull;
    return cbGrown > cbNeeded ? (BSString::size_type)cbGrown : cbNeeded;
}

void BSString::append(const char *psz)
{
    if (!psz || !*psz)
        return;
    if (pBuf && pBuf->xstr.pszText && psz >= pBuf->xstr.pszText
        && psz < pBuf->xstr.pszText + pBuf->xstr.cbAlloc)
    {
        // a tail of this very string: reserve may move it
        append(BSString(psz));
        return;
    }
    size_type n = (size_type)strlen(psz);
    reserve(GrowTarget(pBuf, length() + n + 1));
    if (pBuf)
        xsAppend(&pBuf->xstr, psz, n);
}

void BSString::append(const BSString &s)
{
    if (!s.length())
        return;
    BSString strKeep(s);       // keeps the source alive if it is this string
    reserve(GrowTarget(pBuf, length() + strKeep.length() + 1));
    if (pBuf)
        xsAppend(&pBuf->xstr, strKeep.pBuf->xstr.pszText, strKeep.length());
}

void BSString::append(const char *pBegin, const char *pEnd)
{
    if (!pBegin || pEnd <= pBegin)
        return;
    if (pBuf && pBuf->xstr.pszText && pBegin >= pBuf->xstr.pszText
        && pBegin < pBuf->xstr.pszText + pBuf->xstr.cbAlloc)
    {
        append(BSString(pBegin, pEnd));
        return;
    }
    size_type n = (size_type)(pEnd - pBegin);
    reserve(GrowTarget(pBuf, length() + n + 1));
    if (pBuf)
        xsAppend(&pBuf->xstr, pBegin, n);
}

void BSString::append(char c)
{
    if (!c)
        return;
    reserve(GrowTarget(pBuf, length() + 2));
    if (pBuf)
        xsAppendChar(&pBuf->xstr, c);
}

BSString operator+(const BSString &s1, const char *psz2)
{
    BSString strResult(s1);
    strResult.append(psz2);
    return strResult;
}

BSString operator+(const char *psz1, const BSString &s2)
{
    BSString strResult(psz1);
    strResult.append(s2);
    return strResult;
}

BSString operator+(const BSString &s1, const BSString &s2)
{
    BSString strResult(s1);
    strResult.append(s2);
    return strResult;
}

// ---------------------------------------------------------------------------
// Access
// ---------------------------------------------------------------------------

unsigned char BSString::operator[](size_type pos) const
{
    if (pos >= length() || !pBuf->xstr.pszText)
        return 0;
    return (unsigned char)pBuf->xstr.pszText[pos];
}

// ---------------------------------------------------------------------------
// Searches
// ---------------------------------------------------------------------------

// The position of p inside the text, or npos for a null p.
BSString::size_type BSString::position_of(const void *p) const
{
    return p ? (size_type)((const char *)p - pBuf->xstr.pszText) : npos;
}

BSString::size_type BSString::find(char c, size_type ofs) const
{
    size_type len = length();
    if (!c || ofs >= len)
        return npos;
    return position_of(memchr(pBuf->xstr.pszText + ofs, c, len - ofs));
}

BSString::size_type BSString::find(const char *psz, size_type ofs) const
{
    size_type len = length();
    if (!psz || !*psz || ofs >= len)
        return npos;
    return position_of(memmem(pBuf->xstr.pszText + ofs, len - ofs, psz, strlen(psz)));
}

BSString::size_type BSString::find(const BSString &pat, size_type ofs) const
{
    size_type len = length();
    if (!pat.length() || ofs >= len)
        return npos;
    BSStringBuf *pPat = pat.pBuf;
    return position_of(strxMemFind(pBuf->xstr.pszText + ofs, len - ofs,
                                   pPat->xstr.pszText, pPat->xstr.ulLen,
                                   pPat->QueryShiftTable(), &pPat->fShiftTableValid));
}

BSString::size_type BSString::rfind(char c, size_type ofs) const
{
    size_type len = length();
    if (!len || !c)
        return npos;
    if (ofs == npos || ofs > len)
        ofs = 0;
    return position_of(memrchr(pBuf->xstr.pszText + ofs, c, len - ofs));
}

// The first position >= ofs whose byte is (fIn) or is not (!fIn) in the set.
BSString::size_type BSString::find_in_set(const char *pcszSet, size_type ofs, bool fIn) const
{
    size_type len = length();
    if (!pcszSet || !*pcszSet || ofs >= len)
        return npos;
    ByteSet Set(pcszSet);
    const unsigned char *pText = (const unsigned char *)pBuf->xstr.pszText;
    for (size_type i = ofs; i < len; ++i)
        if (Set.Has(pText[i]) == fIn)
            return i;
    return npos;
}

BSString::size_type BSString::find_first_of(const char *pcszSet, size_type ofs) const
{
    return find_in_set(pcszSet, ofs, true);
}

BSString::size_type BSString::find_first_not_of(const char *pcszSet, size_type ofs) const
{
    return find_in_set(pcszSet, ofs, false);
}

BSString::size_type BSString::find_first_not_of(char c, size_type ofs) const
{
    size_type len = length();
    if (!c || ofs >= len)
        return npos;
    const char *pcszText = pBuf->xstr.pszText;
    for (size_type i = ofs; i < len; ++i)
        if (pcszText[i] != c)
            return i;
    return npos;
}

BSString::size_type BSString::find_whole_word(const BSString &word,
                                              size_type ofs,
                                              const char *pcszBeginChars,
                                              const char *pcszEndChars) const
{
    if (!word.length() || ofs >= length())
        return npos;
    BSStringBuf *pWord = word.pBuf;
    return position_of(xsFindWord(&pBuf->xstr, ofs, &pWord->xstr,
                                  pWord->QueryShiftTable(), &pWord->fShiftTableValid,
                                  pcszBeginChars, pcszEndChars));
}

// ---------------------------------------------------------------------------
// Comparison
// ---------------------------------------------------------------------------

int BSString::compare(const char *psz) const
{
    if (pBuf && pBuf->xstr.pszText && psz == pBuf->xstr.pszText)
        return 0;
    if (length())
        return psz ? strcmp(c_str(), psz) : 1;
    return psz ? -1 : 0;
}

int BSString::compare(const BSString &s) const
{
    if (pBuf == s.pBuf)
        return 0;
    if (length())
        return s.length() ? strcmp(c_str(), s.c_str()) : 1;
    return s.length() ? -1 : 0;
}

int BSString::compare(size_type ofs, size_type count, const BSString &s) const
{
    return BSString(*this, ofs, count).compare(s);
}

bool operator==(const BSString &s1, const BSString &s2) { return s1.compare(s2) == 0; }
bool operator!=(const BSString &s1, const BSString &s2) { return s1.compare(s2) != 0; }
bool operator==(const BSString &s1, const char *psz2) { return s1.compare(psz2) == 0; }
bool operator!=(const BSString &s1, const char *psz2) { return s1.compare(psz2) != 0; }
bool operator==(const char *psz1, const BSString &s2) { return s2.compare(psz1) == 0; }
bool operator!=(const char *psz1, const BSString &s2) { return s2.compare(psz1) != 0; }
bool operator<(const BSString &s1, const BSString &s2) { return s1.compare(s2) < 0; }

// ---------------------------------------------------------------------------
// Modification
// ---------------------------------------------------------------------------

void BSString::erase(size_type ofs, size_type count)
{
    size_type len = length();
    if (!len || ofs >= len || !count)
        return;
    if (ofs == 0 && count == npos)
    {
        release_buffer();
        return;
    }
    reserve(0);
    if (!pBuf || !pBuf->xstr.pszText)
        return;
    char *pszText = pBuf->xstr.pszText;
    if (count == npos || (unsigned long long)ofs + count >= len)
        pBuf->xstr.ulLen = ofs;
    else
    {
        memmove(pszText + ofs, pszText + ofs + count, len - ofs - count);
        pBuf->xstr.ulLen = len - count;
    }
    pszText[pBuf->xstr.ulLen] = 0;
}

void BSString::replace(size_type ofs, size_type count, const BSString &s)
{
    size_type len = length();
    if (!len || ofs > len)
        return;
    BSString strNew(s);        // keeps the source alive if it is this string
    reserve(0);
    if (!pBuf)
        return;
    if (count == npos)
        count = len - ofs;
    xsReplaceRange(&pBuf->xstr, ofs, count, strNew.c_str(), strNew.length());
    if (!pBuf->xstr.pszText)
        OutOfMemory();   // a growth that failed has freed the text
}

BSString::size_type BSString::find_replace(const BSString &pat,
                                           const BSString &with,
                                           size_t *pOfs)
{
    if (*pOfs >= length() || !pat.length())
        return npos;
    // Both may share this string's buffer; holding them keeps their text
    // intact while reserve gives this string a private copy.
    BSString strPat(pat), strWith(with);
    reserve(0);
    if (!pBuf)
        return npos;
    XSTRING xstrEmpty;
    xsInit(&xstrEmpty, 0);
    const XSTRING *pxWith = strWith.pBuf ? &strWith.pBuf->xstr : &xstrEmpty;
    BSStringBuf *pPat = strPat.pBuf;
    ULONG ulOfs = (ULONG)*pOfs;
    if (!xsFindReplace(&pBuf->xstr, &ulOfs, &pPat->xstr, pxWith,
                       pPat->QueryShiftTable(), &pPat->fShiftTableValid))
    {
        if (!pBuf->xstr.pszText)
            OutOfMemory();   // a growth that failed has freed the text
        return npos;
    }
    *pOfs = ulOfs;
    return ulOfs;
}

BSString::size_type BSString::find_replace(const char *pcszPat,
                                           const BSString &with,
                                           size_t *pOfs)
{
    if (*pOfs >= length() || !pcszPat || !*pcszPat)
        return npos;
    return find_replace(BSString(pcszPat), with, pOfs);
}

void BSString::normalize_spaces()
{
    reserve(0);
    if (!pBuf || !pBuf->xstr.pszText)
        return;
    // One pass with a write position gives the same text as removing the
    // blanks one by one: line ends become blanks, a blank is kept only
    // after a kept non-blank, and a single trailing blank is dropped.
    char *pszText = pBuf->xstr.pszText;
    size_type len = pBuf->xstr.ulLen, out = 0;
    for (size_type i = 0; i < len; ++i)
    {
        char c = pszText[i];
        if (c == '\r' || c == '\n')
            c = ' ';
        if (c == ' ' && (out == 0 || pszText[out - 1] == ' '))
            continue;
        pszText[out++] = c;
    }
    if (out > 1 && pszText[out - 1] == ' ')
        out--;
    pszText[out] = 0;
    pBuf->xstr.ulLen = out;
}

BOOL BSString::nth_word(ULONG index,
                        BSString &target,
                        size_type ofs,
                        const char *pcszBeginChars,
                        const char *pcszEndChars) const
{
    ULONG ulWord = 0;
    size_type pos = ofs;
    for (;;)
    {
        size_type start = find_first_not_of(pcszBeginChars, pos);
        if (start == npos)
            return FALSE;
        size_type end = find_first_of(pcszEndChars, start + 1);
        if (end == npos)
        {
            if (ulWord != index)
                return FALSE;
            target.assign(*this, start, npos);
            return TRUE;
        }
        if (ulWord == index)
        {
            const char *pcszText = c_str();
            target.assign(pcszText + start, pcszText + end);
            return TRUE;
        }
        ulWord++;
        pos = end;
    }
}

BSString::size_type BSString::assign_printf(const char *pcszFormat, ...)
{
    // Results that fit the customary 5000-byte buffer are formatted there;
    // a longer one is formatted again into a buffer of its exact size.
    char szBuf[5000];
    va_list args, args2;
    va_start(args, pcszFormat);
    va_copy(args2, args);
    int cch = vsnprintf(szBuf, sizeof(szBuf), pcszFormat, args);
    va_end(args);
    if (cch < 0)
    {
        va_end(args2);
        assign((const char *)nullptr);
        return 0;
    }
    if ((size_t)cch < sizeof(szBuf))
        assign(szBuf);
    else
    {
        char *pszBig = (char *)malloc((size_t)cch + 1);
        if (pszBig)
        {
            vsnprintf(pszBig, (size_t)cch + 1, pcszFormat, args2);
            assign(pszBig);
            free(pszBig);
        }
        else
        {
            assign((const char *)nullptr);
            OutOfMemory();
        }
    }
    va_end(args2);
    return (size_type)cch;
}
