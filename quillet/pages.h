// Page writer of the documenter: the frame shared by every HTML page
// (document type, converter attributes, title, footer, link back to the
// index) and the page bodies of source files, categories and declarations.
//
// The virtual page operations of the entity classes (WriteHTML,
// QueryHTMLAttributes, QueryTypeName, WriteHTMLDescription, WriteHTMLBody,
// WriteFileInfo, IsDocumented) are declared in quillet/model.h and defined
// in pages.cpp; the free functions below are shared with the index writer
// and the change-log writer.
#ifndef QUILLET_PAGES_H
#define QUILLET_PAGES_H

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "quillet/output.h"
#include "strings/bsstring.h"

class QLClass;
class QLFunction;
class QLSourceFile;
class QuilletRun;
template <class T> class QLList;

// The directory all pages go into, below the current directory.
extern const char G_pcszOutputDir[];   // "HTML"

// The path of a page in the output directory: "HTML/" + file name. Link
// targets inside pages stay bare file names.
BSString PagePath(const BSString &strFile);

// The same path held in place, for the page being written: page names are
// short, and every page would cost an allocation for its path.
class PagePathText
{
public:
    explicit PagePathText(const char *pcszFile) : PagePathText(pcszFile, strlen(pcszFile)) {}
    explicit PagePathText(const BSString &strFile)
        : PagePathText(strFile.c_str(), strFile.length()) {}
    PagePathText(const char *pFile, size_t cbFile);
    PagePathText(const PagePathText &) = delete;
    PagePathText &operator=(const PagePathText &) = delete;
    const char *c_str() const { return _psz; }

private:
    char _ach[64];
    std::string _strLong;    // a path that does not fit
    const char *_psz;
};

// Foresees (ForeseeOutputFile) the page of every source file, of every
// declaration and of every class, in about the order they are written.
void ForeseePages(QuilletRun &run);
// The same for one source file right after its analysis, and hands the
// names over to be created: its page, its declarations' and those of the
// classes from run.Classes[ulFirstClass] on that belong to it. (The file's
// declarations and classes are complete then unless prototypes are merged
// after the analysis.)
void ForeseeAnalysedPages(QuilletRun &run, const QLSourceFile *pFile, ULONG ulFirstClass);

// Writes the texts one after the other, each up to its first NUL: what
// fprintf makes of a format of fixed text and "%s" conversions, without
// reading a format. For the lines that every page repeats.
inline void PutTexts(FILE *pFile, std::initializer_list<const char *> Texts)
{
    for (const char *pcsz : Texts)
        fputs(pcsz, pFile);
}

// Writes an unsigned number in decimal, with leading zeros up to cchMin
// digits: what fprintf writes for "%0<cchMin>u" (or "%u" for 0 and 1).
void PutUnsigned(FILE *pFile, unsigned long ulValue, int cchMin = 1);

// Writes the date footer line "<FONT SIZE=-1><I>Created yyyy-mm-dd using
// quillet V...</I></FONT>\n" with the local date (or SOURCE_DATE_EPOCH).
void WriteFooter(FILE *pFile);

// Writes the hierarchy block of a class page: its ancestor chain as nested
// lists, the class itself in bold, then its descendants.
void WriteClassHierarchy(FILE *pFile, QLClass *pClass);

// Writes one class as a list item with its count of direct subclasses; the
// current class (may be null) is written bold and unlinked.
void WriteClassItem(FILE *pFile, QLClass *pClass, QLClass *pCurrent);

// Writes the subclasses of a class as nested lists, to any depth. A class
// met again below itself (classes that name each other as parents) is
// listed but not descended into, so the output stays finite.
void WriteDescendants(FILE *pFile, QLClass *pClass, QLClass *pCurrent);

// Writes a labelled list of links to functions; nothing for an empty list.
void WriteFunctionList(FILE *pFile, const char *pcszLabel,
                       const std::vector<QLFunction *> &Functions);

#endif
