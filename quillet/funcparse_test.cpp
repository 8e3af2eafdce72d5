// Tests of the function parser: names qualified by class bodies, "::" and
// pseudo-SOM prefixes, return texts without qualifier words, parameters
// with their comments and continuation lines, and the refusals.
#include "quillet/funcparse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quillet/format.h"
#include "quillet/model.h"
#include "quillet/run.h"

namespace {

// One expected parameter of a FunctionCase row. An empty type or name is a real expectation:
// "void" and "int" without a name give an argument whose name is empty.
struct Arg
{
    const char *pcszType;
    const char *pcszName;
    const char *pcszComment;   // before formatting
};

// One declaration and what CreateFunction must make of it. In a refusal row the fields from
// pcszIdentifier to Args stay unused, because the test checks just the null result and the printed
// text.
struct FunctionCase
{
    const char *pcszDecl;      // the text behind the comment, up to the "{"
    const char *pcszName;      // null: no function
    // The name as written in the declaration, without parameter list or class qualification.
    const char *pcszIdentifier;
    const char *pcszReturnRaw;
    // The raw return text after StripReturnQualifiers: "static SOMLINK BOOL EXPENTRY" loses
    // SOMLINK and EXPENTRY, is normalised to "static BOOL", and then loses "static", which leaves
    // " BOOL".
    const char *pcszReturn;
    bool fStatic, fVirtual;
    std::vector<Arg> Args;
    // The "." comes from BuildFunction, which runs after SplitHead has accepted the head. So a
    // "cannot handle" warning has no dot before it, while the missing ")" error has one.
    const char *pcszOutput;    // at verbosity 1
};

const FunctionCase G_aCases[] = {
    // one parameter per line, each with its comment; the last comment
    // stands behind the closing parenthesis
    {"\nBOOL Show(HWND hwnd,   // the window\n          ULONG fl)    // flags\n{",
     "Show(HWND, ULONG)", "Show", "BOOL", "BOOL", false, false,
     {{"HWND", "hwnd", " the window"}, {"ULONG", "fl", " flags"}}, "."},
    // several on one line are all read; a comment goes with the last one
    // on its line
    {"\nBOOL Show(HWND hwnd, ULONG fl,   // flags\n     PSZ psz)\n{", "Show(HWND, ULONG, PSZ)",
     "Show", "BOOL", "BOOL", false, false,
     {{"HWND", "hwnd", ""}, {"ULONG", "fl", " flags"}, {"PSZ", "psz", ""}}, "."},
    // a comment line before the last parameter continues the comment
    // above it, and the last parameter is read
    {"\nlong s(int h,   // one\n       long l,   // two\n                 // more\n"
     "       int e)    // three\n{", "s(int, long, int)", "s", "long", "long", false, false,
     {{"int", "h", " one"}, {"long", "l", " two more"}, {"int", "e", " three"}}, "."},
    // brackets, literals and template arguments hold their commas; a
    // default argument stays with its parameter
    {"\nint find(std::map<int, char> m, const char *s = \",)\", Range r = Range(1, 2),\n"
     "         void (*pfn)(void* arg, int))\n{",
     "find(std::map<int, char>, const char *, Range, void (*)(void*, int))", "find", "int",
     "int", false, false,
     {{"std::map<int, char>", "m", ""}, {"const char *", "s", ""}, {"Range", "r", ""},
      {"void (*)(void*, int)", "pfn", ""}}, "."},
    {"\nvoid g(std::vector<char*> v, int (&a)[3], unsigned long n = 1 << 4)\n{",
     "g(std::vector<char*>, int (&)[3], unsigned long)", "g", "void", "void", false, false,
     {{"std::vector<char*>", "v", ""}, {"int (&)[3]", "a", ""}, {"unsigned long", "n", ""}},
     "."},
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
    // a prototype never takes a later brace as its body, an old-style
    // definition with its parameters declared before the brace does
    {"\nvoid f(int a) = 0;\nstruct Node {", nullptr, nullptr, nullptr, nullptr, false, false,
     {}, ""},
    {"\nint f(int);\nint g(int b)\n{", nullptr, nullptr, nullptr, nullptr, false, false, {}, ""},
    {"\nint f(a, b)\n  int a;\n  char *b;\n{", "f(a, b)", "f", "int", "int", false, false,
     {{"a", "", ""}, {"b", "", ""}}, "."},
    // pointer marks before the name belong to the return type; an
    // operator's name runs from "operator" on
    {"\nT *Find(const K &k)\n{", "Find(const K &)", "Find", "T *", "T *", false, false,
     {{"const K &", "k", ""}}, "."},
    {"\noperator const char*() const\n{", "operator const char*()", "operator const char*", "",
     "", false, false, {}, "."},
    {"\nvoid* A::operator new(size_t cb)\n{", "A::operator new(size_t)", "A::operator new",
     "void*", "void*", false, false, {{"size_t", "cb", ""}}, "."},
    // a class head with an attribute is no function
    {"\nstruct __attribute__((packed)) S\n{", nullptr, nullptr, nullptr, nullptr, false, false,
     {}, ""},
    {"(x)\n{", nullptr, nullptr, nullptr, nullptr, false, false, {}, ""},
};

QLSourceFile *NewFile(QuilletRun &run)
{
    QLSourceFile *pFile = new QLSourceFile(run, "f.c", "", run.cSourceFiles++, nullptr);
    run.SourceFiles.Append(pFile);
    return pFile;
}

// Runs the formatter that the QLArgument constructor applies to a comment, so the table can hold
// raw comment text and these tests don't depend on the markup it produces.
std::string Formatted(const char *pcsz)
{
    BSString str(pcsz);
    FormatParagraphs(str);
    return str.c_str();
}

TEST(CreateFunction, Declarations)
{
    QuilletRun run;
    run.ulVerbosity = 1;
    QLSourceFile *pFile = NewFile(run);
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
    QuilletRun run;
    run.ulVerbosity = 0;
    QLSourceFile *pFile = NewFile(run);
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
        {"\nbool operator()(int x) const   // in: x\n{", "operator()(int)", "const", " in: x"},
        {"\nEXPORT(int) ioOpen(const char *psz) // in: the file\n{", "EXPORT(int)", "", ""},
        // a macro call before a declaration is part of its head; behind the
        // list, one in capitals is a qualifier
        {"\nDEPRECATED(\"use f(int)\") void f(int a)  // in: a\n{", "f(int)", "", " in: a"},
        {"\nbool r() const LOCKS_REQUIRED_(mu) {", "r()", "const LOCKS_REQUIRED_(mu)", ""},
        {"\nA(int x) noexcept(sizeof(A) > 4) {", "A(int)", "noexcept(sizeof(A) > 4)", ""},
        // blanks inside template arguments are no part of the split
        {"\ntemplate <class A, class B>\nint Map<A, B>::Get(int k) {", "Map<A, B>::Get(int)", "", ""},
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

// The rest of the line behind the "{" holds the last parameter's comment
// when the "{" stands on the line of the closing parenthesis.
TEST(CreateFunction, CommentBehindTheBrace)
{
    QuilletRun run;
    run.ulVerbosity = 0;
    QLSourceFile *pFile = NewFile(run);
    struct
    {
        const char *pcszDecl, *pcszAfterBrace, *pcszLastComment;
    } aCases[] = {
        {"\nint put(int a,   // in: a\n        int b) {", "    // in: b\n", " in: b"},
        {"\nexplicit P(const V& x) : m(x) {", "}    // in: x\n", " in: x"},
        {"\nvoid s(int b) {", " f(\"//\"); }  // in: b", " in: b"},
        {"\nint take(int a)\n{", "   // the body\n", ""},
    };
    for (auto &c : aCases)
    {
        SCOPED_TRACE(c.pcszDecl);
        BSString strComment, strDecl(c.pcszDecl);
        QLDeclPlace Place;
        Place.pcszAfterBrace = c.pcszAfterBrace;
        QLFunction *p = QLFunction::CreateFunction(pFile, nullptr, strComment, strDecl, &Place);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->Arguments.Last()->strDescription.c_str(), Formatted(c.pcszLastComment));
    }
}

TEST(CreateFunction, QualifiedByClassBodyOrSomPrefix)
{
    QuilletRun run;
    run.ulVerbosity = 0;
    QLSourceFile *pFile = NewFile(run);
    QLClass *pDialog = run.Add(new QLClass(pFile, "Dialog", "Dialog", ""));
    QLSomClass *pFolder = run.Add(new QLSomClass(pFile, "Folder", "fdr_"));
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
    pFile->SomClasses.Append(run.Add(new QLSomClass(pFile, "Fdr", "fdr")));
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
    QuilletRun run;
    run.ulVerbosity = 4;
    QLSourceFile *pFile = NewFile(run);
    BSString strComment, strDecl("\nint f(int a) // x\n{");
    testing::internal::CaptureStdout();
    QLFunction::CreateFunction(pFile, nullptr, strComment, strDecl);
    BSString strNone("\nint x;\n{");
    QLFunction::CreateFunction(pFile, nullptr, strComment, strNone);
    run.ulVerbosity = 1;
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
    // The comma at offset 6 lies in the comment and is blanked, so the one behind the line break,
    // at 10, is found. Results count from the start of str, not from ulOfs.
    EXPECT_EQ(FindOutsideLineComments(str, ",", 0), 10u);
    EXPECT_EQ(FindOutsideLineComments(str, ",", 11), BSString::npos);
    EXPECT_EQ(FindOutsideLineComments(str, "b", 0), BSString::npos);
    // From offset 3 just the second slash is left, so no "//" is recognised and the comment text
    // counts as ordinary text: a search for "," from here would give 6. Callers that want comments
    // skipped must start outside one.
    EXPECT_EQ(FindOutsideLineComments(str, "d", 3), 12u);   // start inside the comment
}

} // namespace
