// Tests of the article tree: registration, resource ids, link markers,
// heading levels and the order in which the document is composed.
#include "marlin/articles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "lib/xstring.h"
#include "marlin/marlin.h"
#include "marlin/tags.h"
#include "marlin/scratch_dir_test.h"

namespace {

// Runs each test in a fresh directory with empty article tables.
class ArticlesTest : public ScratchDirTest
{
protected:
    // The base SetUp comes first, so the scratch directory is in place before a run exists and
    // before a test writes its pages by relative name.
    void SetUp() override
    {
        ScratchDirTest::SetUp();
        NewRun();
    }
    // Starts the test over with a fresh run, its article tables empty.
    void NewRun()
    {
        // The assignment destroys the previous run, so pRun must be read again right after it.
        // Article pointers obtained before a second NewRun belong to the old run; the tests that
        // loop over cases register their articles anew after each call.
        m_pRun = std::make_unique<MarlinRun>();
        pRun = m_pRun.get();
    }
    std::unique_ptr<MarlinRun> m_pRun;
    MarlinRun *pRun = nullptr;   // the run of the test
    static void Touch(const char *pcszName)
    {
        // The content hardly matters: most tests set strIPF by hand and need the file only so that
        // registration finds it. A target without a file becomes external, with level -1.
        WriteFile(pcszName, "<P>x");
    }
    static void SetText(PARTICLETREENODE pArticle, const char *pcszText)
    {
        xsCopy(&pArticle->strIPF, pcszText, 0);
    }
    // The text with a link note for every marker pair in it, as the parser
    // writes them, to the article registered under the name between.
    void SetLinkedText(PARTICLETREENODE pArticle, const char *pcszText)
    {
        // The offsets noted below refer to this text as set, before any replacement. In
        // "x@#!LINK1@#!a.htm@#!LINK2@#!y@#!LINK1@#!..." the first note gets offset 1 and name
        // length 5, the second offset 29, since 1 + 11 + 5 + 11 = 28 is the "y".
        SetText(pArticle, pcszText);
        const std::string str(pcszText), str1(LINK_MARKER1), str2(LINK_MARKER2);
        for (size_t ofs = str.find(str1); ofs != std::string::npos;
             ofs = str.find(str1, ofs + 1))
        {
            size_t ofsName = ofs + str1.size(), ofs2 = str.find(str2, ofsName);
            // A failed ASSERT leaves only this helper, not the test that called it, and it
            // compiles only because the helper returns void.
            ASSERT_NE(std::string::npos, ofs2);
            std::string strName = str.substr(ofsName, ofs2 - ofsName);
            // Level -1 with no linking page is a pure lookup: an unregistered name gives nullptr
            // and creates nothing. Tests must therefore register the targets before they call
            // this.
            PARTICLETREENODE pTarget = FindOrCreateArticle(pRun, strName.c_str(), -1, nullptr);
            ASSERT_NE(nullptr, pTarget) << strName;
            NoteLinkTarget(pArticle, pTarget, (ULONG)ofs, (ULONG)strName.size());
        }
    }
    std::string Compose()
    {
        XSTRING str;
        xsInit(&str, 0);
        // Composing may print messages, such as the warning for a heading that is too deep, and
        // they are dropped here. Googletest allows one stdout capture at a time, so a test must
        // end its own capture before it calls Compose.
        testing::internal::CaptureStdout();
        WriteArticles(pRun, &str, nullptr);
        testing::internal::GetCapturedStdout();
        // The text is copied out before xsClear releases it, and a buffer that never got any text
        // gives an empty string instead of a null pointer.
        std::string strResult = str.pszText ? str.pszText : "";
        xsClear(&str);
        return strResult;
    }
};

// The example tree: index links to a and b, a links to c; b has RESID=500.
struct ExampleTree
{
    PARTICLETREENODE pIndex, pA, pB, pC;
};

// The four files must exist already, or the articles come out as external. Each call passes the
// level of the linking page and the new article gets one more: index 1, a and b 2, c 3. The list
// order is index, a, b, c, but c is written directly after its parent a, before b.
ExampleTree MakeExample(MarlinRun *pRun)
{
    ExampleTree t;
    t.pIndex = FindOrCreateArticle(pRun, "index.htm", 0, nullptr);
    t.pA = FindOrCreateArticle(pRun, "a.htm", t.pIndex->lLevel, t.pIndex);
    t.pB = FindOrCreateArticle(pRun, "b.htm", t.pIndex->lLevel, t.pIndex);
    t.pC = FindOrCreateArticle(pRun, "c.htm", t.pA->lLevel, t.pA);
    return t;
}

TEST_F(ArticlesTest, ExampleTreeIdsAndHeadings)
{
    for (const char *pcsz : { "index.htm", "a.htm", "b.htm", "c.htm" })
        Touch(pcsz);
    // The two cases differ only in heading levels. Levels 1, 2, 3, 2 of index, a, c, b are written
    // as h1, h1, h2, h1 when fShowOnlyRoot is off, and as h1, h2, h3, h2 when it is on. The root's
    // title also supplies the :title line.
    struct { BOOL fShowOnlyRoot; const char *pcszExpected; } aCases[] = {
        { FALSE,
          ":title.Book\n\n.* Source file: \"index.htm\"\n:h1 res=10000.Book\n:p.\nI"
          "\n.* Source file: \"a.htm\"\n:h1 res=10001.\n:p.\nA"
          "\n.* Source file: \"c.htm\"\n:h2 res=10002.\n:p.\nC"
          "\n.* Source file: \"b.htm\"\n:h1 res=500 group=2 x=30% width=70% hide.\n:p.\nB" },
        { TRUE,
          ":title.Book\n\n.* Source file: \"index.htm\"\n:h1 res=10000.Book\n:p.\nI"
          "\n.* Source file: \"a.htm\"\n:h2 res=10001.\n:p.\nA"
          "\n.* Source file: \"c.htm\"\n:h3 res=10002.\n:p.\nC"
          "\n.* Source file: \"b.htm\"\n:h2 res=500 group=2 x=30% width=70% hide.\n:p.\nB" },
    };
    for (const auto &c : aCases)
    {
        NewRun();
        pRun->fShowOnlyRoot = c.fShowOnlyRoot;
        ExampleTree t = MakeExample(pRun);
        xsCopy(&t.pIndex->strTitle, "Book", 0);
        SetText(t.pIndex, "I");
        SetText(t.pA, "A");
        SetText(t.pB, "B");
        SetText(t.pC, "C");
        // An id set before AssignResids is kept and uses up no number. In list order index gets
        // 10000, a 10001, b is passed over and c gets 10002, hence the count of 3 below.
        t.pB->lResid = 500;
        t.pB->ulGroup = 2;
        t.pB->pszXPos = strdup("30%");
        t.pB->pszWidth = strdup("70%");
        t.pB->fHidden = TRUE;
        EXPECT_EQ(3u, AssignResids(pRun));
        EXPECT_EQ(c.pcszExpected, Compose());
    }
}

TEST_F(ArticlesTest, RegistrationKeepsFirstLinkerAndIgnoresCase)
{
    Touch("Page.htm");
    Touch("other.htm");
    PARTICLETREENODE pRoot = FindOrCreateArticle(pRun, "other.htm", 0, nullptr);
    PARTICLETREENODE pPage = FindOrCreateArticle(pRun, "Page.htm", 1, pRoot);
    // A later link with another level and another linking page changes nothing: the article keeps
    // level 2, which is 1 + 1, and its first parent. Only "Page.htm" exists on disk, so the match
    // comes from the table and not from the file system.
    PARTICLETREENODE pAgain = FindOrCreateArticle(pRun, "page.htm", 5, pPage);
    EXPECT_EQ(pPage, pAgain);
    EXPECT_EQ(2, pPage->lLevel);
    EXPECT_EQ(pRoot, pPage->pParentArticle);
    EXPECT_EQ(pPage, FindOrCreateArticle(pRun, "PAGE.HTM", -1, nullptr));
    EXPECT_EQ(nullptr, FindOrCreateArticle(pRun, "unknown.htm", -1, nullptr));
    // a different spelling of the path is a different article
    testing::internal::CaptureStdout();
    PARTICLETREENODE pDotted = FindOrCreateArticle(pRun, "./Page.htm", 1, pRoot);
    // No warning means that the dotted path was found on disk, so the new article is a local page
    // and not a missing target.
    EXPECT_EQ("", testing::internal::GetCapturedStdout());
    EXPECT_NE(pPage, pDotted);
    // The three are other.htm, Page.htm and ./Page.htm. The lookups in other letter case and the
    // failed lookup of unknown.htm added no entry.
    EXPECT_EQ(3u, listCount(&pRun->llArticles));
}

TEST_F(ArticlesTest, MissingAndInternetTargetsAreExternal)
{
    Touch("index.htm");
    // A directory with a page's name exists but is no file to read, so a link to it has to be
    // treated like one to a missing page.
    mkdir("dir.htm", 0755);
    struct { const char *pcszName; ULONG ulVerbosity; const char *pcszWarning; } aCases[] = {
        { "gone.htm", 1, "\n  Warning: Link from \"index.htm\" to \"gone.htm\" was not found." },
        { "gone2.htm", 0, "" },
        { "dir.htm", 1, "\n  Warning: Link from \"index.htm\" to \"dir.htm\" was not found." },
        { "http://www.x.org/", 1, "" },
        { "ftp://host/f", 1, "" },
        { "mailto:me@x.org", 1, "" },
        { "HTTP://upper.case/", 1,
          "\n  Warning: Link from \"index.htm\" to \"HTTP://upper.case/\" was not found." },
    };
    PARTICLETREENODE pRoot = FindOrCreateArticle(pRun, "index.htm", 0, nullptr);
    for (const auto &c : aCases)
    {
        pRun->ulVerbosity = c.ulVerbosity;
        testing::internal::CaptureStdout();
        PARTICLETREENODE p = FindOrCreateArticle(pRun, c.pcszName, 1, pRoot);
        EXPECT_EQ(c.pcszWarning, testing::internal::GetCapturedStdout());
        // Level -1 marks an external target. It replaces the level that would follow from the
        // linking page, here 2.
        EXPECT_EQ(-1, p->lLevel) << c.pcszName;
    }
    // a missing root file has no linking file
    pRun->ulVerbosity = 1;
    testing::internal::CaptureStdout();
    // A missing root still yields an article marked external, not a null pointer; the caller has
    // to look at lLevel to notice it.
    PARTICLETREENODE pMissingRoot = FindOrCreateArticle(pRun, "none.htm", 0, nullptr);
    EXPECT_EQ("\n  Warning: Link from \"none\" to \"none.htm\" was not found.",
              testing::internal::GetCapturedStdout());
    EXPECT_EQ(-1, pMissingRoot->lLevel);
}

TEST_F(ArticlesTest, ExplicitResidTakesNoNumber)
{
    Touch("index.htm");
    PARTICLETREENODE pRoot = FindOrCreateArticle(pRun, "index.htm", 0, nullptr);
    PARTICLETREENODE pB = FindOrCreateArticle(pRun, "b.htm", 1, pRoot);
    // An Internet target takes part in the numbering like a page does, because its entry in the
    // Internet chapter needs an id for links to point to.
    PARTICLETREENODE pNext = FindOrCreateArticle(pRun, "http://next/", 1, pRoot);
    pB->lResid = 500;
    // The result counts the numbers given out, not the articles: three are registered, but b.htm
    // brings its own id. The next free number is then 10001 and not 10002.
    EXPECT_EQ(2u, AssignResids(pRun));
    EXPECT_EQ(10000, pRoot->lResid);
    EXPECT_EQ(500, pB->lResid);
    EXPECT_EQ(10001, pNext->lResid);
}

TEST_F(ArticlesTest, HeadingLevelsAreLoweredAndCapped)
{
    // lLevel, level without -r, level with -r
    const LONG aCases[][3] = {
        { 1, 1, 1 }, { 2, 1, 2 }, { 3, 2, 3 }, { 6, 5, 6 }, { 7, 6, 6 }, { 8, 6, 6 }, { 12, 6, 6 },
    };
    // A zeroed node that is in no table is enough, since the test varies nothing but lLevel and
    // the run's fShowOnlyRoot. Without that flag the level drops by one but not below 1, and then
    // the cap of 6 applies: 7 gives 6, 8 gives 7 and is capped to 6.
    ARTICLETREENODE article = {};
    for (const auto &c : aCases)
    {
        article.lLevel = c[0];
        pRun->fShowOnlyRoot = FALSE;
        EXPECT_EQ(c[1], HeadingLevel(pRun, &article)) << c[0];
        pRun->fShowOnlyRoot = TRUE;
        EXPECT_EQ(c[2], HeadingLevel(pRun, &article)) << c[0];
    }
}

TEST_F(ArticlesTest, DeepArticleIsWrittenAsH6WithOneWarning)
{
    Touch("deep.htm");
    // Passing 7 makes the article level 8. With fShowOnlyRoot set below, that level is not lowered
    // by one first, so the warning names 8 while the heading is written as h6.
    PARTICLETREENODE pDeep = FindOrCreateArticle(pRun, "deep.htm", 7, nullptr);
    // The id is set by hand because AssignResids is not called in this test.
    pDeep->lResid = 7;
    pRun->fShowOnlyRoot = TRUE;
    XSTRING str;
    xsInit(&str, 0);
    testing::internal::CaptureStdout();
    WriteArticle(pRun, &str, pDeep);
    std::string strOut = testing::internal::GetCapturedStdout();
    EXPECT_STREQ("\n.* Source file: \"deep.htm\"\n:h6 res=7.\n:p.\n", str.pszText);
    // The search begins at the closing parenthesis, which leaves whatever is printed before it out
    // of the comparison.
    size_t ofs = strOut.find(") HTML warning: Heading level 8 of \"deep.htm\" lowered to 6.\n");
    EXPECT_NE(std::string::npos, ofs) << strOut;
    // First and last occurrence coincide only if the warning is there once. If it were missing,
    // both would be npos and equal as well, which the check above rules out.
    EXPECT_EQ(strOut.find("HTML warning"), strOut.rfind("HTML warning"));
    xsClear(&str);
}

// The composition order as the plain rule states it: scan the whole list
// for the unwritten children of a parent, each followed by its own.
void ReferenceOrder(MarlinRun *pRun, PARTICLETREENODE pParent, std::map<PARTICLETREENODE, bool> *pWritten,
                    std::vector<std::string> *pOrder)
{
    // Every call starts again at the head of the list, so siblings come out in the order of
    // registration. This takes quadratic time, which is acceptable for a reference that has to be
    // obviously right. A null pParent selects the roots.
    for (PITEMNODE pNode = listFirst(&pRun->llArticles); pNode; pNode = pNode->pNext)
    {
        PARTICLETREENODE p = (PARTICLETREENODE)pNode->pItem;
        // External targets have a parent too, so the level test is what keeps them out. The
        // written marks live in the caller's map, so the reference leaves the articles untouched
        // for the real composition afterwards.
        if (p->lLevel != -1 && !(*pWritten)[p] && p->pParentArticle == pParent)
        {
            (*pWritten)[p] = true;
            // The name is recorded before the recursion: a parent precedes its children, and a
            // whole subtree precedes the next sibling.
            pOrder->push_back(p->pszName);
            ReferenceOrder(pRun, p, pWritten, pOrder);
        }
    }
}

TEST_F(ArticlesTest, CompositionOrderMatchesFullScan)
{
    // A pseudo-random tree registered breadth-first, with some external
    // targets mixed in, as a walk of the links would build it.
    std::vector<PARTICLETREENODE> articles;
    // The fixed seed gives the same tree in each run, so a failure can be repeated. The arithmetic
    // is unsigned because it is meant to wrap around.
    unsigned uSeed = 12345;
    for (int i = 0; i < 300; ++i)
    {
        char szName[32];
        // With i below 300 each name has exactly 8 characters, such as "f007.htm". The extraction
        // from the document further down relies on that length.
        snprintf(szName, sizeof(szName), "f%03d.htm", i);
        uSeed = uSeed * 1103515245u + 12345u;
        // The first article has to be a local page, as it is the root and the list of possible
        // parents would otherwise stay empty. Later ones become external in about one case of
        // seven, simply because no file is created for them.
        bool fExternal = i > 0 && (uSeed >> 16) % 7 == 0;
        if (!fExternal)
            Touch(szName);
        // Parents are drawn from local pages only, as external ones are not added to the vector.
        // The low bits of such a generator repeat after a short period, so they are shifted out.
        PARTICLETREENODE pParent = articles.empty()
            ? nullptr : articles[(uSeed >> 8) % articles.size()];
        testing::internal::CaptureStdout();
        PARTICLETREENODE p = FindOrCreateArticle(pRun, szName, pParent ? pParent->lLevel : 0,
                                                 pParent);
        testing::internal::GetCapturedStdout();
        if (!fExternal)
            articles.push_back(p);
    }
    std::map<PARTICLETREENODE, bool> written;
    std::vector<std::string> expected;
    ReferenceOrder(pRun, nullptr, &written, &expected);

    AssignResids(pRun);
    std::string strDoc = Compose();
    std::vector<std::string> actual;
    // This comment line stands in front of each article in the document, so the names that follow
    // it give the order of writing.
    const std::string strTag = ".* Source file: \"";
    for (size_t ofs = strDoc.find(strTag); ofs != std::string::npos;
         ofs = strDoc.find(strTag, ofs + 1))
        actual.push_back(strDoc.substr(ofs + strTag.size(), 8));
    EXPECT_EQ(expected, actual);
    // The comparison of the two orders would also pass if both left out the same page; the count
    // of registered local pages excludes that.
    EXPECT_EQ(articles.size(), actual.size());
}

TEST_F(ArticlesTest, LinkMarkersBecomeResids)
{
    Touch("index.htm");
    Touch("a.htm");
    PARTICLETREENODE pRoot = FindOrCreateArticle(pRun, "index.htm", 0, nullptr);
    FindOrCreateArticle(pRun, "a.htm", 1, pRoot);
    FindOrCreateArticle(pRun, "http://x.org/", 1, pRoot);
    // The ids are 10000 for the index, 10001 for a.htm and 10002 for the Internet target. "A.HTM"
    // finds the same article as "a.htm", so both links get 10001.
    SetLinkedText(pRoot, "x@#!LINK1@#!a.htm@#!LINK2@#!y@#!LINK1@#!A.HTM@#!LINK2@#!."
                         "@#!LINK1@#!http://x.org/@#!LINK2@#!");
    AssignResids(pRun);
    pRun->ulVerbosity = 3;
    testing::internal::CaptureStdout();
    EXPECT_EQ(0u, ReplaceLinks(pRun));
    std::string strOut = testing::internal::GetCapturedStdout();
    // Each replacement takes out both markers and the name, 11 + 5 + 11 = 27 characters for a.htm,
    // and puts in 5. The second link, noted at 29, thus stands at 29 - 27 + 5 = 7 when its turn
    // comes. The "len" in the messages is the offset of the second marker: 1 + 11 + 5 = 17 for the
    // first link.
    EXPECT_STREQ("x10001y10001.10002", pRoot->strIPF.pszText);
    // offsets as in the text replaced so far
    EXPECT_EQ("   encountered link \"a.htm\" at 1 (len 17), searching resid\n"
              "     ofs 1, cReplace 27, replacing with \"10001\"\n"
              "   encountered link \"A.HTM\" at 7 (len 23), searching resid\n"
              "     ofs 7, cReplace 27, replacing with \"10001\"\n"
              "   encountered link \"http://x.org/\" at 13 (len 37), searching resid\n"
              "     ofs 13, cReplace 35, replacing with \"10002\"\n",
              strOut);
}

// A link is read from the folder of the page that holds it, the root's
// folder being the one named on the command line; the name as written
// stays the article's name.
TEST_F(ArticlesTest, TargetsAreFoundFromTheLinkingPagesFolder)
{
    mkdir("book", 0755);
    mkdir("book/sub", 0755);
    Touch("book/index.htm");
    Touch("book/b.htm");
    Touch("book/sub/a.htm");
    Touch("book/sub/b.htm");
    Touch("above.htm");
    Touch("b.htm");   // of the current folder: never the page linked
    const std::string strAbs = m_strDir + "/above.htm";

    testing::internal::CaptureStdout();
    // The folder "book/" is split off the name and kept by the run as the base for the links of
    // the pages, so the article itself is called "index.htm".
    PARTICLETREENODE pRoot = RegisterRootArticle(pRun, "book/index.htm");
    PARTICLETREENODE pB = FindOrCreateArticle(pRun, "b.htm", 1, pRoot);
    PARTICLETREENODE pSubA = FindOrCreateArticle(pRun, "sub/a.htm", 1, pRoot);
    PARTICLETREENODE pAbs = FindOrCreateArticle(pRun, strAbs.c_str(), 2, pSubA);
    PARTICLETREENODE pWeb = FindOrCreateArticle(pRun, "http://x.org/a/", 1, pRoot);
    testing::internal::GetCapturedStdout();
    EXPECT_STREQ("index.htm", pRoot->pszName);
    // This compares pointers, not texts: the root's name and key are one and the same string, so
    // code that releases them must not release it twice.
    EXPECT_EQ(pRoot->pszName, pRoot->pszKey);
    // The same name leads to different files, depending on the page that holds the link: the base
    // folder "book/" is joined with the folder in the page's key, "sub/" for sub/a.htm and nothing
    // for the root.
    EXPECT_EQ("book/sub/b.htm", ArticleTargetPath(pRun, pSubA, "b.htm"));
    EXPECT_EQ("book/b.htm", ArticleTargetPath(pRun, pRoot, "b.htm"));

    // A null pSame expects a new article. The key is the path relative to the root's folder with
    // "." and ".." resolved and backslashes taken as slashes: from sub/a.htm, "../b.htm" becomes
    // "b.htm" and "../../above.htm" becomes "../above.htm". Links come in with level 2, so new
    // local pages get 3, while known ones keep what they had.
    struct { const char *pcszName; PARTICLETREENODE pSame; const char *pcszKey; LONG lLevel; }
    aCases[] = {
        { "../b.htm", pB, "b.htm", 2 },
        { "..\\B.HTM", pB, "b.htm", 2 },
        { "./a.htm", pSubA, "sub/a.htm", 2 },
        { "../sub/./a.htm", pSubA, "sub/a.htm", 2 },
        { "..//index.htm", pRoot, "index.htm", 1 },
        { "b.htm", nullptr, "sub/b.htm", 3 },
        { "../../above.htm", nullptr, "../above.htm", 3 },
        { "../../../gone.htm", nullptr, "../../gone.htm", -1 },
        { strAbs.c_str(), pAbs, strAbs.c_str(), 3 },
        { "http://x.org/a/", pWeb, "http://x.org/a/", -1 },
        { "https://x.org/", nullptr, "https://x.org/", -1 },
    };
    for (const auto &c : aCases)
    {
        testing::internal::CaptureStdout();
        PARTICLETREENODE p = FindOrCreateArticle(pRun, c.pcszName, 2, pSubA);
        std::string strOut = testing::internal::GetCapturedStdout();
        ASSERT_NE(nullptr, p) << c.pcszName;
        if (c.pSame)
            EXPECT_EQ(c.pSame, p) << c.pcszName;
        else
            EXPECT_STREQ(c.pcszName, p->pszName);
        EXPECT_STRCASEEQ(c.pcszKey, p->pszKey) << c.pcszName;
        EXPECT_EQ(c.lLevel, p->lLevel) << c.pcszName;
        // Looking up needs the linking page here as well, since a relative name has no meaning
        // without its folder. The second call must find the article and not create another.
        EXPECT_EQ(p, FindOrCreateArticle(pRun, c.pcszName, -1, pSubA)) << c.pcszName;
        // only the missing page and the unknown scheme are reported
        EXPECT_EQ(c.lLevel == -1 && !c.pSame, !strOut.empty()) << c.pcszName;
    }
}

// Only the markers the parser wrote become resource ids: text of the page
// that looks like markers, with or without a name between them, stays as it
// is. The parser's markers are found where it wrote them also after "&lt;"
// and "&gt;" shortened the text before them and the names between them.
TEST_F(ArticlesTest, OnlyTheParsersMarkersBecomeResids)
{
    Touch("index.htm");
    Touch("a.htm");
    // The file on disk carries the entities literally in its name, because the target is looked up
    // as the HREF spells it.
    Touch("x&lt;y&gt;.htm");
    PARTICLETREENODE pRoot = FindOrCreateArticle(pRun, "index.htm", 0, nullptr);
    // The first pair of markers in the page encloses the name of a real article, the second an
    // unknown name, and the last marker has no partner. A search of the text for markers would
    // replace the first and fail on the others; the notes taken while parsing avoid both.
    std::string strPage =
        "&lt;&lt;<A HREF=\"x&lt;y&gt;.htm\">@#!LINK1@#!a.htm@#!LINK2@#!</A>"
        " &gt; <A AUTO=\"a.htm\">@#!LINK1@#!nowhere.htm@#!LINK2@#! @#!LINK1@#!tail";
    testing::internal::CaptureStdout();
    // ParseFile gets a writable, null-terminated buffer, which the string provides. Parsing
    // registers the targets in the order of the links, so the HREF page receives 10001 and a.htm,
    // known only from the AUTO link, 10002.
    ASSERT_EQ(0u, ParseFile(pRun, pRoot, &strPage[0]));
    testing::internal::GetCapturedStdout();
    AssignResids(pRun);
    testing::internal::CaptureStdout();
    EXPECT_EQ(0u, ReplaceLinks(pRun));
    EXPECT_EQ("", testing::internal::GetCapturedStdout());
    EXPECT_STREQ("<<:link reftype=hd res=10001.@#!LINK1@#!a&per.htm@#!LINK2@#!:elink. >"
                 " :link reftype=hd res=10002 auto dependent."
                 "@#!LINK1@#!nowhere&per.htm@#!LINK2@#!\n@#!LINK1@#!tail",
                 pRoot->strIPF.pszText);
}

// A note whose markers are not where it says is a fault of this program:
// the run fails with the message of a link without its second marker.
TEST_F(ArticlesTest, NoteWithoutItsMarkersFails)
{
    Touch("index.htm");
    Touch("a.htm");
    // In the first case offset 29 does hold a first marker, but the text ends after "tail". In the
    // second the length is 4 instead of 5, so the second marker is expected at 15 and stands at
    // 16. In the third the offset lies beyond the 5 characters of text, and the message must quote
    // an empty string rather than memory behind it.
    struct { const char *pcszText; ULONG ulOfs, cbName; const char *pcszError; } aCases[] = {
        { "a@#!LINK1@#!a.htm@#!LINK2@#!b@#!LINK1@#!tail", 29, 4,
          " error: Cannot find second LINK string for \"@#!LINK1@#!tail\"\n"
          "File: \"index.htm\"\n\n" },
        { "@#!LINK1@#!a.htm@#!LINK2@#!", 0, 4,
          " error: Cannot find second LINK string for \"@#!LINK1@#!a.htm@#!LINK2@#!\"\n"
          "File: \"index.htm\"\n\n" },
        { "short", 40, 5,
          " error: Cannot find second LINK string for \"\"\nFile: \"index.htm\"\n\n" },
    };
    for (const auto &c : aCases)
    {
        NewRun();
        PARTICLETREENODE pRoot = FindOrCreateArticle(pRun, "index.htm", 0, nullptr);
        PARTICLETREENODE pA = FindOrCreateArticle(pRun, "a.htm", 1, pRoot);
        SetText(pRoot, c.pcszText);
        NoteLinkTarget(pRoot, pA, c.ulOfs, c.cbName);
        AssignResids(pRun);
        testing::internal::CaptureStdout();
        EXPECT_EQ(1u, ReplaceLinks(pRun));
        std::string strOut = testing::internal::GetCapturedStdout();
        EXPECT_NE(std::string::npos, strOut.find(c.pcszError)) << strOut;
    }
}

TEST_F(ArticlesTest, InternetChapterListsExternalTargets)
{
    Touch("index.htm");
    PARTICLETREENODE pRoot = FindOrCreateArticle(pRun, "index.htm", 0, nullptr);
    // Set by hand, since no file is processed in this test. The two targets registered below stay
    // unprocessed, and the chapter lists just those.
    pRoot->fProcessed = TRUE;
    testing::internal::CaptureStdout();
    FindOrCreateArticle(pRun, "http://a.org/x?p=1&amp;q=2", 1, pRoot);
    FindOrCreateArticle(pRun, "gone.htm", 1, pRoot);
    testing::internal::GetCapturedStdout();
    AssignResids(pRun);
    XSTRING str;
    xsInit(&str, 0);
    WriteInternetChapter(pRun, &str);
    // No defines were read, so the built-in title, body and click texts appear. A missing local
    // page is listed just like a URL. In visible text the colon and the ampersand are written as
    // symbols, while the data attribute keeps the address as the link had it.
    EXPECT_STREQ(
        ":h1 group=99 x=right width=30%.Resources on the Internet\n"
        "This chapter contains all external links referenced in this book. Each link "
        "contained herein is an Unified Resource Locator (URL) to a certain location "
        "on the Internet. Simply double-click on one of them to launch Netscape with "
        "the respective URL.\n"
        ":h2 res=10001 group=98 x=right y=bottom width=60% height=40%."
        "http&colon.//a.org/x?p=1&amp.q=2\n"
        ":p.:lines align=center.\nClick below to launch Netscape with this URL&colon.\n"
        ":link reftype=launch object='netscape.exe' data='http://a.org/x?p=1&amp;q=2'.\n"
        "http&colon.//a.org/x?p=1&amp.q=2\n:elink.:elines.\n"
        ":h2 res=10002 group=98 x=right y=bottom width=60% height=40%.gone.htm\n"
        ":p.:lines align=center.\nClick below to launch Netscape with this URL&colon.\n"
        ":link reftype=launch object='netscape.exe' data='gone.htm'.\n"
        "gone.htm\n:elink.:elines.\n",
        str.pszText);
    // The buffer has to be released before str is initialised again for the second half, or its
    // memory would be lost.
    xsClear(&str);

    // without external targets there is no chapter
    NewRun();
    FindOrCreateArticle(pRun, "index.htm", 0, nullptr)->fProcessed = TRUE;
    xsInit(&str, 0);
    WriteInternetChapter(pRun, &str);
    EXPECT_EQ(0u, str.ulLen);
}

TEST_F(ArticlesTest, FileThatVanishedFailsTheRun)
{
    Touch("index.htm");
    FindOrCreateArticle(pRun, "index.htm", 0, nullptr);
    // The order matters: the page must exist when it is registered. Without the file at that point
    // it would become an external target, which gives a warning but no failed run.
    remove("index.htm");
    XSTRING str;
    xsInit(&str, 0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(1u, ProcessFiles(pRun, &str));
    std::string strOut = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos,
              strOut.find(" error: Error 2 occured reading file \"index.htm\".\n"))
        << strOut;
    xsClear(&str);
}

} // namespace

// An ampersand counts as part of a symbol only if a name and a period follow. "&amp." therefore
// stays, while "&amp;", "&per " and "&ampx " have their ampersand replaced, so that "&amp;"
// becomes "&amp.amp;". Periods in plain text are left alone.
TEST(HeadingTextTest, ColonsAndBareAmpersandsBecomeSymbols)
{
    const struct
    {
        const char *pcszTitle, *pcszHeading;
    } cases[] = {
        {"EventQueue::Dispatch(int)", "EventQueue&colon.&colon.Dispatch(int)"},
        {"a &amp. b &colon. c &per. d", "a &amp. b &colon. c &per. d"},
        {"R&D &amp; &per &ampx &", "R&amp.D &amp.amp; &amp.per &amp.ampx &amp."},
        {"plain. text", "plain. text"},
        {"", ""},
    };
    for (const auto &tc : cases)
        EXPECT_EQ(tc.pcszHeading, HeadingText(tc.pcszTitle)) << tc.pcszTitle;
    // An article without a title has a null text; it must give an empty heading instead of a
    // crash.
    EXPECT_EQ("", HeadingText(nullptr));
}
