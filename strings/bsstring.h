// The documenter's string: reference-counted, copy-on-write, 8-bit.
//
// Copies share one BSStringBuf and only bump its share count; the first
// modifying operation on a sharer (everything goes through reserve()) gives
// that sharer a private copy. Positions and counts are unsigned 32-bit, with
// npos (all bits set) for "not found" and "up to the end".
#ifndef STRINGS_BSSTRING_H
#define STRINGS_BSSTRING_H

#include <cstddef>

#include "lib/types.h"
#include "lib/xstring.h"
#include "strings/bsroot.h"

// What happens when memory for a string's text cannot be obtained. By
// default nothing: the string is left empty (or keeps a shorter text) and
// no operation throws. A program that must not go on with a text that is
// not what it asked for sets a handler, which is called at the failing
// allocation (and may throw); a null handler restores the default.
typedef void (*PFNBSOUTOFMEMORY)(void);
void bsSetOutOfMemoryHandler(PFNBSOUTOFMEMORY pfnHandler);

// The shared character buffer. Also caches the Quick Search shift table of
// its text used as a pattern; any operation that makes the buffer writable
// throws the table away.
class BSStringBuf : public BSRoot
{
    DECLARE_CLASS(BSStringBuf);

    // A private buffer holding a copy of cb bytes at p (cb 0: no storage),
    // with capacity cbAlloc (at least cb + 1 when cb > 0) and growth step 0.
    BSStringBuf(const char *p, ULONG cb, ULONG cbAlloc);
    // A private, empty buffer with capacity cb (growth step a tenth of cb).
    explicit BSStringBuf(ULONG cb);
    ~BSStringBuf();

    BSStringBuf(const BSStringBuf &) = delete;
    BSStringBuf &operator=(const BSStringBuf &) = delete;

    // Frees the shift table and clears its flag.
    void DiscardShiftTable();
    // The shift table, allocated (flag cleared) if the buffer has none yet.
    ULONG *QueryShiftTable();

    XSTRING xstr;
    ULONG *pShiftTable;         // 256 entries, or null
    BOOL fShiftTableValid;
    ULONG cShared;              // sharers beyond the first; 0 = one owner
};

class BSStringBase : public BSRoot
{
    DECLARE_CLASS(BSStringBase);

    typedef ULONG size_type;
    static constexpr size_type npos = 0xFFFFFFFFUL;

    // The buffer, or null for an empty string without one (for tests and
    // diagnostics; never write through it).
    const BSStringBuf *QueryBuffer() const { return pBuf; }

protected:
    explicit BSStringBase(const BSClassRecord *pClassRecord)
        : BSRoot(pClassRecord), pBuf(nullptr) {}
    ~BSStringBase() {}

    BSStringBuf *pBuf;          // null for an empty string
};

class BSString : public BSStringBase
{
    // What c_str() answers without storage. Not a string literal, so that no
    // other "" can share its address (compare() tests pointer identity).
    static const char s_szEmpty[1];

    DECLARE_CLASS(BSString);

    // construction and assignment
    BSString();
    BSString(const BSString &s);                       // shares s's buffer
    BSString(const char *psz);                         // null: empty
    BSString(const char *pBegin, const char *pEnd);    // bytes, NULs included
    BSString(const BSString &s, size_type ofs, size_type count = npos);
    ~BSString();

    BSString &operator=(const BSString &s);
    BSString &operator=(const char *psz) { assign(psz); return *this; }
    void assign(const char *psz);
    void assign(const char *pBegin, const char *pEnd);
    void assign(const BSString &s, size_type ofs = 0, size_type count = npos);
    BSString substr(size_type ofs = 0, size_type count = npos) const;

    // append
    void append(const char *psz);
    void append(const BSString &s);
    void append(char c);                               // nothing for c = 0
    // The bytes from pBegin to pEnd (NULs included); nothing unless pEnd >
    // pBegin. Builds long texts piece by piece without temporaries.
    void append(const char *pBegin, const char *pEnd);
    BSString &operator+=(const char *psz) { append(psz); return *this; }
    BSString &operator+=(const BSString &s) { append(s); return *this; }
    BSString &operator+=(char c) { append(c); return *this; }

    // Makes the string writable (the copy-on-write step) and at least cb
    // bytes large; discards the shift table.
    void reserve(size_type cb);

    // access
    const char *c_str() const                          // never null
    {
        return (pBuf && pBuf->xstr.pszText) ? pBuf->xstr.pszText : s_szEmpty;
    }
    size_type length() const { return pBuf ? pBuf->xstr.ulLen : 0; }
    size_type size() const { return length(); }
    unsigned char operator[](size_type pos) const;     // 0 out of range

    // searches: from ofs towards the end, npos if nothing is found
    size_type find(char c, size_type ofs = 0) const;
    size_type find(const char *psz, size_type ofs = 0) const;
    size_type find(const BSString &pat, size_type ofs = 0) const;  // pat's cached table
    // Last c in the tail from ofs (result >= ofs), or in the whole string
    // for ofs npos or beyond the end. Unlike std::string::rfind.
    size_type rfind(char c, size_type ofs = npos) const;
    size_type find_first_of(const char *pcszSet, size_type ofs = 0) const;
    size_type find_first_not_of(const char *pcszSet, size_type ofs = 0) const;
    size_type find_first_not_of(char c, size_type ofs = 0) const;
    size_type find_whole_word(const BSString &word,
                              size_type ofs,
                              const char *pcszBeginChars,
                              const char *pcszEndChars) const;

    // comparison: byte-wise, unsigned, up to the first NUL; <0, 0, >0
    int compare(const char *psz) const;
    int compare(const BSString &s) const;
    int compare(size_type ofs, size_type count, const BSString &s) const;

    // modification
    void erase(size_type ofs = 0, size_type count = npos);
    void replace(size_type ofs, size_type count, const BSString &s);
    // Replaces the first pat at or after *pOfs by with; *pOfs and the result
    // become the position just after the inserted text; npos if nothing was
    // replaced (or the string became empty).
    size_type find_replace(const BSString &pat, const BSString &with, size_t *pOfs);
    size_type find_replace(const char *pcszPat, const BSString &with, size_t *pOfs);
    // CR/LF to blanks, runs of blanks to one, no leading/trailing blanks.
    void normalize_spaces();
    // Copies word number index (0-based) at or after ofs into target;
    // target is changed only when TRUE is returned.
    BOOL nth_word(ULONG index,
                  BSString &target,
                  size_type ofs,
                  const char *pcszBeginChars,
                  const char *pcszEndChars) const;
    // printf into this string; results of any length come out whole.
    // Returns the number of characters formatted.
    size_type assign_printf(const char *pcszFormat, ...)
        __attribute__((format(printf, 2, 3)));

protected:
    void release_buffer();

private:
    void share(const BSString &s);
    void copy_substr(const BSString &s, size_type ofs, size_type count);
    void copy_bytes(const char *p, size_type cb);
    size_type position_of(const void *p) const;
    size_type find_in_set(const char *pcszSet, size_type ofs, bool fIn) const;
};

typedef BSString string;

BSString operator+(const BSString &s1, const char *psz2);
BSString operator+(const char *psz1, const BSString &s2);
BSString operator+(const BSString &s1, const BSString &s2);

bool operator==(const BSString &s1, const BSString &s2);
bool operator!=(const BSString &s1, const BSString &s2);
bool operator==(const BSString &s1, const char *psz2);
bool operator!=(const BSString &s1, const char *psz2);
bool operator==(const char *psz1, const BSString &s2);
bool operator!=(const char *psz1, const BSString &s2);
bool operator<(const BSString &s1, const BSString &s2);

#endif
