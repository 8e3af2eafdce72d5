// Tests of the function parser: names qualified by class bodies, "::" and
// pseudo-SOM prefixes, return texts without qualifier words, parameters
// with their comments and continuation lines, and the refusals.
#include "quillet/funcparse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quillet/format.h"
#include "quillet/model.h"

namespace {

struct Arg
{
    const char *pcszType;
    const char *pcszName;
    const char *pcszComment;   // before formatting
};

struct FunctionCase
{
    const char *pcszDecl;      // the text behind the comment, up to the "{"
    const char *pcszName;      // null: no function
    const char *pcszIdentifier;
    const char *pcszReturnRaw;
    const char *pcszReturn;
    bool fStatic, fVirtual;
    std::vector<Arg> Args;
    const char *pcszOutput;    // at verbosity 1
};

const FunctionCase G_aCases[] = {
    // one parameter per line, each with its comment; the last comment
    // stands behind the closing parenthesis
    {"\nBOOL Show(HWND hwnd,   // the window\n          ULONG fl)    // flags\n{",
     "Show(HWND, ULONG)", "Show", "BOOL", "BOOL", false, false,
     {{"HWND", "hwnd", " the window"}, {"ULONG", "fl", " flags"}}, "."},
    // on one line only the first parameter is read
    {"\nBOOL Show(HWND hwnd, ULONG fl)\n{", "Show(HWND)", "Show", "BOOL", "BOOL", false, false,
     {{"HWND", "hwnd", ""}}, "."},
    // continuation lines: joined without a blank; the last parameter takes
    // everything behind its first continuation "//"
    {"\nvoid f(int a,  // first\n       // more\n       int b,  // second\n"
     "       long c)  // last\n       // tail1\n       // tail2\n{",
     "f(int, int, long)", "f", "void", "void", false, false,
     {{"int", "a", " first more"}, {"int", "b", " second"},
      {"long", "c", " last tail1\n       // tail2\n"}}, "."},
    // a continuation "//" behind the next comma belongs to that parameter
    {"\nvoid f(int a, // one\n int b, // two\n int c)\n{", "f(int, int, int)", "f", "void",
     "void", false, false, {{"int", "a", " one"}, {"int", "b", " two"}, {"int", "c", ""}}, "."},
    // void does not count; pointer marks stick to the name
    {"\nint main(void)\n{", "main()", "main", "int", "int", false, false, {{"void", "", ""}}, "."},
    {"\nchar* g(char* psz,\n   char * psz2,\n   const char **ppsz,\n   int)\n{",
     "g(char *, char *, const char **, int)", "g", "char*", "char*", false, false,
     {{"char *", "psz", ""}, {"char *", "psz2", ""}, {"const char **", "ppsz", ""},
      {"int", "", ""}}, "."},
    {"\nvoid r(const string &str,\n  VOID)\n{", "r(const string &)", "r", "void", "void",
     false, false, {{"const string &", "str", ""}, {"VOID", "", ""}}, "."},
    // qualifier words go, static and virtual are noted; the blank where
    // static stood stays
    {"\nstatic SOMLINK BOOL EXPENTRY Proc(HWND hwnd)\n{", "Proc(HWND)", "Proc",
     "static SOMLINK BOOL EXPENTRY", " BOOL", true, false, {{"HWND", "hwnd", ""}}, "."},
    {"\nvirtual int Paint(HPS hps)\n{", "Paint(HPS)", "Paint", "virtual int", " int", false,
     true, {{"HPS", "hps", ""}}, "."},
    {"\nWindow::Window(int i) : Base(i)\n{", "Window::Window(int)", "Window::Window", "", "",
     false, false, {{"int", "i", ""}}, "."},
    // refusals
    {"\nint x;\nvoid f(int a)\n{", nullptr, nullptr, nullptr, nullptr, false, false, {},
     "\n  --> Warning: cannot handle \"int x; void f\", skipping"},
    {"\n#if 1\nvoid f(int a)\n{", nullptr, nullptr, nullptr, nullptr, false, false, {},
     "\n  --> Warning: cannot handle \"#if 1 void f\", skipping"},
    {"\nint // returns\nf(int a)\n{", nullptr, nullptr, nullptr, nullptr, false, false, {},
     "\n  --> Warning: cannot handle \"int // returns f\", skipping"},
    {"\n  (int a)\n{", nullptr, nullptr, nullptr, nullptr, false, false, {},
     "\n  --> Warning: cannot handle \"\", skipping"},
    {"\nvoid f(int a // no end)\n{", nullptr, nullptr, nullptr, nullptr, false, false, {},
     ".\nError in func \"f\": Cannot find end of parameters. Skipping.\n"},
    {"\nstruct S\n{", nullptr, nullptr, nullptr, nullptr, false, false, {}, ""},
    {"(x)\n{", nullptr, nullptr, nullptr, nullptr, false, false, {}, ""},
};

QLSourceFile *NewFile()
{
    QLSourceFile *pFile = new QLSourceFile("f.c", "", G_cSourceFiles++, nullptr);
    G_SourceFiles.Append(pFile);
    return pFile;
}

std::string Formatted(const char *pcsz)
{
    BSString str(pcsz);
    FormatParagraphs(str);
    return str.c_str();
}

TEST(CreateFunction, Declarations)
{
    G_ulVerbosity = 1;
    QLSourceFile *pFile = NewFile();
    for (const FunctionCase &c : G_aCases)
    {
        SCOPED_TRACE(c.pcszDecl);
        BSString strComment("/* */"), strDecl(c.pcszDecl);
        testing::internal::CaptureStdout();
        QLFunction *p = QLFunction::CreateFunction(pFile, nullptr, strComment, strDecl);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.pcszOutput);
        if (!c.pcszName)
        {
            EXPECT_EQ(p, nullptr);
            continue;
        }
        ASSERT_NE(p, nullptr);
        EXPECT_STREQ(p->strName.c_str(), c.pcszName);
        EXPECT_STREQ(p->strIdentifier.c_str(), c.pcszIdentifier);
        EXPECT_STREQ(p->strReturnRaw.c_str(), c.pcszReturnRaw);
        EXPECT_STREQ(p->strReturn.c_str(), c.pcszReturn);
        EXPECT_EQ(p->fStatic, c.fStatic);
        EXPECT_EQ(p->fVirtual, c.fVirtual);
        std::string strName(c.pcszName);
        EXPECT_STREQ(p->strParams.c_str(), strName.substr(strName.find('(')).c_str());
        ASSERT_EQ(p->Arguments.Count(), c.Args.size());
        size_t i = 0;
        for (QLArgument *pArg : p->Arguments)
        {
            const Arg &a = c.Args[i++];
            EXPECT_STREQ(pArg->strType.c_str(), a.pcszType);
            EXPECT_STREQ(pArg->strName.c_str(), a.pcszName);
            EXPECT_EQ(pArg->strDescription.c_str(), Formatted(a.pcszComment));
        }
    }
}

// What stands between the parameter list and the body is shown with the
// prototype, as written; the name keeps only the parameter types. What is
// no qualifier (an initializer list, a macro call's parameters) is not.
TEST(CreateFunction, QualifiersBehindTheParameterList)
{
    G_ulVerbosity = 0;
    QLSourceFile *pFile = NewFile();
    struct
    {
        const char *pcszDecl, *pcszName, *pcszQualifiers, *pcszLastComment;
    } aCases[] = {
        {"\nint Get(int a,   // first\n        int b) const     // second\n{", "Get(int, int)",
         "const", " second"},
        {"\nvoid Put(int a) const\n    override   final  {", "Put(int)", "const override final", ""},
        {"\nA& Move(A &&o) & noexcept(sizeof(A) > 4) {", "Move(A &&)", "& noexcept(sizeof(A) > 4)",
         ""},
        {"\nauto Size(void) const -> std::map<int, int> {", "Size()", "const -> std::map<int, int>",
         ""},
        {"\nvoid f(void) throw() __attribute__((pure)) [[deprecated]] {", "f()",
         "throw() __attribute__((pure)) [[deprecated]]", ""},
        {"\nvoid k(int x) MY_NOEXCEPT // in: x\n{", "k(int)", "MY_NOEXCEPT", " in: x"},
        {"\nA::A(int x) noexcept // in: x\n    : m(x)\n{", "A::A(int)", "noexcept", " in: x"},
        {"\nA::A(int x) // in: x\n    : m(x)\n{", "A::A(int)", "", " in: x"},
        {"\nvoid g(int x) try {", "g(int)", "", ""},
        {"\nEXPORT(int) ioOpen(const char *psz) // in: the file\n{", "EXPORT(int)", "", ""},
    };
    for (auto &c : aCases)
    {
        SCOPED_TRACE(c.pcszDecl);
        BSString strComment, strDecl(c.pcszDecl);
        QLFunction *p = QLFunction::CreateFunction(pFile, nullptr, strComment, strDecl);
        ASSERT_NE(p, nullptr);
        EXPECT_STREQ(p->strName.c_str(), c.pcszName);
        EXPECT_STREQ(p->strQualifiers.c_str(), c.pcszQualifiers);
        QLArgument *pLast = p->Arguments.Last();
        EXPECT_EQ(pLast ? pLast->strDescription.c_str() : "", Formatted(c.pcszLastComment));
    }
}

TEST(CreateFunction, QualifiedByClassBodyOrSomPrefix)
{
    G_ulVerbosity = 0;
    QLSourceFile *pFile = NewFile();
    QLClass *pDialog = new QLClass(pFile, "Dialog", "Dialog", "");
    QLSomClass *pFolder = new QLSomClass(pFile, "Folder", "fdr_");
    pFile->SomClasses.Append(pFolder);

    struct
    {
        QLClass *pClass;
        const char *pcszDecl;
        const char *pcszName;
    } aCases[] = {
        {pDialog, "\nBOOL Show(HWND hwnd)\n{", "Dialog::Show(HWND)"},
        {pDialog, "\nBOOL fdr_Show(HWND hwnd)\n{", "Dialog::fdr_Show(HWND)"},
        {nullptr, "\nBOOL fdr_Open(HWND hwnd)\n{", "Folder::Open(HWND)"},
        {nullptr, "\nBOOL fdrOpen(HWND hwnd)\n{", "fdrOpen(HWND)"},
    };
    for (auto &c : aCases)
    {
        BSString strComment, strDecl(c.pcszDecl);
        QLFunction *p = QLFunction::CreateFunction(pFile, c.pClass, strComment, strDecl);
        ASSERT_NE(p, nullptr);
        EXPECT_STREQ(p->strName.c_str(), c.pcszName);
    }

    // of several matching prefixes, the class declared last wins
    pFile->SomClasses.Append(new QLSomClass(pFile, "Fdr", "fdr"));
    BSString strComment, strDecl("\nBOOL fdr_Open(HWND hwnd)\n{");
    QLFunction *p = QLFunction::CreateFunction(pFile, nullptr, strComment, strDecl);
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p->strName.c_str(), "Fdr::_Open(HWND)");
    EXPECT_STREQ(p->strClassName.c_str(), "Fdr");
    EXPECT_STREQ(p->strMethodName.c_str(), "_Open(HWND)");
    EXPECT_STREQ(p->strIdentifier.c_str(), "fdr_Open");
}

TEST(CreateFunction, TraceAtVerbosityFour)
{
    G_ulVerbosity = 4;
    QLSourceFile *pFile = NewFile();
    BSString strComment, strDecl("\nint f(int a) // x\n{");
    testing::internal::CaptureStdout();
    QLFunction::CreateFunction(pFile, nullptr, strComment, strDecl);
    BSString strNone("\nint x;\n{");
    QLFunction::CreateFunction(pFile, nullptr, strComment, strNone);
    G_ulVerbosity = 1;
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\n  Entering QLFunction::CreateFunction(QLSourceFile*,QLClass*,string&,string&)"
              "\n    strBeforeBracket: \"int f\""
              "\n  Found function: \"f\""
              "\n    Checked @@somclass"
              "\n    Checking params \"int a  // x\n\"..."
              "\n    Done with params.OK FuncDone"
              "\n  Leaving QLFunction::CreateFunction(QLSourceFile*,QLClass*,string&,string&)"
              "\n  Entering QLFunction::CreateFunction(QLSourceFile*,QLClass*,string&,string&)"
              "\n    \"\nint x;\n{\" has no params; leaving ParseFunction");
}

TEST(FindOutsideLineComments, SkipsCommentsToLineEnd)
{
    BSString str("a // b, c\n, d");
    EXPECT_EQ(FindOutsideLineComments(str, ",", 0), 10u);
    EXPECT_EQ(FindOutsideLineComments(str, ",", 11), BSString::npos);
    EXPECT_EQ(FindOutsideLineComments(str, "b", 0), BSString::npos);
    EXPECT_EQ(FindOutsideLineComments(str, "d", 3), 12u);   // start inside the comment
}

} // namespace
