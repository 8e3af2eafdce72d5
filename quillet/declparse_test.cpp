// Tests of the declaration parsers other than functions: case labels and
// defines, classes with templates, base lists and typedefs, class bodies
// with documented members, and the declarations that are refused.
#include "quillet/declparse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quillet/model.h"
#include "quillet/run.h"

namespace {

QLSourceFile *NewFile(QuilletRun &run)
{
    QLSourceFile *pFile = new QLSourceFile(run, "d.h", "", run.cSourceFiles++, nullptr);
    run.SourceFiles.Append(pFile);
    return pFile;
}

struct DefineCase
{
    const char *pcszText;      // behind the comment
    const char *pcszName;      // null: nothing created
    const char *pcszOutput;    // at verbosity 1
};

const DefineCase G_aDefines[] = {
    {"\ncase WM_CREATE:\n  break;", "WM_CREATE", "."},
    {"  \n case\n  WM_A +\n 1 :", "WM_A + 1", "."},
    {"\ncasefold: x", "fold", "."},           // a plain prefix
    {"\ncase X\n break;", nullptr, ""},
    {"\t case X:", nullptr, ""},               // tabs are not skipped
    {"\n#define MAX_ITEMS 20\n", "MAX_ITEMS", "."},
    {"\n#define  \nMIN(a,b) ((a)<(b)?(a):(b))\n", "MIN", "."},
    {"\n#define X (1)\n", "X", "."},
    {"\n#define DEBUG\nint x;", nullptr, ""},
    {"\n#define F(x\n)", nullptr, ""},
    {"\n#define G)(x\n", "G)", "."},          // the ")" may stand anywhere on the line
    {"\nint x;", nullptr, ""},
    // as headers write them: behind condition lines, blanks or a tab after
    // the "#", a tab after the name, a ";" or a comment in the value
    {"\n#ifndef MAX\n#define MAX 200 /* bytes */\n#endif", "MAX", "."},
    {"\n#ifdef A\n#  ifndef B\n#\tdefine B(x) f(x);\n", "B", "."},
    {"\n#if defined(A) && \\\n    defined(B)\n#define C\t1 // one\n", "C", "."},
    {"\n#elif X\n#else\n#define D\t\n", "D", "."},
    {"\n#  define E x; y;\n", "E", "."},
    {"\n#ifndef F\nint F;\n#define F 1\n", nullptr, ""},
    {"\n#endif\n#define G 1\n", nullptr, ""},      // no condition
    {"\n#  defined H 1\n", nullptr, ""},
    {"\n#ifdef I\n#define I\n", nullptr, ""},       // still no value
};

TEST(ParseCaseOrDefine, LabelsAndDefines)
{
    QuilletRun run;
    run.ulVerbosity = 1;
    QLSourceFile *pFile = NewFile(run);
    BSString strComment;
    for (const DefineCase &c : G_aDefines)
    {
        SCOPED_TRACE(c.pcszText);
        testing::internal::CaptureStdout();
        QLDefine *p = pFile->ParseCaseOrDefine(strComment, c.pcszText);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.pcszOutput);
        if (!c.pcszName)
            EXPECT_EQ(p, nullptr);
        else
        {
            ASSERT_NE(p, nullptr);
            EXPECT_STREQ(p->strName.c_str(), c.pcszName);
            EXPECT_EQ(run.Defines.Last(), p);
        }
    }
    // the found text instead of the dot from verbosity 3 on; a dot at 0
    run.ulVerbosity = 3;
    testing::internal::CaptureStdout();
    pFile->ParseCaseOrDefine(strComment, "case A:");
    pFile->ParseCaseOrDefine(strComment, "#define B 1");
    run.ulVerbosity = 0;
    pFile->ParseCaseOrDefine(strComment, "case C:");
    run.ulVerbosity = 1;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Found case: A\nFound #define: B\n.");
}

struct ClassCase
{
    const char *pcszText;      // behind the comment
    const char *pcszName;      // null: nothing created
    const char *pcszPlain;
    std::vector<std::string> Parents;
    const char *pcszTypedef;   // null: none
    const char *pcszRest;      // where the walk goes on
    const char *pcszOutput;    // at verbosity 1
    const char *pcszDeclaration = nullptr;   // of the typedef, if checked
};

const ClassCase G_aClasses[] = {
    {"\ntypedef struct _POINT {\n  int x;\n} POINT, *PPOINT;\nrest", "_POINT", "_POINT", {},
     "POINT", "\nrest", ".", "typedef struct _POINT POINT, *PPOINT;"},
    {"\ntemplate <class T> class List : public Base<T>\n{\n};", "List<class T>", "List",
     {"Base"}, nullptr, "", "."},
    {"\nclass A : public B, virtual public C {\n};", "A", "A", {"B", "C"}, nullptr, "", "."},
    // the name is the word before the base list's colon, also without a
    // blank between them
    {"\nclass A: public B {\n};", "A", "A", {"B"}, nullptr, "", "."},
    {"\nclass A : private B {};", "A", "A", {"private", "B"}, nullptr, "", "."},
    // the whole base list counts, comments left out
    {"\nclass A : public B,   // the first\n  public C\n{};", "A", "A", {"B", "C"}, nullptr,
     "", "."},
    // macros and attributes before the name; "final" behind it
    {"\nclass API Widget {\n};", "Widget", "Widget", {}, nullptr, "", "."},
    {"\nclass MYLIB_EXPORT Store\n{\n};", "Store", "Store", {}, nullptr, "", "."},
    {"\nstruct __attribute__((packed)) S {\n};", "S", "S", {}, nullptr, "", "."},
    {"\nstruct S __attribute__((packed)) {\n};", "S", "S", {}, nullptr, "", "."},
    {"\nclass alignas(16) V {\n};", "V", "V", {}, nullptr, "", "."},
    {"\nclass [[nodiscard]] R final : public B {\n};", "R", "R", {"B"}, nullptr, "", "."},
    {"\nclass DECLARE(x) Q : B {\n};", "Q", "Q", {"B"}, nullptr, "", "."},
    // a base named with "::" or template arguments is one name; a one-word
    // template base loses its arguments
    {"\nclass X : public Regexp::Walker<int>, public std::streambuf, Map<int, char> {\n};",
     "X", "X", {"Regexp::Walker<int>", "std::streambuf", "Map<int, char>"}, nullptr, "", "."},
    {"\nclass X : protected virtual Base<T> {\n};", "X", "X", {"protected", "Base"}, nullptr,
     "", "."},
    // braces in comments do not count
    {"\nclass C {\n  /* } */ // }\n  int x;\n} ; tail", "C", "C", {}, nullptr, " tail", "."},
    // a structure without a name of its own takes the typedef's
    {"\ntypedef struct {\n  int x;\n} ANON, *PANON;\nrest", "ANON", "ANON", {}, nullptr,
     "\nrest", "."},
    {"\ntypedef struct\n{\n  int x;\n}\nANON;", "ANON", "ANON", {}, nullptr, "", "."},
    // refused
    {"\nstruct {\n  int x;\n} g_Anon;", nullptr, nullptr, {}, nullptr, nullptr,
     "\n  warning: cannot handle class/struct \"\nstruct {\""},
    {"\ntypedef struct {\n  int x;\n} ;", nullptr, nullptr, {}, nullptr, nullptr,
     "\n  warning: cannot handle class/struct \"\ntypedef struct {\""},
    {"\ntemplate <class T> T max(T a) {\n}", nullptr, nullptr, {}, nullptr, nullptr,
     "\n:Cannot handle template \"\ntemplate <class T> T max(T a) \""},
    {"\nclass A {\n  int x;\n", nullptr, nullptr, {}, nullptr, nullptr, "."},
    {"\nclass A {\n}\n", nullptr, nullptr, {}, nullptr, nullptr, "."},
    {"\nint x[] = {", nullptr, nullptr, {}, nullptr, nullptr, ""},
};

TEST(ParseClass, Declarations)
{
    QuilletRun run;
    run.ulVerbosity = 1;
    QLSourceFile *pFile = NewFile(run);
    BSString strComment;
    for (const ClassCase &c : G_aClasses)
    {
        SCOPED_TRACE(c.pcszText);
        const char *pcszPos = c.pcszText;
        BSString strDecl(c.pcszText, strchr(c.pcszText, '{') + 1);
        ULONG cDeclarations = run.Declarations.Count();
        testing::internal::CaptureStdout();
        QLClass *p = ParseClass(pFile, strComment, strDecl, &pcszPos);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.pcszOutput);
        if (!c.pcszName)
        {
            EXPECT_EQ(p, nullptr);
            EXPECT_EQ(pcszPos, c.pcszText);
            continue;
        }
        ASSERT_NE(p, nullptr);
        EXPECT_STREQ(p->strName.c_str(), c.pcszName);
        EXPECT_STREQ(p->strPlainName.c_str(), c.pcszPlain);
        std::vector<std::string> Parents;
        for (BSString *pstr : p->ParentNames)
            Parents.push_back(pstr->c_str());
        EXPECT_EQ(Parents, c.Parents);
        EXPECT_STREQ(pcszPos, c.pcszRest);
        EXPECT_EQ(run.Classes.Last(), p);
        if (c.pcszTypedef)
        {
            ASSERT_EQ(run.Declarations.Count(), cDeclarations + 1);
            QLDeclBase *pTypedef = run.Declarations.Last();
            ASSERT_TRUE(pTypedef->IsA(QLTypedef::tClass));
            EXPECT_STREQ(pTypedef->strName.c_str(), c.pcszTypedef);
            EXPECT_EQ(static_cast<QLTypedef *>(pTypedef)->pClass, p);
            if (c.pcszDeclaration)
            {
                const QLTypedef *pT = static_cast<QLTypedef *>(pTypedef);
                EXPECT_STREQ(pT->strDeclaration.c_str(), c.pcszDeclaration);
                EXPECT_EQ(pT->ulClassNamePos, 15u);   // behind "typedef struct "
            }
        }
        else
            EXPECT_EQ(run.Declarations.Count(), cDeclarations);
    }
}

// A template head whose only "class " after its "<...>" stands inside the
// body (a function template with a local class) is a head that cannot be
// handled, however much text follows the brace.
TEST(ParseClass, TemplateKeywordInsideTheBody)
{
    QuilletRun run;
    run.ulVerbosity = 1;
    QLSourceFile *pFile = NewFile(run);
    BSString strComment;
    const char *pcszText = "\ntemplate <class T> T f(T a) {\n  class Local { int x; };\n}";
    BSString strDecl(pcszText);
    const char *pcszPos = pcszText;
    testing::internal::CaptureStdout();
    QLClass *p = ParseClass(pFile, strComment, strDecl, &pcszPos);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\n:Cannot handle template \"\ntemplate <class T> T f(T a) \"");
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(pcszPos, pcszText);
    EXPECT_EQ(run.Classes.Count(), 0u);
}

TEST(ParseClass, DefinitionAndDocumentedMembers)
{
    QuilletRun run;
    run.ulVerbosity = 0;
    QLSourceFile *pFile = NewFile(run);
    const char *pcszText =
        "  class Dialog : public Window\n{\n"
        "    /*\n     *@@ Show:\n     *      shows.\n     */\n"
        "    BOOL Show(HWND hwnd)\n    {\n    }\n"
        "    /* not tagged */\n"
        "    /*\n     *@@ ID_OK:\n     */\n#define ID_OK 1\n"
        "};\nnext";
    const char *pcszPos = pcszText;
    BSString strComment, strDecl(pcszText, strchr(pcszText, '{') + 1);
    testing::internal::CaptureStdout();
    QLClass *p = ParseClass(pFile, strComment, strDecl, &pcszPos);
    // at verbosity 0 only the define shows its dot
    EXPECT_EQ(testing::internal::GetCapturedStdout(), ".");
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(pcszPos, "\nnext");
    // the text from behind the leading blanks to the semicolon, with
    // entities replaced
    std::string strText(pcszText + 2, strstr(pcszText, "};") + 2);
    EXPECT_EQ(std::string(p->strDefinition.c_str()).find("class Dialog : public Window\n{"), 0u);
    EXPECT_EQ(p->strDefinition.length(), strText.length());
    // the member function is named after the class, the define is plain
    QLFunction *pShow = run.Functions.Last();
    EXPECT_STREQ(pShow->strName.c_str(), "Dialog::Show(HWND)");
    EXPECT_EQ(pShow->pSourceFile, pFile);
    EXPECT_STREQ(run.Defines.Last()->strName.c_str(), "ID_OK");
    EXPECT_EQ(pFile->cDeclarations, 2u);
    EXPECT_EQ(pFile->cComments, 3u);
}

// A class in the body of a documented class is "Outer::Inner", its members
// "Outer::Inner::Member" and members of that class; a class behind a member
// that ends with ";" is not the member's.
TEST(ParseClass, NestedClasses)
{
    QuilletRun run;
    run.ulVerbosity = 0;
    QLSourceFile *pFile = NewFile(run);
    const char *pcszText =
        "class Outer\n{\n"
        "    /*\n     *@@ Inner:\n     */\n"
        "    template <class T> struct Inner : public Base\n    {\n"
        "        /*\n         *@@ Get:\n         */\n"
        "        int Get(int a)\n        {\n        }\n"
        "    };\n"
        "    /*\n     *@@ m_x:\n     */\n"
        "    int m_x;\n"
        "    struct Later\n    {\n    };\n"
        "};\nnext";
    const char *pcszPos = pcszText;
    BSString strComment, strDecl(pcszText, strchr(pcszText, '{') + 1);
    testing::internal::CaptureStdout();
    QLClass *p = ParseClass(pFile, strComment, strDecl, &pcszPos);
    testing::internal::GetCapturedStdout();
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(pcszPos, "\nnext");
    QLClass *pInner = run.Classes.Last();
    EXPECT_STREQ(pInner->strName.c_str(), "Outer::Inner<class T>");
    EXPECT_STREQ(pInner->strPlainName.c_str(), "Outer::Inner");
    ASSERT_EQ(pInner->ParentNames.Count(), 1u);
    EXPECT_STREQ(pInner->ParentNames.First()->c_str(), "Base");
    QLFunction *pGet = run.Functions.Last();
    EXPECT_STREQ(pGet->strName.c_str(), "Outer::Inner<class T>::Get(int)");
    EXPECT_STREQ(pGet->strClassName.c_str(), "Outer::Inner<class T>");
    EXPECT_STREQ(pGet->strMethodName.c_str(), "Get(int)");
    // Outer and Inner; m_x documents nothing
    EXPECT_EQ(pFile->Classes.Count(), 2u);
    EXPECT_EQ(pFile->cDeclarations, 2u);
}

std::vector<std::string> NamesOf(const QLList<QLClass> &List)
{
    std::vector<std::string> Names;
    for (QLClass *p : List)
        Names.push_back(p->strName.c_str());
    return Names;
}

// Class bodies and labels looked for again and again in one walk: inside a
// body that never closes, behind a brace that the body count takes for a
// line comment, and labels without a colon in two class texts in a row.
TEST(ParseClass, RepeatedLookaheadInOneWalk)
{
    QuilletRun run;
    run.ulVerbosity = 0;
    QLSourceFile *pFile = NewFile(run);
    pFile->ParseText("/*\n *@@ Outer:\n */\nstruct Outer\n{\n"
                     "  /*\n   *@@ Inner:\n   */\n  struct Inner\n  {\n    int i;\n  };\n"
                     "  // /*\n  //  *@@ Hidden: */ struct Hidden { int h; };\n"
                     "  /*\n   *@@ Open:\n   */\n  struct Open\n  {\n"
                     "  /*\n   *@@ none\n   */\n  case none\n"
                     "  /*\n   *@@ still\n   */\n  case still\n",
                     nullptr);
    EXPECT_EQ(NamesOf(pFile->Classes), (std::vector<std::string>{"Inner", "Hidden"}));
    EXPECT_TRUE(pFile->Defines.IsEmpty());
    EXPECT_EQ(pFile->cDeclarations, 2u);

    // two class texts of the same size, walked one after the other: what
    // the first one lacks says nothing about the second
    QLSourceFile *pTwo = NewFile(run);
    pTwo->ParseText("/*\n *@@ X1:\n */\nclass X1\n{\n/*\n *@@ a:\n */\ncase AA\n};\n"
                    "/*\n *@@ X2:\n */\nclass X2\n{\n/*\n *@@ b:\n */\ncase B:\n};\n",
                    nullptr);
    EXPECT_EQ(NamesOf(pTwo->Classes), (std::vector<std::string>{"X1", "X2"}));
    ASSERT_EQ(pTwo->Defines.Count(), 1u);
    EXPECT_STREQ(pTwo->Defines.First()->strName.c_str(), "B");
}

} // namespace
