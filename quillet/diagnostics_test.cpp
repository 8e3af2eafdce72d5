// Diagnostics: the reasons and readings that the end-to-end fixture does not
// show, and declarations that must not be reported.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "quillet/diagnostics.h"
#include "quillet/model.h"
#include "quillet/run.h"
#include "quillet/testsupport.h"

namespace {

// The diagnostic lines that the walk of pcszText as the file t.c prints.
std::string Diagnose(const char *pcszText)
{
    QuilletRun run;
    run.ulVerbosity = 0;
    // Standard output keeps track of its line, so a diagnostic behind a
    // warning of the parsers starts a line of its own, as in a real run.
    DiagEnable(run, FALSE);
    QLSourceFile *pFile = new QLSourceFile(run, "t.c", "", run.cSourceFiles++, nullptr);
    run.SourceFiles.Append(pFile);

    testing::internal::CaptureStdout();
    DiagFileStart(run, pFile, pcszText);
    pFile->ParseText(pcszText, nullptr);
    fflush(stdout);
    std::string strOut = testing::internal::GetCapturedStdout();

    std::istringstream In(strOut);
    std::string strLine, strDiagnostics;
    while (std::getline(In, strLine))
        if (strLine.rfind("t.c:", 0) == 0)
            strDiagnostics += strLine + "\n";
    return strDiagnostics;
}

TEST(Diagnostics, ReasonsForCommentsThatDocumentNothing)
{
    struct { const char *pcszText, *pcszExpected; } aCases[] = {
        {"/* @@ DEBUG: */\n#define DEBUG\n/* @@ Next: */\n",
         "t.c:1: warning: tagged comment documents nothing: the #define behind it has no value\n"
         "t.c:3: warning: tagged comment documents nothing: no declaration follows\n"},
        {"/* @@ g_Anon: */\nstruct {\n    int a;\n} g_Anon;\n",
         "t.c:1: warning: tagged comment documents nothing: the structure or class behind it "
         "cannot be read (no name, a template that cannot be read, or no '}' and ';' at its "
         "end)\n"},
        {"/* @@ F: */\nint F(void) /* why */\n{\n}\n",
         "t.c:1: warning: tagged comment documents nothing: a comment stands between it and "
         "the declaration's body\n"},
        {"/* @@ F: */\nint // the result\nF(void)\n{\n}\n",
         "t.c:1: warning: tagged comment documents nothing: the head \"int // the result F\" "
         "holds a comment\n"},
        {"/* @@ F: */\nint F(int a // )\n{\n}\n",
         "t.c:1: warning: tagged comment documents nothing: the parameter list of \"F\" does "
         "not end\n"},
        {"/* @@ table: */\nint table[] = {\n1 };\n",
         "t.c:1: warning: tagged comment documents nothing: no function, class, case label or "
         "define follows\n"},
        {"/*\n *@@gloss: ring\n */\n",
         "t.c:1: warning: tagged comment documents nothing: the @@gloss: line does not hold an "
         "identifier and a readable name\n"},
        {"/* @@ C: */\nclass C\n{\n    /* @@ E: */\n    enum E { A };\n};\n",
         "t.c:4: warning: tagged comment documents nothing: no member function, case label or "
         "define follows\n"},
    };
    for (const auto &t : aCases)
        EXPECT_EQ(Diagnose(t.pcszText), t.pcszExpected) << t.pcszText;
}

TEST(Diagnostics, FunctionReadings)
{
    struct { const char *pcszText, *pcszExpected; } aCases[] = {
    };
    for (const auto &t : aCases)
        EXPECT_EQ(Diagnose(t.pcszText), t.pcszExpected) << t.pcszText;
}

TEST(Diagnostics, DeclarationsReadAsMeantAreNotReported)
{
    const char *apcszTexts[] = {
        // what may stand between a parameter list and the body
        "/* @@ f: */\nint f(void) throw()\n{\n}\n",
        "/* @@ A: */\nA::A(int x) // the value\n    : m(x)\n{\n}\n",
        "/* @@ g: */\nint g(int a,   // first\n      int b)   // second\n{\n}\n",
        "/* @@ k: */\nvoid k(void) MY_NOEXCEPT\n{\n}\n",
        "/* @@ p: */\nint p(int x) __attribute__((pure))\n{\n}\n",
        // several parameters on one line are all read
        "/* @@ f: */\nint f(int a, int b, int c)\n{\n}\n",
        // a class head with an attribute is a class, not a function
        "/* @@ Foo: */\nclass __declspec(dllexport) Foo\n{\n};\n",
        // a category comment before code that it does not document
        "/* @@category: Tools */\nint helper(void)\n{\n}\n",
        // a category comment with a tag of its own, before another comment
        "/*\n *@@category: Tools\n *@@added V1.0.0\n */\n/* @@ h: */\nint h(void)\n{\n}\n",
    };
    for (const char *pcszText : apcszTexts)
    {
        std::string strOut = Diagnose(pcszText);
        // the category comment's entry is the only report allowed here
        EXPECT_TRUE(strOut.empty() || strOut == "t.c:1: warning: @@added makes no entry in "
                                                "a category comment\n")
            << pcszText << strOut;
    }
}

TEST(Diagnostics, ExitCodeOnlyForErrorsThatWerePrinted)
{
    QuilletRun run;
    EXPECT_EQ(DiagExitCode(run, 0), 0);
    run.fDiagnostics = run.fDiagnosticsAreErrors = TRUE;
    EXPECT_EQ(DiagExitCode(run, 0), 0);
    run.cDiagnostics = 1;
    EXPECT_EQ(DiagExitCode(run, 0), DIAG_EXIT_CODE);
    EXPECT_EQ(DiagExitCode(run, 18), 18);
    run.fDiagnosticsAreErrors = FALSE;
    EXPECT_EQ(DiagExitCode(run, 0), 0);
}

}   // namespace
