// Entity model: page names, the links every constructor makes, category
// counters and paths, the two sort orders and the class records.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "quillet/changes.h"
#include "quillet/model.h"
#include "quillet/run.h"

namespace {

// A file of the run (which frees it), with the index given.
QLSourceFile *NewFile(QuilletRun &run, const char *pcszName, ULONG ulIndex,
                      const char *pcszDir = "")
{
    // The null last argument means that no other file is linked to this one. The header test
    // passes a source file there and builds its file by hand for that reason.
    QLSourceFile *pFile = new QLSourceFile(run, pcszName, pcszDir, ulIndex, nullptr);
    run.SourceFiles.Append(pFile);
    return pFile;
}

// The copy lets the test macros compare by value and print both sides when they differ. Taking the
// length along keeps text after an embedded null.
std::string Str(const BSString &s)
{
    return std::string(s.c_str(), s.length());
}

// Gives the raw strName of each item in list order, so a test can check order and contents at
// once. The escaped strHTMLName plays no part.
template <class T>
std::vector<std::string> Names(const QLList<T> &List)
{
    std::vector<std::string> v;
    for (T *p : List)
        v.push_back(Str(p->strName));
    return v;
}

// Compares addresses, not names, so two items with equal names stay distinct. The untyped pointer
// allows a search for a derived item in a list of its base type. This relies on the base part
// starting at the item's own address, as it does with single inheritance.
template <class T>
bool Contains(const QLList<T> &List, const void *pItem)
{
    for (T *p : List)
        if (p == pItem)
            return true;
    return false;
}

TEST(ModelNames, PageNamesUseUpperCaseHexOfIndexAndNumber)
{
    QuilletRun run;
    // The index is padded to three hex digits but never cut: 10 gives 00A, while 0xABCDE keeps all
    // five.
    struct { ULONG ulIndex; const char *pcszPage; } aFiles[] = {
        {0, "xi000.htm"}, {1, "xi001.htm"}, {10, "xi00A.htm"}, {255, "xi0FF.htm"},
        {0xABCDE, "xiABCDE.htm"}};
    for (const auto &t : aFiles)
        EXPECT_EQ(Str(NewFile(run, "a.c", t.ulIndex)->strOutputFile), t.pcszPage);

    QLSourceFile *pFile = NewFile(run, "g.c", 2);
    run.cDeclarations = 26;   // the 27th declaration of the run
    QLGlossary *pGloss = run.Add(new QLGlossary(pFile, "dlg", "dialog window",
                                        "/*\n *@@gloss: dlg dialog window\n */"));
    // File index 2 gives the two digits 02 and the counter value 26 gives the four digits 001A.
    // The counter is used first and raised afterwards, so it stands at 27 once the entry exists.
    EXPECT_EQ(Str(pGloss->strOutputFile), "xg02001A.htm");
    EXPECT_EQ(run.cDeclarations, 27u);

    // The counter belongs to the run, not to the file, so a new file alone would not bring the
    // number back to 0000.
    run.cDeclarations = 0;
    QLDefine *pDefine = run.Add(new QLDefine(NewFile(run, "d.c", 0), "MAX"));
    EXPECT_EQ(Str(pDefine->strOutputFile), "xd000000.htm");
    // numbers wider than their digits are written whole
    run.cDeclarations = 0x12345;
    QLDefine *pWide = run.Add(new QLDefine(NewFile(run, "w.c", 0x1FF), "MIN"));
    EXPECT_EQ(Str(pWide->strOutputFile), "xd1FF12345.htm");

    // Read before the constructor runs, because that raises the counter. Categories take the
    // raised value, unlike declarations, which take the value from before.
    ULONG ulNext = run.cCategories + 1;
    QLCategory *pCat = run.Add(new QLCategory("Top", nullptr, pFile, ""));
    EXPECT_EQ(pCat->ulIndex, ulNext);
    char szPage[16];
    // The cast makes the argument fit %lX whatever type ULONG is. A 32-bit number needs at most 2
    // + 8 + 4 characters and the final null, 15 in all, so 16 are enough.
    snprintf(szPage, sizeof(szPage), "xa%04lX.htm", (unsigned long)ulNext);
    EXPECT_EQ(Str(pCat->strOutputFile), szPage);
    EXPECT_EQ(Str(pCat->strLink),
              std::string("<a href=\"") + szPage + "\">Top</A>");
}

TEST(ModelConstructors, DeclarationsJoinTheirLists)
{
    QuilletRun run;
    // The directory brings its own slash; the full path is the directory followed by the name.
    QLSourceFile *pFile = NewFile(run, "m.c", 3, "src/");
    EXPECT_EQ(Str(pFile->strFullPath), "src/m.c");
    EXPECT_FALSE(pFile->fIsHeader);

    QLGlossary *pGloss = run.Add(new QLGlossary(pFile, "hwnd", "window <handle>", "/* */"));
    EXPECT_EQ(Str(pGloss->strRefKey), "@hwnd");
    EXPECT_EQ(Str(pGloss->strRefText), "window <handle>");
    // A word in angle brackets that is no HTML tag is escaped even in a glossary entry; the real
    // tag in "<B>x</B>" further down is kept, in lower case.
    EXPECT_EQ(Str(pGloss->strHTMLName), "window &lt;handle&gt;");
    EXPECT_EQ(Str(pGloss->strIdentifier), "hwnd");

    QLDefine *pDefine = run.Add(new QLDefine(pFile, "MAX_LEN"));
    EXPECT_TRUE(Contains(pFile->Defines, pDefine));
    EXPECT_TRUE(Contains(run.Defines, pDefine));

    QLClass *pClass = run.Add(new QLClass(pFile, "List<class T>", "List", "class List {};"));
    EXPECT_EQ(Str(pClass->strPlainName), "List");
    EXPECT_TRUE(Contains(pFile->Classes, pClass));
    EXPECT_TRUE(Contains(run.Classes, pClass));

    QLTypedef *pTypedef = run.Add(new QLTypedef(pFile, "POINT", pClass));
    EXPECT_EQ(pTypedef->pClass, pClass);

    // Names of the code show "<", ">" and "&" as written; a glossary
    // entry's or a pseudo-SOM class's (from a comment) keeps its tags.
    QLClass *pBox = run.Add(new QLClass(pFile, "Box<B>", "Box", ""));
    EXPECT_EQ(Str(pBox->strHTMLName), "Box&lt;B&gt;");
    EXPECT_EQ(Str(pBox->strRefText), "Box&lt;B&gt;");
    // The key keeps the raw name; only the two texts for display are escaped.
    EXPECT_EQ(Str(pBox->strRefKey), "Box<B>");
    QLDefine *pAmp = run.Add(new QLDefine(pFile, "A&B(C)"));
    EXPECT_EQ(Str(pAmp->strHTMLName), "A&amp;B&copy;");
    QLTypedef *pRef = run.Add(new QLTypedef(pFile, "R&", pClass));
    EXPECT_EQ(Str(pRef->strHTMLName), "R&");
    QLSomClass *pSomB = run.Add(new QLSomClass(pFile, "S<B>", "s_"));
    EXPECT_EQ(Str(pSomB->strHTMLName), "S<b>");
    QLGlossary *pBold = run.Add(new QLGlossary(pFile, "b", "<B>x</B>", "/* */"));
    EXPECT_EQ(Str(pBold->strHTMLName), "<b>x</b>");

    // Classes reach the declaration lists only when hierarchies are
    // resolved; everything else in order of creation.
    std::vector<std::string> vExpected = {"window <handle>", "MAX_LEN", "POINT",
                                          "A&B(C)", "R&", "<B>x</B>"};
    // The glossary entries appear by their text, "window <handle>" and not "hwnd", since that is
    // what their strName holds.
    EXPECT_EQ(Names(pFile->Declarations), vExpected);
    EXPECT_FALSE(Contains(run.Declarations, pClass));
    EXPECT_TRUE(Contains(run.Declarations, pTypedef));

    QLSomClass *pSom = run.Add(new QLSomClass(pFile, "Folder", "fdr_"));
    EXPECT_EQ(Str(pSom->strPrefix), "fdr_");
    EXPECT_EQ(Str(pSom->strPlainName), "Folder");
    EXPECT_EQ(Str(pSom->strDefinition), "SOM class. No definition available.");
    EXPECT_EQ(Str(pSom->strDescription), "SOM class. No definition available.");
    EXPECT_TRUE(Contains(pFile->Classes, pSom));
    EXPECT_TRUE(pFile->SomClasses.IsEmpty());   // the caller appends it

    // Passing pFile makes the constructor set pFile->pHeaderFile to the new header. The name keeps
    // its backslash and its own "inc", so the full path holds "inc" twice.
    QLSourceFile *pHeader = new QLSourceFile(run, "inc\\u.h", "inc/", 4, pFile);
    run.SourceFiles.Append(pHeader);
    EXPECT_TRUE(pHeader->fIsHeader);
    EXPECT_EQ(pFile->pHeaderFile, pHeader);
    EXPECT_EQ(Str(pHeader->strFullPath), "inc/inc\\u.h");
}

TEST(ModelConstructors, FunctionsSplitTheirNameAndTakeOverArguments)
{
    QuilletRun run;
    QLSourceFile *pFile = NewFile(run, "f.c", 0);
    // The name is split at "::", and without one both parts stay empty. The key is the whole name,
    // with "()" added when the class part is empty: "f()" and "::f()" get it, "A::f()" does not.
    // "main()" is the exception, having no class and still no addition.
    struct { const char *pcszName; const char *pcszKey; const char *pcszClass;
             const char *pcszMethod; } aCases[] = {
        {"f()", "f()()", "", ""},
        {"main()", "main()", "", ""},
        {"A::f()", "A::f()", "A", "f()"},
        {"::f()", "::f()()", "", "f()"},
        {"Dialog::Show(HWND, ULONG)", "Dialog::Show(HWND, ULONG)", "Dialog",
         "Show(HWND, ULONG)"},
    };
    for (const auto &t : aCases)
    {
        // Declared inside the loop so that each function gets a fresh list, as the constructor
        // takes over what it is given.
        QLList<QLArgument> Args;
        QLFunction *pFunc = run.Add(new QLFunction(pFile, "x", t.pcszName, "", "()", Args));
        EXPECT_EQ(Str(pFunc->strRefKey), t.pcszKey) << t.pcszName;
        EXPECT_EQ(Str(pFunc->strClassName), t.pcszClass) << t.pcszName;
        EXPECT_EQ(Str(pFunc->strMethodName), t.pcszMethod) << t.pcszName;
        // The class is known only as text at this point. Even "A::f()" has no class object linked
        // to it after construction.
        EXPECT_EQ(pFunc->pClass, nullptr);
    }

    QLList<QLArgument> Args;
    BOOL fCounts = FALSE;
    Args.Append(new QLArgument(run, "HWND hwnd", "", fCounts));
    Args.Append(new QLArgument(run, "ULONG fl", "", fCounts));
    QLFunction *pFunc = run.Add(new QLFunction(pFile, "Show", "Show(HWND, ULONG)",
                                       "static BOOL", "(HWND, ULONG)", Args));
    // The arguments have moved to the function's own list, which now owns them. The caller must
    // not use its list as if it still held them.
    EXPECT_TRUE(Args.IsEmpty());
    EXPECT_EQ(pFunc->Arguments.Count(), 2u);
    EXPECT_TRUE(pFunc->Arguments.OwnsItems());
    EXPECT_EQ(Str(pFunc->Arguments.First()->strName), "hwnd");
    // The raw return text keeps "static", although the same word also sets fStatic.
    EXPECT_EQ(Str(pFunc->strReturnRaw), "static BOOL");
    EXPECT_TRUE(pFunc->fStatic);
    EXPECT_FALSE(pFunc->fVirtual);
    EXPECT_EQ(Str(pFunc->strParams), "(HWND, ULONG)");
    EXPECT_TRUE(Contains(pFile->Functions, pFunc));
    EXPECT_TRUE(Contains(run.Functions, pFunc));
    EXPECT_TRUE(Contains(pFile->Declarations, pFunc));
}

TEST(ModelCategories, PathsAndCountersFollowTheTree)
{
    QuilletRun run;
    QLSourceFile *pFile = NewFile(run, "c.c", 0);
    // A parent must exist before its child, as the constructor takes a pointer to it. The three
    // calls build the chain A, B, C from the top down.
    QLCategory *pA = run.Add(new QLCategory("A", nullptr, pFile, ""));
    QLCategory *pB = run.Add(new QLCategory("B", pA, pFile, ""));
    QLCategory *pC = run.Add(new QLCategory("C", pB, pFile, "/*\n *@@category: A\\B\\C\n * deep\n */"));

    EXPECT_TRUE(Contains(run.TopCategories, pA));
    EXPECT_FALSE(Contains(run.TopCategories, pB));
    EXPECT_TRUE(Contains(run.Categories, pC));
    // The path runs from the top category to the category itself, with " | " only between links; a
    // top category therefore gives just its own link.
    EXPECT_EQ(Str(pC->QueryPath()), Str(pA->strLink) + " | " + Str(pB->strLink) + " | " + Str(pC->strLink));
    EXPECT_EQ(Str(pA->QueryPath()), Str(pA->strLink));
    // Descendants count at any depth, B and C for A, while cSubcategories counts direct children
    // only, here B.
    EXPECT_EQ(pA->QueryDescendantCount(), 2u);
    EXPECT_EQ(pA->cSubcategories, 1u);
    EXPECT_EQ(pB->QueryDescendantCount(), 1u);
    EXPECT_EQ(pC->pParent, pB);
    EXPECT_NE(Str(pC->strComment).find("deep"), std::string::npos);

    // A declaration without a current category touches no counter.
    run.Add(new QLDefine(pFile, "LOOSE"));
    EXPECT_EQ(pA->cAllItems, 0u);

    // The constructor of a declaration reads the file's current category, so this must be set
    // before the define is made.
    pFile->pCurrentCategory = pC;
    QLDefine *pDefine = run.Add(new QLDefine(pFile, "DEEP"));
    EXPECT_EQ(pDefine->pCategory, pC);
    EXPECT_TRUE(Contains(pC->Declarations, pDefine));
    // cItems rises only in the declaration's own category, cAllItems there and in every ancestor.
    // One define in C gives cItems 1, 0 for C, B and cAllItems 1 for all three.
    EXPECT_EQ(pC->cItems, 1u);
    EXPECT_EQ(pB->cItems, 0u);
    EXPECT_EQ(pA->cAllItems, 1u);
    EXPECT_EQ(pB->cAllItems, 1u);
    EXPECT_EQ(pC->cAllItems, 1u);
}

TEST(ModelOrder, EntitiesSortByLowerCaseNamesWithExactEquality)
{
    QuilletRun run;
    QLSourceFile *pFile = NewFile(run, "s.c", 0);
    QLList<QLDeclBase> List;
    for (const char *pcsz : {"beta", "Alpha", "_under", "alpha", "Beta2"})
        List.Append(run.Add(new QLDefine(pFile, pcsz)));
    List.SortByName();
    std::vector<std::string> v = Names(List);
    // An assertion that ends the test, since the indexing below would read past the end of a
    // shorter vector.
    ASSERT_EQ(v.size(), 5u);
    // The underscore (0x5F) sorts before "a" (0x61) but after "A" (0x41), so its first place shows
    // that names are compared in lower case.
    EXPECT_EQ(v[0], "_under");
    EXPECT_TRUE((v[1] == "Alpha" && v[2] == "alpha") || (v[1] == "alpha" && v[2] == "Alpha"));
    EXPECT_EQ(v[3], "beta");
    EXPECT_EQ(v[4], "Beta2");

    QLDefine *pUpper = run.Add(new QLDefine(pFile, "Name"));
    QLDefine *pLower = run.Add(new QLDefine(pFile, "name"));
    QLDefine *pSame = run.Add(new QLDefine(pFile, "Name"));
    // Names that differ only in case give 1 in both directions, and 0 needs an exact match. Such a
    // result is no strict weak order, so the function must not serve as it stands as the basis of
    // a std::sort predicate.
    EXPECT_EQ(CompareEntities(pUpper, pLower, nullptr), 1);
    EXPECT_EQ(CompareEntities(pLower, pUpper, nullptr), 1);
    EXPECT_EQ(CompareEntities(pUpper, pSame, nullptr), 0);
    EXPECT_EQ(CompareEntities(List.First(), pUpper, nullptr), -1);
}

// The fast sort gives the order of the list's quicksort, also where names
// are equal but for case (whose order the quicksort decides).
TEST(ModelOrder, SortByNameGivesTheQuicksortOrder)
{
    QuilletRun run;
    QLSourceFile *pFile = NewFile(run, "t.c", 1);
    // The cases cover digits compared as characters ("fn10" before "fn2"), exact duplicates, and
    // names that are all equal but for case.
    const std::vector<std::vector<const char *>> Cases = {
        {"fn1", "fn10", "fn2", "fn0", "fn11", "fn3", "Fn20", "fn21"},
        {"b", "a", "B", "c", "A", "b", "a"},
        {"x", "X", "x", "X"},
        {"zeta", "eta", "Theta", "iota", "Kappa", "Lambda", "mu", "nu", "xi", "omicron"},
    };
    for (const auto &Case : Cases)
    {
        // Both lists get the same objects in the same starting order, because the place of equal
        // names can depend on where they began.
        QLList<QLDeclBase> Fast, Slow;
        for (const char *pcsz : Case)
        {
            QLDefine *pDef = run.Add(new QLDefine(pFile, pcsz));
            Fast.Append(pDef);
            Slow.Append(pDef);
        }
        Fast.SortByName();
        Slow.Sort(CompareEntities);
        std::vector<QLDeclBase *> a, b;
        for (QLDeclBase *p : Fast)
            a.push_back(p);
        for (QLDeclBase *p : Slow)
            b.push_back(p);
        // The vectors hold pointers, so two defines both named "x" must also stand in the same
        // places. Comparing names would hide a swap of the two.
        EXPECT_EQ(a, b) << Case[0];
    }
}

TEST(ModelOrder, EntriesSortByVersionThenDate)
{
    struct { QLVersion v; QLDate d; } aEntries[] = {
        {{1, 0, 0}, {2025, 1, 1}},   // 0
        {{1, 0, 0}, {2024, 12, 31}}, // 1: same version, earlier date
        {{0, 9, 9}, {2030, 1, 1}},   // 2: lower version wins over any date
        {{1, 0, 0}, {2025, 1, 1}},   // 3: equal to 0
        {{4000000000u, 0, 0}, {0, 0, 0}},   // 4: compared unsigned
    };
    // The entries are not handed to a run, so the test itself must free them.
    std::vector<std::unique_ptr<QLChangeLogEntry>> v;
    for (const auto &t : aEntries)
    {
        v.emplace_back(new QLChangeLogEntry(nullptr, nullptr, FALSE));
        v.back()->version = t.v;
        v.back()->date = t.d;
    }
    EXPECT_EQ(CompareEntries(v[1].get(), v[0].get(), nullptr), -1);
    EXPECT_EQ(CompareEntries(v[0].get(), v[1].get(), nullptr), 1);
    EXPECT_EQ(CompareEntries(v[2].get(), v[1].get(), nullptr), -1);
    EXPECT_EQ(CompareEntries(v[0].get(), v[3].get(), nullptr), 0);
    // Read as a signed 32-bit number, 4000000000 would be -294967296 and sort below version 1.
    EXPECT_EQ(CompareEntries(v[4].get(), v[0].get(), nullptr), 1);
}

TEST(ModelRecords, TypeTestsFollowTheClassTree)
{
    QuilletRun run;
    QLSourceFile *pFile = NewFile(run, "r.c", 0);
    QLSomClass *pSom = run.Add(new QLSomClass(pFile, "S", "s_"));
    QLTypedef *pTypedef = run.Add(new QLTypedef(pFile, "T", pSom));
    EXPECT_STREQ(pSom->QueryClassName(), "QLSomClass");
    EXPECT_TRUE(pSom->IsA(QLClass::tClass));
    EXPECT_TRUE(pSom->IsA(QLIndexableBase::tClass));
    EXPECT_TRUE(pSom->IsA(QLBase::tClass));
    // The typedef refers to a SOM class, but that link has no effect on its own type.
    EXPECT_FALSE(pTypedef->IsA(QLIndexableBase::tClass));
    EXPECT_TRUE(pTypedef->IsA(QLDeclBase::tClass));
    EXPECT_FALSE(pFile->IsA(QLDeclBase::tClass));
    // pParentClass names the direct parent only, whereas IsA also accepts more distant ancestors.
    // Arguments hang directly below BSRoot and so lie outside QLBase.
    EXPECT_EQ(QLArgument::tClass.pParentClass, &BSRoot::tClass);
    EXPECT_EQ(QLCategory::tClass.pParentClass, &QLBase::tClass);
    EXPECT_EQ(QLGlossary::tClass.pParentClass, &QLDeclBase::tClass);
}

TEST(ModelList, IterationReachesItemsAppendedDuringTheLoop)
{
    QLList<BSString> List(true);
    List.Append(new BSString("a"));
    std::string strSeen;
    // The loop has to look for the next item only after the body has run. The text grows from "a"
    // to "a+" to "a++", with an item appended after each of the first two steps.
    for (BSString *p : List)
    {
        strSeen += p->c_str();
        // This bound ends the loop: at length 3 nothing more is appended. Without it each pass
        // would add another item to visit.
        if (strSeen.size() < 3)
            List.Append(new BSString("+"));
    }
    EXPECT_EQ(strSeen, "a++");

    QLList<BSString> Other(true);
    // All three items change lists in their order and the source is left empty, so no string is
    // held by two lists.
    Other.TakeOver(List);
    EXPECT_TRUE(List.IsEmpty());
    EXPECT_EQ(Other.Count(), 3u);
    EXPECT_STREQ(Other.Last()->c_str(), "+");
}

} // namespace
