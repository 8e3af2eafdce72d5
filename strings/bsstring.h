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
#include "strings/bsroot.h"

// When memory for a string's text cannot be obtained, the operation throws
// std::bad_alloc (as the standard strings do): a string never goes on with
// a shorter or empty text than the one asked for.

// The shared character buffer: one heap block holding this small header
// with the text right behind it, so that a string costs one allocation.
// The Quick Search shift table of the text used as a pattern is cached
// beside the buffer (few texts are ever searched for); any operation that
// makes the buffer writable throws the table away.
//
// A buffer always has storage for at least its terminator: an empty text
// is a string without a buffer, or a buffer of length 0 (left by erase or
// reserve).
class BSStringBuf final
{
public:
    // The class record; the buffer's class is fixed, so it is not stored in
    // every buffer.
    static const BSClassRecord tClass;

    // A private buffer holding a copy of cb bytes at p, with room for at
    // least cbAlloc bytes of text (terminator included; at least cb + 1). Null
    // when the memory cannot be obtained.
    static BSStringBuf *Create(const char *p, ULONG cb, ULONG cbAlloc);
    // Frees the buffer and its shift table.
    static void Destroy(BSStringBuf *pBuf);
    // The private buffer pBuf with room for at least cb bytes of text; the
    // buffer may move. Null when the memory cannot be obtained: pBuf is
    // then unchanged.
    static BSStringBuf *Grow(BSStringBuf *pBuf, ULONG cb);

    BSStringBuf(const BSStringBuf &) = delete;
    BSStringBuf &operator=(const BSStringBuf &) = delete;

    const char *QueryClassName() const { return tClass.pcszClassName; }
    BOOL DerivesFrom(const BSClassRecord *pRecord) const
    {
        return bsRecordDerivesFrom(&tClass, pRecord);
    }
    BOOL IsA(const BSClassRecord &Record) const { return DerivesFrom(&Record); }

    char *Text() { return reinterpret_cast<char *>(this + 1); }
    const char *Text() const { return reinterpret_cast<const char *>(this + 1); }

    // Frees the shift table and clears its flag.
    void DiscardShiftTable();
    // The shift table (256 entries) and, in *ppfValid, its validity flag;
    // allocated (flag cleared) if the buffer has none yet. Null without
    // memory.
    ULONG *QueryShiftTable(PBOOL *ppfValid);
    // The table kept now, or null; and whether it has been filled (for
    // tests and diagnostics).
    ULONG *QueryCachedShiftTable() const;
    BOOL IsShiftTableValid() const;

    // Bytes of text storage behind the header (terminator included): all
    // the heap block holds, which the allocator knows, so that the header
    // need not keep it.
    ULONG Capacity() const;

    // Eight bytes in all, so that a short text and the allocator's own
    // header fit one smaller heap block (the model holds millions of them).
    ULONG cShared : 31;         // sharers beyond the first; 0 = one owner
    ULONG fHasShiftTable : 1;   // a table is cached for this buffer
    ULONG ulLen;                // text length without the terminator

private:
    BSStringBuf() = default;
};

// Common part of the string types: the buffer pointer, nothing else (no
// class record is stored: a string is always a BSString).
class BSStringBase
{
public:
    static const BSClassRecord tClass;

    typedef ULONG size_type;
    static constexpr size_type npos = 0xFFFFFFFFUL;

    // The buffer, or null for an empty string without one (for tests and
    // diagnostics; never write through it).
    const BSStringBuf *QueryBuffer() const { return pBuf; }

protected:
    BSStringBase() : pBuf(nullptr) {}
    ~BSStringBase() {}

    BSStringBuf *pBuf;          // null for an empty string
};

class BSString final : public BSStringBase
{
    // What c_str() answers without storage. Not a string literal, so that no
    // other "" can share its address (compare() tests pointer identity).
    static const char s_szEmpty[1];

public:
    static const BSClassRecord tClass;

    // The class questions of BSRoot, answered from the class record.
    const char *QueryClassName() const { return tClass.pcszClassName; }
    BOOL DerivesFrom(const BSClassRecord *pRecord) const
    {
        return bsRecordDerivesFrom(&tClass, pRecord);
    }
    BOOL IsA(const BSClassRecord &Record) const { return DerivesFrom(&Record); }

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
        return pBuf ? pBuf->Text() : s_szEmpty;
    }
    size_type length() const { return pBuf ? pBuf->ulLen : 0; }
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
    bool make_room(size_type cb);
    bool make_writable();
    bool replace_range(size_type ofs, size_type cbOld, const char *pNew, size_type cbNew);
    void append_bytes(const char *p, size_type n);
    bool points_inside(const char *p) const;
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
