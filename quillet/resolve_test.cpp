// Tests of the resolution passes: parent classes found and not found,
// overrides across several levels, parent chains that loop, the class
// lookup, and the indexed link pass against the one-key-at-a-time
// InsertCrossLinks on random models.
#include "quillet/resolve.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "quillet/format.h"
#include "quillet/model.h"
#include "quillet/run.h"
#include "quillet/testsupport.h"

namespace {

QLSourceFile *NewFile(QuilletRun &run, const char *pcszName)
{
    QLSourceFile *pFile = new QLSourceFile(run, pcszName, "", run.cSourceFiles++, nullptr);
    run.SourceFiles.Append(pFile);
    return pFile;
}

QLClass *NewClass(QLSourceFile *pFile, const char *pcszName,
                  std::vector<const char *> Parents = {}, const char *pcszPlain = nullptr)
{
    QLClass *pClass = pFile->run.Add(new QLClass(pFile, pcszName, pcszPlain ? pcszPlain : pcszName, ""));
    for (const char *pcsz : Parents)
        pClass->ParentNames.Append(new BSString(pcsz));
    return pClass;
}

QLFunction *NewMethod(QLSourceFile *pFile, const char *pcszClass, const char *pcszMethod,
                      const char *pcszParams)
{
    QLList<QLArgument> NoArgs;
    std::string strName = std::string(pcszClass) + "::" + pcszMethod + pcszParams;
    return pFile->run.Add(new QLFunction(pFile, pcszMethod, strName.c_str(), "void", pcszParams, NoArgs));
}

template <class T>
std::vector<T *> Items(const QLList<T> &List)
{
    std::vector<T *> v;
    for (T *p : List)
        v.push_back(p);
    return v;
}

std::vector<std::string> Names(const QLList<QLFunction> &List)
{
    std::vector<std::string> v;
    for (QLFunction *p : List)
        v.push_back(p->strName.c_str());
    return v;
}

std::vector<std::string> Names(const std::vector<QLFunction *> &List)
{
    std::vector<std::string> v;
    for (QLFunction *p : List)
        v.push_back(p->strName.c_str());
    return v;
}

std::vector<QLFunction *> Overrides(const QLFunction *p)
{
    std::vector<QLFunction *> List;
    p->QueryOverrides(List);
    return List;
}

std::vector<QLFunction *> OverriddenBy(const QLFunction *p)
{
    std::vector<QLFunction *> List;
    p->QueryOverriddenBy(List);
    return List;
}

TEST(ResolveClassHierarchies, ParentsFoundAndNotFound)
{
    QuilletRun run;
    run.ulVerbosity = 0;
    QLSourceFile *pFile = NewFile(run, "h.cpp");
    QLDefine *pDefine = run.Add(new QLDefine(pFile, "MAX"));
    QLClass *pBase = NewClass(pFile, "Base");
    QLClass *pOther = NewClass(pFile, "Other");
    // both parents found: child of both, but its parent is the last one
    QLClass *pBoth = NewClass(pFile, "zBoth", {"Base", "Other"});
    QLClass *pAlpha = NewClass(pFile, "alpha", {"Base"});
    // the last name is not found: no parent, though it counts its names
    QLClass *pLost = NewClass(pFile, "Lost", {"Base", "Missing"});
    QLClass *pEmpty = NewClass(pFile, "Empty", {""});

    testing::internal::CaptureStdout();
    ResolveClassHierarchies(run);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              ".....\n  --> Warning: parent class \"Missing\" for \"Lost\" not found..");

    EXPECT_EQ(pBoth->pParent, pOther);
    EXPECT_EQ(pBoth->cParents, 2u);
    EXPECT_EQ(pAlpha->pParent, pBase);
    EXPECT_EQ(pLost->pParent, nullptr);
    EXPECT_EQ(pLost->cParents, 2u);
    EXPECT_EQ(pEmpty->pParent, nullptr);
    EXPECT_EQ(pEmpty->cParents, 1u);
    // subclasses sorted by name without regard to case, each list counted
    ASSERT_EQ(pBase->cChildren, 3u);
    EXPECT_EQ(Items(pBase->Children), (std::vector<QLClass *>{pAlpha, pLost, pBoth}));
    EXPECT_EQ(pOther->cChildren, 1u);
    // classes follow the other declarations, in creation order
    EXPECT_EQ(Items(run.Declarations), (std::vector<QLDeclBase *>{pDefine, pBase, pOther, pBoth, pAlpha, pLost, pEmpty}));
    EXPECT_EQ(pFile->Declarations.Count(), 7u);
}

TEST(FindClass, FirstClassByPlainOrFullName)
{
    QuilletRun run;
    run.ulVerbosity = 0;
    QLSourceFile *pFile = NewFile(run, "f.cpp");
    QLClass *pList = NewClass(pFile, "List<class T>", {}, "List");
    QLClass *pList2 = NewClass(pFile, "List");
    QLClass *pX = NewClass(pFile, "X");
    EXPECT_EQ(FindClass(run, "List"), pList);
    EXPECT_EQ(FindClass(run, "List<class T>"), pList);
    EXPECT_EQ(FindClass(run, "X"), pX);
    EXPECT_EQ(FindClass(run, "x"), nullptr);
    // a class created later is found too
    QLClass *pY = NewClass(pFile, "Y");
    EXPECT_EQ(FindClass(run, "Y"), pY);
    (void)pList2;
}

// A base named with template arguments or a leading "::" that no class has
// is looked for without them.
TEST(ResolveClassHierarchies, BaseWithTemplateArguments)
{
    QuilletRun run;
    run.ulVerbosity = 0;
    QLSourceFile *pFile = NewFile(run, "t.cpp");
    QLClass *pWalker = NewClass(pFile, "Regexp::Walker<typename T>", {}, "Regexp::Walker");
    QLClass *pBase = NewClass(pFile, "Base");
    QLClass *pX = NewClass(pFile, "X", {"Regexp::Walker<int>"});
    QLClass *pY = NewClass(pFile, "Y", {"::Base"});
    QLClass *pZ = NewClass(pFile, "Z", {"Map<int, char>"});
    testing::internal::CaptureStdout();
    ResolveClassHierarchies(run);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "....."
              "\n  --> Warning: parent class \"Map<int, char>\" for \"Z\" not found.");
    EXPECT_EQ(pX->pParent, pWalker);
    EXPECT_EQ(pY->pParent, pBase);
    EXPECT_EQ(pZ->pParent, nullptr);
}

TEST(ResolveMethodTables, OverridesAcrossThreeLevels)
{
    QuilletRun run;
    run.ulVerbosity = 0;
    QLSourceFile *pFile = NewFile(run, "m.cpp");
    NewClass(pFile, "Root");
    NewClass(pFile, "Mid", {"Root"});
    QLClass *pLeaf = NewClass(pFile, "Leaf", {"Mid"});
    QLFunction *pRootPaint = NewMethod(pFile, "Root", "Paint", "(HPS)");
    QLFunction *pRootPaint2 = NewMethod(pFile, "Root", "Paint", "(HPS)");  // a second of the same
    QLFunction *pRootSize = NewMethod(pFile, "Root", "Size", "(int)");
    QLFunction *pMidPaint = NewMethod(pFile, "Mid", "Paint", "(HPS)");
    QLFunction *pLeafPaint = NewMethod(pFile, "Leaf", "Paint", "(HPS)");
    QLFunction *pLeafSize = NewMethod(pFile, "Leaf", "Size", "(long)");    // other parameters
    QLFunction *pLeafSize2 = NewMethod(pFile, "Leaf", "Size", "(int)");    // Mid has none
    QLFunction *pStray = NewMethod(pFile, "Nowhere", "Run", "()");
    QLList<QLArgument> NoArgs;
    QLFunction *pFree = run.Add(new QLFunction(pFile, "Free", "Free(int)", "void", "(int)", NoArgs));

    testing::internal::CaptureStdout();
    ResolveClassHierarchies(run);
    ResolveMethodTables(run);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "..." "......." /* one per member */);

    EXPECT_EQ(pLeaf->cMembers, 3u);
    EXPECT_EQ(Names(pLeaf->Members),
              (std::vector<std::string>{"Leaf::Paint(HPS)", "Leaf::Size(long)", "Leaf::Size(int)"}));
    // nearest ancestor first, the first match of each ancestor only
    EXPECT_EQ(Names(Overrides(pLeafPaint)),
              (std::vector<std::string>{"Mid::Paint(HPS)", "Root::Paint(HPS)"}));
    EXPECT_EQ(Overrides(pLeafPaint).back(), pRootPaint);
    EXPECT_EQ(Names(OverriddenBy(pRootPaint)),
              (std::vector<std::string>{"Mid::Paint(HPS)", "Leaf::Paint(HPS)"}));
    EXPECT_TRUE(OverriddenBy(pRootPaint2).empty());
    EXPECT_EQ(Names(OverriddenBy(pMidPaint)), (std::vector<std::string>{"Leaf::Paint(HPS)"}));
    EXPECT_TRUE(Overrides(pLeafSize).empty());
    EXPECT_EQ(Names(Overrides(pLeafSize2)), (std::vector<std::string>{"Root::Size(int)"}));
    EXPECT_EQ(OverriddenBy(pRootSize).front(), pLeafSize2);
    EXPECT_EQ(pStray->pClass, nullptr);
    EXPECT_EQ(pFree->pClass, nullptr);
}

// A class named as its own ancestor (directly, or through another class)
// must not make the override walk run forever, nor a member override itself.
TEST(ResolveMethodTables, ParentChainThatLoops)
{
    QuilletRun run;
    run.ulVerbosity = 0;
    QLSourceFile *pFile = NewFile(run, "loop.cpp");
    QLClass *pSelf = NewClass(pFile, "Window", {"Window"});
    QLClass *pA = NewClass(pFile, "A", {"B"});
    QLClass *pB = NewClass(pFile, "B", {"A"});
    QLFunction *pSelfShow = NewMethod(pFile, "Window", "Show", "()");
    QLFunction *pAShow = NewMethod(pFile, "A", "Show", "()");
    QLFunction *pBShow = NewMethod(pFile, "B", "Show", "()");

    testing::internal::CaptureStdout();
    ResolveClassHierarchies(run);
    ResolveMethodTables(run);
    testing::internal::GetCapturedStdout();

    EXPECT_EQ(pSelf->pParent, pSelf);
    EXPECT_EQ(pA->pParent, pB);
    EXPECT_EQ(pB->pParent, pA);
    EXPECT_TRUE(Overrides(pSelfShow).empty());
    EXPECT_EQ(Names(Overrides(pAShow)), (std::vector<std::string>{"B::Show()"}));
    EXPECT_EQ(Names(Overrides(pBShow)), (std::vector<std::string>{"A::Show()"}));
}

TEST(ResolveCrossReferences, PassesSelfNamesTypedefsAndProgress)
{
    QuilletRun run;
    run.ulVerbosity = 0;
    QLSourceFile *pFile = NewFile(run, "x.c");
    pFile->cDeclarations = 1;
    pFile->strDescription = "See POINT in x.c.";
    QLCategory *pCategory = run.Add(new QLCategory("Cat", nullptr, pFile, ""));
    pCategory->strDescription = "Uses MAX and _POINT.";
    QLDefine *pMax = run.Add(new QLDefine(pFile, "MAX"));
    pMax->strDescription = "MAX is bigger than _POINT";
    QLClass *pPoint = NewClass(pFile, "_POINT");
    pPoint->strDefinition = "typedef struct _POINT { int MAX; } POINT;";
    pPoint->strDescription = "A point.";
    QLTypedef *pTypedef = run.Add(new QLTypedef(pFile, "POINT", pPoint));

    testing::internal::CaptureStdout();
    ResolveClassHierarchies(run);
    ResolveMethodTables(run);
    ResolveCrossReferences(run);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "..." "..c.");

    // The pass only marks the texts; each is linked once, when its page
    // asks for it.
    EXPECT_EQ(std::string(pMax->strDescription.c_str()), "MAX is bigger than _POINT");
    for (QLBase *pEntity : std::vector<QLBase *>{pCategory, pFile, pMax, pPoint, pTypedef})
    {
        pEntity->LinkPageTexts();
        pEntity->LinkPageTexts();
    }

    std::string strMax = "<a href=\"" + std::string(pMax->strOutputFile.c_str()) + "\">MAX</A>";
    std::string strPoint = "<a href=\"" + std::string(pPoint->strOutputFile.c_str()) + "\">";
    EXPECT_EQ(std::string(pCategory->strDescription.c_str()),
              "Uses " + strMax + " and " + strPoint + "_POINT</A>.");
    // the typedef leads to its class; the file name is linked too
    EXPECT_EQ(std::string(pFile->strDescription.c_str()),
              "See " + strPoint + "POINT</A> in <a href=\"xi000.htm\">x.c</A>.");
    EXPECT_EQ(std::string(pMax->strDescription.c_str()),
              "<U>MAX</U> is bigger than " + strPoint + "_POINT</A>");
    EXPECT_EQ(std::string(pPoint->strDefinition.c_str()),
              "typedef struct <U>_POINT</U> { int " + strMax + "; } " + strPoint + "POINT</A>;");
    // The keys are left as they were: no search table is kept with each of
    // them for the rest of the run (a kilobyte per declaration).
    for (QLDeclBase *pDecl : run.Declarations)
        EXPECT_EQ(pDecl->strRefKey.QueryBuffer()->QueryCachedShiftTable(), nullptr) << pDecl->strName.c_str();
    EXPECT_EQ(pFile->strName.QueryBuffer()->QueryCachedShiftTable(), nullptr);
}

// ---------------------------------------------------------------------------
// The indexed pass against InsertCrossLinks
// ---------------------------------------------------------------------------

// Words and separators that make keys overlap, contain each other, stand
// inside link texts (glossary names are shown as written), reach across the
// edges of an inserted link ("Z <a", "A>,") or a line break ("x\ny"), and
// sit next to every kind of delimiter, doubled or not, and before empty
// lines; bytes above 0x7F sort after all others in the key tree.
const char *const G_apcszWords[] = {
    "Foo", "Bar", "FooBar", "Foo Bar", "Bar.", "a", "aa", "aXa", "x.c", "htm",
    "href", "A", "U", "Foo::Bar", "f(int)", "List<class T>", "@Foo", "@Bar", "@aa",
    "@@Foo", "b,", "Z", "Z <a", "A>,", "x\ny", "\xe4", "\xe4x", "Z\xe4"};
const char *const G_apcszSeps[] = {
    " ", " ", "  ", ",", ", ", ".", "..", "(", ")", "::", ":", ";", "\n", "-", "*",
    "&", "'", "<", ">", "/", "\\", "\"", "\n\n", "\r\n", "\r", "", ""};

template <size_t N>
const char *Pick(std::mt19937 &Random, const char *const (&apcsz)[N])
{
    return apcsz[Random() % N];
}

std::string RandomText(std::mt19937 &Random, unsigned cMaxWords)
{
    std::string str;
    unsigned c = Random() % (cMaxWords + 1);
    for (unsigned i = 0; i < c; ++i)
    {
        str += Pick(Random, G_apcszWords);
        str += Pick(Random, G_apcszSeps);
    }
    return str;
}

void RandomModel(QuilletRun &run, std::mt19937 &Random)
{
    run.fHeadersInIndex = Random() % 2;
    std::vector<QLSourceFile *> Files;
    for (const char *pcsz : {"x.c", "Foo", "htm"})
    {
        QLSourceFile *pFile = NewFile(run, pcsz);
        pFile->cDeclarations = Random() % 2;
        pFile->fIsHeader = Random() % 2;
        Files.push_back(pFile);
    }
    std::vector<QLClass *> Classes;
    unsigned cDecls = 3 + Random() % 12;
    for (unsigned i = 0; i < cDecls; ++i)
    {
        QLSourceFile *pFile = Files[Random() % Files.size()];
        std::string strWord = Pick(Random, G_apcszWords);
        switch (Random() % 4)
        {
        case 0:
            run.Add(new QLDefine(pFile, strWord.c_str()));
            break;
        case 1:
            run.Add(new QLGlossary(pFile, strWord.c_str(), RandomText(Random, 8).c_str(), ""));
            break;
        case 2:
            Classes.push_back(NewClass(pFile, strWord.c_str()));
            run.Declarations.Append(Classes.back());
            break;
        default:
            if (Classes.empty())
                run.Add(new QLDefine(pFile, strWord.c_str()));
            else
                run.Add(new QLTypedef(pFile, strWord.c_str(), Classes[Random() % Classes.size()]));
            break;
        }
    }
}

TEST(InsertCrossLinksIndexed, SameTextAsOneKeyAtATime)
{
    std::mt19937 Random(4711);
    unsigned cLinked = 0;
    for (unsigned ulModel = 0; ulModel < 300; ++ulModel)
    {
        QuilletRun run;
        run.ulVerbosity = 0;
        RandomModel(run, Random);
        for (unsigned ulText = 0; ulText < 40; ++ulText)
        {
            // short texts, so that many keys come only with link texts, and
            // long ones, which are taken line by line unless a key (such
            // as "x\ny") holds a line break
            unsigned cMaxWords = ulText % 8 == 7 ? 900 : ulText % 2 ? 30 : 3;
            std::string strText = RandomText(Random, cMaxWords);
            // the self name is a declaration's name, or none
            const BSString *pstrSelf = nullptr;
            if (Random() % 2)
            {
                ULONG ul = Random() % run.Declarations.Count();
                for (QLDeclBase *p : run.Declarations)
                    if (ul-- == 0)
                        pstrSelf = &p->strName;
            }
            BSString strExpected(strText.c_str());
            InsertCrossLinks(run, strExpected, pstrSelf);
            BSString strActual(strText.c_str());
            InsertCrossLinksIndexed(run, strActual, pstrSelf);
            ASSERT_STREQ(strActual.c_str(), strExpected.c_str())
                << "model " << ulModel << ", text \"" << strText << "\"";
            cLinked += strExpected != strText.c_str();
        }
    }
    // the random texts do get links, often
    EXPECT_GT(cLinked, 3000u);
}

// A key that only comes into being inside the link text of an earlier
// declaration is linked there, as the one-by-one method does.
TEST(InsertCrossLinksIndexed, KeyInsideEarlierLinkText)
{
    QuilletRun run;
    run.ulVerbosity = 0;
    QLSourceFile *pFile = NewFile(run, "g.c");
    QLGlossary *pGloss = run.Add(new QLGlossary(pFile, "win", "window, HWND, handle", ""));
    QLDefine *pHwnd = run.Add(new QLDefine(pFile, "HWND"));
    BSString strText("A @win here.");
    InsertCrossLinksIndexed(run, strText, nullptr);
    std::string strHwnd = "<a href=\"" + std::string(pHwnd->strOutputFile.c_str()) + "\">HWND</A>";
    EXPECT_EQ(std::string(strText.c_str()),
              "A <a href=\"" + std::string(pGloss->strOutputFile.c_str()) + "\">window, "
              + strHwnd + ", handle</A> here.");
}

} // namespace
