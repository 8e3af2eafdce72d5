// Source analysis: loading failures, categories shared between files, file
// comments with includes, pseudo-SOM classes and repeated tags, glossary
// entries, and the name lookups over the growing lists.
#include <gtest/gtest.h>

#include <string>

#include "quillet/analysis.h"
#include "quillet/model.h"
#include "quillet/run.h"

namespace {

// Checks the source analysis by handing small comment texts straight to ParseText and then
// inspecting the objects that result. The fixture gives each test its own QuilletRun. NewFile
// enters a source file in that run's list, ParseText fills the file and the run's categories, and
// the name lookups search what has piled up. Results of earlier calls in a test stay in place, so
// the order of the ParseText calls matters. Warnings go to standard output and are compared there
// as whole strings.
std::string Str(const BSString &s)
{
    // The length is passed explicitly, so a stray NUL inside the text would show up in a
    // comparison instead of cutting it short.
    return std::string(s.c_str(), s.length());
}

QLSourceFile *NewFile(QuilletRun &run, const char *pcszName)
{
    // The post-increment numbers the files of a run 0, 1, 2 and so on, and keeps the run's count
    // in step with its list.
    QLSourceFile *pFile = new QLSourceFile(run, pcszName, "", run.cSourceFiles++, nullptr);
    run.SourceFiles.Append(pFile);
    return pFile;
}

class AnalysisTest : public ::testing::Test
{
protected:
    QuilletRun run;
    // Tests that capture standard output compare all of it, so a single progress message would
    // make them fail.
    void SetUp() override { run.ulVerbosity = 0; }
};

TEST_F(AnalysisTest, UnloadableFilesEndTheRunWithTheHostError)
{
    // A missing file, a missing directory and a directory named as a file must each give a
    // different code.
    struct { const char *pcszPath; int iCode; } aCases[] = {
        {"no-such-file.c", 2},
        {"no-such-dir/a.c", 3},
        {".", 5},
    };
    for (const auto &t : aCases)
    {
        // This file lives on the stack and is not appended to run.SourceFiles, which would be left
        // with a dangling pointer after each pass.
        QLSourceFile File(run, t.pcszPath, "", 0, nullptr);
        try
        {
            File.Analyze();
            // Reached only if Analyze returns without throwing. ADD_FAILURE does not leave the
            // test, so the remaining paths are still tried.
            ADD_FAILURE() << t.pcszPath << " was loaded";
        }
        catch (const Excpt &e)
        {
            EXPECT_EQ(e.iErrorCode, t.iCode) << t.pcszPath;
            EXPECT_EQ(Str(e.strContext), "doshLoadTextFile");
        }
    }
}

TEST_F(AnalysisTest, CategoriesAreSharedAcrossFilesAndKeepTheirFirstDescription)
{
    QLSourceFile *pFirst = NewFile(run, "first.c");
    // The doubled backslash is C++ escaping; the parser sees Lib\Text. The tag is accepted with
    // two colons here and with one in the second file.
    pFirst->ParseText("/*\n *@@category:: Lib\\Text\n * First words.\n */\n", nullptr);
    QLCategory *pText = pFirst->pCurrentCategory;
    ASSERT_NE(pText, nullptr);
    EXPECT_EQ(Str(pText->strName), "Text");
    ASSERT_NE(pText->pParent, nullptr);
    EXPECT_EQ(Str(pText->pParent->strName), "Lib");

    QLSourceFile *pSecond = NewFile(run, "second.c");
    // A declaration goes to the category named last before it, so ONE lands in Lib\Text and TWO in
    // the top-level Text.
    pSecond->ParseText("/*\n *@@category: Lib\\Text\n * Other words.\n */\n"
                       "/*\n *@@ ONE:\n */\n#define ONE 1\n"
                       "/*\n *@@category: Text\n */\n"
                       "/*\n *@@ TWO:\n */\n#define TWO 2\n",
                       nullptr);
    EXPECT_EQ(pSecond->cComments, 4u);
    // Category comments count as tagged too, which gives 4 here, while cDeclarations counts just
    // ONE and TWO.
    EXPECT_EQ(pSecond->cTagged, 4u);
    EXPECT_EQ(pSecond->cDeclarations, 2u);

    // The same path finds the same objects, description untouched.
    EXPECT_EQ(FindCategoryByName(run, pText->pParent, "Text"), pText);
    EXPECT_NE(Str(pText->strComment).find("First words."), std::string::npos);
    EXPECT_EQ(pText->Declarations.Count(), 1u);
    EXPECT_EQ(Str(pText->Declarations.First()->strName), "ONE");
    // ONE sits in Text, one level further down, yet counts for Lib as well. TWO must not, since
    // its category has no parent.
    EXPECT_EQ(pText->pParent->cAllItems, 1u);

    // A top-level "Text" is another category than "Lib\Text".
    QLCategory *pTopText = pSecond->pCurrentCategory;
    EXPECT_NE(pTopText, pText);
    EXPECT_EQ(pTopText->pParent, nullptr);
    EXPECT_EQ(pTopText->cItems, 1u);
    EXPECT_EQ(FindCategoryByName(run, nullptr, "Text"), pTopText);
}

// Many categories, and many with the same name under other parents: a path
// named again finds every level it made, a level of its own name each.
TEST_F(AnalysisTest, LongAndWidePathsAreFoundAgain)
{
    QLSourceFile *pFile = NewFile(run, "deep.c");
    // 300 separators split the path into 301 pieces, all of them empty, so only the parent tells
    // one level from another.
    std::string strDeep(300, '\\');   // 301 levels with empty names
    std::string strText;
    // The second round names the same paths again and must not create anything.
    for (int iRound = 0; iRound < 2; ++iRound)
    {
        strText += "/*\n *@@category: " + strDeep + "\n */\n";
        for (int i = 0; i < 200; ++i)
            strText += "/*\n *@@category: Wide\\c" + std::to_string(i) + "\n */\n";
    }
    ULONG cBefore = run.Categories.Count();
    pFile->ParseText(strText.c_str(), nullptr);
    // 301 nested levels, one "Wide" and its 200 children make 502 new categories, not twice that.
    EXPECT_EQ(run.Categories.Count(), cBefore + 301 + 1 + 200);

    QLCategory *pLevel = nullptr;
    // Starting from null, each step looks for an empty name below the level just found. A lookup
    // that ignored the parent would return the wrong level and fail the pParent check.
    for (int i = 0; i <= 300; ++i)
    {
        QLCategory *pNext = FindCategoryByName(run, pLevel, "");
        ASSERT_NE(pNext, nullptr) << i;
        EXPECT_EQ(pNext->pParent, pLevel);
        pLevel = pNext;
    }
    EXPECT_EQ(FindCategoryByName(run, pLevel, ""), nullptr);
    QLCategory *pWide = FindCategoryByName(run, nullptr, "Wide");
    ASSERT_NE(pWide, nullptr);
    // A count of 400 would mean that the second round had linked the children again.
    EXPECT_EQ(pWide->cSubcategories, 200u);
    for (int i = 0; i < 200; ++i)
    {
        QLCategory *pSub = FindCategoryByName(run, pWide, BSString(("c" + std::to_string(i)).c_str()));
        ASSERT_NE(pSub, nullptr) << i;
        EXPECT_EQ(Str(pSub->strName), "c" + std::to_string(i));
    }
}

TEST_F(AnalysisTest, FileCommentsCollectIncludesAndSomClasses)
{
    QLSourceFile *pFile = NewFile(run, "sf.c");
    // The second include has extra blanks before its text, which must not reach strIncludes.
    pFile->ParseText("/*\n *@@sourcefile sf.c:\n * About this file.\n"
                     " *@@include #include <os2.h>\n"
                     " *@@include   #include \"own.h\"\n"
                     " *@@somclass Folder fdr_\n"
                     " */\n",
                     nullptr);
    // The includes are stored as ready HTML: angle brackets are escaped, quotes are left alone,
    // and "\n<br>" stands between two entries but not before the first.
    EXPECT_EQ(Str(pFile->strIncludes),
              "#include &lt;os2.h&gt;\n<br>#include \"own.h\"");
    // Include and somclass tags are cut out up to the end of their line; the leading " *" and the
    // line break stay, hence the three bare lines.
    EXPECT_EQ(Str(pFile->strComment),
              "/*\n *@@sourcefile sf.c:\n * About this file.\n *\n *\n *\n */");
    EXPECT_NE(Str(pFile->strDescription).find("About this file."), std::string::npos);
    ASSERT_EQ(pFile->SomClasses.Count(), 1u);
    QLSomClass *pSom = pFile->SomClasses.First();
    EXPECT_EQ(Str(pSom->strName), "Folder");
    EXPECT_EQ(Str(pSom->strPrefix), "fdr_");
    // The same object is linked in both lists, so it is not a copy that could drift from the one
    // in SomClasses.
    EXPECT_EQ(pFile->Classes.Last(), pSom);

    // A second file comment warns, replaces the description and adds its
    // includes.
    testing::internal::CaptureStdout();
    pFile->ParseText("/*\n *@@sourcefile sf.c:\n * Second text.\n"
                     " *@@include #include <stdio.h>\n */\n",
                     nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\n  --> Warning: file \"sf.c\" has more than one @@sourcefile flag, overwriting.");
    // Includes add up over both comments, whereas the description checked next is replaced.
    EXPECT_EQ(Str(pFile->strIncludes),
              "#include &lt;os2.h&gt;\n<br>#include \"own.h\"\n<br>#include &lt;stdio.h&gt;");
    EXPECT_EQ(Str(pFile->strDescription).find("About this file."), std::string::npos);
    EXPECT_NE(Str(pFile->strDescription).find("Second text."), std::string::npos);
    // The counter runs on over both ParseText calls; it is not reset for each text.
    EXPECT_EQ(pFile->cTagged, 2u);
}

// A tag with nothing behind it on its line gives an empty piece, never the
// rest of the comment.
TEST_F(AnalysisTest, TagsWithNothingBehindThemOnTheirLine)
{
    QLSourceFile *pFile = NewFile(run, "bare.c");
    testing::internal::CaptureStdout();
    // Behind the include and header tags there are only blanks, and the somclass tag lacks its
    // prefix. Reading on past the line end would pick up the next tag or " * text".
    pFile->ParseText("/*\n *@@sourcefile bare.c:\n *@@include \n *@@header   \n"
                     " *@@somclass Folder\n * text\n */\n"
                     "/*\n *@@category: Top\\\\Sub\\\n * about\n */\n",
                     nullptr);
    // Only the header tag is reported; an empty include and a missing prefix pass silently.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\n  --> Warning: Syntax error in @@header tag (file \"bare.c\").\n");
    EXPECT_EQ(Str(pFile->strIncludes), "");
    EXPECT_EQ(Str(pFile->strHeaderName), "");
    ASSERT_EQ(pFile->SomClasses.Count(), 1u);
    EXPECT_EQ(Str(pFile->SomClasses.First()->strName), "Folder");
    EXPECT_EQ(Str(pFile->SomClasses.First()->strPrefix), "");
    // The faulty header line stays in the comment, unlike the include and somclass tags, which are
    // removed.
    EXPECT_EQ(Str(pFile->strComment),
              "/*\n *@@sourcefile bare.c:\n *\n *@@header   \n *\n * text\n */");

    // "Top\\Sub\" has the levels Top, "", Sub and "", the last one
    // described by the comment.
    std::string strLevels;
    // The walk goes from the innermost level up to the root, so each name is put in front to get
    // the order of the path.
    for (QLCategory *p = pFile->pCurrentCategory; p; p = p->pParent)
        strLevels = "[" + Str(p->strName) + "]" + strLevels;
    EXPECT_EQ(strLevels, "[Top][][Sub][]");
    EXPECT_NE(Str(pFile->pCurrentCategory->strComment).find("about"), std::string::npos);
}

TEST_F(AnalysisTest, GlossaryEntriesTakeIdentifierAndReadableName)
{
    QLSourceFile *pFile = NewFile(run, "gl.c");
    // The first word is the identifier and the rest of the line the readable name, without the
    // blanks between them.
    pFile->ParseText("/*\n *@@gloss: dlg   dialog window\n * text\n */\n"
                     "/* @@gloss: hwnd window handle */\n",
                     nullptr);
    ASSERT_EQ(pFile->Declarations.Count(), 2u);
    QLDeclBase *pFirst = pFile->Declarations.First();
    QLDeclBase *pLast = pFile->Declarations.Last();
    EXPECT_TRUE(pFirst->IsA(QLGlossary::tClass));
    EXPECT_EQ(Str(pFirst->strIdentifier), "dlg");
    EXPECT_EQ(Str(pFirst->strName), "dialog window");
    EXPECT_EQ(Str(pFirst->strRefKey), "@dlg");
    // A one-line comment's name runs to the end of the comment text.
    EXPECT_EQ(Str(pLast->strName), "window handle */");
    // Glossary comments are tagged, but no declaration comments.
    EXPECT_EQ(pFile->cTagged, 2u);
    EXPECT_EQ(pFile->cDeclarations, 0u);
}

TEST_F(AnalysisTest, DeclarationTextEndsAtTheNextComment)
{
    QLSourceFile *pFile = NewFile(run, "decl.c");
    // The comment in between cuts the text off after the prototype, so the body of later() must
    // not be taken for the definition of proto.
    pFile->ParseText("/*\n *@@ proto:\n */\nint proto(void);\n"
                     "/* between */\n"
                     "int later(void)\n{\n}\n",
                     nullptr);
    EXPECT_EQ(pFile->cComments, 2u);
    // A declaration comment that yields no declaration is not counted as tagged either.
    EXPECT_EQ(pFile->cTagged, 0u);
    EXPECT_TRUE(pFile->Functions.IsEmpty());

    pFile->ParseText("/*\n *@@ later:\n *      Comes later.\n */\nint later(void)\n{\n}\n",
                     nullptr);
    ASSERT_EQ(pFile->Functions.Count(), 1u);
    EXPECT_EQ(Str(pFile->Functions.First()->strName), "later()");
    EXPECT_NE(Str(pFile->Functions.First()->strDescription).find("Comes later."), std::string::npos);
}

TEST_F(AnalysisTest, SourceFileLookupSeesAppendedFilesAndKeepsTheFirst)
{
    QLSourceFile *pA = NewFile(run, "dup.h");
    EXPECT_EQ(FindSourceFileByName(run, "dup.h"), pA);
    // This miss comes before late.h is listed; it must not be remembered, or the lookup after the
    // append would fail.
    EXPECT_EQ(FindSourceFileByName(run, "late.h"), nullptr);
    QLSourceFile *pLate = NewFile(run, "late.h");
    // A second file of the same name must not displace the first one in the lookup.
    NewFile(run, "dup.h");
    EXPECT_EQ(FindSourceFileByName(run, "late.h"), pLate);
    EXPECT_EQ(FindSourceFileByName(run, "dup.h"), pA);
    EXPECT_EQ(FindSourceFileByName(run, "DUP.H"), nullptr);
}

} // namespace
