// Tests of the search index of -S: names cut from their parameter lists
// (also where the name itself holds parentheses), the texts escaped for a
// script, the runs of source files. Expectations are written out by hand.
#include "quillet/webpages.h"

#include <gtest/gtest.h>

#include <string>

#include "quillet/model.h"
#include "quillet/run.h"
#include "quillet/testsupport.h"

namespace {

TEST(WebPages, SearchIndexOfPagesWritten)
{
    QuilletRun run;
    run.ulVerbosity = 0;
    QLSourceFile *pFile = new QLSourceFile(run, "a.c", "src/", run.cSourceFiles++, nullptr);
    run.SourceFiles.Append(pFile);
    static const struct
    {
        const char *pcszIdentifier, *pcszName;
    } aFunctions[] = {
        {"Add", "Add(int, int)"},
        {"operator()", "Acc::operator()(int)"},
        {"Run", "Run(void (*)(int))"},
        {"Area", "AreaTool::Area()"},
        {"Odd", "Odd"},
    };
    for (const auto &f : aFunctions)
    {
        QLList<QLArgument> Args;
        QLFunction *pFunc = run.Add(new QLFunction(pFile, f.pcszIdentifier, f.pcszName, "int", "()", Args));
        CaptureFile([&](FILE *pPage) { WebPageStart(pPage, pFunc); });
    }
    QLGlossary *pGloss = run.Add(new QLGlossary(pFile, "g", "a<b\t\"c\"\\", "/* x */"));
    CaptureFile([&](FILE *pPage) { WebPageStart(pPage, pGloss); });
    QLCategory *pCat = run.Add(new QLCategory("Tools", nullptr, pFile, ""));
    CaptureFile([&](FILE *pPage) { WebPageStart(pPage, pCat); });
    // index pages are not entries
    CaptureFile([&](FILE *pPage) { WebPageStart(pPage, nullptr, "index.htm"); });

    EXPECT_EQ("// The search index of these pages, written by quillet -S.\n"
              "quilletIndex(\"fffffga\",\n"
              "\"Add\\nAcc::operator()\\nRun\\nAreaTool::Area\\nOdd\\na\\x3cb \\\"c\\\"\\\\\\nTools\",\n"
              "\"(int, int)\\n(int)\\n(void (*)(int))\\n()\\n\\n\\n\",\n"
              "\"xf000000\\nxf000001\\nxf000002\\nxf000003\\nxf000004\\nxg000005\\nxa0001\",\n"
              "[\"src/a.c\"],\n"
              "[0,0,6,-1]);\n",
              WebSearchIndexText(run));
    // another run has written no pages
    EXPECT_EQ("// The search index of these pages, written by quillet -S.\n"
              "quilletIndex(\"\",\n\"\",\n\"\",\n\"\",\n[],\n[]);\n",
              WebSearchIndexText(QuilletRun()));
}

} // namespace
