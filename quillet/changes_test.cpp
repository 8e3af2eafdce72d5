// Tests of the change-log and review entries: the entry line reader with
// every field and every warning, the removal of entry lines from the
// comment, the linking into owners and global lists, the order of entries
// and their HTML text.
#include "quillet/changes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "quillet/model.h"
#include "quillet/run.h"
#include "quillet/testsupport.h"

namespace {

QLSourceFile *NewFile(QuilletRun &run, const char *pcszName)
{
    QLSourceFile *pFile = new QLSourceFile(run, pcszName, "src/", run.cSourceFiles++, nullptr);
    run.SourceFiles.Append(pFile);
    return pFile;
}

struct ParseCase
{
    const char *pcszText;      // the tag starts at the first "@@"
    bool fOK;
    QLVersion version;
    QLDate date;
    const char *pcszAuthor;
    const char *pcszRemark;
    const char *pcszLeft;      // the text after the line is removed
    const char *pcszOutput;    // warnings printed
};

const char WARN_VERSION[] = "\n  --> Warning: invalid version number in entry";
const char WARN_DATE[] = "\n  --> Warning: invalid date in entry";
const char WARN_AUTHOR[] = "\n  --> Warning: invalid author in entry";

const ParseCase G_aCases[] = {
    // the tag alone: an entry without anything
    {"@@added", true, {0, 0, 0}, {0, 0, 0}, "", "", "", ""},
    // every field, in any order, the line ends and the next line stays
    {"@@changed V1.2.3 (2024-03-05) [me]: did it\nnext", true, {1, 2, 3}, {2024, 3, 5},
     "me", "did it", "next", ""},
    {"<p>@@added [Ann Lee] (2001-2-3) V0.9.20:   spaced  \r\n\n\nrest", true, {0, 9, 20},
     {2001, 2, 3}, "Ann Lee", "spaced  ", "<p>rest", ""},
    // in the middle of a line: the rest of the line is the entry
    {"text @@added V1.0.0", true, {1, 0, 0}, {0, 0, 0}, "", "", "text ", ""},
    // two-digit years: 31 to 99 are 19xx, 0 to 30 stay
    {"@@added (99-12-31)", true, {0, 0, 0}, {1999, 12, 31}, "", "", "", ""},
    {"@@added (31-1-1)", true, {0, 0, 0}, {1931, 1, 1}, "", "", "", ""},
    {"@@added (30-1-1)", true, {0, 0, 0}, {30, 1, 1}, "", "", "", ""},
    {"@@added (00-01-01)", true, {0, 0, 0}, {0, 1, 1}, "", "", "", ""},
    {"@@added (100-1-1)", true, {0, 0, 0}, {100, 1, 1}, "", "", "", ""},
    // only the first date and the first author count
    {"@@added (2000-1-2) (2001-3-4) [a] [b]", true, {0, 0, 0}, {2000, 1, 2}, "a", "", "", ""},
    // a V inside brackets is no version; one after the colon neither
    {"@@added [Vogel] V2.0.1 : Version", true, {2, 0, 1}, {0, 0, 0}, "Vogel", "Version", "", ""},
    // a colon right behind the version still starts the remark
    {"@@changed V1.0.0: Various fixes", true, {1, 0, 0}, {0, 0, 0}, "", "Various fixes", "", ""},
    // a colon with nothing behind it gives no remark
    {"@@added V1.0.0:   ", true, {1, 0, 0}, {0, 0, 0}, "", "", "", ""},
    // numbers too large for 32 bits saturate
    {"@@added V99999999999.1.2 (99999999999-1-2)", true, {4294967295u, 1, 2},
     {2147483647u, 1, 2}, "", "", "", ""},
    // failures: the line goes all the same
    {"@@changed V1.0\nnext", false, {0, 0, 0}, {0, 0, 0}, "", "", "next", WARN_VERSION},
    {"@@added Vogel: x", false, {0, 0, 0}, {0, 0, 0}, "", "", "", WARN_VERSION},
    {"@@added (2024-01)", false, {0, 0, 0}, {0, 0, 0}, "", "", "", WARN_DATE},
    {"@@added (2024-01-02 V1.0.0", false, {0, 0, 0}, {2024, 1, 2}, "", "", "", ""},
    {"@@added [nobody V1.0.0\nx", false, {0, 0, 0}, {0, 0, 0}, "", "", "x", WARN_AUTHOR},
};

TEST(QLChangeLogEntry, ParseEveryFieldAndWarning)
{
    QuilletRun run;
    for (const ParseCase &c : G_aCases)
    {
        SCOPED_TRACE(c.pcszText);
        BSString strText(c.pcszText);
        ULONG ulTag = strText.find("@@");
        QLChangeLogEntry Entry(nullptr, nullptr, TRUE);
        BSString strFailed("untouched");
        testing::internal::CaptureStdout();
        BOOL fOK = Entry.Parse(run, strText, ulTag, strFailed);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.pcszOutput);
        EXPECT_EQ(fOK != FALSE, c.fOK);
        if (c.fOK)
        {
            EXPECT_TRUE(Entry.version == c.version);
            EXPECT_TRUE(Entry.date == c.date);
            EXPECT_STREQ(Entry.strAuthor.c_str(), c.pcszAuthor);
            EXPECT_STREQ(Entry.strText.c_str(), c.pcszRemark);
            EXPECT_EQ(strFailed.length(), 0u);
        }
        else
        {
            // the failed line is handed back as it was
            std::string strLine(c.pcszText + ulTag);
            EXPECT_STREQ(strFailed.c_str(), strLine.substr(0, strLine.find('\n')).c_str());
        }
        EXPECT_STREQ(strText.c_str(), c.pcszLeft);
    }
}

TEST(QLChangeLogEntry, Compare)
{
    std::vector<std::unique_ptr<QLChangeLogEntry>> Entries;
    auto Make = [&Entries](QLVersion v, QLDate d) {
        QLChangeLogEntry *p = new QLChangeLogEntry(nullptr, nullptr, FALSE);
        p->version = v;
        p->date = d;
        Entries.emplace_back(p);
        return p;
    };
    QLChangeLogEntry *a = Make({1, 0, 1}, {2000, 1, 1});
    QLChangeLogEntry *b = Make({1, 0, 0}, {2020, 1, 1});
    QLChangeLogEntry *c = Make({1, 0, 1}, {2000, 1, 2});
    QLChangeLogEntry *d = Make({1, 0, 1}, {2000, 1, 1});
    QLChangeLogEntry *e = Make({0, 10, 0}, {0, 0, 0});
    EXPECT_EQ(a->Compare(*b), 1);     // the version decides before the date
    EXPECT_EQ(b->Compare(*a), -1);
    EXPECT_EQ(a->Compare(*c), -1);    // equal versions: the date
    EXPECT_EQ(c->Compare(*a), 1);
    EXPECT_EQ(a->Compare(*d), 0);
    EXPECT_EQ(e->Compare(*b), -1);    // major 0 before 1, whatever the minor
}

TEST(QLDeclBase, ParseChangeLogsLinksEntriesAndTakesOverFileEntry)
{
    QuilletRun run;
    run.ulVerbosity = 0;
    QLSourceFile *pFile = NewFile(run, "a.c");
    // a declaration before the file comment gets no file entry
    QLDefine *pEarly = run.Add(new QLDefine(pFile, "EARLY"));
    pEarly->strDescription = "Text.";
    pEarly->ParseChangeLogs();
    EXPECT_EQ(pEarly->pAddedEntry, nullptr);
    EXPECT_TRUE(pEarly->ChangeLogs.IsEmpty());

    pFile->strDescription = "File.\n@@added V0.9.0 (2020-01-01)\n@@changed V0.9.1\n@@added V0.9.2";
    EXPECT_EQ(pFile->ParseChangeLogs(), 3u);
    EXPECT_STREQ(pFile->strDescription.c_str(), "File.\n");
    ASSERT_EQ(pFile->FileChangeLogs.Count(), 3u);
    QLChangeLogEntry *pFileAdded = pFile->FileChangeLogs.First();
    EXPECT_EQ(pFile->pAddedEntry, pFileAdded);
    EXPECT_EQ(pFileAdded->pSourceFile, pFile);
    EXPECT_EQ(pFileAdded->pDecl, nullptr);

    QLDefine *pOwn = run.Add(new QLDefine(pFile, "OWN"));
    pOwn->strDescription = "@@changed V1.0.0: later\nOwn.\n@@added V0.9.5\n@@added V0.9.6\n";
    pOwn->ParseChangeLogs();
    EXPECT_STREQ(pOwn->strDescription.c_str(), "Own.\n");
    // the added lines first, then the changed ones
    ASSERT_EQ(pOwn->ChangeLogs.Count(), 3u);
    EXPECT_EQ(pOwn->pAddedEntry, pOwn->ChangeLogs.First());
    EXPECT_EQ(pOwn->pAddedEntry->version.ulRevision, 5u);
    EXPECT_FALSE(pOwn->ChangeLogs.Last()->fAdded);
    EXPECT_EQ(pOwn->ChangeLogs.Last()->pDecl, pOwn);

    QLDefine *pLate = run.Add(new QLDefine(pFile, "LATE"));
    pLate->strDescription = "@@changed V2.0.0";
    pLate->ParseChangeLogs();
    EXPECT_EQ(pLate->pAddedEntry, pFileAdded);
    ASSERT_EQ(pLate->ChangeLogs.Count(), 2u);
    EXPECT_EQ(pLate->ChangeLogs.Last(), pFileAdded);

    // every entry once in the global list; the taken-over one is not repeated
    EXPECT_EQ(run.ChangeLogEntries.Count(), 3u + 3u + 1u);
}

// Removing a line can join what stood before it and what follows into a
// new tag; that one is read as well.
TEST(QLDeclBase, TagFormedByARemovedLineIsRead)
{
    QuilletRun run;
    run.ulVerbosity = 0;
    QLSourceFile *pFile = NewFile(run, "j.c");
    QLDefine *pDefine = run.Add(new QLDefine(pFile, "J"));
    pDefine->strDescription = "x@@@@added V1.0.0\nadded V2.0.0\ny";
    pDefine->ParseChangeLogs();
    EXPECT_STREQ(pDefine->strDescription.c_str(), "xy");
    ASSERT_EQ(pDefine->ChangeLogs.Count(), 2u);
    EXPECT_EQ(pDefine->ChangeLogs.Last()->version.ulMajor, 2u);
}

TEST(QLDeclBase, FailedEntryIsReportedAndDiscarded)
{
    QuilletRun run;
    run.ulVerbosity = 0;
    QLSourceFile *pFile = NewFile(run, "b.c");
    QLDefine *pDefine = run.Add(new QLDefine(pFile, "B_MAX"));
    pDefine->strDescription = "Max.\n@@added V1.0 [x]\n@@changed [who\nend";
    testing::internal::CaptureStdout();
    pDefine->ParseChangeLogs();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              std::string(WARN_VERSION)
                  + "\n  Skipping change log entry for \"B_MAX\", line was:\n       @@added V1.0 [x]"
                  + WARN_AUTHOR
                  + "\n  Skipping change log entry for \"B_MAX\", line was:\n       @@changed [who");
    EXPECT_STREQ(pDefine->strDescription.c_str(), "Max.\nend");
    EXPECT_TRUE(pDefine->ChangeLogs.IsEmpty());
    EXPECT_EQ(pDefine->pAddedEntry, nullptr);
    EXPECT_TRUE(run.ChangeLogEntries.IsEmpty());
}

TEST(QLSourceFile, ParseReviews)
{
    QuilletRun run;
    run.ulVerbosity = 0;
    QLSourceFile *pFile = NewFile(run, "r.c");
    pFile->strDescription = "R.\n@@reviewed V1.0.0 [ed]: ok\n@@reviewed (2001-1)\n@@reviewed";
    testing::internal::CaptureStdout();
    EXPECT_EQ(pFile->ParseReviews(), 3u);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              std::string(WARN_DATE)
                  + "\n  Skipping entry for \"src/r.c\", line was:\n       @@reviewed (2001-1)");
    EXPECT_STREQ(pFile->strDescription.c_str(), "R.\n");
    EXPECT_EQ(pFile->cReviews, 2u);
    EXPECT_EQ(pFile->Reviews.Count(), 2u);
    EXPECT_EQ(pFile->FileChangeLogs.Count(), 2u);
    EXPECT_EQ(run.Reviews.Count(), 2u);
    EXPECT_EQ(run.ChangeLogEntries.Count(), 2u);
    QLReviewEntry *pReview = pFile->Reviews.First();
    EXPECT_TRUE(pReview->IsA(QLReviewEntry::tClass));
    EXPECT_FALSE(pReview->fAdded);
    EXPECT_EQ(pFile->pAddedEntry, nullptr);
}

TEST(QLChangeLogEntry, WriteHTML)
{
    QuilletRun run;
    run.ulVerbosity = 0;
    QLSourceFile *pFile = NewFile(run, "w.c");
    QLDefine *pDefine = run.Add(new QLDefine(pFile, "W<1>"));
    pDefine->strDescription = "@@changed V1.0.0 (2003-04-05) [Al]: fixed <b>it</b>";
    pDefine->ParseChangeLogs();
    pFile->strDescription = "@@added\n@@reviewed (99-1-2): fine";
    pFile->ParseChangeLogs();
    pFile->ParseReviews();

    std::string strDecl = CaptureFile([&](FILE *f) { pDefine->ChangeLogs.First()->WriteHTML(f); });
    EXPECT_EQ(strDecl, "<A HREF=\"" + std::string(pDefine->strOutputFile.c_str())
                           + "\">W&lt;1&gt;</A> (src/w.c) changed by <I>Al</I> (2003-04-05):\n"
                             "<BR>fixed <b>it</b>");
    EXPECT_EQ(CaptureFile([&](FILE *f) { pFile->pAddedEntry->WriteHTML(f); }),
              "File <A HREF=\"xi000.htm\">w.c</A> added");
    EXPECT_EQ(CaptureFile([&](FILE *f) { pFile->Reviews.First()->WriteHTML(f); }),
              "File <A HREF=\"xi000.htm\">w.c</A> reviewed (1999-01-02):\n<BR>fine");

    // numbers written with a minus sign come out as written, here and in
    // every version heading
    QLDefine *pOdd = run.Add(new QLDefine(pFile, "ODD"));
    pOdd->strDescription = "@@changed V-1.0.2 (-5-1-1)";
    pOdd->ParseChangeLogs();
    QLChangeLogEntry *pEntry = pOdd->ChangeLogs.First();
    EXPECT_NE(CaptureFile([&](FILE *f) { pEntry->WriteHTML(f); }).find(" changed (-005-01-01)"),
              std::string::npos);
    EXPECT_EQ(CaptureFile([&](FILE *f) { WriteVersion(f, "V%d.%d.%d", pEntry->version); }),
              "V-1.0.2");
}

// Version and date lines come out as printf writes them, for every format
// the pages use and numbers at the edges of the int range.
TEST(QLChangeLogEntry, VersionAndDateAsPrintfWritesThem)
{
    const char *apcszFormats[] = {" (%04d-%02d-%02d)", "\n* V%d.%d.%d:", "\n<li><b>V%d.%d.%d</b>",
                                  "\n<dt><b>V%d.%d.%d</b>: \n<dd><ul>", "%d%%%d %5d", "%x.%d.%d"};
    const ULONG aul[][3] = {{0, 0, 0}, {7, 1, 12345}, {2147483647u, 2147483648u, 4294967295u},
                            {4294967291u, 99, 100}};
    for (const char *pcszFormat : apcszFormats)
        for (const auto &n : aul)
        {
            char szWant[128];
            snprintf(szWant, sizeof(szWant), pcszFormat, (int)n[0], (int)n[1], (int)n[2]);
            QLVersion v;
            v.ulMajor = n[0];
            v.ulMinor = n[1];
            v.ulRevision = n[2];
            QLDate d;
            d.ulYear = n[0];
            d.ulMonth = n[1];
            d.ulDay = n[2];
            EXPECT_EQ(CaptureFile([&](FILE *f) { WriteVersion(f, pcszFormat, v); }), szWant) << pcszFormat;
            EXPECT_EQ(CaptureFile([&](FILE *f) { WriteDate(f, pcszFormat, d); }), szWant) << pcszFormat;
        }
}

} // namespace
