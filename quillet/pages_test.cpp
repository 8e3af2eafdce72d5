// Tests of the page writer: class hierarchy blocks (also for classes that
// name each other as parents), function prototypes, history lists, the
// footer date and the reporting of files that cannot be written.
#include "quillet/pages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

#include "lib/testdir.h"
#include "quillet/changes.h"
#include "quillet/model.h"
#include "quillet/run.h"
#include "version.h"

namespace {

// Runs fn on a memory stream and returns what it wrote.
template <class FN>
std::string Capture(FN fn)
{
    char *pBuf = nullptr;
    size_t cb = 0;
    FILE *pFile = open_memstream(&pBuf, &cb);
    fn(pFile);
    fclose(pFile);
    std::string str(pBuf, cb);
    free(pBuf);
    return str;
}

QLSourceFile *NewFile(QuilletRun &run, const char *pcszName)
{
    QLSourceFile *pFile = new QLSourceFile(run, pcszName, "", run.cSourceFiles++, nullptr);
    run.SourceFiles.Append(pFile);
    return pFile;
}

QLClass *NewClass(QLSourceFile *pFile, const char *pcszName)
{
    return pFile->run.Add(new QLClass(pFile, pcszName, pcszName, "class {};"));
}

// Makes pChild a subclass of pParent as the class resolution does.
void Derive(QLClass *pChild, QLClass *pParent)
{
    pChild->cParents++;
    pChild->pParent = pParent;
    pParent->Children.Append(pChild);
    pParent->cChildren++;
}

std::string Item(QLClass *p, const char *pcszSuffix = "")
{
    return "\n<li><a href=\"" + std::string(p->strOutputFile.c_str()) + "\">"
           + p->strName.c_str() + "</A>" + pcszSuffix;
}

std::string Bold(QLClass *p, const char *pcszSuffix = "")
{
    return "\n<li><b>" + std::string(p->strName.c_str()) + "</b>" + pcszSuffix;
}

TEST(ClassHierarchy, ChainAndDescendants)
{
    QuilletRun run;
    QLSourceFile *pFile = NewFile(run, "tree.cpp");
    QLClass *pRoot = NewClass(pFile, "Root");
    QLClass *pMid = NewClass(pFile, "Mid");
    QLClass *pLeafA = NewClass(pFile, "LeafA");
    QLClass *pLeafB = NewClass(pFile, "LeafB");
    Derive(pMid, pRoot);
    Derive(pLeafA, pMid);
    Derive(pLeafB, pMid);

    // the page of the middle class: its ancestors, itself bold, its subtree
    EXPECT_EQ(Capture([&](FILE *f) { WriteClassHierarchy(f, pMid); }),
              "\n<ul>" + Item(pRoot, " (1 descendant)")
              + "\n<ul>" + Bold(pMid, " (2 descendants)")
              + "\n<ul>" + Item(pLeafA) + Item(pLeafB) + "\n</ul>"
              + "\n</ul>\n</ul>");
    // a leaf: the whole chain above it, nothing below
    EXPECT_EQ(Capture([&](FILE *f) { WriteClassHierarchy(f, pLeafB); }),
              "\n<ul>" + Item(pRoot, " (1 descendant)")
              + "\n<ul>" + Item(pMid, " (2 descendants)")
              + "\n<ul>" + Bold(pLeafB)
              + "\n</ul>\n</ul>\n</ul>");
    // the index form: no current class, nested lists to any depth
    EXPECT_EQ(Capture([&](FILE *f) { WriteDescendants(f, pRoot, nullptr); }),
              "\n<ul>" + Item(pMid, " (2 descendants)")
              + "\n<ul>" + Item(pLeafA) + Item(pLeafB) + "\n</ul>\n</ul>");
    EXPECT_EQ(Capture([&](FILE *f) { WriteDescendants(f, pLeafA, nullptr); }), "");
}

TEST(ClassHierarchy, DiamondListsTheSharedSubclassUnderBothParents)
{
    QuilletRun run;
    QLSourceFile *pFile = NewFile(run, "diamond.cpp");
    QLClass *pTop = NewClass(pFile, "Top");
    QLClass *pLeft = NewClass(pFile, "Left");
    QLClass *pRight = NewClass(pFile, "Right");
    QLClass *pBottom = NewClass(pFile, "Bottom");
    Derive(pLeft, pTop);
    Derive(pRight, pTop);
    Derive(pBottom, pLeft);
    Derive(pBottom, pRight);   // the last parent found is the one that counts

    EXPECT_EQ(Capture([&](FILE *f) { WriteDescendants(f, pTop, nullptr); }),
              "\n<ul>" + Item(pLeft, " (1 descendant)") + "\n<ul>" + Item(pBottom) + "\n</ul>"
              + Item(pRight, " (1 descendant)") + "\n<ul>" + Item(pBottom) + "\n</ul>"
              + "\n</ul>");
    EXPECT_EQ(Capture([&](FILE *f) { WriteClassHierarchy(f, pBottom); }),
              "\n<ul>" + Item(pTop, " (2 descendants)") + "\n<ul>" + Item(pRight, " (1 descendant)")
              + "\n<ul>" + Bold(pBottom) + "\n</ul>\n</ul>\n</ul>");
}

// Two classes that name each other as parents (or one that names itself)
// would send the ancestor walk and the subtree walk round for ever; each
// class is shown once on a path and the output ends.
TEST(ClassHierarchy, ParentCyclesEnd)
{
    QuilletRun run;
    QLSourceFile *pFile = NewFile(run, "cycle.cpp");
    QLClass *pA = NewClass(pFile, "A");
    QLClass *pB = NewClass(pFile, "B");
    Derive(pA, pB);
    Derive(pB, pA);
    EXPECT_EQ(Capture([&](FILE *f) { WriteClassHierarchy(f, pA); }),
              "\n<ul>" + Item(pB, " (1 descendant)") + "\n<ul>" + Bold(pA, " (1 descendant)")
              + "\n<ul>" + Item(pB, " (1 descendant)") + "\n</ul>"
              + "\n</ul>\n</ul>");
    EXPECT_EQ(Capture([&](FILE *f) { WriteDescendants(f, pA, nullptr); }),
              "\n<ul>" + Item(pB, " (1 descendant)") + "\n<ul>" + Item(pA, " (1 descendant)")
              + "\n</ul>\n</ul>");

    QLClass *pSelf = NewClass(pFile, "Self");
    Derive(pSelf, pSelf);
    EXPECT_EQ(Capture([&](FILE *f) { WriteClassHierarchy(f, pSelf); }),
              "\n<ul>" + Bold(pSelf, " (1 descendant)") + "\n<ul>" + Bold(pSelf, " (1 descendant)")
              + "\n</ul>\n</ul>");
}

QLArgument *NewArgument(QuilletRun &run, const char *pcszParam, const char *pcszComment)
{
    BOOL fCounts = FALSE;
    return new QLArgument(run, pcszParam, pcszComment, fCounts);
}

TEST(FunctionPage, PrototypeIndentsFollowingArguments)
{
    QuilletRun run;
    QLSourceFile *pFile = NewFile(run, "func.c");
    QLList<QLArgument> Args;
    Args.Append(NewArgument(run, "HWND hwnd", " the window"));
    Args.Append(NewArgument(run, "ULONG fl", ""));
    Args.Append(NewArgument(run, "PSZ psz", ""));
    // four-character return type, eight-character identifier: 4 + 8 + 2
    QLFunction *pFunc = run.Add(new QLFunction(pFile, "ShowView", "ShowView(HWND, ULONG, PSZ)",
                                       "BOOL", "(HWND, ULONG, PSZ)", Args));
    std::string strPage = Capture([&](FILE *f) { pFunc->WriteHTMLBody(f); });
    std::string strIndent(14, ' ');
    EXPECT_EQ(strPage.substr(0, strPage.find("\n<p><b>Parameters:")),
              "\n\n<pre>BOOL ShowView(HWND hwnd,\n" + strIndent + "ULONG fl,\n" + strIndent
              + "PSZ psz)</pre>\n");
    EXPECT_NE(strPage.find("<dt><CODE>HWND hwnd</CODE>\n<dd>"), std::string::npos);
    EXPECT_NE(strPage.find("<dt><CODE>ULONG fl</CODE>\n<dt>"), std::string::npos);
    EXPECT_NE(strPage.find("\n<p><b>Returns:</b> <CODE>BOOL</CODE>\n"), std::string::npos);

    // no arguments and no return type: no parameter list, no returns line
    QLList<QLArgument> None;
    QLFunction *pBare = run.Add(new QLFunction(pFile, "run", "run()", "", "()", None));
    EXPECT_EQ(Capture([&](FILE *f) { pBare->WriteHTMLBody(f); }), "\n\n<pre>run()</pre>\n");
}

// An entry of the run (which frees it).
QLChangeLogEntry *NewEntry(QuilletRun &run, QLDeclBase *pDecl, QLSourceFile *pFile, BOOL fAdded,
                           ULONG ulMinor, ULONG ulYear, const char *pcszAuthor,
                           const char *pcszText)
{
    QLChangeLogEntry *pEntry = new QLChangeLogEntry(pDecl, pFile, fAdded);
    run.ChangeLogEntries.Append(pEntry);
    pEntry->version = { 1, ulMinor, 0 };
    pEntry->date = { ulYear, ulYear ? 3u : 0u, ulYear ? 9u : 0u };
    pEntry->strAuthor = pcszAuthor;
    pEntry->strText = pcszText;
    return pEntry;
}

TEST(DeclarationPage, HistoryIsSortedAndNamesTakenOverEntries)
{
    QuilletRun run;
    QLSourceFile *pFile = NewFile(run, "hist.c");
    QLDefine *pDef = run.Add(new QLDefine(pFile, "LIMIT"));
    pDef->strDescription = "\nThe limit.\n";
    // created out of order; the page lists them by version, then date
    pDef->ChangeLogs.Append(NewEntry(run, pDef, nullptr, FALSE, 2, 0, "", "raised"));
    pDef->ChangeLogs.Append(NewEntry(run, nullptr, pFile, TRUE, 0, 2024, "ann", ""));
    pDef->ChangeLogs.Append(NewEntry(run, pDef, nullptr, TRUE, 1, 2023, "", ""));
    // an "added" entry of neither this item nor a file shows only its version
    pDef->ChangeLogs.Append(NewEntry(run, nullptr, nullptr, TRUE, 3, 2025, "bob", "lost"));

    EXPECT_EQ(Capture([&](FILE *f) { pDef->WriteHTMLBody(f); }),
              "\n\n<p><pre>LIMIT</pre>"
              "\n<p><b>Description:</b>\n<p>\nThe limit.\n"
              "\n<p><b>History:</b>\n<ul>"
              "\n<li><b>V1.0.0</b> (2024-03-09): file \"hist.c\" added by <I>ann</I>"
              "\n<li><b>V1.1.0</b> (2023-03-09): added"
              "\n<li><b>V1.2.0</b>: changed:\n<br>raised"
              "\n<li><b>V1.3.0</b> (2025-03-09)"
              "\n</ul>");
}

TEST(PageFrame, FooterTakesTheDateFromSourceDateEpoch)
{
    // each footer follows the date of its moment (the last one as well)
    struct { const char *pcszEpoch, *pcszDate; } aCases[] = {
        {"951782400", "2000-02-29"},        // 00:00 UTC
        {"1099511627776", "36812-02-20"},   // a year of five digits
        {"1767225600", "2026-01-01"},
        {"951782400", "2000-02-29"},
    };
    for (const auto &c : aCases)
    {
        setenv("SOURCE_DATE_EPOCH", c.pcszEpoch, 1);
        EXPECT_EQ(Capture([](FILE *f) { WriteFooter(f); }),
                  std::string("<FONT SIZE=-1><I>Created ") + c.pcszDate + " using quillet "
                  + TOOLS_VERSION_TEXT + "</I></FONT>\n") << c.pcszEpoch;
    }
}

// Reports come in the order of the outputs, among the progress notes, and
// the run learns the code of the first failure and the number of failures.
TEST(OutputFiles, FailuresAreReportedInOrderAndCounted)
{
    QuilletRun run;
    TestDir Tmp("quillet-pages");
    ASSERT_TRUE(Tmp.Ok());
    const char *szDir = Tmp.Name().c_str();
    std::string strGood = std::string(szDir) + "/good.htm";

    testing::internal::CaptureStdout();
    // created at once: a missing folder is known (and reported) right away
    EXPECT_EQ(run.Output.OpenOutputFile("/nonexistent-dir/x.htm", true), nullptr);
    run.Output.OutputPrintf(false, "|");
    // a device is no plain file: refused when the page is written
    FILE *pNull = run.Output.OpenOutputFile("/dev/null");
    ASSERT_NE(pNull, nullptr);
    fputs("<html>", pNull);
    run.Output.CloseOutputFile(pNull, "/dev/null");
    run.Output.OutputPrintf(true, "|");
    FILE *pGood = run.Output.OpenOutputFile(strGood.c_str());
    fprintf(pGood, "<html>%d</html>", 42);
    run.Output.CloseOutputFile(pGood, strGood.c_str());
    ULONG cFailed = 0;
    EXPECT_EQ(run.Output.FinishOutput(&cFailed), 3u);   // path not found
    EXPECT_EQ(cFailed, 2u);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "quillet: Unable to create output file \"/nonexistent-dir/x.htm\", skipping.|"
              "quillet: Unable to create output file \"/dev/null\", skipping.|");

    FILE *pRead = fopen(strGood.c_str(), "rb");
    ASSERT_NE(pRead, nullptr);
    char szText[64] = "";
    szText[fread(szText, 1, sizeof(szText) - 1, pRead)] = 0;
    fclose(pRead);
    EXPECT_STREQ(szText, "<html>42</html>");
    remove(strGood.c_str());
}

}   // namespace
