// One process running several conversions in a row: each run has a run
// context of its own and gives exactly the output of a fresh process.
#include <gtest/gtest.h>

#include "lib/rerun_test.h"
#include "marlin/ipfwriter.h"
#include "marlin/marlin.h"

namespace {

// A root and a second page with titles, heading attributes, local, missing
// and Internet links, conditional blocks, entities from an include file
// (also the chapter texts, defined twice), a list and a table: articles,
// defines, special texts and counters all get filled.
const rerun::Files BOOK = {
    {"index.htm",
     "<HTML RESID=100 GROUP=1 XPOS=10% WIDTH=50%><TITLE>Root &NAME;</TITLE>\n"
     "<BODY><H1>Head</H1><P>Text &NUM; &amp; &auml;\n"
     "<A HREF=\"b.htm\">b</A> <A HREF=\"gone.htm\">gone</A>\n"
     "<A HREF=\"http://a.org/\">web</A> <A AUTO=\"b.htm\">auto</A>\n"
     "<IFDEF NUM>shown</IFDEF><IFNDEF NUM>hidden</IFNDEF>\n"
     "<UL><LI>one<LI>two</UL><PRE>pre\n text</PRE></BODY></HTML>\n"},
    {"b.htm",
     "<HTML HIDDEN NOSUBLINKS=ctg><TITLE>Second</TITLE>\n"
     "<B>bold</B> <I>it</I> <A HREF=\"index.htm\">back</A> <A HREF=\"ftp://f.org/\">ftp</A>\n"
     "<DL><DT>term<DD>def</DL><BR><HR><CODE>x</CODE></HTML>\n"},
    {"defs.h",
     "#define NAME \"the \\\"book\\\"\"\n#define NUM 42\n#define NUM 43\n"
     "#define MARLIN_INTERNET_TITLE \"Web\"\n#define MARLIN_INTERNET_TITLE \"Net\"\n"
     "#define MARLIN_INTERNET_BODY \"Places:\"\n#define auml \"ae\"\n"},
};

TEST(MarlinRun, EveryRunInOneProcessEqualsAFreshProcess)
{
    // Settings, defines and articles of one run must not reach into the
    // next: every option is given once and then left out.
    const std::vector<std::vector<std::string>> Runs = {
        {"-r", "-s", "-v3", "-idefs.h", "index.htm"},
        {"-v0", "b.htm"},
        {"-s", "index.htm"},
        {"index.htm"},
    };
    for (size_t i = 0; i < Runs.size(); ++i)
    {
        SCOPED_TRACE("run " + std::to_string(i));
        std::string strFresh = rerun::RunFresh("marlin/marlin", BOOK, Runs[i]);
        std::string strHere = rerun::RunHere(MarlinMain, "marlin", BOOK, Runs[i]);
        EXPECT_EQ(strFresh, strHere);
        EXPECT_NE(std::string::npos, strHere.find(".ipf\n:userdoc."));
    }
}

// Written on the composing thread, the output is the same.
TEST(MarlinRun, WithoutTheWriterThreadTheOutputIsTheSame)
{
    const std::vector<std::string> Args = {"-s", "-idefs.h", "index.htm"};
    std::string strFresh = rerun::RunFresh("marlin/marlin", BOOK, Args);
    MarlinRun run;
    run.fWriterThread = false;
    std::string strHere = rerun::RunHere(
        [&run](int argc, char **argv) { return RunMarlin(&run, argc, argv); }, "marlin", BOOK,
        Args);
    EXPECT_EQ(strFresh, strHere);
    EXPECT_NE(std::string::npos, strHere.find(":userdoc."));
}

} // namespace

namespace {

// On files in memory a run gives what it gives on disk: the same output,
// the same IPF file, and nothing is written to the disk.
TEST(MarlinRun, OnFilesInMemoryEqualsTheDisk)
{
    const std::vector<std::vector<std::string>> Runs = {
        {"-r", "-s", "-v3", "-idefs.h", "index.htm"},
        {"-v0", "b.htm"},
        {"-imissing.h", "index.htm"},
        {"gone.htm"},
    };
    auto fnMain = [](int argc, char **argv, HostFs *pFs) {
        MarlinRun run;
        run.pFs = pFs;
        return RunMarlin(&run, argc, argv);
    };
    for (const auto &Args : Runs)
    {
        SCOPED_TRACE(Args.back());
        EXPECT_EQ(rerun::RunFresh("marlin/marlin", BOOK, Args),
                  rerun::RunInMemory(fnMain, "marlin", BOOK, Args));
    }
}

} // namespace
