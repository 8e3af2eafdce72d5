#include "quillet/format.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "quillet/model.h"
#include "quillet/run.h"

namespace {

std::string Bytes(const BSString &s)
{
    return std::string(s.c_str(), s.length());
}

std::string Entities(const char *pcsz)
{
    BSString s(pcsz);
    ReplaceEntities(s);
    return Bytes(s);
}

std::string Paragraphs(const char *pcsz)
{
    BSString s(pcsz);
    FormatParagraphs(s);
    return Bytes(s);
}

TEST(ReplaceEntitiesTest, EscapesKeepsTagsAndConvertsLetters)
{
    const char *aCases[][2] = {
        { "a < b > c", "a &lt; b &gt; c" },
        { "&amp; & x&lt;", "&amp; & x&lt;" },
        { "<B>bold</B> <I>it</I>", "<b>bold</b> <I>it</I>" },
        { "<b>x</b> <i>", "&lt;b&gt;x&lt;/b&gt; &lt;i&gt;" },
        { "<<B>>", "&lt;<b>&gt;" },
        { "\x84\x94\x81\x8E\x99\x9A\xE1", "&auml;&ouml;&uuml;&Auml;&Ouml;&Uuml;&szlig;" },
        { "(C) 2026 (c)", "&copy; 2026 (c)" },
        { "a@@@@amp@@@@b", "a&b" },
        // a parking marker found across the border of an inserted one
        { "&BBB<B>", "@@@@amp<b>BBB@@@@" },
        { "x@<B>@ &(C)", "x@<b>@ &&copy;" },
        { "plain_name(int)", "plain_name(int)" },
        { "", "" },
    };
    for (const auto &c : aCases)
        EXPECT_EQ(Entities(c[0]), c[1]) << c[0];
}

TEST(ReplaceEntitiesTest, ManyOccurrencesAreAllReplaced)
{
    std::string in, out;
    for (int i = 0; i < 20000; ++i)
    {
        in += "a<";
        out += "a&lt;";
    }
    EXPECT_EQ(Entities(in.c_str()), out);
}

TEST(FormatDefinitionTest, CrBeforeLfBecomesBlankThenEntities)
{
    BSString s("class A\r\n{\r\n  int a<b>;\r\r\n};\r");
    FormatDefinition(s);
    EXPECT_EQ(Bytes(s), "class A \n{ \n  int a&lt;b&gt;;\r \n};\r");
    // code: no tag is kept, an "&" before a letter is escaped
    s = "class B : public A<B> { int f(int &r) { return a&&b; } }; // (C) \x84";
    FormatDefinition(s);
    EXPECT_EQ(Bytes(s), "class B : public A&lt;B&gt; { int f(int &amp;r) { return a&&amp;b; } }; "
                        "// &copy; &auml;");
}

TEST(EscapeCodeTest, AnglesAlwaysAmpersandsBeforeLettersDigitsHash)
{
    const char *aCases[][2] = {
        { "std::vector<std::string>", "std::vector&lt;std::string&gt;" },
        { "Map<B> <I>", "Map&lt;B&gt; &lt;I&gt;" },
        { "a&&b &x &7 &#65; &amp;", "a&&amp;b &amp;x &amp;7 &amp;#65; &amp;amp;" },
    };
    for (const auto &c : aCases)
    {
        BSString s(c[0]);
        EXPECT_TRUE(EscapeCode(s)) << c[0];
        EXPECT_EQ(Bytes(s), c[1]);
    }
    // nothing to do: the text stays as it is, "(C)" and umlauts too
    for (const char *pcsz : { "", "&", "x&", "int & r", "f(const A &, B&)", "x && y", "(C) \x84", "a &= b" })
    {
        BSString s(pcsz);
        EXPECT_FALSE(EscapeCode(s)) << pcsz;
        EXPECT_EQ(Bytes(s), pcsz);
    }
    // a NUL inside is kept, and what follows it is escaped all the same
    BSString s("a\0<", "a\0<" + 3);
    EXPECT_TRUE(EscapeCode(s));
    EXPECT_EQ(Bytes(s), std::string("a\0&lt;", 6));
}

TEST(FormatParagraphsTest, ListsParagraphsAndPreformattedBlocks)
{
    const char *aCases[][2] = {
        // text at the list markers' indentation after an empty line ends the list
        { "\n*      --item1\n*          cont\n*\n*      --item2\n*\n*      last\n",
          "\n<ul><li>item1\ncont\n\n<p><li>item2\n\n</ul>last\n" },
        // deeper text continues the item; the list closes at the end
        { "\n*      --item1\n*          cont\n*\n*      --item2\n*\n*          last\n",
          "\n<ul><li>item1\ncont\n\n<p><li>item2\n\n<p>last\n</ul>\n" },
        { "\n * one\n *\n * two\n ", "\none\n\n<p>two\n" },
        // a line of blanks without asterisk separates paragraphs too
        { "\n * a\n   \n * b", "\na\n\n<p>b" },
        // consecutive "+" lines form one block and keep their blanks
        { "\n+  int x;\n+  int y;\n * after\n", "\n<pre>  int x;\n  int y;\n</pre>after\n" },
        // a preformatted line never starts a paragraph
        { "\n* a\n*\n+ code\n", "\na\n\n<pre> code\n</pre>" },
        { "\n+\n", "\n<pre>\n</pre>" },
        { "plain text", "\nplain text" },
        { "\n*  --only\n", "\n<ul><li>only\n</ul>\n" },
        { "\n * x\n *", "\nx\n\n" },
        { "", "" },
    };
    for (const auto &c : aCases)
        EXPECT_EQ(Paragraphs(c[0]), c[1]) << c[0];
}

TEST(FormatCommentTest, DescriptionStartsBehindTheTagLine)
{
    QuilletRun run;
    const char *aCases[][2] = {
        { "/*\n *@@ foo:\n *      does things <fast>.\n *\n *      Second.\n */",
          "\nDoes things &lt;fast&gt;.\n\n<p>Second.\n" },
        // without a colon the comment's own first line is kept
        { "/* plain comment\n * more\n */", "\n/* plain comment\nmore\n" },
        // a colon without a line end behind it: taken from the very start
        { "/* a: b */", "\n/* a: b " },
        // a description starting with a list is not capitalised
        { "/*\n *@@ x:\n *  --item\n */", "\n<ul><li>item\n</ul>\n" },
        { "/*\n *@@ x:\n */", "\n" },
        { "/*@@ x: */", "\n/*@@ x: " },
        { "", "" },
    };
    for (const auto &c : aCases)
        EXPECT_EQ(Bytes(FormatComment(run, BSString(c[0]))), c[1]) << c[0];
}

TEST(FormatCommentTest, WarningForUnterminatedCommentAndTraceAtLevel5)
{
    QuilletRun run;
    BSString strOut("old");
    testing::internal::CaptureStdout();
    FormatComment(run, strOut, BSString("/* oops:\n * text"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nWARNING: invalid comment found.\n");
    EXPECT_EQ(strOut.length(), 0u);

    ULONG ulOld = run.ulVerbosity;
    run.ulVerbosity = 5;
    testing::internal::CaptureStdout();
    FormatComment(run, strOut, BSString("/* a */"));
    run.ulVerbosity = ulOld;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nFormatting comment /* a */\n");
    EXPECT_EQ(Bytes(strOut), "\n/* a ");
}

// ---------------------------------------------------------------------------
// Automatic links
// ---------------------------------------------------------------------------

// One set of entities for the whole program, created in the order the
// analysis would create them; classes join run.Declarations last, as class
// hierarchy resolution appends them.
class CrossLinkTest : public testing::Test
{
protected:
    // One model for the whole suite.
    static inline QuilletRun *s_pRun = nullptr;
    QuilletRun &run = *s_pRun;

    static void SetUpTestSuite()
    {
        s_pRun = new QuilletRun;
        QuilletRun &run = *s_pRun;
        QLSourceFile *pMain = new QLSourceFile(run, "main.c", "", 0, nullptr);
        pMain->cDeclarations = 1;
        run.SourceFiles.Append(pMain);
        QLSourceFile *pHeader = new QLSourceFile(run, "util.h", "", 1, pMain);
        pHeader->cDeclarations = 1;
        run.SourceFiles.Append(pHeader);

        QLList<QLArgument> Args1, Args2;
        run.Add(new QLFunction(pMain, "xsInit", "xsInit(PXSTRING, ULONG)", "void",
                       "(PXSTRING, ULONG)", Args1));                 // xf000000
        run.Add(new QLDefine(pMain, "ULONG"));                                // xd000001
        run.Add(new QLFunction(pMain, "f", "f()", "int", "()", Args2));       // xf000002
        run.Add(new QLGlossary(pMain, "thread", "Threads", "/* x */"));       // xg000003
        run.Add(new QLDefine(pMain, "BUF"));                                  // xd000004
        QLClass *pNode = run.Add(new QLClass(pMain, "Node", "Node", "struct Node {};"));  // xc000005
        run.Add(new QLTypedef(pMain, "NODE", pNode));                         // xy000006
        run.Declarations.Append(pNode);
    }

    static void TearDownTestSuite()
    {
        delete s_pRun;
        s_pRun = nullptr;
    }

    static std::string Links(const char *pcszText, const char *pcszSelf = nullptr)
    {
        QuilletRun &run = *s_pRun;
        BSString s(pcszText), strSelf(pcszSelf);
        InsertCrossLinks(run, s, pcszSelf ? &strSelf : nullptr);
        return Bytes(s);
    }
};

TEST_F(CrossLinkTest, KeysAreLinkedAsWholeWords)
{
    const char *aCases[][2] = {
        // a later key is found inside the link text of an earlier one
        { "Calls xsInit(PXSTRING, ULONG) here.",
          "Calls <a href=\"xf000000.htm\">xsInit(PXSTRING, "
          "<a href=\"xd000001.htm\">ULONG</A>)</A> here." },
        // a function without its parameter list stays plain text
        { "xsInit, ULONG, ULONG.",
          "xsInit, <a href=\"xd000001.htm\">ULONG</A>, <a href=\"xd000001.htm\">ULONG</A>." },
        // a short function key carries an extra "()"
        { "f() and f()()", "f() and <a href=\"xf000002.htm\">f()</A>" },
        { "See @thread.", "See <a href=\"xg000003.htm\">Threads</A>." },
        { "thread", "thread" },
        // a typedef leads to its class's page
        { "A NODE or Node::Next.", "A <a href=\"xc000005.htm\">NODE</A> or Node::Next." },
        { "(Node).", "(<a href=\"xc000005.htm\">Node</A>)." },
        { "BUF.. BUF_SIZE BUFX xBUF BUF", "BUF.. BUF_SIZE BUFX xBUF <a href=\"xd000004.htm\">BUF</A>" },
        // documented files only; a header counts only with -H
        { "See main.c, util.h.", "See <a href=\"xi000.htm\">main.c</A>, util.h." },
        { "", "" },
    };
    for (const auto &c : aCases)
        EXPECT_EQ(Links(c[0]), c[1]) << c[0];

    run.fHeadersInIndex = TRUE;
    EXPECT_EQ(Links("util.h"), "<a href=\"xi001.htm\">util.h</A>");
    run.fHeadersInIndex = FALSE;
}

TEST_F(CrossLinkTest, SelfNameIsUnderlined)
{
    EXPECT_EQ(Links("ULONG is ULONG, BUF", "ULONG"),
              "<U>ULONG</U> is <U>ULONG</U>, <a href=\"xd000004.htm\">BUF</A>");
    // the self name is compared with the key, so a short function's own
    // name does not match its key
    EXPECT_EQ(Links("f()()", "f()"), "<a href=\"xf000002.htm\">f()</A>");
    EXPECT_EQ(Links("f()()", "f()()"), "<U>f()</U>");
    EXPECT_EQ(Links("Node", "Node"), "<U>Node</U>");
}

// The in-place method, step by step: replace an occurrence, then search the
// changed text from behind the inserted link.
std::string ReplaceInPlace(std::string strText, const BSString &strKey, const BSString &strLink)
{
    BSString s(strText.c_str());
    for (BSString::size_type pos = s.find_whole_word(strKey, 0, G_pcszLinkBeginChars,
                                                     G_pcszLinkEndChars);
         pos != BSString::npos;
         pos = s.find_whole_word(strKey, pos + strLink.length(), G_pcszLinkBeginChars,
                                 G_pcszLinkEndChars))
        s.replace(pos, strKey.length(), strLink);
    return Bytes(s);
}

TEST(ReplaceWholeWordsTest, SamePlacesAsReplacingInPlace)
{
    // Keys that begin with an end character and end with a begin character
    // can follow each other directly; behind an inserted link the byte
    // before the next one is ">", which is not a word border.
    const char *apcszKeys[] = { "ab", "-a-", "a.", "(a)" };
    const char acAlphabet[] = "ab-.():; ";
    std::mt19937 rng(7);
    for (const char *pcszKey : apcszKeys)
    {
        BSString strKey(pcszKey), strLink("<a href=\"k\">K</A>");
        for (int iRun = 0; iRun < 2000; ++iRun)
        {
            std::string strText;
            int cch = (int)(rng() % 24);
            for (int i = 0; i < cch; ++i)
                strText += acAlphabet[rng() % (sizeof(acAlphabet) - 1)];
            BSString s(strText.c_str());
            ReplaceWholeWords(s, strKey, strLink);
            ASSERT_EQ(Bytes(s), ReplaceInPlace(strText, strKey, strLink))
                << "key " << pcszKey << " in [" << strText << "]";
        }
    }
    BSString s("-a--a-");
    EXPECT_EQ(ReplaceWholeWords(s, BSString("-a-"), BSString("<x>")), 1u);
    EXPECT_EQ(Bytes(s), "<x>-a-");
}

}   // namespace
