#include "strings/bsstring.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <new>
#include <unordered_map>

#include "lib/memory.h"
#include "lib/textsearch.h"
#include "lib/xstring.h"

DEFINE_CLASS(BSStringBuf, BSRoot);
DEFINE_CLASS(BSStringBase, BSRoot);
DEFINE_CLASS(BSString, BSStringBase);

static_assert(sizeof(BSStringBuf) == 8, "the buffer header stays small");
static_assert(sizeof(BSString) == sizeof(void *), "a string is one pointer");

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

// An allocation for a string's text failed.
[[noreturn]] void OutOfMemory()
{
    throw std::bad_alloc();
}

}   // namespace

// ---------------------------------------------------------------------------
// BSStringBuf
// ---------------------------------------------------------------------------

namespace {

// The shift table of one buffer's text, with its validity flag.
struct ShiftTable
{
    ULONG aulShift[256];
    BOOL fValid;
};

// The tables of the buffers that have one, by buffer. Strings are used
// from one thread only. Never destroyed, so that strings that go away
// during the static destructors find it still there.
std::unordered_map<const BSStringBuf *, ShiftTable> &ShiftTables()
{
    static auto *pTables = new std::unordered_map<const BSStringBuf *, ShiftTable>;
    return *pTables;
}

const ULONG CB_MAX_TEXT = 0xFFFFFFFFUL - sizeof(BSStringBuf);

}   // namespace

BSStringBuf *BSStringBuf::Create(const char *p, ULONG cb, ULONG cbAlloc)
{
    if (cbAlloc < cb + 1)
        cbAlloc = cb + 1;
    if (cb >= CB_MAX_TEXT || cbAlloc > CB_MAX_TEXT)
        return nullptr;
    void *pBlock = memAlloc(sizeof(BSStringBuf) + cbAlloc);
    if (!pBlock)
        return nullptr;
    BSStringBuf *pBuf = new (pBlock) BSStringBuf;
    pBuf->cShared = 0;
    pBuf->ulLen = cb;
    pBuf->fHasShiftTable = FALSE;
    if (cb)
        memcpy(pBuf->Text(), p, cb);
    pBuf->Text()[cb] = 0;
    return pBuf;
}

ULONG BSStringBuf::Capacity() const
{
    // The block is at least header and text as asked for; the allocator
    // may have given more, which the text may use too.
    size_t cb = malloc_usable_size(const_cast<BSStringBuf *>(this)) - sizeof(BSStringBuf);
    return cb > CB_MAX_TEXT ? CB_MAX_TEXT : (ULONG)cb;
}

void BSStringBuf::Destroy(BSStringBuf *pBuf)
{
    if (!pBuf)
        return;
    pBuf->DiscardShiftTable();
    pBuf->~BSStringBuf();
    free(pBuf);
}

BSStringBuf *BSStringBuf::Grow(BSStringBuf *pBuf, ULONG cb)
{
    if (cb <= pBuf->Capacity())
        return pBuf;
    if (cb > CB_MAX_TEXT)
        return nullptr;
    // The table is keyed by the buffer's address, which may change.
    pBuf->DiscardShiftTable();
    void *pBlock = memRealloc(pBuf, sizeof(BSStringBuf) + cb);
    if (!pBlock)
        return nullptr;
    return static_cast<BSStringBuf *>(pBlock);
}

void BSStringBuf::DiscardShiftTable()
{
    if (!fHasShiftTable)
        return;
    ShiftTables().erase(this);
    fHasShiftTable = FALSE;
}

ULONG *BSStringBuf::QueryShiftTable(PBOOL *ppfValid)
{
    ShiftTable *pTable;
    try
    {
        pTable = &ShiftTables()[this];
    }
    catch (const std::bad_alloc &)
    {
        OutOfMemory();
        *ppfValid = nullptr;
        return nullptr;
    }
    if (!fHasShiftTable)
    {
        pTable->fValid = FALSE;
        fHasShiftTable = TRUE;
    }
    *ppfValid = &pTable->fValid;
    return pTable->aulShift;
}

ULONG *BSStringBuf::QueryCachedShiftTable() const
{
    if (!fHasShiftTable)
        return nullptr;
    return ShiftTables().find(this)->second.aulShift;
}

BOOL BSStringBuf::IsShiftTableValid() const
{
    return fHasShiftTable && ShiftTables().find(this)->second.fValid;
}

// ---------------------------------------------------------------------------
// Construction and assignment
// ---------------------------------------------------------------------------

BSString::BSString() : BSStringBase() {}

BSString::BSString(const BSString &s) : BSStringBase()
{
    share(s);
}

BSString::BSString(const char *psz) : BSStringBase()
{
    if (psz)
        copy_bytes(psz, (size_type)strlen(psz));
}

BSString::BSString(const char *pBegin, const char *pEnd) : BSStringBase()
{
    if (pBegin && pEnd > pBegin)
        copy_bytes(pBegin, (size_type)(pEnd - pBegin));
}

BSString::BSString(const BSString &s, size_type ofs, size_type count)
    : BSStringBase()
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
    BSStringBuf *pOld = pBuf;
    pBuf = nullptr;
    if (!pOld)
        return;
    if (pOld->cShared > 0)
        pOld->cShared--;
    else
        BSStringBuf::Destroy(pOld);
}

void BSString::share(const BSString &s)
{
    pBuf = s.pBuf;
    if (pBuf)
        pBuf->cShared++;
}

// A new private buffer with cb bytes at p; a length of 0 gives no buffer
// at all. This string must have no buffer.
void BSString::copy_bytes(const char *p, size_type cb)
{
    if (!cb)
        return;
    pBuf = BSStringBuf::Create(p, cb, 0);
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
    const char *pcszText = s.pBuf->Text();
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
            pBuf = BSStringBuf::Create(nullptr, 0, cb);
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
        BSStringBuf *pNew = BSStringBuf::Create(pBuf->Text(), len, cb);
        if (!pNew)
        {
            // keeps its share of the old text
            OutOfMemory();
            return;
        }
        pBuf->cShared--;
        pBuf = pNew;
        return;
    }
    pBuf->DiscardShiftTable();
    make_room(cb);
}

// Grows the private buffer to at least cb bytes; false (the text kept as
// it was) when the memory cannot be obtained.
bool BSString::make_room(size_type cb)
{
    if (cb <= pBuf->Capacity())
        return true;
    BSStringBuf *pNew = BSStringBuf::Grow(pBuf, cb);
    if (!pNew)
    {
        OutOfMemory();
        return false;
    }
    pBuf = pNew;
    return true;
}

// Room for cbNeeded bytes before an append. A buffer that must grow grows by
// at least half its size, so that a string built by many small appends is
// copied a logarithmic number of times rather than once per append.
static BSString::size_type GrowTarget(const BSStringBuf *pBuf,
                                      BSString::size_type cbNeeded)
{
    if (!pBuf || pBuf->cShared)
        return cbNeeded;
    unsigned long long cbAlloc = pBuf->Capacity();
    if (cbNeeded <= cbAlloc)
        return cbNeeded;
    unsigned long long cbGrown = cbAlloc + cbAlloc / 2ull;
    if (cbGrown > 0xFFFFFFF0ull)
        cbGrown = 0xFFFFFFF0ull;
    return cbGrown > cbNeeded ? (BSString::size_type)cbGrown : cbNeeded;
}

// Whether p points into this string's own storage (which growing may
// move).
bool BSString::points_inside(const char *p) const
{
    return pBuf && p >= pBuf->Text() && p < pBuf->Text() + pBuf->Capacity();
}

// Appends n bytes at p, which may lie in this string's own storage.
void BSString::append_bytes(const char *p, size_type n)
{
    if (!n)
        return;
    if (points_inside(p))
    {
        // a part of this very string: growing may move it
        BSString strCopy(p, p + n);
        append_bytes(strCopy.c_str(), strCopy.length());
        return;
    }
    // Most appends go to a private buffer with room to spare.
    if (pBuf && !pBuf->cShared && n < pBuf->Capacity() - pBuf->ulLen)
    {
        if (pBuf->fHasShiftTable)
            pBuf->DiscardShiftTable();
    }
    else
    {
        size_type len = length();
        if ((unsigned long long)len + n + 1 > 0xFFFFFFF0ull)
        {
            OutOfMemory();
            return;
        }
        reserve(GrowTarget(pBuf, len + n + 1));
        if (!pBuf || pBuf->cShared || pBuf->Capacity() < len + n + 1)
            return;
    }
    char *pEnd = pBuf->Text() + pBuf->ulLen;
    memcpy(pEnd, p, n);
    pEnd[n] = 0;
    pBuf->ulLen += n;
}

void BSString::append(const char *psz)
{
    if (psz && *psz)
        append_bytes(psz, (size_type)strlen(psz));
}

void BSString::append(const BSString &s)
{
    append_bytes(s.c_str(), s.length());
}

void BSString::append(const char *pBegin, const char *pEnd)
{
    if (pBegin && pEnd > pBegin)
        append_bytes(pBegin, (size_type)(pEnd - pBegin));
}

void BSString::append(char c)
{
    if (c)
        append_bytes(&c, 1);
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
    if (pos >= length())
        return 0;
    return (unsigned char)pBuf->Text()[pos];
}

// ---------------------------------------------------------------------------
// Searches
// ---------------------------------------------------------------------------

// The position of p inside the text, or npos for a null p.
BSString::size_type BSString::position_of(const void *p) const
{
    return p ? (size_type)((const char *)p - pBuf->Text()) : npos;
}

BSString::size_type BSString::find(char c, size_type ofs) const
{
    size_type len = length();
    if (!c || ofs >= len)
        return npos;
    return position_of(memchr(pBuf->Text() + ofs, c, len - ofs));
}

// The searches of the programs look for short markers whose first byte is
// rare in the text: jumping from one first byte to the next (memchr) finds
// them faster than a general search. A text where the first byte keeps
// coming without the rest goes on with the general search, so no text
// costs more than a few extra probes.
BSString::size_type BSString::find(const char *psz, size_type ofs) const
{
    size_type len = length();
    if (!psz || !*psz || ofs >= len)
        return npos;
    size_t cbPat = strlen(psz);
    if (cbPat > len - ofs)
        return npos;
    const char *p = pBuf->Text() + ofs;
    const char *pEnd = pBuf->Text() + len;
    const char *pLastStart = pEnd - cbPat;
    const int MAX_PROBES = 8;
    for (int cProbes = 0; cProbes < MAX_PROBES; ++cProbes)
    {
        p = (const char *)memchr(p, psz[0], (size_t)(pLastStart - p) + 1);
        if (!p)
            return npos;
        if (!memcmp(p + 1, psz + 1, cbPat - 1))
            return position_of(p);
        if (++p > pLastStart)
            return npos;
    }
    return position_of(memmem(p, (size_t)(pEnd - p), psz, cbPat));
}

BSString::size_type BSString::find(const BSString &pat, size_type ofs) const
{
    size_type len = length();
    if (!pat.length() || ofs >= len)
        return npos;
    BSStringBuf *pPat = pat.pBuf;
    PBOOL pfValid;
    ULONG *pTable = pPat->QueryShiftTable(&pfValid);
    return position_of(strxMemFind(pBuf->Text() + ofs, len - ofs,
                                   pPat->Text(), pPat->ulLen, pTable, pfValid));
}

BSString::size_type BSString::rfind(char c, size_type ofs) const
{
    size_type len = length();
    if (!len || !c)
        return npos;
    if (ofs == npos || ofs > len)
        ofs = 0;
    return position_of(memrchr(pBuf->Text() + ofs, c, len - ofs));
}

// The first position >= ofs whose byte is (fIn) or is not (!fIn) in the set.
BSString::size_type BSString::find_in_set(const char *pcszSet, size_type ofs, bool fIn) const
{
    size_type len = length();
    if (!pcszSet || !*pcszSet || ofs >= len)
        return npos;
    ByteSet Set(pcszSet);
    const unsigned char *pText = (const unsigned char *)pBuf->Text();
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
    const char *pcszText = pBuf->Text();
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
    PBOOL pfValid;
    ULONG *pTable = pWord->QueryShiftTable(&pfValid);
    // Read-only views of the two texts for the library's word search.
    XSTRING xText = { pBuf->Text(), pBuf->ulLen, pBuf->Capacity(), 0 };
    XSTRING xWord = { pWord->Text(), pWord->ulLen, pWord->Capacity(), 0 };
    return position_of(xsFindWord(&xText, ofs, &xWord, pTable, pfValid,
                                  pcszBeginChars, pcszEndChars));
}

// ---------------------------------------------------------------------------
// Comparison
// ---------------------------------------------------------------------------

int BSString::compare(const char *psz) const
{
    if (pBuf && psz == pBuf->Text())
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

// reserve(0) and whether it gave this string a private buffer.
bool BSString::make_writable()
{
    reserve(0);
    return pBuf && !pBuf->cShared;
}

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
    if (!make_writable())
        return;
    char *pszText = pBuf->Text();
    if (count == npos || (unsigned long long)ofs + count >= len)
        pBuf->ulLen = ofs;
    else
    {
        memmove(pszText + ofs, pszText + ofs + count, len - ofs - count);
        pBuf->ulLen = len - count;
    }
    pszText[pBuf->ulLen] = 0;
}

// Replaces the cbOld bytes at ofs (a range inside the text) by the cbNew
// bytes at pNew (outside this string's storage) in the private buffer.
// False when the buffer cannot grow: the text is unchanged then.
bool BSString::replace_range(size_type ofs, size_type cbOld, const char *pNew, size_type cbNew)
{
    size_type len = pBuf->ulLen;
    unsigned long long cbNeeded = (unsigned long long)len - cbOld + cbNew + 1;
    if (cbNeeded > 0xFFFFFFF0ull)
    {
        OutOfMemory();
        return false;
    }
    if (!make_room(GrowTarget(pBuf, (size_type)cbNeeded)))
        return false;
    char *pszText = pBuf->Text();
    // the tail with its terminator
    memmove(pszText + ofs + cbNew, pszText + ofs + cbOld, len - ofs - cbOld + 1);
    if (cbNew)
        memcpy(pszText + ofs, pNew, cbNew);
    pBuf->ulLen = (size_type)cbNeeded - 1;
    return true;
}

void BSString::replace(size_type ofs, size_type count, const BSString &s)
{
    size_type len = length();
    if (!len || ofs > len)
        return;
    BSString strNew(s);        // keeps the source alive if it is this string
    if (!make_writable())
        return;
    if (count == npos)
        count = len - ofs;
    // a range reaching past the end leaves the text as it is
    if ((unsigned long long)ofs + count > len)
        return;
    replace_range(ofs, count, strNew.c_str(), strNew.length());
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
    if (!make_writable())
        return npos;
    BSStringBuf *pPat = strPat.pBuf;
    PBOOL pfValid;
    ULONG *pTable = pPat->QueryShiftTable(&pfValid);
    size_type ofs = (size_type)*pOfs;
    const char *pFound = strxMemFind(pBuf->Text() + ofs, pBuf->ulLen - ofs,
                                     pPat->Text(), pPat->ulLen, pTable, pfValid);
    if (!pFound)
        return npos;
    size_type ofsFound = (size_type)(pFound - pBuf->Text());
    if (!replace_range(ofsFound, pPat->ulLen, strWith.c_str(), strWith.length()))
        return npos;
    // a text replaced by nothing as a whole reports no replacement
    if (!pBuf->ulLen)
        return npos;
    *pOfs = ofsFound + strWith.length();
    return (size_type)*pOfs;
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
    if (!make_writable())
        return;
    // One pass with a write position gives the same text as removing the
    // blanks one by one: line ends become blanks, a blank is kept only
    // after a kept non-blank, and a single trailing blank is dropped.
    char *pszText = pBuf->Text();
    size_type len = pBuf->ulLen, out = 0;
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
    pBuf->ulLen = out;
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
