// Plain-text change log: all change-log and review entries of the run,
// sorted by version and date, one banner per version.
#include "quillet/changelog.h"

#include "quillet/changes.h"
#include "quillet/model.h"
#include "quillet/pages.h"

// Writes the run's change-log entries as plain text to the file CHANGELOG. WriteChangeLog sorts
// the shared entry list in place and walks it once, calling WriteVersionBanner whenever the
// version differs from that of the entry before, and WriteEntry for each entry. The grouping rests
// on the sort: in an unsorted list a version could get several banners.
static void WriteVersionBanner(FILE *pFile, const QLVersion &v)
{
    fputs("\n***********************************", pFile);
    fputs("\n*", pFile);
    WriteVersion(pFile, "\n* V%d.%d.%d:", v);
    fputs("\n*", pFile);
    fputs("\n***********************************\n", pFile);
}

// One entry: subject and action on one line, the remark indented below.
static void WriteEntry(FILE *pFile, const QLChangeLogEntry *pEntry)
{
    if (pEntry->pDecl)
        fprintf(pFile, "\n  %s (%s)", pEntry->pDecl->strName.c_str(),
                pEntry->pDecl->pSourceFile->strFullPath.c_str());
    else if (pEntry->pSourceFile)
        fprintf(pFile, "\n  File %s", pEntry->pSourceFile->strHTMLName.c_str());

    // Asked before fAdded, because a review entry is also a change-log entry and would otherwise
    // be printed as "changed".
    if (pEntry->IsA(QLReviewEntry::tClass))
        fputs(" reviewed", pFile);
    else
        fputs(pEntry->fAdded ? " added" : " changed", pFile);
    if (pEntry->strAuthor.length())
        fprintf(pFile, " by %s", pEntry->strAuthor.c_str());
    // Year 0 is the value an entry starts with, so it means that no date was given.
    if (pEntry->date.ulYear)
        WriteDate(pFile, " (%04d-%02d-%02d)", pEntry->date);
    if (pEntry->strText.length())
        fprintf(pFile, ":\n    %s", pEntry->strText.c_str());
    fputs("\n", pFile);
}

void WriteChangeLog()
{
    static const char szFile[] = "CHANGELOG";
    if (G_ulVerbosity >= 1)
        printf("\nWriting CHANGELOG...\n");
    FILE *pFile = TheOutput().OpenOutputFile(szFile, true);
    if (!pFile)
        return;

    fputs("Index of all changes by date\n", pFile);
    fputs("----------------------------\n\n", pFile);

    G_ChangeLogEntries.Sort(CompareEntries);
    const QLVersion *pCurrent = nullptr;
    for (QLChangeLogEntry *pEntry : G_ChangeLogEntries)
    {
        if (!pCurrent || !(pEntry->version == *pCurrent))
        {
            if (pCurrent)
                fputs("\n", pFile);
            WriteVersionBanner(pFile, pEntry->version);
            // Points into the entry itself; null marks the start, so the first entry always gets a
            // banner.
            pCurrent = &pEntry->version;
        }
        WriteEntry(pFile, pEntry);
    }
    if (pCurrent)
        fputs("\n", pFile);

    TheOutput().CloseOutputFile(pFile, szFile);
    if (G_ulVerbosity >= 1)
        TheOutput().OutputPrintf(false, "Done!\n");
}
