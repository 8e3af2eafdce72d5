// Change-log and review entries: the entry line reader, the linking of
// entries into their owners and the run's lists, and their HTML text.
#include "quillet/changes.h"

#include <climits>
#include <cstdint>
#include <cstring>

#include "lib/convstr.h"
#include "quillet/diagnostics.h"
#include "quillet/model.h"
#include "quillet/pages.h"
#include "quillet/run.h"
#include "quillet/textpool.h"

DEFINE_CLASS(QLChangeLogEntry, BSRoot);
DEFINE_CLASS(QLReviewEntry, QLChangeLogEntry);

// ---------------------------------------------------------------------------
// Dates and versions
// ---------------------------------------------------------------------------

bool QLDate::operator<(const QLDate &d) const
{
    if (ulYear != d.ulYear)
        return ulYear < d.ulYear;
    if (ulMonth != d.ulMonth)
        return ulMonth < d.ulMonth;
    return ulDay < d.ulDay;
}

bool QLDate::operator==(const QLDate &d) const
{
    return ulYear == d.ulYear && ulMonth == d.ulMonth && ulDay == d.ulDay;
}

bool QLVersion::operator<(const QLVersion &v) const
{
    if (ulMajor != v.ulMajor)
        return ulMajor < v.ulMajor;
    if (ulMinor != v.ulMinor)
        return ulMinor < v.ulMinor;
    return ulRevision < v.ulRevision;
}

bool QLVersion::operator==(const QLVersion &v) const
{
    return ulMajor == v.ulMajor && ulMinor == v.ulMinor && ulRevision == v.ulRevision;
}

// Writes a format with three int conversions as fprintf does; the formats
// of version and date lines ("%d" and "%0Nd" with text between) are put
// together here, since there are several per page. Anything else in a
// format goes to fprintf.
static void WriteThree(FILE *pFile, const char *pcszFormat, int i1, int i2, int i3)
{
    char szOut[256];
    size_t cb = 0;
    const int ai[3] = {i1, i2, i3};
    int cUsed = 0;
    for (const char *p = pcszFormat; *p; ++p)
    {
        if (cb > sizeof(szOut) - 40)
            break;
        if (*p != '%')
        {
            szOut[cb++] = *p;
            continue;
        }
        // "%d" or "%0<width>d", one of the three numbers each
        const char *q = p + 1;
        bool fZeros = *q == '0';
        if (fZeros)
            ++q;
        int cchWidth = 0;
        while (*q >= '1' && *q <= '9' && cchWidth < 10)
            cchWidth = cchWidth * 10 + (*q++ - '0');
        if (*q != 'd' || (cchWidth && !fZeros) || (fZeros && !cchWidth) || cUsed == 3
            || cchWidth > STRX_DECIMAL_MAX - 1)
        {
            fprintf(pFile, pcszFormat, i1, i2, i3);
            return;
        }
        cb = (size_t)(strxFormatInteger(ai[cUsed++], szOut + cb, cchWidth) - szOut);
        p = q;
    }
    if (cb > sizeof(szOut) - 40)
    {
        fprintf(pFile, pcszFormat, i1, i2, i3);
        return;
    }
    fwrite(szOut, 1, cb, pFile);
}

void WriteVersion(FILE *pFile, const char *pcszFormat, const QLVersion &v)
{
    WriteThree(pFile, pcszFormat, (int)v.ulMajor, (int)v.ulMinor, (int)v.ulRevision);
}

void WriteDate(FILE *pFile, const char *pcszFormat, const QLDate &d)
{
    WriteThree(pFile, pcszFormat, (int)d.ulYear, (int)d.ulMonth, (int)d.ulDay);
}

// ---------------------------------------------------------------------------
// Number reading. The entry syntax is "%u.%u.%u" for versions and
// "%d-%d-%d" for dates; these readers follow the scanf conversions (leading
// white space, an optional sign, at least one digit) but saturate a number
// that does not fit 32 bits instead of leaving its value undefined.
// ---------------------------------------------------------------------------

static bool IsScanSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Reads one signed number at p; advances p behind it. false if no digit.
static bool ReadSigned(const char *&p, bool fUnsigned, int64_t &llValue)
{
    const char *q = p;
    while (IsScanSpace(*q))
        ++q;
    bool fNegative = false;
    if (*q == '+' || *q == '-')
        fNegative = (*q++ == '-');
    if (*q < '0' || *q > '9')
        return false;
    // Anything beyond this limit saturates; it exceeds both ranges.
    const int64_t llLimit = (int64_t)UINT32_MAX + 1;
    int64_t ll = 0;
    while (*q >= '0' && *q <= '9')
    {
        if (ll < llLimit)
            ll = ll * 10 + (*q - '0');
        ++q;
    }
    if (fUnsigned)
    {
        ULONG ul = ll > (int64_t)UINT32_MAX ? UINT32_MAX : (ULONG)ll;
        // As with %u, a minus sign negates in unsigned arithmetic.
        llValue = fNegative ? (ULONG)(0U - ul) : ul;
    }
    else
    {
        if (fNegative)
            ll = -ll;
        if (ll > INT32_MAX)
            ll = INT32_MAX;
        if (ll < INT32_MIN)
            ll = INT32_MIN;
        llValue = ll;
    }
    p = q;
    return true;
}

// Reads up to three numbers separated by cSep into aul; returns how many
// were read, as the scanf family counts its conversions.
static int ReadTriple(const char *p, char cSep, bool fUnsigned, ULONG aul[3])
{
    int c = 0;
    for (; c < 3; ++c)
    {
        if (c > 0)
        {
            if (*p != cSep)
                break;
            ++p;
        }
        int64_t ll;
        if (!ReadSigned(p, fUnsigned, ll))
            break;
        aul[c] = (ULONG)ll;
    }
    return c;
}

// ---------------------------------------------------------------------------
// QLChangeLogEntry
// ---------------------------------------------------------------------------

QLChangeLogEntry::QLChangeLogEntry(QLDeclBase *pDecl_, QLSourceFile *pSourceFile_, BOOL fAdded_)
    : BSRoot(),
      date{0, 0, 0},
      version{0, 0, 0},
      fAdded(fAdded_),
      pDecl(pDecl_),
      pSourceFile(pSourceFile_)
{
}

QLChangeLogEntry::QLChangeLogEntry(QLSourceFile *pSourceFile_)
    : BSRoot(),
      date{0, 0, 0},
      version{0, 0, 0},
      fAdded(FALSE),
      pDecl(nullptr),
      pSourceFile(pSourceFile_)
{
}

// (with -W the entry line that makes no entry is reported instead)
static void Warn(QuilletRun &run, const char *pcszMessage)
{
    if (DiagReportedElsewhere(run))
        return;
    printf("%s", pcszMessage);
    fflush(stdout);
}

// The readers of the parts of an entry line. Each gets the position of the
// part's first character and returns where the scan goes on, null when it
// ends; a malformed part clears fResult.

// "V1.2.3": the scan goes on at the next blank, or at a colon right behind
// the version. (Going on at the next blank only would jump over the colon
// of "V1.0.0: Various fixes" and read the remark as entry parts.)
static const char *ReadVersionPart(QuilletRun &run, const char *p, QLVersion &version,
                                   BOOL &fResult)
{
    ULONG aul[3] = {0, 0, 0};
    if (ReadTriple(p + 1, '.', true, aul) < 3)
    {
        Warn(run, "\n  --> Warning: invalid version number in entry");
        fResult = FALSE;
    }
    else
        version = QLVersion{aul[0], aul[1], aul[2]};
    while (*p && *p != ' ' && *p != ':')
        ++p;
    return *p ? p : nullptr;
}

// "(2024-03-01)"; two-digit years from 31 on are of the 1900s.
static const char *ReadDatePart(QuilletRun &run, const char *p, QLDate &date, BOOL &fResult)
{
    ULONG aul[3] = {0, 0, 0};
    if (ReadTriple(p + 1, '-', false, aul) < 3)
    {
        Warn(run, "\n  --> Warning: invalid date in entry");
        fResult = FALSE;
    }
    else
    {
        if (aul[0] > 30 && aul[0] < 100)
            aul[0] += 1900;
        date = QLDate{aul[0], aul[1], aul[2]};
    }
    p = strchr(p, ')');
    if (!p)
        fResult = FALSE;
    return p;
}

// "[author]".
static const char *ReadAuthorPart(QuilletRun &run, const char *p, BSString &strAuthor,
                                  BOOL &fResult)
{
    const char *pClose = strchr(p, ']');
    if (!pClose)
    {
        Warn(run, "\n  --> Warning: invalid author in entry");
        fResult = FALSE;
        return p;
    }
    strAuthor.assign(p + 1, pClose);
    PoolText(run, strAuthor);
    return pClose + 1;
}

// Removes the line from ulTag to ulEnd and the line ends behind it.
static void RemoveLine(BSString &strFrom, ULONG ulTag, ULONG ulEnd)
{
    ULONG ulNext = ulEnd;
    while (strFrom[ulNext] == '\n' || strFrom[ulNext] == '\r')
        ++ulNext;
    if (ulNext > ulTag)
        strFrom.erase(ulTag, ulNext - ulTag);
}

BOOL QLChangeLogEntry::Parse(QuilletRun &run, BSString &strFrom, ULONG ulTag,
                             BSString &strFailedLine)
{
    BOOL fResult = TRUE;
    strFailedLine.assign((const char *)nullptr);

    ULONG ulEnd = strFrom.find_first_of("\n\r", ulTag);
    if (ulEnd == BSString::npos)
        ulEnd = strFrom.length();
    BSString strLine(strFrom, ulTag, ulEnd - ulTag);

    // The copy is read as a C string, so the line ends at a NUL too. The
    // parts stand behind the tag, in any order, up to the colon.
    const char *p = strLine.c_str();
    while (*p && *p != ' ')
        ++p;
    bool fDateSeen = false, fAuthorSeen = false;
    while (p && *p && fResult)
    {
        if (*p == ':')
        {
            ++p;
            while (*p == ' ')
                ++p;
            if (*p)
                strText.assign(p);
            p = nullptr;
        }
        else if (*p == 'V')
            p = ReadVersionPart(run, p, version, fResult);
        else if (*p == '(' && !fDateSeen)
        {
            fDateSeen = true;
            p = ReadDatePart(run, p, date, fResult);
        }
        else if (*p == '[' && !fAuthorSeen)
        {
            fAuthorSeen = true;
            p = ReadAuthorPart(run, p, strAuthor, fResult);
        }
        else
            ++p;    // also a second date or author
    }

    // The line goes whatever the result, so the pages never show it.
    RemoveLine(strFrom, ulTag, ulEnd);
    if (!fResult)
        strFailedLine = strLine;
    return fResult;
}

QLChangeLogEntry *QLChangeLogEntry::Create(QuilletRun &run, QLDeclBase *pDecl,
                                           QLSourceFile *pSourceFile,
                                           const char *pcszName,
                                           BSString &strText,
                                           ULONG ulTag,
                                           BOOL fAdded)
{
    QLChangeLogEntry *pEntry = new QLChangeLogEntry(pDecl, pSourceFile, fAdded);
    BSString strFailedLine;
    if (!pEntry->Parse(run, strText, ulTag, strFailedLine))
    {
        if (!DiagReportedElsewhere(run))
            printf("\n  Skipping change log entry for \"%s\", line was:\n       %s",
                   pcszName, strFailedLine.c_str());
        DiagEntryFailed(run, strFailedLine);
        delete pEntry;
        return nullptr;
    }
    if (pDecl)
    {
        pDecl->ChangeLogs.Append(pEntry);
        if (fAdded && !pDecl->pAddedEntry)
            pDecl->pAddedEntry = pEntry;
    }
    if (pSourceFile)
    {
        pSourceFile->FileChangeLogs.Append(pEntry);
        if (fAdded && !pSourceFile->pAddedEntry)
            pSourceFile->pAddedEntry = pEntry;
    }
    run.ChangeLogEntries.Append(pEntry);
    return pEntry;
}

// Author, date and remark: the part of the HTML text that all entries share.
static void WriteEntryDetails(FILE *pFile, const QLChangeLogEntry &e)
{
    if (e.strAuthor.length())
        PutTexts(pFile, {" by <I>", e.strAuthor.c_str(), "</I>"});
    if (e.date.ulYear)
        WriteDate(pFile, " (%04d-%02d-%02d)", e.date);
    if (e.strText.length())
        PutTexts(pFile, {":\n<BR>", e.strText.c_str()});
}

void QLChangeLogEntry::WriteHTML(FILE *pFile)
{
    if (pDecl)
        PutTexts(pFile, {"<A HREF=\"", pDecl->strOutputFile.c_str(), "\">",
                         pDecl->strHTMLName.c_str(), "</A> (",
                         pDecl->pSourceFile ? pDecl->pSourceFile->strFullPath.c_str() : "", ")"});
    else if (pSourceFile)
        PutTexts(pFile, {"File <A HREF=\"", pSourceFile->strOutputFile.c_str(), "\">",
                         pSourceFile->strHTMLName.c_str(), "</A>"});
    fputs(fAdded ? " added" : " changed", pFile);
    WriteEntryDetails(pFile, *this);
}

int QLChangeLogEntry::Compare(const QLChangeLogEntry &e) const
{
    if (version < e.version || (version == e.version && date < e.date))
        return -1;
    if (version == e.version && date == e.date)
        return 0;
    return 1;
}

// ---------------------------------------------------------------------------
// QLReviewEntry
// ---------------------------------------------------------------------------

QLReviewEntry::QLReviewEntry(QLSourceFile *pSourceFile_)
    : QLChangeLogEntry(pSourceFile_)
{
}

QLReviewEntry *QLReviewEntry::Create(QuilletRun &run, QLSourceFile *pSourceFile,
                                     BSString &strText, ULONG ulTag)
{
    QLReviewEntry *pEntry = new QLReviewEntry(pSourceFile);
    BSString strFailedLine;
    if (!pEntry->Parse(run, strText, ulTag, strFailedLine))
    {
        if (!DiagReportedElsewhere(run))
            printf("\n  Skipping entry for \"%s\", line was:\n       %s",
                   pSourceFile->strFullPath.c_str(), strFailedLine.c_str());
        DiagEntryFailed(run, strFailedLine);
        delete pEntry;
        return nullptr;
    }
    pSourceFile->FileChangeLogs.Append(pEntry);
    pSourceFile->Reviews.Append(pEntry);
    pSourceFile->cReviews++;
    run.ChangeLogEntries.Append(pEntry);
    run.Reviews.Append(pEntry);
    return pEntry;
}

void QLReviewEntry::WriteHTML(FILE *pFile)
{
    PutTexts(pFile, {"File <A HREF=\"", pSourceFile->strOutputFile.c_str(), "\">",
                     pSourceFile->strHTMLName.c_str(), "</A>"});
    fputs(" reviewed", pFile);
    WriteEntryDetails(pFile, *this);
}

// ---------------------------------------------------------------------------
// Finding the entries in comments
// ---------------------------------------------------------------------------

ULONG ResumeSearchAt(ULONG ulTag, const char *pcszTag)
{
    ULONG cbBack = (ULONG)strlen(pcszTag) - 1;
    return ulTag > cbBack ? ulTag - cbBack : 0;
}

ULONG ParseEntryLines(QuilletRun &run, BSString &strText, const char *pcszTag, BOOL fAdded,
                      QLDeclBase *pDecl, QLSourceFile *pSourceFile, const char *pcszName)
{
    ULONG c = 0;
    ULONG ulTag = 0;
    while ((ulTag = strText.find(pcszTag, ulTag)) != BSString::npos)
    {
        QLChangeLogEntry::Create(run, pDecl, pSourceFile, pcszName, strText, ulTag, fAdded);
        ulTag = ResumeSearchAt(ulTag, pcszTag);
        ++c;
    }
    return c;
}

void QLDeclBase::ParseChangeLogs()
{
    BSString strName4Msg(strIdentifier);
    ParseEntryLines(run, strDescription, "@@added", TRUE, this, nullptr, strName4Msg.c_str());
    ParseEntryLines(run, strDescription, "@@changed", FALSE, this, nullptr, strName4Msg.c_str());
    // The file's "added" entry stands in for a declaration without its own;
    // only a file comment that came earlier in the file has been read.
    if (!pAddedEntry && pSourceFile && pSourceFile->pAddedEntry)
    {
        pAddedEntry = pSourceFile->pAddedEntry;
        ChangeLogs.Append(pAddedEntry);
    }
}


