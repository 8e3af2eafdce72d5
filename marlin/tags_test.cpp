// Translation of HTML into IPF: characters, every tag of the table with its
// warnings, links, images, titles, article attributes, conditional blocks and
// entities. Expectations are written out by hand.
#include "marlin/tags.h"
#include "lib/testdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "marlin/articles.h"
#include "marlin/marlin.h"
#include "marlin/pagemarkup.h"
#include "marlin/run.h"

namespace {

// One warning as ParseFile prints it at verbosity 0, for the file "t.htm".
std::string Warn(int iLine, const std::string &strText)
{
    return "\nmarlin HTML warning: file \"t.htm\", line " + std::to_string(iLine)
         + ":\n   " + strText + "\n";
}

// A warning printed directly, without file and line.
std::string Plain(const std::string &strText)
{
    return "\nmarlin HTML warning: " + strText + "\n";
}

class TagsTest : public ::testing::Test
{
protected:
    std::unique_ptr<TestDir> m_pDir;   // the current folder of the test
    ARTICLETREENODE m_Article;
    std::unique_ptr<MarlinRun> m_pRun;
    MarlinRun *pRun = nullptr;   // the run of the test

    void SetUp() override
    {
        m_pDir = std::make_unique<TestDir>("tags_test", true);
        ASSERT_TRUE(m_pDir->Ok());
        m_pRun = std::make_unique<MarlinRun>();
        pRun = m_pRun.get();
        pRun->ulVerbosity = 0;
        memset(&m_Article, 0, sizeof(m_Article));
        m_Article.pszName = (PSZ) "t.htm";
        m_Article.pszKey = m_Article.pszName;
        m_Article.lLevel = 1;
        m_Article.lResid = -1;
    }

    void TearDown() override
    {
        m_pRun.reset();   // the registered articles and the defines go with it
        xsClear(&m_Article.strIPF);
        xsClear(&m_Article.strTitle);
        free(m_Article.pszWidth);
        free(m_Article.pszXPos);
        m_pDir.reset();
    }

    void Define(PCSZ pcszName, PCSZ pcszValue)
    {
        PDEFINENODE pDef = (PDEFINENODE)calloc(1, sizeof(DEFINENODE));
        pDef->pszName = strdup(pcszName);
        pDef->pszValue = strdup(pcszValue);
        pDef->cbValue = (ULONG)strlen(pcszValue);
        ASSERT_TRUE(AddDefine(pRun, pDef));
    }

    void Touch(PCSZ pcszFile)
    {
        FILE *pf = fopen(pcszFile, "w");
        ASSERT_TRUE(pf);
        fclose(pf);
    }

    // Runs ParseFile on a copy of the text; returns what it printed.
    std::string Parse(const std::string &strHtml, ULONG *pulrc = nullptr)
    {
        std::vector<char> text(strHtml.begin(), strHtml.end());
        text.push_back('\0');
        testing::internal::CaptureStdout();
        ULONG ulrc = ParseFile(pRun, &m_Article, text.data());
        fflush(stdout);
        if (pulrc)
            *pulrc = ulrc;
        return testing::internal::GetCapturedStdout();
    }

    std::string Ipf() const
    {
        return m_Article.strIPF.pszText ? m_Article.strIPF.pszText : "";
    }
    std::string Title() const
    {
        return m_Article.strTitle.pszText ? m_Article.strTitle.pszText : "";
    }

    // ResolveEntities on a text as on a file's text; returns the text, the
    // output in *pstrOut and the offsets of unresolved references' "&" in
    // *pUnresolved. Without that list, as on a title.
    std::string Resolve(const std::string &strText, std::string *pstrOut,
                        std::vector<ULONG> *pUnresolved = nullptr,
                        bool fTitle = false)
    {
        XSTRING str;
        xsInit(&str, 0);
        xsCopy(&str, strText.c_str(), (ULONG)strText.size());
        std::vector<ULONG> aulUnresolved;
        testing::internal::CaptureStdout();
        ResolveEntities(pRun, &m_Article, &str,
                        fTitle ? nullptr : pUnresolved ? pUnresolved : &aulUnresolved);
        fflush(stdout);
        *pstrOut = testing::internal::GetCapturedStdout();
        std::string strResult = str.pszText ? str.pszText : "";
        xsClear(&str);
        return strResult;
    }
};

struct TRANSLATION
{
    const char *pcszHtml;
    const char *pcszIpf;
    std::string strOutput;  // the warnings printed
};

}  // namespace

// Runs each case on a fresh article and compares IPF text and warnings.
#define RUN_TABLE(cases)                                                     \
    for (const TRANSLATION &tc : cases)                                      \
    {                                                                        \
        xsClear(&m_Article.strIPF);                                          \
        std::string strOut = Parse(tc.pcszHtml);                             \
        EXPECT_EQ(tc.pcszIpf, Ipf()) << "input: " << tc.pcszHtml;            \
        EXPECT_EQ(tc.strOutput, strOut) << "input: " << tc.pcszHtml;         \
    }

TEST_F(TagsTest, CharactersAndWrapping)
{
    std::string str50(50, 'a'), str51(51, 'a'), str46(46, 'a');
    std::string strAt50 = str50 + " b", strAt51 = str51 + " b";
    std::string strDot = str46 + ". b";
    std::string strWrap50 = str50 + " b", strWrap51 = str51 + "\nb";
    std::string strWrapDot = str46 + "&per.\nb";
    const std::vector<TRANSLATION> cases = {
        {"Hello   world\n\n again", "Hello world again", ""},
        {"  \n lead", "lead", ""},
        {"a.b: c 1.5", "a&per.b&colon. c 1&per.5", ""},
        // A symbol is output like a letter: the blank after it stays.
        {". A : B ... C", "&per. A &colon. B &per.&per.&per. C", ""},
        {"tab\there\r\nx", "tab\there x", ""},
        {"<PRE>a  b\n c.</PRE>d", "\n:cgraphic.a  b\n c&per.\n:ecgraphic.\n:p.\nd", ""},
        {"<PRE>x<P>y</PRE>", "\n:cgraphic.x\ny\n:ecgraphic.", ""},
        {"<p>Text", "\n:p.\nText", ""},
        {"<P><P> Text", "\n:p.\nText", ""},
        {"a<BR>b", "a\n.br\nb", ""},
        {"a<HR>b",
         "a:cgraphic.________________________________________________"
         "________________________________:ecgraphic.\n:p.\nb",
         ""},
        {"<HEAD><TITLE>T</TITLE>x.y:z</HEAD>Body", "Body", ""},
        {strAt50.c_str(), strWrap50.c_str(), ""},
        {strAt51.c_str(), strWrap51.c_str(), ""},
        {strDot.c_str(), strWrapDot.c_str(), ""},
    };
    RUN_TABLE(cases);
}

TEST_F(TagsTest, TagSyntax)
{
    ULONG ulrc = 9;
    const std::vector<TRANSLATION> cases = {
        {"a < b > c", "a < b > c", ""},
        {"x <", "x <", ""},
        // A "<" that begins no tag leaves the text after it as it was.
        {"t<b\tu\n", "t<b\tu ", ""},
        {"<PRE>a <\tb\n\tc > d\n x <y\n\tz</PRE>",
         "\n:cgraphic.a < b\n\tc > d\n x y\n\tz\n:ecgraphic.",
         Warn(3, "Opening < within another tag found.")},
        {"a<b", "a<b", ""},
        {"<>x", "<>x", ""},
        // Such text takes its place after a pending paragraph break, and
        // the blanks around it stay.
        {"<P><> x <> y", "\n:p.\n<> x <> y", ""},
        {"a <<B>b", "a :hp2.b", Warn(1, "Opening < within another tag found.")},
        {"a<!-- x. -->b", "ab", ""},
        {"<!---->x", "x", ""},
        {"<FOO>x", "x", Warn(1, "Unknown tag FOO (FOO)")},
        {"\n</foo>", "", Warn(2, "Unknown tag /foo (foo)")},
        {"<!DOCTYPE html>", "", Warn(1, "Unknown tag !DOCTYPE (!DOCTYPE)")},
        {"<BODY><h1>x</H1></body>", "x", ""},
        // Line numbers count the lines of the text as written, also where a
        // tag spanning lines has had its line feeds turned into blanks.
        {"<B\n>x</B\n>\n\n<FOO\nBAR>", ":hp2.x:ehp2. ", Warn(5, "Unknown tag FOO (FOO)")},
        {"<HEAD>\nx", "", Warn(2, "No closing </HEAD> tag found.")},
    };
    RUN_TABLE(cases);

    xsClear(&m_Article.strIPF);
    EXPECT_EQ(Warn(2, "Terminating comment not found."), Parse("a\n<!-- x -- >", &ulrc));
    EXPECT_EQ(1u, ulrc);
}

TEST_F(TagsTest, ListsHighlightsAndFonts)
{
    const char *pcszFontOn = ":font facename='Courier' size=18x12.";
    std::string strFont = std::string(pcszFontOn) + "t:font facename=default size=0x0.";
    const std::vector<TRANSLATION> cases = {
        {"<ul><li>One<li>Two</ul><li>", "\n:ul compact.:li.\nOne:li.\nTwo\n:eul.",
         Warn(1, "<LI> outside list.")},
        {"<UL><P><LI>x</UL>", "\n:ul compact.\n.br\n:li.\nx\n:eul.", ""},
        {"<OL><LI>a</UL></OL>", "\n:ol compact.:li.\na\n:eol.",
         Warn(1, "Invalid </UL> nesting.")},
        {"<UL><OL></UL></OL></UL>", "\n:ul compact.\n:ol compact.\n:eol.\n:eul.",
         Warn(1, "Invalid </UL> nesting.")},
        {"<dl><dt>Term</dl>", "\n:dl compact break=all.\n:dt.Term\n:dd.\n:edl.", ""},
        {"<DL><DT>t<DD>d</DL>", "\n:dl compact break=all.\n:dt.t\n:dd.d\n:edl.", ""},
        // The empty :dd. only for a term without a description of its own
        // list; a list without terms gets none.
        {"<DL><LI></DL>", "\n:dl compact break=all.\n:edl.",
         Warn(1, "<LI> outside list.")},
        {"<DL><DT>a<DD>b<DT>c</DL>",
         "\n:dl compact break=all.\n:dt.a\n:dd.b\n:dt.c\n:dd.\n:edl.", ""},
        {"<DL><DT>a<DD><DL><DT>b</DL></DL>",
         "\n:dl compact break=all.\n:dt.a\n:dd.\n:dl compact break=all.\n:dt.b"
         "\n:dd.\n:edl.\n:edl.", ""},
        {"<DL><DT>a<DL></DL></DL>",
         "\n:dl compact break=all.\n:dt.a\n:dl compact break=all.\n:edl.\n:dd."
         "\n:edl.", ""},
        // A paragraph break in an unordered or ordered list is a list
        // paragraph; in a definition list and outside lists it stays :p..
        {"<UL><LI>a<UL><LI>b</UL>after<LI>c</UL>x",
         "\n:ul compact.:li.\na\n:ul compact.:li.\nb\n:eul.\n:lp.\nafter:li.\nc"
         "\n:eul.\n:p.\nx", ""},
        {"<OL><LI>a<P>b<DL><DT>t<DD>d<P>e</DL>f</OL>",
         "\n:ol compact.:li.\na\n:lp.\nb\n:dl compact break=all.\n:dt.t\n:dd.d"
         "\n:p.\ne\n:edl.\n:lp.\nf\n:eol.", ""},
        {"<UL><DT><DD></UL>", "\n:ul compact.\n:eul.",
         Warn(1, "<DT> outside of <DL>.") + Warn(1, "<DD> outside of <DL>.")},
        {"</DL></OL>", "", Warn(1, "Invalid </DL> nesting.") + Warn(1, "Invalid </OL> nesting.")},
        {"<B>x<B>y</B></STRONG>", ":hp2.xy:ehp2.",
         Warn(1, "Nested <B> or <STRONG> tag.")
             + Warn(1, "Unrelated closing </B> or </STRONG> tag.")},
        {"<EM>a<I></I></EM>", ":hp1.a:ehp1.",
         Warn(1, "Nested <I> or <EM> tag.") + Warn(1, "Unrelated closing </I> or </EM> tag.")},
        {"<U>u<U></U></U>", ":hp5.u:ehp5.",
         Warn(1, "Nested <U> tag.") + Warn(1, "Unrelated closing </U> tag.")},
        {"<TT>t<CITE></CODE></TT>", strFont.c_str(),
         Warn(1, "Nested <CODE>, <CITE>, or <TT> tag.")
             + Warn(1, "Unrelated closing </CODE>, </CITE>, or </TT> tag.")},
        {"<PRE><PRE></PRE></PRE>", "\n:cgraphic.\n:ecgraphic.",
         Warn(1, "Nested <PRE> tag.") + Warn(1, "Unrelated closing </PRE> tag.")},
    };
    RUN_TABLE(cases);
}

TEST_F(TagsTest, Links)
{
    const std::vector<TRANSLATION> cases = {
        {"<A HREF=\"next.htm\">Next</A>",
         ":link reftype=hd res=@#!LINK1@#!next.htm@#!LINK2@#!.Next:elink.", ""},
        {"<A AUTO=\"auto.htm\"></A>",
         ":link reftype=hd res=@#!LINK1@#!auto.htm@#!LINK2@#! auto dependent.", ""},
        {"<A HREF=\"guide.inf#Setup\">x</A>",
         ":link reftype=launch object='view.exe' data='guide Setup'.x:elink.", ""},
        {"<a href=BOOK.INF>", ":link reftype=launch object='view.exe' data='BOOK'.", ""},
        {"<A HREF=\"app.hlp#12\">", ":link reftype=hd refid=12 database='app.hlp'.", ""},
        {"<A HREF=\"app.hlp\">x", "x", Warn(1, "Invalid syntax in <A HREF=\"file.hlp#panel\".")},
        // White space in a tag ends an unquoted value, a tab as well.
        {"<A\tHREF=dir\\b.htm\tNAME=z>",
         ":link reftype=hd res=@#!LINK1@#!dir\\b.htm@#!LINK2@#!.", ""},
        {"<A HREF=\"a.htm\"><A HREF=\"c.htm\">x</A></A>",
         ":link reftype=hd res=@#!LINK1@#!a.htm@#!LINK2@#!.x:elink.",
         Warn(1, "Nested <A ...> blocks.") + Warn(1, "Unrelated closing </A> tag.")},
        // The attribute text begins at the blank after the name: "<A >" has
        // one, though it names nothing.
        {"<A>x<A >", "x", Warn(1, "<A> tag has no attributes.") + Warn(1, "Unknown attribute to <A> tag.")},
        {"<A NAME=x><A HREF>", "",
         Warn(1, "Unknown attribute to <A> tag.") + Warn(1, "Unknown attribute to <A> tag.")},
    };
    RUN_TABLE(cases);

    // Every HREF and AUTO target is registered once, below this article.
    std::vector<std::string> names;
    for (PITEMNODE p = listFirst(&pRun->llArticles); p; p = p->pNext)
    {
        PARTICLETREENODE pArt = (PARTICLETREENODE)p->pItem;
        names.push_back(pArt->pszName);
        EXPECT_EQ(&m_Article, pArt->pParentArticle);
    }
    EXPECT_EQ((std::vector<std::string>{"next.htm", "auto.htm", "dir\\b.htm", "a.htm"}),
              names);
}

TEST_F(TagsTest, Images)
{
    Touch("have.bmp");
    ASSERT_EQ(0, mkdir("sub", 0777));
    Touch("sub/pic.bmp");
    const std::string strLink = ":link reftype=hd res=@#!LINK1@#!x.htm@#!LINK2@#!.";
    const std::string strAuto = ":link reftype=hd res=@#!LINK1@#!n.htm@#!LINK2@#! auto dependent.";
    const std::string strTextArt = strLink + ":elink.\n:artwork name='have.bmp' runin align=left."
                                 + "\n:artlink.\n" + strLink + "\n:eartlink.\nz";
    const std::string strAutoArt = strAuto + "\n:artwork name='have.bmp' runin align=left."
                                 + "\n:artlink.\n" + strAuto + "\n:eartlink.\n";
    const std::vector<TRANSLATION> cases = {
        {"<IMG SRC=\"logo\">", "\n:artwork name='logo.bmp' runin align=left.",
         Plain("The bitmap file \"logo.bmp\" was not found.")},
        {"<P><IMG SRC=\"x.gif\">y", "\n:artwork name='x.bmp' align=left.y",
         Plain("The bitmap file \"x.bmp\" was not found.")},
        // The closing tag is handled as an opening one.
        {"<IMG SRC=\"have.gif\"></IMG SRC=have>",
         "\n:artwork name='have.bmp' runin align=left.\n:artwork name='have.bmp' runin align=left.",
         ""},
        {"<IMG SRC=\"sub\\pic.gif\">", "\n:artwork name='sub\\pic.bmp' runin align=left.", ""},
        // Only a period of the last path component begins the extension.
        {"<IMG SRC=\"pics.v2/logo\">", "\n:artwork name='pics.v2/logo.bmp' runin align=left.",
         Plain("The bitmap file \"pics.v2/logo.bmp\" was not found.")},
        {"<IMG SRC=\"a.b\\c\">", "\n:artwork name='a.b\\c.bmp' runin align=left.",
         Plain("The bitmap file \"a.b\\c.bmp\" was not found.")},
        {"<A HREF=\"x.htm\"><IMG SRC=\"have.gif\"></A>z", strTextArt.c_str(), ""},
        {"<A AUTO=n.htm><IMG SRC=have.gif></A>", strAutoArt.c_str(), ""},
        {"<IMG><IMG SRC=>", "",
         Warn(1, "No SRC attribute to <IMG> tag.") + Warn(1, "No SRC attribute to <IMG> tag.")},
    };
    RUN_TABLE(cases);
}

TEST_F(TagsTest, Titles)
{
    struct
    {
        const char *pcszHtml, *pcszTitle, *pcszIpf;
        std::string strOutput;
    } cases[] = {
        {"<title>  My Book \n</title>x", "My Book", "x", ""},
        {"<TITLE>A</TITLE>", "A", "", ""},
        {"<TITLE>A</TITLE><TITLE>B.</TITLE>", "B.", "", ""},
        {"<TITLE>a &amp; b</TiTlE>", "a &amp. b", "", ""},
        {"<TITLE> </TITLE>", "", "", Warn(1, "Empty <TITLE> block.")},
        {"<TITLE>x", "", "x", Warn(1, "<TITLE> has no closing tag.")},
        {"\n<TITLE>\t\n", "", "\t ", Warn(2, "Incomplete <TITLE>.")},
    };
    for (const auto &tc : cases)
    {
        xsClear(&m_Article.strIPF);
        xsClear(&m_Article.strTitle);
        std::string strOut = Parse(tc.pcszHtml);
        EXPECT_EQ(tc.pcszTitle, Title()) << tc.pcszHtml;
        EXPECT_EQ(tc.pcszIpf, Ipf()) << tc.pcszHtml;
        EXPECT_EQ(tc.strOutput, strOut) << tc.pcszHtml;
    }
}

TEST_F(TagsTest, ArticleAttributes)
{
    EXPECT_EQ("", Parse("<HTML GROUP=2 XPOS=10% WIDTH=30%></HTML>"));
    EXPECT_EQ(2, m_Article.ulGroup);
    EXPECT_STREQ("10%", m_Article.pszXPos);
    EXPECT_STREQ("30%", m_Article.pszWidth);
    EXPECT_FALSE(m_Article.fHidden);
    EXPECT_EQ(-1, m_Article.lResid);

    // Names match as word prefixes ("groupING=3" is GROUP with the value
    // "ING=3", which reads as 0); an attribute without value is absent.
    EXPECT_EQ("", Parse("<html groupING=3 RESID=500 HIDDEN>"));
    EXPECT_EQ(0, m_Article.ulGroup);
    EXPECT_EQ(500, m_Article.lResid);
    EXPECT_FALSE(m_Article.fHidden);

    EXPECT_EQ("", Parse("<HTML HIDDEN=YES NOSUBLINKS=0 SUBLINKS=x>"));
    EXPECT_TRUE(m_Article.fHidden);

    // An invalid RESID ends the handling after the other attributes and
    // is left out: the article keeps the id it had.
    EXPECT_EQ(Warn(1, "Invalid RESID in <HTML> tag."),
              Parse("<HTML RESID=abc GROUP=7 WIDTH=5%>"));
    EXPECT_EQ(500, m_Article.lResid);
    EXPECT_EQ(7, m_Article.ulGroup);
    EXPECT_STREQ("5%", m_Article.pszWidth);
    m_Article.lResid = -1;
    for (const char *pcszHtml : {"<HTML RESID=0>", "<HTML RESID=-5>",
                                 "<HTML RESID=2147483648>"})
    {
        EXPECT_EQ(Warn(1, "Invalid RESID in <HTML> tag."), Parse(pcszHtml));
        EXPECT_EQ(-1, m_Article.lResid) << pcszHtml;
    }
    EXPECT_EQ("", Parse("<HTML RESID=2147483647>"));
    EXPECT_EQ(2147483647, m_Article.lResid);
}

TEST_F(TagsTest, ConditionalBlocks)
{
    Define("FOO", "1");
    const std::vector<TRANSLATION> cases = {
        {"<IFDEF FOO>A</IFDEF><IFNDEF FOO>B</IFNDEF>C", "AC", ""},
        {"<ifdef  FOO>x</ifdef><IFNDEF BAR>y</IFNDEF>", "xy", ""},
        {"<IFDEF>x</IFNDEF>", "x", Warn(1, "Unrelated closing </IFNDEF> tag")},
        // A skip ends at the first closing tag, whatever nests inside.
        {"<IFDEF BAR>a<IFDEF FOO>b</IFDEF>c</IFDEF>d", "cd",
         Warn(1, "Unrelated closing </IFDEF> tag")},
        // Skipped blocks must close in capitals; trailing blanks count.
        {"<ifdef BAR>x</ifdef>\ny", "x y",
         Warn(1, "Cannot find closing </IFDEF> tag") + Warn(1, "Unrelated closing </IFDEF> tag")},
        {"<IFDEF FOO >x</IFDEF>y", "y", ""},
        {"<IFNDEF FOO>x", "x", Warn(1, "Cannot find closing </IFNDEF> tag")},
    };
    RUN_TABLE(cases);

    pRun->ulVerbosity = 2;
    xsClear(&m_Article.strIPF);
    EXPECT_EQ("\n<IFDEF 'BAR'> is FALSE, skipping 22 chars"
              "\n<IFNDEF 'FOO'> is FALSE, skipping 24 chars",
              Parse("<IFDEF BAR>abc</IFDEF><IFNDEF FOO>abc</IFNDEF>"));
    EXPECT_EQ("", Ipf());
}

TEST_F(TagsTest, EntitiesNeedDefines)
{
    // Without defines nothing is replaced or reported, but the references
    // are still found, to be shown as written.
    std::string strOut;
    std::vector<ULONG> aulUnresolved;
    EXPECT_EQ("&X; &nbsp; &amp;", Resolve("&X; &nbsp; &amp;", &strOut, &aulUnresolved));
    EXPECT_EQ("", strOut);
    EXPECT_EQ(std::vector<ULONG>({0, 4}), aulUnresolved);
    EXPECT_EQ("&amp;X; &amp;nbsp; &amp;",
              Resolve("&X; &nbsp; &amp;", &strOut, nullptr, true));
    EXPECT_EQ("", strOut);
}

TEST_F(TagsTest, UnresolvedEntitiesShowAsWritten)
{
    Define("X", "42");
    struct
    {
        const char *pcszHtml, *pcszTitle, *pcszIpf;
    } cases[] = {
        // Text references become "&amp.", attribute values keep theirs; an
        // "&" without a ";" after it begins no reference and is shown as
        // text as well.
        {"<HTML WIDTH=&w;>&w; &X; r & s", "", "&amp.w; 42 r &amp. s"},
        // Every "&" of a reference, also one inside its name.
        {"a &b &c;", "", "a &amp.b &amp.c;"},
        // but for an "&amp;", "&lt;" or "&gt;" that ends it: code on a page
        // of quillet, with an "&" before a blank and escaped "<" and "&".
        {"f(int & r, A&lt;B&gt; b) { x&&amp;y; }", "", "f(int &amp. r, A<B> b) { x&amp.&amp.y; }"},
        {"r & s &amp; t & u &gt;", "", "r &amp. s &amp. t &amp. u >"},
        {"<TITLE>&u; &amp; &X;</TITLE>t &lt;&u.v;", "&amp.u; &amp. 42",
         "t <&amp.u&per.v;"},
        {"<PRE>&u;</PRE><HEAD>&u;</HEAD>&u;", "", "\n:cgraphic.&amp.u;\n:ecgraphic.\n:p.\n&amp.u;"},
    };
    for (const auto &tc : cases)
    {
        xsClear(&m_Article.strIPF);
        xsClear(&m_Article.strTitle);
        std::string strOut;
        std::vector<ULONG> aulUnresolved;
        std::string strText = Resolve(tc.pcszHtml, &strOut, &aulUnresolved);
        std::vector<char> text(strText.begin(), strText.end());
        text.push_back('\0');
        testing::internal::CaptureStdout();
        EXPECT_EQ(0u, ParseFile(pRun, &m_Article, text.data(), &aulUnresolved));
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(tc.pcszTitle, Title()) << tc.pcszHtml;
        EXPECT_EQ(tc.pcszIpf, Ipf()) << tc.pcszHtml;
    }
    EXPECT_STREQ("&w;", m_Article.pszWidth);
}

TEST_F(TagsTest, ResolveEntities)
{
    Define("X", "42");
    Define("Y", "&x;!");
    Define("P", "&X");
    Define("NL", "a\nb");
    Define("C", "(&c.)");
    struct
    {
        const char *pcszText, *pcszResult;
        std::string strOutput;
        ULONG cReplaced;
        std::vector<ULONG> aulUnresolved;  // offsets in the result
    } cases[] = {
        {"a&X;b&x;", "a42b42", "", 2, {}},
        {"&Y;", "42!", "", 2, {}},
        // A reference may end behind the value that began it.
        {"&P;;", "42", "", 2, {}},
        // An "&" with no ";" after it is no reference, but shows as text;
        // in an inserted value it stays an IPF symbol.
        {"&amp; &lt; &gt; no;semi & x", "&amp; &lt; &gt; no;semi & x", "", 0, {24}},
        {"&C; x", "(&c.) x", "", 1, {}},
        {"&NL;\n&nbsp;",
         "a\nb\n&nbsp;",
         Plain("Unknown entity \"&nbsp;\" at line 3 in file \"t.htm\"."), 1, {4}},
        {"&AMP;&a b;", "&AMP;&a b;",
         Plain("Unknown entity \"&AMP;\" at line 1 in file \"t.htm\".")
             + Plain("Unknown entity \"&a b;\" at line 1 in file \"t.htm\"."),
         0, {0, 5}},
    };
    for (const auto &tc : cases)
    {
        pRun->cEntitiesReplaced = 0;
        std::string strOut;
        std::vector<ULONG> aulUnresolved;
        EXPECT_EQ(tc.pcszResult, Resolve(tc.pcszText, &strOut, &aulUnresolved))
            << tc.pcszText;
        EXPECT_EQ(tc.strOutput, strOut) << tc.pcszText;
        EXPECT_EQ(tc.cReplaced, pRun->cEntitiesReplaced) << tc.pcszText;
        EXPECT_EQ(tc.aulUnresolved, aulUnresolved) << tc.pcszText;
    }

    pRun->ulVerbosity = 3;
    std::string strOut;
    EXPECT_EQ("42", Resolve("&X;", &strOut));
    EXPECT_EQ("\n   found entity \"X\" --> \"42\"", strOut);
}

TEST_F(TagsTest, SelfReferringDefinesStop)
{
    Define("S", "s&S;");
    Define("A", "&B;");
    Define("B", "&A;");
    Define("D", "&D;&D;");
    std::string strOut;
    std::vector<ULONG> aulUnresolved;
    // 33 nested expansions, then the reference is left as it stands.
    EXPECT_EQ(std::string(33, 's') + "&S;", Resolve("&S;", &strOut, &aulUnresolved));
    EXPECT_EQ(std::vector<ULONG>({33}), aulUnresolved);
    EXPECT_EQ(33u, pRun->cEntitiesReplaced);
    EXPECT_EQ(Plain("Entity \"&S;\" at line 1 in file \"t.htm\" is nested more "
                    "than 32 expansions deep; left as it stands."),
              strOut);

    EXPECT_EQ("x\n&B;", Resolve("x\n&A;", &strOut));
    EXPECT_EQ(Plain("Entity \"&B;\" at line 2 in file \"t.htm\" is nested more "
                    "than 32 expansions deep; left as it stands."),
              strOut);

    // A value that refers to itself twice grows exponentially: the growth
    // bound ends it with one more warning.
    std::string strResult = Resolve("&D;", &strOut);
    EXPECT_LE(strResult.size(), 1024u * 1024 + 16 * 3 + 16);
    EXPECT_NE(std::string::npos, strOut.find("is nested more than 32"));
    EXPECT_NE(std::string::npos, strOut.find("grow the text by more than"));

    // The budget is the run's, not each text's: the file's text can
    // expand into thousands of titles that each refer to D again.
    EXPECT_EQ("&amp;D;", Resolve("&D;", &strOut, nullptr, true));
    EXPECT_NE(std::string::npos, strOut.find("grow the text by more than"));
}

TEST_F(TagsTest, ConvertEntitiesToIPF)
{
    XSTRING str;
    xsInit(&str, 0);
    xsCopy(&str, "&amp;lt; &lt;b&gt; &amp;", 0);
    ConvertEntitiesToIPF(&str);
    EXPECT_STREQ("&amp.lt; <b> &amp.", str.pszText);
    xsClear(&str);

    // ParseFile applies it to the text.
    Parse("a &lt;b&gt; &amp; c");
    EXPECT_EQ("a <b> &amp. c", Ipf());
}

TEST_F(TagsTest, TagTable)
{
    ASSERT_TRUE(FindTag(pRun, "strong"));
    EXPECT_EQ(32u, pRun->indexTags.Count());
    EXPECT_EQ(HandleB, FindTag(pRun, "strong")->pfnHandler);
    EXPECT_EQ(HandleCODE, FindTag(pRun, "Tt")->pfnHandler);
    ASSERT_TRUE(FindTag(pRun, "h6"));
    EXPECT_EQ(nullptr, FindTag(pRun, "h6")->pfnHandler);
    EXPECT_EQ(nullptr, FindTag(pRun, "H7"));
}

TEST_F(TagsTest, PageMarkupIsKnownWithOption)
{
    const std::string strPage =
        "<!doctype html><META name=x><Font face=y>t</FONT><BLINK>";
    std::string strWarnings = Warn(1, "Unknown tag BLINK (BLINK)");
    EXPECT_EQ(Warn(1, "Unknown tag !doctype (!doctype)")
                  + Warn(1, "Unknown tag META (META)")
                  + Warn(1, "Unknown tag Font (Font)")
                  + Warn(1, "Unknown tag /FONT (FONT)") + strWarnings,
              Parse(strPage));
    std::string strIpf = Ipf();
    xsClear(&m_Article.strIPF);
    pRun->fKnowPageMarkup = TRUE;
    EXPECT_EQ(strWarnings, Parse(strPage));
    pRun->fKnowPageMarkup = FALSE;
    EXPECT_EQ(strIpf, Ipf());
    EXPECT_EQ("t", Ipf());
}

// The additions of quillet -S: <LINK>, <FORM> and <INPUT> are skipped, and
// <NAV> and <SCRIPT> with their content, so the links of a navigation block
// register no article; without -d each one is an unknown tag.
TEST_F(TagsTest, WebPageMarkupIsSkippedWithOption)
{
    const std::string strPage =
        "<LINK rel=stylesheet href=q.css>A<nav class=x><a href=\"b.htm\">B</a>\n"
        "<form action=s.htm><input name=q></form></nav>C<script>if (a<b) x('</b>');"
        "</SCRIPT >D<Form><Input type=search></FORM>E</nav></script>";
    pRun->fKnowPageMarkup = TRUE;
    EXPECT_EQ("", Parse(strPage));
    pRun->fKnowPageMarkup = FALSE;
    EXPECT_EQ("ACDE", Ipf());
    EXPECT_EQ(0u, listCount(&pRun->llArticles));

    xsClear(&m_Article.strIPF);
    std::string strWarnings = Parse("<Link>A<NAV>B</nav>");
    EXPECT_EQ(Warn(1, "Unknown tag Link (Link)") + Warn(1, "Unknown tag NAV (NAV)")
                  + Warn(1, "Unknown tag /nav (nav)"),
              strWarnings);
}

// A script or navigation block without its closing tag takes the rest of
// the file, as a browser takes the rest for an unclosed script.
TEST_F(TagsTest, UnclosedWebBlockSkipsTheRest)
{
    pRun->fKnowPageMarkup = TRUE;
    EXPECT_EQ(Warn(2, "No closing </SCRIPT> tag found; the rest of the file is skipped."),
              Parse("A\n<script>x()</scripts><p>B"));
    EXPECT_EQ("A ", Ipf());
    xsClear(&m_Article.strIPF);
    EXPECT_EQ(Warn(1, "No closing </NAV> tag found; the rest of the file is skipped."),
              Parse("<nav>"));
    pRun->fKnowPageMarkup = FALSE;
    EXPECT_EQ("", Ipf());
}

TEST_F(TagsTest, BadInputEndsCleanly)
{
    ULONG ulrc = 9;
    // Unclosed tags and attributes without values end the text quietly.
    EXPECT_EQ("", Parse("<B><I><UL><DL><A HREF=x.htm>text<PRE>", &ulrc));
    EXPECT_EQ(0u, ulrc);
    xsClear(&m_Article.strIPF);
    EXPECT_EQ("", Parse("<HTML GROUP= WIDTH RESID=>\x01\xff\x7f<", &ulrc));
    EXPECT_EQ("\x01\xff\x7f<", Ipf());

    // A long line is broken at every blank past the wrap column.
    xsClear(&m_Article.strIPF);
    std::string strLong;
    for (int i = 0; i < 20000; ++i)
        strLong += "word ";
    Parse(strLong);
    std::string strIpf = Ipf();
    size_t cLines = 1, cchLongest = 0, ofsLine = 0;
    for (size_t i = 0; i <= strIpf.size(); ++i)
        if (i == strIpf.size() || strIpf[i] == '\n')
        {
            cchLongest = std::max(cchLongest, i - ofsLine);
            ofsLine = i + 1;
            ++cLines;
        }
    EXPECT_LE(cchLongest, 55u);
    EXPECT_GT(cLines, 1000u);
}
