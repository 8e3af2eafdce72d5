// Tests of the converter's driver: the include-file scanner and its define
// table, the message prefix, the output name.
#include "marlin/marlin.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>


namespace {

// Writes pcszText into a fresh file and scans it as an include file into
// the run's define table.
ULONG ScanHeader(MarlinRun *pRun, const std::string &strText, ULONG *pcDefines)
{
    char szName[] = "/tmp/marlin_test_XXXXXX";
    int fd = mkstemp(szName);
    EXPECT_GE(fd, 0);
    FILE *pFile = fdopen(fd, "wb");
    fwrite(strText.data(), 1, strText.size(), pFile);
    fclose(pFile);
    ULONG ulrc = ParseIncludeFile(pRun, szName, pcDefines);
    remove(szName);
    return ulrc;
}

std::string ValueOf(const MarlinRun *pRun, PCSZ pcszName)
{
    PDEFINENODE pNode = FindDefine(pRun, pcszName);
    return pNode ? std::string(pNode->pszValue, pNode->cbValue) : "<none>";
}

struct DefineCase
{
    const char *pcszHeader;
    ULONG cDefines;            // defines the scan reports
    const char *pcszName;      // a name to look up afterwards
    const char *pcszValue;     // its value, "<none>" if undefined
};

const DefineCase s_aDefineCases[] = {
    // quoted, with the escaped quote
    { "#define TITLE \"My \\\"best\\\" book\"\n", 1, "TITLE", "My \"best\" book" },
    { "#define NUM 42\n", 1, "num", "42" },                       // unquoted, any case
    { "#define X\n", 0, "X", "<none>" },                          // no value
    { "#define X \"\"\n", 0, "X", "<none>" },                     // empty quotes
    { "#define X", 0, "X", "<none>" },                            // end of text
    { "#define NUM 42", 0, "NUM", "<none>" },                     // word runs to the end
    { "#define Q \"q\"", 1, "Q", "q" },                           // quoted up to the end
    { "#define Q \"open", 0, "Q", "<none>" },                     // string open at the end
    { "#define H \"\xe4\x01\xff\"\n/* \x02\xfe", 1, "H", "\xe4\x01\xff" }, // binary bytes
    { "#define Q \"open\nline\"\n", 0, "Q", "<none>" },           // quote not closed on the line
    { "#define A 1\n#define A 2\n", 1, "A", "1" },                // first definition wins
    { "#define A 1\n#define a 2\n", 1, "A", "1" },                // names ignore case
    { "/* #define C 1 */\n", 0, "C", "<none>" },                  // block comment
    { "// #define C 1\n#define D 2\n", 1, "C", "<none>" },        // line comment
    { "/*\n#define C 1\n", 0, "C", "<none>" },                    // unclosed comment ends the scan
    { "int x; #define MID 7 \n", 1, "MID", "7" },                 // anywhere on a line
    { "# define SP 1\n", 0, "SP", "<none>" },                     // blank after "#"
    { "#define\t\tTAB\t\"t v\"  trailing words\n", 1, "TAB", "t v" },
    { "#define E \"a\\r\\nb\"\n", 1, "E", "a\r\nb" },             // \r and \n
    { "#define B \"c:\\\\dir\"\n", 1, "B", "c:\\dir" },           // two backslashes
    { "#define N \"\\\\n\"\n", 1, "N", "\\\n" },                  // \n goes before \\ ...
    { "#define \"QN\" 1\n", 0, "\"QN\"", "<none>" },              // quote for a name
    { "#define /x 1\n", 0, "/x", "<none>" },
    { "#define CR 5\r\n#define LF 6\r\n", 2, "LF", "6" },          // CR LF lines
    { "#define W 1 /* #define V 2 */ #define U 3\n", 1, "V", "<none>" },
};

TEST(IncludeFile, DefineForms)
{
    for (const DefineCase &c : s_aDefineCases)
    {
        SCOPED_TRACE(c.pcszHeader);
        MarlinRun run;
        ULONG cDefines = 99;
        ASSERT_EQ(0u, ScanHeader(&run, c.pcszHeader, &cDefines));
        EXPECT_EQ(c.cDefines, cDefines);
        EXPECT_EQ(c.cDefines, run.indexDefines.Count());
        EXPECT_EQ(c.pcszValue, ValueOf(&run, c.pcszName));
    }
}

TEST(IncludeFile, SpecialNamesSetInternetTexts)
{
    MarlinRun run;
    ULONG cDefines = 0;
    ASSERT_EQ(0u, ScanHeader(&run, "#define MARLIN_INTERNET_TITLE \"Links\"\n"
                             "#define MARLIN_INTERNET_BODY \"Body \\\"x\\\"\"\n"
                             "#define MARLIN_INTERNET_CLICK Click\n"
                             "#define marlin_internet_title \"plain\"\n",
                             &cDefines));
    EXPECT_EQ(1u, cDefines);
    EXPECT_STREQ("Links", run.pszInternetTitle);
    // taken as found: no escape processing
    EXPECT_STREQ("Body \\\"x\\\"", run.pszInternetBody);
    EXPECT_STREQ("Click", run.pszInternetClick);
    // only the other spelling is an ordinary define
    EXPECT_EQ("plain", ValueOf(&run, "MARLIN_INTERNET_TITLE"));
}

TEST(IncludeFile, MissingFileGivesLoadError)
{
    MarlinRun run;
    ULONG cDefines = 5;
    EXPECT_EQ(2u, ParseIncludeFile(&run, "/tmp/marlin_test_no_such_header.h", &cDefines));
    EXPECT_EQ(0u, cDefines);
}

TEST(IncludeFile, TraceAtVerbosityThree)
{
    MarlinRun run;
    run.ulVerbosity = 3;
    testing::internal::CaptureStdout();
    ULONG cDefines = 0;
    ScanHeader(&run, "#define K \"v\"\n#define K \"w\"\n", &cDefines);
    std::string strOut = testing::internal::GetCapturedStdout();
    EXPECT_EQ("  found #define \"K\" \"v\"\n", strOut);
}

TEST(Messages, PrefixFollowsVerbosity)
{
    struct { ULONG ulVerbosity; ULONG ulKind; const char *pcszExpected; } aCases[] = {
        { 0, MSG_HTML_WARNING, "\nmarlin HTML warning: x 5\n" },
        { 1, MSG_ERROR, "\nmarlin (src line 12, f(int)) error: x 5\n" },
        { 2, MSG_HTML_WARNING, "marlin (src line 12, f(int)) HTML warning: x 5\n" },
        { 4, MSG_ERROR, "marlin (src line 12, f(int)) error: x 5\n" },
    };
    for (const auto &c : aCases)
    {
        MarlinRun run;
        run.ulVerbosity = c.ulVerbosity;
        testing::internal::CaptureStdout();
        PrintMessage(&run, c.ulKind, "src", 12, "f(int)", "x %d", 5);
        std::string strOut = testing::internal::GetCapturedStdout();
        EXPECT_EQ(c.pcszExpected, strOut) << "verbosity " << c.ulVerbosity;
    }
}

TEST(OutputName, ExtensionOnlyFromTheLastPathComponent)
{
    const char *aCases[][2] = {
        { "docs/index.htm", "docs/index.ipf" },
        { "README", "README.ipf" },
        { "my.dir/readme", "my.dir/readme.ipf" },
        { "../index", "../index.ipf" },
        { "./a.b.htm", "./a.b.ipf" },
        { "book.ipf", "book.ipf" },
    };
    for (const auto &c : aCases)
    {
        PSZ psz = MakeOutputName(c[0]);
        EXPECT_STREQ(c[1], psz);
        free(psz);
    }
}

} // namespace
