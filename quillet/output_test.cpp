// The output's calling-thread mode: the same files and the same standard
// output as the writer thread, without a thread.
#include "quillet/output.h"
#include "quillet/run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <fstream>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "lib/rerun_test.h"
#include "lib/testdir.h"
#include "quillet/driver.h"

namespace {

// Threads of this process, from /proc/self/status.
int ThreadCount()
{
    std::ifstream in("/proc/self/status");
    std::string str;
    while (std::getline(in, str))
        if (str.compare(0, 8, "Threads:") == 0)
            return std::stoi(str.substr(8));
    return -1;
}

// A file page and two declaration pages that cannot be written because a
// folder stands in their place: one is refused when it is created (a
// source file's page is created at once), one when it is written, so both
// kinds of report must keep their place among the progress text.
const rerun::Files PROJECT = {
    {"a.c",
     "/*\n *@@sourcefile a.c:\n *      the first file.\n */\n"
     "/*\n *@@category: Top\\Low\n */\n"
     "/*\n *@@ a_one:\n *      calls a_two.\n *@@added V1.0 (2025-01-02) [ann]\n */\n"
     "int a_one(int i)\n{\n}\n"
     "/*\n *@@ a_two:\n *      the second.\n */\n"
     "void a_two(void)\n{\n}\n"
     "/*\n *@@ A_MAX:\n *      a limit.\n */\n#define A_MAX 3\n"},
    {"b.c",
     "/*\n *@@ Shape:\n *      a shape.\n */\n"
     "class Shape\n{\n    /*\n     *@@ Area:\n     *      the area.\n     */\n"
     "    virtual int Area()\n    {\n    }\n};\n"},
};

TEST(OutputCallingThread, RunsGiveTheOutputOfTheWriterThread)
{
    setenv("SOURCE_DATE_EPOCH", "1767225600", 1);
    // Learn the page names from a run that writes them all.
    rerun::Files Blocked = PROJECT;
    {
        std::string strAll = rerun::RunFresh("quillet/quillet", PROJECT, {"-v3", "*.c"});
        ASSERT_NE(std::string::npos, strAll.find("--- HTML/xi001.htm"));
        ASSERT_NE(std::string::npos, strAll.find("--- HTML/xf000001.htm"));
        Blocked["HTML/xi001.htm/keep"] = "";
        Blocked["HTML/xf000001.htm/keep"] = "";
    }
    const struct
    {
        const rerun::Files *pInput;
        std::vector<std::string> Args;
    } Runs[] = {
        {&PROJECT, {"-v3", "*.c"}},
        {&PROJECT, {"-v5", "-H", "*.c"}},
        {&Blocked, {"-v3", "*.c"}},
        {&Blocked, {"-v1", "-R", "*.c"}},
        {&Blocked, {"-v0", "*.c"}},
        {&PROJECT, {"-C", "*.c"}},
    };
    for (const auto &r : Runs)
    {
        SCOPED_TRACE(r.Args[0] + " " + r.Args[1]);
        std::string strFresh = rerun::RunFresh("quillet/quillet", *r.pInput, r.Args);
        int cThreads = ThreadCount();
        QuilletRun run;
        run.Output.SetOutputWriters(0);
        std::string strHere = rerun::RunHere(
            [&run](int argc, char **argv) { return RunQuillet(run, argc, argv); }, "quillet",
            *r.pInput, r.Args);
        EXPECT_EQ(cThreads, ThreadCount());
        EXPECT_EQ(strFresh, strHere);
        if (r.pInput == &Blocked && r.Args[0] != "-v0")
        {
            EXPECT_NE(std::string::npos, strHere.find("Unable to create output file"));
        }
    }
}

// Without a thread, a page is on disk when its stream is closed; a fresh
// writer has its thread again, and ends it when it ends.
TEST(OutputCallingThread, PageIsWrittenWhenClosedUntilTheEnd)
{
    TestDir Tmp("quillet-output");
    ASSERT_TRUE(Tmp.Ok());
    const char *szDir = Tmp.Name().c_str();
    std::string strPage = std::string(szDir) + "/page.htm";
    int cThreads = ThreadCount();

    auto pOut = std::make_unique<QLOutput>();
    QLOutput &Out = *pOut;
    Out.SetOutputWriters(0);
    FILE *pFile = Out.OpenOutputFile(strPage.c_str());
    fputs("<html>", pFile);
    Out.CloseOutputFile(pFile, strPage.c_str());
    EXPECT_EQ(cThreads, ThreadCount());
    EXPECT_EQ(rerun::ReadWhole(strPage), "<html>");
    // Two pages at once after a long one: each keeps its own text.
    std::string strLong(40000, 'x'), strOther = std::string(szDir) + "/other.htm";
    pFile = Out.OpenOutputFile(strPage.c_str());
    fputs(strLong.c_str(), pFile);
    Out.CloseOutputFile(pFile, strPage.c_str());
    EXPECT_EQ(rerun::ReadWhole(strPage), strLong);
    pFile = Out.OpenOutputFile(strPage.c_str());
    FILE *pOther = Out.OpenOutputFile(strOther.c_str());
    fputs("<b>", pOther);
    fputs("<a>", pFile);
    Out.CloseOutputFile(pOther, strOther.c_str());
    Out.CloseOutputFile(pFile, strPage.c_str());
    EXPECT_EQ(rerun::ReadWhole(strPage), "<a>");
    EXPECT_EQ(rerun::ReadWhole(strOther), "<b>");
    remove(strOther.c_str());
    EXPECT_EQ(Out.FinishOutput(nullptr), 0u);

    pOut = std::make_unique<QLOutput>();
    QLOutput &Fresh = *pOut;
    pFile = Fresh.OpenOutputFile(strPage.c_str());
    fputs("<p>", pFile);
    Fresh.CloseOutputFile(pFile, strPage.c_str());
    EXPECT_EQ(cThreads + 1, ThreadCount());
    pOut.reset();
    EXPECT_EQ(cThreads, ThreadCount());
    EXPECT_EQ(rerun::ReadWhole(strPage), "<p>");
    remove(strPage.c_str());
}

// Files created ahead that no output claims go again at the end, and so
// does a folder made ahead for a run that never came to create it; what
// was there before stays as it was.
TEST(OutputAhead, WhatIsNotWrittenGoesAgain)
{
    TestDir Tmp("quillet-ahead");
    ASSERT_TRUE(Tmp.Ok());
    const char *szDir = Tmp.Name().c_str();
    std::string strFolder = std::string(szDir) + "/HTML";
    auto Path = [&](const char *pcszName) { return strFolder + "/" + pcszName; };
    auto Exists = [](const std::string &strPath) { return access(strPath.c_str(), F_OK) == 0; };
    // The writer creates ahead when it gets to it; this waits for it.
    auto WaitFor = [&](const std::string &strPath) {
        for (int i = 0; i < 5000 && !Exists(strPath); ++i)
            usleep(1000);
        return Exists(strPath);
    };

    QLOutput Out;
    // a run that ends before its output: nothing stays
    Out.ForeseeOutputFolder(strFolder.c_str());
    EXPECT_TRUE(Out.OutputsForeseen());
    for (const char *pcszName : {"a.htm", "b.htm"})
        Out.ForeseeOutputFile(Path(pcszName).c_str());
    Out.CreateForeseenOutputs();
    ASSERT_TRUE(WaitFor(Path("b.htm")));
    EXPECT_EQ(Out.FinishOutput(nullptr), 0u);
    EXPECT_FALSE(Exists(strFolder));

    // a run that writes one page into a folder that holds an old one
    ASSERT_EQ(mkdir(strFolder.c_str(), 0777), 0);
    std::ofstream(Path("old.htm")) << "old";
    Out.ForeseeOutputFolder(strFolder.c_str());
    for (const char *pcszName : {"a.htm", "b.htm", "old.htm"})
        Out.ForeseeOutputFile(Path(pcszName).c_str());
    Out.CreateForeseenOutputs();
    ASSERT_TRUE(WaitFor(Path("b.htm")));
    EXPECT_EQ(Out.CreateOutputFolder(strFolder.c_str()), 5u);
    FILE *pFile = Out.OpenOutputFile(Path("a.htm").c_str());
    fputs("<html>", pFile);
    Out.CloseOutputFile(pFile, Path("a.htm").c_str());
    EXPECT_EQ(Out.FinishOutput(nullptr), 0u);
    EXPECT_EQ(rerun::ReadWhole(Path("a.htm")), "<html>");
    EXPECT_FALSE(Exists(Path("b.htm")));
    EXPECT_EQ(rerun::ReadWhole(Path("old.htm")), "old");

    // pages created at once and later take the files made ahead for them
    Out.ForeseeOutputFolder(strFolder.c_str());
    Out.ExpectForeseenOutputs(3);
    for (const char *pcszName : {"c.htm", "d.htm", "e.htm"})
        Out.ForeseeOutputFile(Path(pcszName).c_str());
    Out.CreateForeseenOutputs();
    ASSERT_TRUE(WaitFor(Path("e.htm")));
    FILE *pNow = Out.OpenOutputFile(Path("d.htm").c_str(), true);
    FILE *pLater = Out.OpenOutputFile(Path("c.htm").c_str());
    ASSERT_TRUE(pNow && pLater);
    fputs("<p>later", pLater);
    fputs("<p>now", pNow);
    Out.CloseOutputFile(pLater, Path("c.htm").c_str());
    Out.CloseOutputFile(pNow, Path("d.htm").c_str());
    EXPECT_EQ(Out.FinishOutput(nullptr), 0u);
    EXPECT_EQ(rerun::ReadWhole(Path("c.htm")), "<p>later");
    EXPECT_EQ(rerun::ReadWhole(Path("d.htm")), "<p>now");
    EXPECT_FALSE(Exists(Path("e.htm")));

    // without writer threads nothing is created ahead
    std::filesystem::remove_all(strFolder);
    Out.SetOutputWriters(0);
    Out.ForeseeOutputFolder(strFolder.c_str());
    EXPECT_FALSE(Out.OutputsForeseen());
    EXPECT_FALSE(Exists(strFolder));
}

// Pages that come before the thread has made their files wait for it (or,
// once it has given up, make them themselves), and so does a page of the
// folder that was not foreseen: every page is written with its bytes, one
// that cannot be made is reported in its place among the other output, and
// nothing else stays. A name too long for the file system ends the creating
// ahead; a folder in a page's place fails that page only.
TEST(OutputAhead, PagesThatComeEarlyGetTheirFiles)
{
    for (bool fLongName : {false, true})
    {
        SCOPED_TRACE(fLongName ? "long name" : "");
        TestDir Tmp("quillet-early");
        ASSERT_TRUE(Tmp.Ok());
        const char *szDir = Tmp.Name().c_str();
        std::string strFolder = std::string(szDir) + "/HTML";
        ASSERT_EQ(mkdir(strFolder.c_str(), 0777), 0);
        ASSERT_EQ(mkdir((strFolder + "/blocked.htm").c_str(), 0777), 0);
        std::vector<std::string> Names;
        for (int i = 0; i < 3000; ++i)
            Names.push_back("p" + std::to_string(i) + ".htm");
        Names[1500] = "blocked.htm";
        if (fLongName)
            Names[700] = std::string(300, 'x') + ".htm";

        QLOutput Out;
        Out.ForeseeOutputFolder(strFolder.c_str());
        ASSERT_TRUE(Out.OutputsForeseen());
        for (const std::string &strName : Names)
            Out.ForeseeOutputFile((strFolder + "/" + strName).c_str());
        Out.CreateForeseenOutputs();
        EXPECT_EQ(Out.CreateOutputFolder(strFolder.c_str()), 5u);
        testing::internal::CaptureStdout();
        std::string strExpected;
        Names.push_back("extra.htm");
        for (size_t i = 0; i < Names.size(); ++i)
        {
            std::string strPath = strFolder + "/" + Names[i];
            if (i == 1500 || (fLongName && i == 700))
                strExpected += "quillet: Unable to create output file \"" + strPath
                               + "\", skipping.";
            // some pages are created at once, as a source file's page is
            FILE *pFile = Out.OpenOutputFile(strPath.c_str(), i % 400 == 0);
            ASSERT_NE(pFile, nullptr) << i;
            fprintf(pFile, "<p>%zu", i);
            Out.CloseOutputFile(pFile, strPath.c_str());
        }
        Out.OutputPrintf(false, "|end");
        strExpected += "|end";
        ULONG cFailed = 0;
        EXPECT_NE(Out.FinishOutput(&cFailed), 0u);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), strExpected);
        EXPECT_EQ(cFailed, fLongName ? 2u : 1u);

        size_t cFiles = 0;
        for (const auto &entry : std::filesystem::directory_iterator(strFolder))
        {
            std::string strName = entry.path().filename().string();
            auto it = std::find(Names.begin(), Names.end(), strName);
            ASSERT_NE(it, Names.end()) << strName;
            if (strName == "blocked.htm")
                EXPECT_TRUE(entry.is_directory());
            else
                EXPECT_EQ(rerun::ReadWhole(entry.path().string()),
                          "<p>" + std::to_string(it - Names.begin()));
            ++cFiles;
        }
        EXPECT_EQ(cFiles, Names.size() - (fLongName ? 1 : 0));
    }
}

// A run ended by a signal removes the files created ahead that no page has
// filled yet and the pages cut short (created, not yet written); the pages
// written before the signal stay, and so do the files that were there
// before (also one being composed anew, which is not emptied before it is
// written).
// Each signal in a child process of its own.
TEST(OutputSignals, InterruptedRunLeavesNoEmptyPage)
{
    for (int iSignal : {SIGTERM, SIGINT, SIGHUP})
    {
        TestDir Tmp("quillet-signal");
        ASSERT_TRUE(Tmp.Ok());
        const char *szDir = Tmp.Name().c_str();
        std::string strFolder = std::string(szDir) + "/HTML";
        ASSERT_EQ(mkdir(strFolder.c_str(), 0777), 0);
        auto Path = [&](int i) { return strFolder + "/p" + std::to_string(i) + ".htm"; };
        std::ofstream(strFolder + "/old.htm") << "old";
        std::ofstream(strFolder + "/kept.htm") << "kept";
        std::string strOut = std::string(szDir) + "/stdout";
        fflush(nullptr);
        pid_t pid = fork();
        if (pid == 0)
        {
            if (!freopen(strOut.c_str(), "w", stdout))
                _exit(98);
            auto WaitFor = [](const std::function<bool()> &fnDone, int iFailure) {
                for (int i = 0; i < 5000 && !fnDone(); ++i)
                    usleep(1000);
                if (!fnDone())
                        _exit(iFailure);
            };
            QLOutput Out;
            Out.ForeseeOutputFolder(strFolder.c_str());
            for (int i = 0; i < 40; ++i)
                Out.ForeseeOutputFile(Path(i).c_str());
            Out.ForeseeOutputFile((strFolder + "/old.htm").c_str());
            Out.CreateForeseenOutputs();
            WaitFor([&] { return access(Path(39).c_str(), F_OK) == 0; }, 97);
            for (int i = 0; i < 10; ++i)
            {
                FILE *pFile = Out.OpenOutputFile(Path(i).c_str());
                fprintf(pFile, "<html>%d", i);
                Out.CloseOutputFile(pFile, Path(i).c_str());
            }
            // The writer prints this once the ten pages are written. It is
            // woken when 16 outputs wait, so 16 more pages (not foreseen)
            // follow; each of them is written whole or not at all when the
            // signal comes.
            Out.OutputPrintf(true, "written\n");
            for (int i = 0; i < 16; ++i)
            {
                std::string strPage = strFolder + "/f" + std::to_string(i) + ".htm";
                FILE *pFile = Out.OpenOutputFile(strPage.c_str());
                fprintf(pFile, "<html>f%d", i);
                Out.CloseOutputFile(pFile, strPage.c_str());
            }
            WaitFor([&] { return rerun::ReadWhole(strOut) == "written\n"; }, 95);
            // one page created ahead and one created now, both being composed
            FILE *pAhead = Out.OpenOutputFile(Path(10).c_str(), true);
            FILE *pNew = Out.OpenOutputFile((strFolder + "/new.htm").c_str(), true);
            FILE *pKept = Out.OpenOutputFile((strFolder + "/kept.htm").c_str(), true);
            if (!pAhead || !pNew || !pKept)
                _exit(96);
            fputs("<html>cut short", pAhead);
            fputs("<html>other", pKept);
            kill(getpid(), iSignal);
            sleep(10);
            _exit(99);
        }
        int iStatus = 0;
        waitpid(pid, &iStatus, 0);
        ASSERT_TRUE(WIFSIGNALED(iStatus)) << iSignal << " " << iStatus;
        EXPECT_EQ(iSignal, WTERMSIG(iStatus));
        std::vector<std::string> Names;
        for (const auto &entry : std::filesystem::directory_iterator(strFolder))
        {
            std::string strName = entry.path().filename().string();
            if (strName[0] == 'f')
                EXPECT_EQ("<html>" + strName.substr(0, strName.size() - 4),
                          rerun::ReadWhole(entry.path().string()));
            else
                Names.push_back(strName);
        }
        std::sort(Names.begin(), Names.end());
        // (the pages f<n>.htm, if written, were checked above)
        std::vector<std::string> Expected = {"kept.htm", "old.htm"};
        for (int i = 0; i < 10; ++i)
            Expected.push_back("p" + std::to_string(i) + ".htm");
        std::sort(Expected.begin(), Expected.end());
        EXPECT_EQ(Expected, Names) << iSignal;
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ("<html>" + std::to_string(i), rerun::ReadWhole(Path(i)));
        EXPECT_EQ("old", rerun::ReadWhole(strFolder + "/old.htm"));
        EXPECT_EQ("kept", rerun::ReadWhole(strFolder + "/kept.htm"));
    }
}

// Writes one page (created at once or when written) and tells whether it
// was written.
bool WritePage(QLOutput &Out, const std::string &strPath, bool fCreateNow)
{
    ULONG cBefore = 0, cAfter = 0;
    Out.FinishOutput(&cBefore);
    if (FILE *pFile = Out.OpenOutputFile(strPath.c_str(), fCreateNow)) {
        fputs("<html>", pFile);
        Out.CloseOutputFile(pFile, strPath.c_str());
    }
    Out.FinishOutput(&cAfter);
    return cAfter == cBefore;
}

// Links another user planted at the output folder, at a page and at
// CHANGELOG are refused with the code of an unwritable output (5); a
// user's own links are followed. Nothing outside the folder changes.
TEST(OutputLinks, FollowedOnlyUnderTheOwnerRule)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to give a link to another user";
    const uid_t NOBODY = 65534;
    TestDir Tmp("quillet-links");
    ASSERT_TRUE(Tmp.Ok());
    const char *szDir = Tmp.Name().c_str();
    std::string strDir = szDir;
    auto Link = [&](const std::string &strText, const std::string &strName, bool fForeign) {
        ASSERT_EQ(symlink(strText.c_str(), (strDir + "/" + strName).c_str()), 0);
        if (fForeign) {
            ASSERT_EQ(lchown((strDir + "/" + strName).c_str(), NOBODY, NOBODY), 0);
        }
    };
    ASSERT_EQ(mkdir((strDir + "/vault").c_str(), 0700), 0);
    std::ofstream(strDir + "/vault/secret") << "root's";
    std::string strHTML = strDir + "/HTML";

    for (unsigned cWriters : {0u, 1u}) {
        QLOutput Out;
        Out.SetOutputWriters(cWriters);
        // the folder: refused as a whole, every page reported
        Link("vault", "HTML", true);
        EXPECT_EQ(Out.CreateOutputFolder(strHTML.c_str()), 5u);
        testing::internal::CaptureStdout();
        EXPECT_FALSE(WritePage(Out, strHTML + "/secret", true));
        Out.CreateOutputFolder(strHTML.c_str());
        EXPECT_FALSE(WritePage(Out, strHTML + "/new.htm", false));
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "quillet: Unable to create output file \"" + strHTML + "/secret\", skipping."
                  "quillet: Unable to create output file \"" + strHTML + "/new.htm\", skipping.");
        EXPECT_EQ(rerun::ReadWhole(strDir + "/vault/secret"), "root's");
        EXPECT_NE(access((strDir + "/vault/new.htm").c_str(), F_OK), 0);
        ASSERT_EQ(unlink(strHTML.c_str()), 0);

        // an own link at the folder is followed
        ASSERT_EQ(mkdir((strDir + "/mine").c_str(), 0777), 0);
        Link("mine", "HTML", false);
        Out.CreateOutputFolder(strHTML.c_str());
        EXPECT_TRUE(WritePage(Out, strHTML + "/a.htm", false));
        EXPECT_EQ(rerun::ReadWhole(strDir + "/mine/a.htm"), "<html>");
        ASSERT_EQ(unlink(strHTML.c_str()), 0);
        std::filesystem::remove_all(strDir + "/mine");

        // pages: a foreign link to a file, a foreign link that leads
        // nowhere, an own link; and CHANGELOG
        ASSERT_EQ(mkdir(strHTML.c_str(), 0777), 0);
        Link("../vault/secret", "HTML/x.htm", true);
        Link("../vault/made.htm", "HTML/y.htm", true);
        Link("../own.txt", "HTML/z.htm", false);
        Link("vault/secret", "CHANGELOG", true);
        struct Case {
            std::string strPath;
            bool fCreateNow, fWritten;
        } aCases[] = {
            {strHTML + "/x.htm", false, false},
            {strHTML + "/x.htm", true, false},
            {strHTML + "/y.htm", false, false},
            {strHTML + "/z.htm", false, true},
            {strDir + "/CHANGELOG", true, false},
        };
        testing::internal::CaptureStdout();
        for (const Case &c : aCases) {
            Out.CreateOutputFolder(strHTML.c_str());
            EXPECT_EQ(WritePage(Out, c.strPath, c.fCreateNow), c.fWritten) << c.strPath;
        }
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(rerun::ReadWhole(strDir + "/vault/secret"), "root's");
        EXPECT_NE(access((strDir + "/vault/made.htm").c_str(), F_OK), 0);
        EXPECT_EQ(rerun::ReadWhole(strDir + "/own.txt"), "<html>");
        std::filesystem::remove_all(strHTML);
        std::filesystem::remove(strDir + "/CHANGELOG");
        std::filesystem::remove(strDir + "/own.txt");
    }
}

} // namespace
