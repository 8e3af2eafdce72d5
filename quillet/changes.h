// Change-log and review entries of the documenter.
//
// An entry is one "@@added", "@@changed" or "@@reviewed" line of a comment:
//
//     @@changed V1.2.0 (2024-03-01) [author]: what was done
//
// Every part is optional and the parts before the colon may stand in any
// order. Entries are found in the formatted comment of a declaration or of
// a source file; each line that is read (successfully or not) is removed
// from that text, so the pages do not show it.
//
// Also defined in changes.cpp (declared with its class in quillet/model.h):
// QLDeclBase::ParseChangeLogs; QLSourceFile::ParseChangeLogs and
// QLSourceFile::ParseReviews stand with the source file's other operations
// in quillet/analysis.cpp.
#ifndef QUILLET_CHANGES_H
#define QUILLET_CHANGES_H

#include <cstdio>

#include "lib/types.h"
#include "strings/bsroot.h"
#include "strings/bsstring.h"

class QLDeclBase;
class QLSourceFile;
class QuilletRun;

// The date of an entry; all 0 when the line gives none.
struct QLDate
{
    ULONG ulYear;
    ULONG ulMonth;
    ULONG ulDay;

    // Year, then month, then day, as unsigned numbers.
    bool operator<(const QLDate &d) const;
    bool operator==(const QLDate &d) const;
};

// The version of an entry; all 0 when the line gives none.
struct QLVersion
{
    ULONG ulMajor;
    ULONG ulMinor;
    ULONG ulRevision;

    // Major, then minor, then revision, as unsigned numbers.
    bool operator<(const QLVersion &v) const;
    bool operator==(const QLVersion &v) const;
};

// Write a version or a date with a format holding three "%d" conversions.
// The numbers are shown as signed, so one read from a line with a minus
// sign ("V-1.0.0") comes out as it was written, on every page alike.
void WriteVersion(FILE *pFile, const char *pcszFormat, const QLVersion &v);
void WriteDate(FILE *pFile, const char *pcszFormat, const QLDate &d);

// Where the search for the next tag goes on after the line at ulTag was
// removed. The text before ulTag held no tag, but its last characters and
// what now follows them may form one, so the search starts that many
// characters back; it finds what a search from the start would find,
// without reading the whole text again for every line.
ULONG ResumeSearchAt(ULONG ulTag, const char *pcszTag);

// Creates an entry for every pcszTag line of strText (each creation removes
// its line, so the next search finds the next one), for pDecl or the
// source file (the other one null). Returns the number of lines read.
ULONG ParseEntryLines(QuilletRun &run, BSString &strText, const char *pcszTag, BOOL fAdded,
                      QLDeclBase *pDecl, QLSourceFile *pSourceFile, const char *pcszName);

class QLChangeLogEntry : public BSRoot
{
    DECLARE_CLASS(QLChangeLogEntry);

    // Reads the entry line whose tag starts at ulTag in strText (a formatted
    // comment) and removes that line from the text. On success the entry is
    // linked into pDecl's ChangeLogs, pSourceFile's FileChangeLogs (either
    // may be null), run.ChangeLogEntries and the pAddedEntry slots, and
    // returned. On failure prints the skipping message naming pcszName and
    // returns null; nothing is linked.
    static QLChangeLogEntry *Create(QuilletRun &run, QLDeclBase *pDecl,
                                    QLSourceFile *pSourceFile,
                                    const char *pcszName,
                                    BSString &strText,
                                    ULONG ulTag,
                                    BOOL fAdded);

    QLChangeLogEntry(QLDeclBase *pDecl, QLSourceFile *pSourceFile, BOOL fAdded);
    virtual ~QLChangeLogEntry() {}

    // Writes the entry's HTML text (owner, action, author, date, remark;
    // never the version) to an open page.
    virtual void WriteHTML(FILE *pFile);

    // Parses the line at ulTag of strText into this entry and removes the
    // line (with the line ends that follow it) from strText. Returns FALSE
    // after printing the warning of a malformed part; strFailedLine then
    // holds the line as it was.
    virtual BOOL Parse(QuilletRun &run, BSString &strText, ULONG ulTag, BSString &strFailedLine);

    // Entry order: version, then date; -1, 0 or 1 (CompareEntries of
    // quillet/model.h sorts with it).
    int Compare(const QLChangeLogEntry &e) const;

    QLDate date;
    QLVersion version;
    BOOL fAdded;
    BSString strAuthor;
    BSString strText;
    QLDeclBase *pDecl;
    QLSourceFile *pSourceFile;

protected:
    explicit QLChangeLogEntry(QLSourceFile *pSourceFile);
};

// A "@@reviewed" entry of a source file's comment.
class QLReviewEntry : public QLChangeLogEntry
{
    DECLARE_CLASS(QLReviewEntry);

    // As QLChangeLogEntry::Create; links into pSourceFile's FileChangeLogs
    // and Reviews, run.ChangeLogEntries and run.Reviews.
    static QLReviewEntry *Create(QuilletRun &run, QLSourceFile *pSourceFile, BSString &strText,
                                 ULONG ulTag);

    explicit QLReviewEntry(QLSourceFile *pSourceFile);

    void WriteHTML(FILE *pFile) override;
};

#endif
