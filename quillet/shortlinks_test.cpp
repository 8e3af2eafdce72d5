// Tests of the short links (-l): which written names link where, which
// stay plain, and that the links already in a text are left alone.
#include "quillet/shortlinks.h"

#include <gtest/gtest.h>

#include <string>

#include "quillet/diagnostics.h"
#include "quillet/model.h"
#include "quillet/resolve.h"
#include "quillet/run.h"
#include "quillet/testsupport.h"

namespace {

// Builds a small model of classes and functions in a fresh run, passes comment texts through the
// short-link pass and compares what comes out. Build assembles the model, Link spells an expected
// anchor and Linked runs the pass on one text. The pass makes its name table from the run on first
// use, so the model has to be complete before the first Linked call.
QLFunction *Function(QLSourceFile *pFile, QLClass *pClass, const char *pcszDecl)
{
    BSString strComment, strDecl(pcszDecl);
    QLFunction *p = QLFunction::CreateFunction(pFile, pClass, strComment, strDecl);
    EXPECT_NE(p, nullptr) << pcszDecl;
    return p;
}

struct Model
{
    QLSourceFile *pFile;
    // Two ways to share a bare name: the Get pair are overloads within Store, while Open exists in
    // both Store and File.
    QLFunction *pParse, *pGetInt, *pGetText, *pStoreOpen, *pFileOpen, *pDestructor, *pTmpl;
};

Model Build(QuilletRun &run)
{
    Model m;
    m.pFile = new QLSourceFile(run, "s.h", "", run.cSourceFiles++, nullptr);
    run.SourceFiles.Append(m.pFile);
    QLClass *pStore = run.Add(new QLClass(m.pFile, "Store", "Store", ""));
    QLClass *pFileClass = run.Add(new QLClass(m.pFile, "File", "File", ""));
    QLClass *pList = run.Add(new QLClass(m.pFile, "List<class T>", "List", ""));
    m.pParse = Function(m.pFile, nullptr, "\nint parse(const char *psz)\n{");
    m.pGetInt = Function(m.pFile, pStore, "\nint Get(int key)\n{");
    m.pGetText = Function(m.pFile, pStore, "\nint Get(const char *key)\n{");
    m.pStoreOpen = Function(m.pFile, pStore, "\nint Open(int fl)\n{");
    m.pFileOpen = Function(m.pFile, pFileClass, "\nint Open(int fl)\n{");
    m.pDestructor = Function(m.pFile, pStore, "\n~Store()\n{");
    m.pTmpl = Function(m.pFile, pList, "\nvoid Add(T t)\n{");
    // Google Test allows one stdout capture at a time, so Build must not be called while a test is
    // capturing.
    testing::internal::CaptureStdout();
    ResolveClassHierarchies(run);
    ResolveMethodTables(run);
    testing::internal::GetCapturedStdout();
    return m;
}

// The comparison is exact, so the lower-case opening tag and the capital closing one both matter.
std::string Link(const QLFunction *p, const char *pcszText)
{
    return std::string("<a href=\"") + p->strOutputFile.c_str() + "\">" + pcszText + "</A>";
}

std::string Linked(const char *pcszText, const QLBase *pOwner)
{
    BSString str(pcszText);
    InsertShortLinks(str, pOwner);
    return str.c_str();
}

TEST(InsertShortLinks, WrittenForms)
{
    QuilletRun run;
    Model m = Build(run);
    const QLBase *pOwner = m.pFile;
    // A qualified name is read whole: "a::Store::Get::x" looks up "x", finds nothing, and the
    // "Store::Get" inside is not tried. "db::Store::Open" links because "db::Store" ends with
    // "::Store". In "List<class T>::Add" the "<" ends the name and is skipped as markup, and "Add"
    // behind a ":" starts no new name.
    struct Case
    {
        const char *pcszText;
        std::string strExpected;
    } aCases[] = {
        {"Call parse() first.", "Call " + Link(m.pParse, "parse()") + " first."},
        {"(parse())", "(" + Link(m.pParse, "parse()") + ")"},
        // overloads of one class, the class named: the first in the index
        {"Store::Get or Store::Get()",
         Link(m.pGetText, "Store::Get") + " or " + Link(m.pGetText, "Store::Get()")},
        {"Store::Open, File::Open()",
         Link(m.pStoreOpen, "Store::Open") + ", " + Link(m.pFileOpen, "File::Open()")},
        {"Store::~Store()", Link(m.pDestructor, "Store::~Store()")},
        {"db::Store::Open", Link(m.pStoreOpen, "db::Store::Open")},
        {"List::Add and List<class T>::Add", Link(m.pTmpl, "List::Add") + " and List<class T>::Add"},
        // plain: shared names, no parentheses, other classes, parts of words
        {"Get() Open() parse Data::parse xparse() parse()x", "Get() Open() parse Data::parse xparse() parse()x"},
        {"std::string a::Store::Get::x Store::Getter", "std::string a::Store::Get::x Store::Getter"},
        // links already made and underlined names are left alone
        {"<a href=\"x.htm\">parse()</A> <U>parse()</U> <b>parse()</b>",
         "<a href=\"x.htm\">parse()</A> <U>parse()</U> <b>" + Link(m.pParse, "parse()") + "</b>"},
    };
    for (const Case &c : aCases)
        EXPECT_EQ(Linked(c.pcszText, pOwner), c.strExpected) << c.pcszText;
    // In the function's own comment its name is underlined.
    EXPECT_EQ(Linked("See parse().", m.pParse), "See <U>parse()</U>.");
}

TEST(InsertShortLinks, SharedNameDiagnostic)
{
    QuilletRun run;
    Build(run);
    // Has to precede Linked, since Resolve notes a shared name only while the run's diagnostics
    // are on.
    DiagEnable(run, FALSE);
    testing::internal::CaptureStdout();
    EXPECT_EQ(Linked("Open() or Get()", run.SourceFiles.First()), "Open() or Get()");
    // Linking only queues the notes; nothing is printed until ReportSharedShortNames.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    testing::internal::CaptureStdout();
    ReportSharedShortNames(run);
    std::string strOut = testing::internal::GetCapturedStdout();
    // Warnings follow the order in the text, "Open()" before "Get()". Candidates keep their table
    // order, so Get(int) comes first here although "Store::Get" links to the const char *
    // overload.
    EXPECT_EQ(strOut,
              "s.h:1: warning: \"Open()\" is not linked: 2 functions have that name: "
              "\"Store::Open(int)\", \"File::Open(int)\"\n"
              "s.h:1: warning: \"Get()\" is not linked: 2 functions have that name: "
              "\"Store::Get(int)\", \"Store::Get(const char *)\"\n");
}

} // namespace
