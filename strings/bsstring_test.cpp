/*
 * Checks the copy-on-write string against fixed expected texts, positions and counts, from sharing
 * and searching to editing, word extraction and formatting. Texts are mainly compared through
 * Bytes(), while sharing and the cached shift table, which do not show in the text, are checked
 * through QueryBuffer() by comparing pointers, share counts and flags. Rules with many edge cases
 * are laid out as tables, and a loop streams the inputs into the failure message. Several tests go
 * on with the string left by the previous step, so the statements inside a test depend on their
 * order; the tests themselves share no mutable state.
 */
#include "strings/bsstring.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const BSString::size_type npos = BSString::npos;

// Copies by length instead of stopping at the terminator, so a stray or lost NUL byte makes a
// comparison fail. Comparing c_str() alone would miss it.
std::string Bytes(const BSString &s)
{
    return std::string(s.c_str(), s.length());
}

TEST(BSRootTest, ClassRecordsNameTheMostDerivedClassAndChainToTheRoot)
{
    BSString s("x");
    EXPECT_STREQ(s.QueryClassName(), "BSString");
    EXPECT_TRUE(s.DerivesFrom(&BSString::tClass));
    EXPECT_TRUE(s.DerivesFrom(&BSStringBase::tClass));
    EXPECT_TRUE(s.IsA(BSRoot::tClass));
    // The buffer's class stands outside the string's chain: a string holds a buffer but does not
    // derive from it, and the reverse check below must fail as well.
    EXPECT_FALSE(s.DerivesFrom(&BSStringBuf::tClass));
    EXPECT_STREQ(s.QueryBuffer()->QueryClassName(), "BSStringBuf");
    EXPECT_FALSE(s.QueryBuffer()->IsA(BSStringBase::tClass));
    EXPECT_EQ(BSRoot::tClass.pParentClass, nullptr);
    EXPECT_EQ(BSString::tClass.pParentClass, &BSStringBase::tClass);
}

TEST(BSStringTest, CopiesShareUntilOneOfThemIsModified)
{
    BSString a("text");
    BSString b(a), c;
    c = b;
    ASSERT_EQ(a.QueryBuffer(), b.QueryBuffer());
    ASSERT_EQ(a.QueryBuffer(), c.QueryBuffer());
    // cShared counts the sharers beyond the first, so three strings on one buffer give 2, not 3.
    EXPECT_EQ(a.QueryBuffer()->cShared, 2u);

    // Appending must first detach b. The old buffer loses one sharer (2 to 1) and b's new private
    // buffer starts at 0.
    b += " more";
    EXPECT_EQ(Bytes(a), "text");
    EXPECT_EQ(Bytes(b), "text more");
    EXPECT_NE(a.QueryBuffer(), b.QueryBuffer());
    EXPECT_EQ(a.QueryBuffer()->cShared, 1u);
    EXPECT_EQ(b.QueryBuffer()->cShared, 0u);

    // Erasing also has to detach, although the text only gets shorter. Afterwards a is the sole
    // owner, so its count falls to 0 and its text still has the first letter.
    c.erase(0, 1);
    EXPECT_EQ(Bytes(a), "text");
    EXPECT_EQ(Bytes(c), "ext");
    EXPECT_EQ(a.QueryBuffer()->cShared, 0u);
}

TEST(BSStringTest, EmptyStringsWithAndWithoutBuffer)
{
    BSString none, nul((const char *)nullptr), lit(""), range("ab" + 1, "ab" + 1);
    // However a string became empty, it must answer alike: a readable terminator from c_str(),
    // length 0, and 0 for an index that is already out of range.
    for (const BSString *p : { &none, &nul, &lit, &range })
    {
        EXPECT_STREQ(p->c_str(), "");
        EXPECT_EQ(p->length(), 0u);
        EXPECT_EQ((*p)[0], 0);
    }
    EXPECT_EQ(none.QueryBuffer(), nullptr);
    EXPECT_EQ(nul.QueryBuffer(), nullptr);
    EXPECT_EQ(range.QueryBuffer(), nullptr);
    EXPECT_EQ(lit.QueryBuffer(), nullptr);   // an empty text takes no memory
}

TEST(BSStringTest, RangeKeepsNulBytesAndIndexIsUnsigned)
{
    const char ab[] = "a\0\xE1";
    // The explicit end takes three bytes, including the NUL in the middle, and leaves out the
    // array's own terminator. The const char * constructor would have stopped after "a".
    BSString s(ab, ab + 3);
    EXPECT_EQ(s.size(), 3u);
    EXPECT_EQ(s[1], 0);
    // Holds because operator[] returns unsigned char; with a signed char the byte 0xE1 would come
    // back as -31.
    EXPECT_EQ(s[2], 0xE1);
    EXPECT_EQ(s[3], 0);
    EXPECT_EQ(s[npos], 0);
}

TEST(BSStringTest, SubstringRules)
{
    struct Case { BSString::size_type ofs, count; const char *pcszExpect; };
    const Case aCases[] = {
        { 2, 0, "cdef" },            // a count of 0 is the rest, not nothing
        { 2, npos, "cdef" },
        { 2, 3, "cde" },
        { 4, 100, "ef" },
        { 5, 0xFFFFFFFEu, "f" },     // ofs + count overflows 32 bits
        { 6, 1, "" },
        { 100, npos, "" },
        { 0, 6, "abcdef" },
    };
    // In the overflow case, 5 + 0xFFFFFFFE wraps to 3 in 32 bits, which looks like an end inside
    // the six-byte text. The count therefore has to be limited against what is left after ofs
    // (here 1), not by testing the sum.
    BSString s("abcdef");
    for (const Case &c : aCases)
    {
        BSString sub = s.substr(c.ofs, c.count);
        EXPECT_EQ(Bytes(sub), c.pcszExpect) << c.ofs << "," << c.count;
        // A counted substring gets its own buffer even when it covers the whole text, as { 0, 6 }
        // does. Of the calls here, only offset 0 with npos, checked after the loop, shares the
        // source's buffer.
        EXPECT_NE(sub.QueryBuffer(), s.QueryBuffer());
    }
    EXPECT_EQ(s.substr(0, npos).QueryBuffer(), s.QueryBuffer());

    // the rest of the string ends at an embedded NUL, a counted one does not
    const char z[] = "ab\0cd";
    BSString n(z, z + 5);
    EXPECT_EQ(Bytes(n.substr(1, npos)), "b");
    // The expected value needs an explicit length of 3, since a std::string built from the bare
    // literal would end at the NUL and hold just "b".
    EXPECT_EQ(Bytes(n.substr(1, 3)), std::string("b\0c", 3));
}

// Markers found where their first byte comes often without the rest, or
// only once: before, at and after the few probes of the quick search, at
// the very end, and behind an embedded NUL of a counted text.
TEST(BSStringTest, FindTextAmongFalseStarts)
{
    // Each false start adds two bytes, so the real marker begins at 2 * cFalse. With cFalse 1 the
    // text is "@x@@x" and "@@" is found at 2.
    for (size_t cFalse : {0u, 1u, 7u, 8u, 9u, 30u})
    {
        std::string str;   // cFalse times an "@" without a second one
        for (size_t i = 0; i < cFalse; ++i)
            str += "@x";
        BSString s(str.c_str());
        EXPECT_EQ(s.find("@@"), BSString::npos) << cFalse;
        BSString t((str + "@@x").c_str());
        EXPECT_EQ(t.find("@@"), str.size()) << cFalse;
        EXPECT_EQ(t.find("@@x"), str.size()) << cFalse;
        // Starting one byte into the marker leaves only "@x", too short for "@@x". The next search
        // finds "@x" at that same place, because the first "@" is followed by another "@".
        EXPECT_EQ(t.find("@@x", str.size() + 1), BSString::npos) << cFalse;
        EXPECT_EQ(t.find("@x", str.size()), str.size() + 1) << cFalse;
    }
    const char z[] = "a@b\0@@";
    // Six bytes are taken: a, @, b, NUL, @, @. The search must cross the NUL to reach 4, yet count
    // it as a byte, so "b@" is not found across it.
    BSString n(z, z + 6);
    EXPECT_EQ(n.find("@@"), 4u);
    EXPECT_EQ(n.find("@@", 5), BSString::npos);
    EXPECT_EQ(n.find("b@"), BSString::npos);
}

TEST(BSStringTest, Searches)
{
    // The table holds results already computed from these strings. In "abcabc", rfind('a', 2)
    // looks through the tail "cabc" and gives 3. Offset 6, the length, means an empty tail and
    // npos, while 7 lies beyond the end and searches the whole string. Empty patterns are never
    // found, unlike with std::string.
    BSString s("abcabc"), pat("ca"), none;
    struct Case { BSString::size_type got, expect; const char *pcszWhat; };
    const Case aCases[] = {
        { s.find('c'), 2, "find c" },
        { s.find('c', 3), 5, "find c from 3" },
        { s.find('\0'), npos, "find NUL" },
        { s.find("b", 6), npos, "find at length" },
        { s.find("bc", 2), 4, "find psz" },
        { s.find(""), npos, "find empty psz" },
        { s.find((const char *)nullptr), npos, "find null" },
        { s.find(pat), 2, "find BSString" },
        { s.find(pat, 3), npos, "find BSString past it" },
        { s.find(none), npos, "find empty BSString" },
        { none.find('a'), npos, "find in empty" },
        { s.rfind('a', 2), 3, "rfind in tail" },
        { s.rfind('a', 4), npos, "rfind nothing in tail" },
        { s.rfind('a', npos), 3, "rfind whole" },
        { s.rfind('a', 7), 3, "rfind beyond end" },
        { s.rfind('a', 0), 3, "rfind from 0" },
        { s.rfind('a', 6), npos, "rfind at length" },
        { s.rfind('\0'), npos, "rfind NUL" },
        { none.rfind('a'), npos, "rfind in empty" },
        { s.find_first_of("xc", 1), 2, "first_of" },
        { s.find_first_of("x"), npos, "first_of none" },
        { s.find_first_of(""), npos, "first_of empty set" },
        { s.find_first_not_of("ab"), 2, "first_not_of set" },
        { s.find_first_not_of("abc"), npos, "first_not_of all" },
        { s.find_first_not_of((const char *)nullptr), npos, "first_not_of null" },
        { s.find_first_not_of('a'), 1, "first_not_of char" },
        { s.find_first_not_of('c', 5), npos, "first_not_of char at end" },
    };
    for (const Case &c : aCases)
        EXPECT_EQ(c.got, c.expect) << c.pcszWhat;
}

TEST(BSStringTest, PatternShiftTableIsReusedAndDiscardedOnChange)
{
    BSString text("one two three two"), pat("two");
    ASSERT_EQ(text.find(pat), 4u);
    // The table belongs to the pattern's buffer, not to the searched text. This pointer serves for
    // the checks as long as pat keeps that buffer, which ends with the append further down.
    const BSStringBuf *pBuf = pat.QueryBuffer();
    ULONG *pTable = pBuf->QueryCachedShiftTable();
    ASSERT_NE(pTable, nullptr);
    EXPECT_TRUE(pBuf->IsShiftTableValid());
    // A shift is the pattern length minus the last index of the byte: 3 - 0 for 't'. A byte that
    // is not in the pattern shifts past it entirely, by 3 + 1 = 4.
    EXPECT_EQ(pTable['t'], 3u);
    EXPECT_EQ(pTable['x'], 4u);

    // A table that is reused, not rebuilt, keeps a planted entry: shifting
    // by 1 on 'x' still finds the same occurrence, just more slowly.
    pTable['x'] = 1;
    EXPECT_EQ(text.find(pat, 5), 14u);
    EXPECT_EQ(pBuf->QueryCachedShiftTable(), pTable);
    // Rebuilding the table would have put the 4 back, so the surviving 1 proves reuse; an equal
    // pointer alone would not, as the same memory could have been refilled.
    EXPECT_EQ(pTable['x'], 1u);

    // a copy of the pattern uses the same table
    BSString copy(pat);
    EXPECT_EQ(text.find_whole_word(copy, 0, " ", " "), 4u);
    EXPECT_EQ(pTable['x'], 1u);

    // The copy still shares the buffer, so pat moves to a new one that has no table yet. The old
    // table stays with the copy.
    pat += "s";
    EXPECT_EQ(pat.QueryBuffer()->QueryCachedShiftTable(), nullptr);
    EXPECT_FALSE(pat.QueryBuffer()->IsShiftTableValid());
    EXPECT_EQ(text.find(pat), npos);
    // The search for "twos" finds nothing but still has to build and keep the new table.
    EXPECT_TRUE(pat.QueryBuffer()->IsShiftTableValid());
}

TEST(BSStringTest, Comparisons)
{
    BSString empty, lit(""), abc("abc"), abd("abd"), high("\xE1");
    EXPECT_EQ(empty.compare((const char *)nullptr), 0);
    // A null pointer equals an empty string, but a real "" compares greater than one without a
    // buffer. Two empty BSStrings are equal, so the result depends on the overload used.
    EXPECT_EQ(empty.compare(""), -1);
    EXPECT_EQ(lit.compare(""), -1);
    EXPECT_EQ(empty.compare(lit), 0);
    EXPECT_EQ(empty.compare(abc), -1);
    EXPECT_EQ(abc.compare(empty), 1);
    EXPECT_EQ(abc.compare((const char *)nullptr), 1);
    EXPECT_EQ(abc.compare(abc.c_str()), 0);
    EXPECT_LT(abc.compare(abd), 0);
    EXPECT_GT(abd.compare("abc"), 0);
    // As unsigned bytes, 0xE1 is 225 and 'z' is 122. With signed char the order would be reversed.
    EXPECT_GT(high.compare("z"), 0);   // bytes compare unsigned
    EXPECT_EQ(abd.compare(0, 2, BSString("ab")), 0);
    EXPECT_EQ(abd.compare(1, npos, BSString("bd")), 0);

    // These lines go through the three operand forms of == and of !=, then operator<, since each
    // is a separate function.
    EXPECT_TRUE(abc == BSString("abc"));
    EXPECT_TRUE(abc == "abc");
    EXPECT_TRUE("abc" == abc);
    EXPECT_TRUE(abc != "ab");
    EXPECT_TRUE("abd" != abc);
    EXPECT_TRUE(abc != abd);
    EXPECT_TRUE(abc < abd);
    EXPECT_FALSE(abd < abc);
    EXPECT_TRUE(empty < abc);
}

TEST(BSStringTest, AppendAndConcatenate)
{
    BSString s;
    s += "ab";
    s += 'c';
    // A zero character, a null pointer and an empty string must add nothing. A stored NUL would
    // show up in Bytes() as an extra byte.
    s += '\0';
    s += (const char *)nullptr;
    s += BSString();
    s.append(BSString("de"));
    EXPECT_EQ(Bytes(s), "abcde");
    EXPECT_EQ(Bytes("<" + s + ">"), "<abcde>");
    EXPECT_EQ(Bytes(s + s), "abcdeabcde");

    // appending a string to itself, or a tail of its own text
    s.append(s);
    EXPECT_EQ(Bytes(s), "abcdeabcde");
    // The source points into the string's own buffer, at the final "de". Growing may move that
    // buffer, so the append must not read from the old address afterwards.
    s.append(s.c_str() + 8);
    EXPECT_EQ(Bytes(s), "abcdeabcdede");

    // many small appends keep every byte
    BSString big;
    std::string ref;
    for (int i = 0; i < 5000; ++i)
    {
        char c = (char)('a' + i % 26);
        big += c;
        ref += c;
    }
    EXPECT_EQ(Bytes(big), ref);
}

TEST(BSStringTest, Assignments)
{
    BSString s("hello world");
    s.assign(s.c_str() + 6);              // source inside the string itself
    EXPECT_EQ(Bytes(s), "world");
    // Source and target are the same object, so the three bytes from offset 1 must be taken before
    // the old text "world" is given up.
    s.assign(s, 1, 3);
    EXPECT_EQ(Bytes(s), "orl");
    const char r[] = "xyz";
    s.assign(r, r + 2);
    EXPECT_EQ(Bytes(s), "xy");
    s = "";
    EXPECT_EQ(s.length(), 0u);
    s = (const char *)nullptr;
    EXPECT_EQ(s.QueryBuffer(), nullptr);
    BSString t("t");
    s = t;
    // Self-assignment must neither add a sharer nor drop the buffer: s and t are still two owners,
    // hence a count of 1.
    s = s;
    EXPECT_EQ(t.QueryBuffer()->cShared, 1u);
}

TEST(BSStringTest, Erase)
{
    struct Case { BSString::size_type ofs, count; const char *pcszExpect; };
    const Case aCases[] = {
        { 2, 100, "ab" }, { 2, npos, "ab" }, { 1, 2, "adef" },
        { 0, 6, "" }, { 6, 1, "abcdef" }, { 1, 0, "abcdef" },
    };
    for (const Case &c : aCases)
    {
        // The second string shares the buffer, so an erase that wrote in place would damage it. A
        // count of 0 removes nothing here, whereas in substr() it means the rest.
        BSString s("abcdef"), keep(s);
        s.erase(c.ofs, c.count);
        EXPECT_EQ(Bytes(s), c.pcszExpect) << c.ofs << "," << c.count;
        EXPECT_EQ(Bytes(keep), "abcdef");
    }
    BSString s("abcdef");
    s.erase(0, npos);
    // Erasing everything with npos gives up the buffer instead of keeping one of length 0.
    EXPECT_EQ(s.QueryBuffer(), nullptr);
}

TEST(BSStringTest, Replace)
{
    struct Case { BSString::size_type ofs, count; const char *pcszWith, *pcszExpect; };
    const Case aCases[] = {
        { 1, 3, "EY", "hEYo" },
        { 1, npos, "i", "hi" },
        { 5, 0, "!", "hello!" },
        { 0, 5, "", "" },
        { 1, 5, "x", "hello" },      // range past the end: unchanged
        { 6, 0, "x", "hello" },      // offset past the end: unchanged
    };
    // npos reaches to the end, but an ordinary count must fit: 1 + 5 exceeds the length 5, so the
    // call changes nothing rather than being cut short. Offset 5 with count 0 is still valid and
    // appends.
    for (const Case &c : aCases)
    {
        BSString s("hello"), keep(s);
        s.replace(c.ofs, c.count, BSString(c.pcszWith));
        EXPECT_EQ(Bytes(s), c.pcszExpect) << c.ofs << "," << c.count;
        EXPECT_EQ(Bytes(keep), "hello");
    }
    BSString s("ab");
    // Inserts "ab" between its own two letters, giving a, ab, b. The source has to survive while
    // its bytes are being shifted.
    s.replace(1, 0, s);
    EXPECT_EQ(Bytes(s), "aabb");
    BSString empty;
    empty.replace(0, 0, BSString("x"));
    // A string without a buffer stays empty even for an insertion at offset 0, unlike the
    // insertion at the end of "hello" above.
    EXPECT_EQ(empty.length(), 0u);
}

TEST(BSStringTest, FindReplaceContinuesBehindTheInsertedText)
{
    BSString s("a<b<c"), keep(s), lt("&lt;");
    size_t ofs = 0;
    std::vector<BSString::size_type> results;
    BSString::size_type r;
    // The call itself advances ofs, so the loop needs no arithmetic. The first "<" at 1 gives 1 +
    // 4 = 5; the second has moved to 6 and gives 10. The final failing call leaves ofs at 10.
    while ((r = s.find_replace("<", lt, &ofs)) != npos)
        results.push_back(r);
    EXPECT_EQ(Bytes(s), "a&lt;b&lt;c");
    EXPECT_EQ(results, (std::vector<BSString::size_type>{ 5, 10 }));
    EXPECT_EQ(ofs, 10u);
    EXPECT_EQ(Bytes(keep), "a<b<c");

    // the replacement contains the pattern: never matched again
    BSString a("aaa"), aa("aa"), pa("a");
    // The offset still holds 10 from the first loop, which is beyond the end of "aaa", so it must
    // be reset before searching another string.
    ofs = 0;
    results.clear();
    while ((r = a.find_replace(pa, aa, &ofs)) != npos)
        results.push_back(r);
    EXPECT_EQ(Bytes(a), "aaaaaa");
    EXPECT_EQ(results, (std::vector<BSString::size_type>{ 2, 4, 6 }));
}

TEST(BSStringTest, FindReplaceEdgeCases)
{
    BSString s("abc"), empty;
    size_t ofs = 3;
    EXPECT_EQ(s.find_replace("c", empty, &ofs), npos);      // offset at length
    ofs = 0;
    EXPECT_EQ(s.find_replace("", empty, &ofs), npos);
    EXPECT_EQ(s.find_replace(empty, empty, &ofs), npos);
    EXPECT_EQ(s.find_replace("x", empty, &ofs), npos);
    EXPECT_EQ(ofs, 0u);
    EXPECT_EQ(s.find_replace("b", empty, &ofs), 1u);        // empty with deletes
    EXPECT_EQ(Bytes(s), "ac");
    // the whole text replaced by nothing reports npos
    ofs = 0;
    // npos here does not mean that nothing happened: the text was replaced and became empty. A
    // caller needing to know must look at the length as well.
    EXPECT_EQ(s.find_replace(BSString("ac"), empty, &ofs), npos);
    EXPECT_EQ(s.length(), 0u);
    // pattern and replacement may be the string itself
    BSString t("xy");
    ofs = 0;
    // Pattern, replacement and target are one object, so both arguments must stay readable while
    // the target changes. The result is 0 + 2, just behind the inserted text.
    EXPECT_EQ(t.find_replace(t, t, &ofs), 2u);
    EXPECT_EQ(Bytes(t), "xy");
}

TEST(BSStringTest, NormalizeSpaces)
{
    const char *aCases[][2] = {
        { "\r\n  int   x ;\n", "int x ;" },
        { " a b ", "a b" },
        { "x\r\ny", "x y" },
        { "   ", "" },
        { "a\t b", "a\t b" },
        { "a", "a" },
        { "a ", "a" },
    };
    // A tab is not treated as a blank, so "a\t b" stays as it is. CR and LF each become a blank
    // first, and the pair then shrinks to one.
    for (const auto &c : aCases)
    {
        BSString s(c[0]);
        s.normalize_spaces();
        EXPECT_EQ(Bytes(s), c[1]) << "[" << c[0] << "]";
    }
    BSString none;
    none.normalize_spaces();
    EXPECT_EQ(none.length(), 0u);
}

TEST(BSStringTest, NthWord)
{
    // The end set has ':', '&' and the apostrophe, which the begin set lacks. In "int f::g(x)",
    // "f" ends at the colon at 5; that colon begins the next word and is ended by the one at 6,
    // which begins ":g".
    const char *pcszBegin = "\r\n ()/\\-,.;*", *pcszEnd = "\r\n ()/\\-,.:;*&'";
    struct Case { const char *pcszText; ULONG index; const char *pcszBegin, *pcszEnd, *pcszWord; };
    const Case aCases[] = {
        { "alpha beta gamma", 0, " ", " ", "alpha" },
        { "alpha beta gamma", 1, " ", " ", "beta" },
        { "alpha beta gamma", 2, " ", " ", "gamma" },
        { "alpha beta gamma", 3, " ", " ", nullptr },
        { "  lead  trail  ", 1, " ", " ", "trail" },
        // ':' ends a word but does not begin one: it starts the next word
        { "int f::g(x)", 1, pcszBegin, pcszEnd, "f" },
        { "int f::g(x)", 2, pcszBegin, pcszEnd, ":" },
        { "int f::g(x)", 3, pcszBegin, pcszEnd, ":g" },
        { "int f::g(x)", 4, pcszBegin, pcszEnd, "x" },
        { "   ", 0, " ", " ", nullptr },
    };
    for (const Case &c : aCases)
    {
        // The preset text shows whether a failed call touched the target.
        BSString s(c.pcszText), t("unchanged");
        BOOL f = s.nth_word(c.index, t, 0, c.pcszBegin, c.pcszEnd);
        if (c.pcszWord)
        {
            EXPECT_TRUE(f) << c.pcszText << " #" << c.index;
            EXPECT_EQ(Bytes(t), c.pcszWord) << c.pcszText << " #" << c.index;
        }
        else
        {
            EXPECT_FALSE(f) << c.pcszText << " #" << c.index;
            EXPECT_EQ(Bytes(t), "unchanged");
        }
    }
    BSString s("one two"), t;
    // Offset 3 is the blank after "one", and words are counted from there, so index 0 is "two".
    EXPECT_TRUE(s.nth_word(0, t, 3, " ", " "));
    EXPECT_EQ(Bytes(t), "two");
    // The word has to be copied out before the string's own text is replaced by it.
    EXPECT_TRUE(s.nth_word(1, s, 0, " ", " "));   // target is the string itself
    EXPECT_EQ(Bytes(s), "two");
}

TEST(BSStringTest, FindWholeWordSkipsDoubledDelimiters)
{
    const char *pcszBegin = "\r\n ()/\\-,.;*", *pcszEnd = "\r\n ()/\\-,.:;*&'";
    struct Case { const char *pcszText; BSString::size_type ofs, expect; };
    const Case aCases[] = {
        { "foo::bar", 0, npos },
        { "foo: bar", 0, 0 },
        { "foo", 0, 0 },
        { "xfoo foo", 0, 5 },
        { "foo.. foo.", 0, 6 },
        { "foo foo", 1, 4 },
        { "foox", 0, npos },
        { "(foo)", 0, 1 },
        { "foo", 3, npos },
    };
    BSString word("foo");
    // In "foo::bar" the match at 0 is followed by a doubled delimiter and is rejected, while the
    // single colon in "foo: bar" is accepted. In "foo.. foo." the search goes on past the doubled
    // dots and finds the word at 6.
    for (const Case &c : aCases)
        EXPECT_EQ(BSString(c.pcszText).find_whole_word(word, c.ofs, pcszBegin, pcszEnd), c.expect)
            << c.pcszText;
    EXPECT_EQ(BSString("foo").find_whole_word(BSString(), 0, " ", " "), npos);
}

TEST(BSStringTest, AssignPrintfNeverTruncates)
{
    BSString s;
    EXPECT_EQ(s.assign_printf("%s-%03lX", "xi", 10ul), 6u);
    EXPECT_EQ(Bytes(s), "xi-00A");
    for (size_t n : { (size_t)4999, (size_t)5000, (size_t)12345 })
    {
        std::string ref(n, 'q');
        // The returned count and the stored text are both checked, since a correct count could
        // still come with a text that was cut off.
        EXPECT_EQ(s.assign_printf("%s", ref.c_str()), n);
        EXPECT_EQ(Bytes(s), ref);
    }
    // An empty result must also replace the long text left by the loop, not leave it standing.
    EXPECT_EQ(s.assign_printf("%s", ""), 0u);
    EXPECT_EQ(s.length(), 0u);
}

}   // namespace
