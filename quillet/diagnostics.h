// Diagnostics (-W): what the documenter read but did not document, and
// where its reading of a declaration is likely not what the programmer
// meant. Each diagnostic is one line on standard output in the form
// "FILE:LINE: warning: TEXT", where LINE is the line of the first line of
// the tagged comment concerned (1 for a file or a folder), printed when it
// is found; the run ends with "quillet: N diagnostics.". With -E a run that
// printed any diagnostic ends with DIAG_EXIT_CODE.
//
// Every hook below does nothing unless diagnostics are on, so the
// ordinary run prints and writes exactly what it does without them.
#ifndef QUILLET_DIAGNOSTICS_H
#define QUILLET_DIAGNOSTICS_H

#include <vector>

#include "lib/types.h"
#include "strings/bsstring.h"

class QLBase;
class QLClass;
class QLDeclBase;
class QLFunction;
class QLSourceFile;
class QuilletRun;

// Exit code of a run with -E that printed at least one diagnostic.
enum : int { DIAG_EXIT_CODE = 65 };

// The place of the diagnostics (QuilletRun::Walk): the file under
// analysis, its text, and the tagged comment last met in it.
struct DiagPlace
{
    QLSourceFile *pFile = nullptr;
    const char *pcszText = nullptr;
    ULONG cTaggedComments = 0;
    ULONG ulLine = 1;
    // The declarations made before the tagged comment was read.
    ULONG cDeclarationsBefore = 0;
    // Lines counted so far, up to pcszCounted, so that a walk through the
    // file counts every line once.
    const char *pcszCounted = nullptr;
    ULONG ulCountedLine = 1;
    // The copy of a stretch of the text that is being walked, if any.
    const char *pcszCopy = nullptr;
    const char *pcszCopyEnd = nullptr;
    const char *pcszOriginal = nullptr;
};

// The diagnostics' settings and count are the run's (fDiagnostics for -W,
// also set by -E; fDiagnosticsAreErrors for -E; cDiagnostics).

// Turns diagnostics on (-W; fErrors for -E). From here on standard output
// keeps track of its line, so that a diagnostic always starts a line.
void DiagEnable(QuilletRun &run, BOOL fErrors);
// Prints the closing line "quillet: N diagnostics." on a line of its own.
void DiagFinish(QuilletRun &run);
// The exit code of the run: iExitCode, or DIAG_EXIT_CODE for a run with -E
// that would end with 0 after printing a diagnostic (unless standard output
// could not be written, a failure that keeps the code it gets at the end).
int DiagExitCode(QuilletRun &run, int iExitCode);

// --- Analysis -------------------------------------------------------------

// The analysis of a file begins; pcszText is the text its walk reads.
void DiagFileStart(QuilletRun &run, QLSourceFile *pFile, const char *pcszText);
// The analysis of a file ended: a file of the masks without any tagged
// comment is reported.
void DiagFileEnd(QuilletRun &run, QLSourceFile *pFile);
// A tagged comment opens at pcszOpen: the place of the diagnostics that
// follow until the next one.
void DiagTaggedComment(QuilletRun &run, const char *pcszOpen);

// While one lives, positions in a copy of a stretch of the file's text
// (a class text walked for its members) count as the same positions in
// the original. The place of the comment whose declaration it is comes
// back when it ends.
class DiagTextCopy
{
public:
    DiagTextCopy(QuilletRun &run, const char *pcszCopy, const char *pcszOriginal);
    ~DiagTextCopy();
    DiagTextCopy(const DiagTextCopy &) = delete;
    DiagTextCopy &operator=(const DiagTextCopy &) = delete;

private:
    QuilletRun &_run;
    const char *_pcszCopy, *_pcszCopyEnd, *_pcszOriginal;
    const char *_pcszPrevCopy, *_pcszPrevCopyEnd, *_pcszPrevOriginal;
    ULONG _ulPrevLine;
};

// A category comment (the raw comment, and the text behind it).
void DiagCategoryComment(QuilletRun &run, const BSString &strComment, const char *pcszAfter);
// A glossary comment, after it was read.
void DiagGlossComment(QuilletRun &run, const BSString &strComment);
// A @@sourcefile comment, as it stands when it is formatted.
void DiagSourceFileComment(QuilletRun &run, const BSString &strComment);
// A declaration comment and what it gave: pDecl, or none; pcszAfter is
// the text behind it, pClass the class whose body is walked, if any.
void DiagDeclComment(QuilletRun &run, const BSString &strComment, const char *pcszAfter,
                     QLClass *pClass, QLDeclBase *pDecl);
// An entry line that could not be read (the copy of the line).
void DiagEntryFailed(QuilletRun &run, const BSString &strLine);

// --- Warnings about the sources -------------------------------------------
//
// The warnings of the analysis and of the class hierarchies. Without -W
// each of these prints nothing and returns FALSE: the caller prints the
// warning in its own form. With -W the warning is a diagnostic like the
// others (one line, counted, an error with -E), and TRUE is returned.

// At the tagged comment being read.
BOOL DiagWarning(QuilletRun &run, const char *pcszFormat, ...)
    __attribute__((format(printf, 2, 3)));
// At the line of a position in the text under analysis.
BOOL DiagWarningAt(QuilletRun &run, const char *pcszPos, const char *pcszFormat, ...)
    __attribute__((format(printf, 3, 4)));
// At the comment of a class, once the analysis is over.
BOOL DiagClassWarning(QuilletRun &run, const QLClass *pClass, const char *pcszFormat, ...)
    __attribute__((format(printf, 3, 4)));
// A warning whose comment a diagnostic reports anyway, with its reason
// (documents nothing, an entry line that makes no entry): with -W it is
// left out, and TRUE is returned.
BOOL DiagReportedElsewhere(QuilletRun &run);

// --- Functions ------------------------------------------------------------

// A function was made: reports a name taken from what looks like a macro
// call. ulClose is the position of the closing parenthesis of its
// parameter list in strDeclText.
void DiagFunction(QuilletRun &run, const QLFunction *pFunction, const BSString &strDeclText,
                  ULONG ulClose);

// --- Later passes -------------------------------------------------------

// Prints a diagnostic about the text of pEntity after the analysis: at the
// line of a declaration's comment, at line 1 of a source file (or of the
// file of a declaration whose comment was not seen); nothing for others.
void DiagReportAbout(QuilletRun &run, const QLBase *pEntity, const char *pcszFormat, ...);
// The line of a declaration's comment (with -W), or 1 when it was not seen.
ULONG DiagLineOf(QuilletRun &run, const QLBase *pEntity);
// --- Resolution -----------------------------------------------------------

// A function is a member of a class whose body was read but that has no
// tagged comment (no page): reported at the function's comment.
void DiagUntaggedClass(QuilletRun &run, const QLFunction *pFunction);

// --- Command line ---------------------------------------------------------

// A file mask matched no file. With diagnostics on it is reported as
// "quillet: warning: no file matches "MASK"." and counted, and the answer
// is TRUE: the run goes on with the other masks. FALSE otherwise.
BOOL DiagMaskWithoutMatch(QuilletRun &run, const char *pcszMask);

// --- Output ---------------------------------------------------------------

// The output folder was to be created; arc is the result.
void DiagOutputFolder(QuilletRun &run, PCSZ pcszFolder, ULONG arc);

#endif
