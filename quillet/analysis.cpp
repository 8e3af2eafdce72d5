// Source file analysis: the source file (QLSourceFile), its construction;
// its analysis, the comment walk with the file-level tags ("@@category",
// "@@gloss:", "@@sourcefile" with "@@include ", "@@header " and
// "@@somclass ") and the tie between a declaration comment and the
// declaration text behind it; the case labels and defines behind its
// comments, the entries of its file comment, and its page. Also the lookups
// the walk makes over the run's growing lists (source files by name and by
// the file system's id, categories by parent and name) and the release of
// the raw comments once the analysis is over.
#include "quillet/model.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <unordered_set>

#include "lib/dosfile.h"
#include "lib/hashindex.h"
#include "lib/host.h"
#include "lib/textsearch.h"
#include "quillet/analysis.h"
#include "quillet/changes.h"
#include "quillet/ctext.h"
#include "quillet/declparse.h"
#include "quillet/diagnostics.h"
#include "quillet/format.h"
#include "quillet/pagenames.h"
#include "quillet/pages.h"
#include "quillet/prototypes.h"
#include "quillet/run.h"
#include "quillet/scopes.h"
#include "quillet/textpool.h"

// ---------------------------------------------------------------------------
// Name lookups over growing lists
// ---------------------------------------------------------------------------

// Maps keys to the first list item that had the key, for a list that only
// grows while it is being searched. Each lookup first indexes the items
// appended since the previous one, so every item is looked at once. A key
// points into its item's name, which stays as it is while the item is
// listed, so that neither indexing nor looking up copies a name.
template <class T, class KEY, class KEYOF, class HASH>
class GrowingListIndex
{
public:
    T *Find(const QLList<T> &List, const KEY &Key)
    {
        const void *pFirst = List.First();
        if (List.Count() < _cIndexed || (_cIndexed && pFirst != _pFirst))
            Reset();
        for (; _cIndexed < List.Count(); ++_cIndexed)
            _Index.Add(List.At(_cIndexed));
        _pFirst = pFirst;
        return _Index.Find(Key);
    }

    void Reset()
    {
        _Index.Clear();
        _pFirst = nullptr;
        _cIndexed = 0;
    }

private:
    HashIndex<T, KEY, KEYOF, HASH> _Index;
    const void *_pFirst = nullptr;
    ULONG _cIndexed = 0;
};

static std::string_view NameView(const BSString &str)
{
    return std::string_view(str.c_str(), str.length());
}

struct SourceFileName
{
    std::string_view operator()(const QLSourceFile *p) const { return NameView(p->strName); }
};

// A category is known by its parent and its name.
struct CategoryKey
{
    const QLCategory *pParent;
    std::string_view Name;
    bool operator==(const CategoryKey &Other) const
    {
        return pParent == Other.pParent && Name == Other.Name;
    }
};

struct CategoryKeyOf
{
    CategoryKey operator()(const QLCategory *p) const
    {
        return CategoryKey{p->pParent, NameView(p->strName)};
    }
};

struct CategoryKeyHash
{
    size_t operator()(const CategoryKey &Key) const
    {
        return std::hash<std::string_view>()(Key.Name)
               ^ ((size_t)(uintptr_t)Key.pParent * 0x9E3779B97F4A7C15ull);
    }
};

// The files of the run's SourceFiles as the file system knows them, so that a
// header named by another path than the mask's (or another file's header
// tag) is still the same file. Each file is looked up once, when the first
// header tag after it is met.
namespace {
struct FileIdHash
{
    size_t operator()(const HOSTFILEID &Id) const
    {
        return std::hash<unsigned long long>()(Id.ullFile)
               ^ (std::hash<unsigned long long>()(Id.ullDevice) * 0x9E3779B97F4A7C15ull);
    }
};
struct FileIdEqual
{
    bool operator()(const HOSTFILEID &a, const HOSTFILEID &b) const
    {
        return a.ullDevice == b.ullDevice && a.ullFile == b.ullFile;
    }
};
struct SourceFileIds
{
    std::unordered_set<HOSTFILEID, FileIdHash, FileIdEqual> Ids;
    const void *pFirst = nullptr;
    ULONG cKnown = 0;
};
}   // namespace

// The run's lookups of source files and categories.
struct AnalysisLookups
{
    GrowingListIndex<QLSourceFile, std::string_view, SourceFileName,
                     std::hash<std::string_view>> SourceFileIndex;
    GrowingListIndex<QLCategory, CategoryKey, CategoryKeyOf, CategoryKeyHash> CategoryIndex;
    SourceFileIds Known;
};

void FreeRunPart(AnalysisLookups *p)
{
    delete p;
}

static AnalysisLookups &Lookups(QuilletRun &run)
{
    if (!run.pAnalysis)
        run.pAnalysis.reset(new AnalysisLookups);
    return *run.pAnalysis;
}

bool IsKnownSourceFile(QuilletRun &run, const BSString &strPath)
{
    SourceFileIds &Known = Lookups(run).Known;
    if (run.SourceFiles.Count() < Known.cKnown
        || (Known.cKnown && run.SourceFiles.First() != Known.pFirst))
        Known = SourceFileIds();
    for (; Known.cKnown < run.SourceFiles.Count(); ++Known.cKnown)
    {
        HOSTFILEID Id;
        const QLSourceFile *pFile = run.SourceFiles.At(Known.cKnown);
        if (run.Fs().QueryFileId(hostPathToFs(pFile->strFullPath.c_str()).c_str(), &Id))
            Known.Ids.insert(Id);
    }
    Known.pFirst = run.SourceFiles.First();
    HOSTFILEID Id;
    return run.Fs().QueryFileId(hostPathToFs(strPath.c_str()).c_str(), &Id) && Known.Ids.count(Id);
}

QLSourceFile *FindSourceFileByName(QuilletRun &run, const BSString &strName)
{
    return Lookups(run).SourceFileIndex.Find(run.SourceFiles, NameView(strName));
}

QLCategory *FindCategoryByName(QuilletRun &run, QLCategory *pParent, const BSString &strName)
{
    return Lookups(run).CategoryIndex.Find(run.Categories, CategoryKey{pParent, NameView(strName)});
}

void ReleaseRawComments(QuilletRun &run)
{
    const BSString strNone;
    for (QLSourceFile *pFile : run.SourceFiles)
        pFile->strComment = strNone;
    for (QLCategory *pCategory : run.Categories)
        pCategory->strComment = strNone;
    for (QLDeclBase *pDecl : run.Declarations)
        pDecl->strComment = strNone;
}

static const char TAG_CATEGORY[] = "@@category";
static const char TAG_GLOSS[] = "@@gloss:";
static const char TAG_SOURCEFILE[] = "@@sourcefile";
static const char TAG_INCLUDE[] = "@@include ";
static const char TAG_HEADER[] = "@@header ";
static const char TAG_SOMCLASS[] = "@@somclass ";

// Most of an unterminated comment that its warning shows.
static const size_t MAX_UNTERMINATED_SHOWN = 200;

typedef BSString::size_type POS;
static const POS npos = BSString::npos;

// ---------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------

QLSourceFile::QLSourceFile(QuilletRun &run, const BSString &strName,
                           const BSString &strDirectory, ULONG ulIndex,
                           QLSourceFile *pIncludingFile)
    : QLBase(run, strName),
      ulIndex(ulIndex),
      cComments(0),
      cTagged(0),
      strDirectory(strDirectory),
      strFullPath(strDirectory),
      cDeclarations(0),
      fIsHeader(FALSE),
      pHeaderFile(nullptr),
      cReviews(0),
      pAddedEntry(nullptr),
      pCurrentCategory(nullptr)
{
    strFullPath += strName;
    NameSourceFilePage(strOutputFile, ulIndex);
    if (pIncludingFile)
    {
        fIsHeader = TRUE;
        pIncludingFile->pHeaderFile = this;
    }
}

// Out of line, where the entry types of its lists are known.
QLSourceFile::~QLSourceFile() = default;

// ---------------------------------------------------------------------------
// Small text helpers
// ---------------------------------------------------------------------------

// First position at or after ulPos that is not a blank.
static POS SkipBlanks(const BSString &str, POS ulPos)
{
    while (ulPos < str.length() && str[ulPos] == ' ')
        ++ulPos;
    return ulPos;
}

// Position of the line break that ends the line holding ulPos, or the
// length of the text when the line is the last one.
static POS LineEnd(const BSString &str, POS ulPos)
{
    POS ulEnd = str.find('\n', ulPos);
    return ulEnd == npos ? str.length() : ulEnd;
}

// The text from ulBegin up to ulEnd; empty when the two coincide (a
// substring copy with a count of 0 would give the whole rest instead).
static BSString Slice(const BSString &str, POS ulBegin, POS ulEnd)
{
    if (ulEnd <= ulBegin)
        return BSString();
    return BSString(str, ulBegin, ulEnd - ulBegin);
}

static void Flush()
{
    fflush(stdout);
}

// ---------------------------------------------------------------------------
// Loading and the comment walk
// ---------------------------------------------------------------------------

ULONG QLSourceFile::Analyze()
{
    if (run.ulVerbosity >= 1)
    {
        printf("Analyzing file \"%s\"", strFullPath.c_str());
        Flush();
    }

    PSZ pszContent = nullptr;
    APIRET arc = doshLoadTextFile(run.Fs(), hostPathToFs(strFullPath.c_str()).c_str(),
                                  &pszContent, nullptr);
    if (arc != NO_ERROR)
        throw Excpt((int)arc, "doshLoadTextFile");

    // The parsers never see a carriage return.
    size_t cb = strlen(pszContent);
    char *pszText = (char *)malloc(cb + 1);
    if (!pszText)
    {
        free(pszContent);
        throw std::bad_alloc();
    }
    char *pTarget = pszText;
    for (const char *p = pszContent; *p; ++p)
        if (*p != '\r')
            *pTarget++ = *p;
    *pTarget = '\0';
    free(pszContent);

    DiagFileStart(run, this, pszText);
    ParseText(pszText, nullptr, (size_t)(pTarget - pszText));
    free(pszText);
    EndFileTexts(run);

    if (run.ulVerbosity >= 2)
        printf("\n  %d comments, %d tagged found", (int)cComments, (int)cTagged);
    if (run.ulVerbosity >= 1)
        printf("\n");
    DiagFileEnd(run, this);
    return cTagged;
}

void QLSourceFile::ParseText(const char *pcszText, QLClass *pClass, size_t cbText)
{
    // The class bodies of a whole text, for the classes around its
    // comments; a class text walked for its members is a stretch of it.
    std::unique_ptr<ScopeMap> pMap;
    std::unique_ptr<ScopeWalk> pWalk;
    if (!pClass && !ScopeWalk::IsActiveFor(run, pcszText))
    {
        size_t cb = cbText != (size_t)-1 ? cbText : strlen(pcszText);
        pMap.reset(new ScopeMap(run, pcszText, cb));
        pWalk.reset(new ScopeWalk(run, pMap.get(), pcszText, cb));
    }

    const char *pcszPos = pcszText;
    const char *pOpen;
    while ((pOpen = strxFindCommentOpen(pcszPos)) != nullptr)
    {
        // Searching from behind the opener keeps "/*/" from closing itself.
        const char *pClose = strxFindCommentClose(pOpen + 2);
        if (!pClose)
        {
            if (!DiagWarningAt(run, pOpen, "matching end-of-comment not found; skipping the rest "
                                      "of the source file"))
                printf("--> Warning: Matching end-of-comment not found for: %.*s\n"
                       " skipping source file",
                       (int)strnlen(pOpen, MAX_UNTERMINATED_SHOWN), pOpen);
            return;
        }
        pcszPos = pClose + 2;
        BSString strComment(pOpen, pcszPos);
        cComments++;

        if (strComment.find("@@") == npos)
            continue;
        DiagTaggedComment(run, pOpen);
        POS ulTag;
        if ((ulTag = strComment.find(TAG_CATEGORY)) != npos)
        {
            DiagCategoryComment(run, strComment, pcszPos);
            cTagged += ParseCategoryComment(strComment, ulTag);
        }
        else if ((ulTag = strComment.find(TAG_GLOSS)) != npos)
        {
            cTagged += ParseGlossComment(strComment, ulTag);
            DiagGlossComment(run, strComment);
        }
        else if (strComment.find(TAG_SOURCEFILE) != npos)
            cTagged += ParseSourceFileComment(strComment);
        else
        {
            // the classes whose bodies hold the comment, around the class
            // being walked
            std::vector<std::string> Scopes = ScopesAt(run, pOpen, pClass != nullptr);
            BSString strScope, strPlainScope;
            if (pClass)
            {
                strScope = pClass->strName;
                strPlainScope = pClass->strPlainName;
            }
            for (const std::string &str : Scopes)
            {
                BSString strPart(str.c_str());
                if (strScope.length())
                {
                    strScope += "::";
                    strPlainScope += "::";
                }
                strScope += strPart;
                strPlainScope += strPart;
            }
            cTagged += ParseDeclComment(pClass, strComment, &pcszPos,
                                        Scopes.empty() ? nullptr : &strScope,
                                        Scopes.empty() ? nullptr : &strPlainScope);
        }
    }
}

// ---------------------------------------------------------------------------
// Declaration comments
// ---------------------------------------------------------------------------

// The first "{" from pcszAfter up to pLimit that stands outside parentheses
// (comments and literals skipped); pBrace when there is none.
static const char *BraceOutsideParentheses(const char *pcszAfter, const char *pBrace,
                                           const char *pLimit)
{
    std::string strCode = ctext::BlankComments(pcszAfter, pLimit - pcszAfter);
    ULONG cOpen = 0;
    for (size_t ul = 0; ul < strCode.size(); ++ul)
    {
        char c = strCode[ul];
        if (c == '"' || (c == '\'' && !ctext::IsDigitSeparator(strCode.c_str(), ul)))
            ul = ctext::SkipLiteral(strCode.c_str(), strCode.size(), ul) - 1;
        else if (c == '(')
            ++cOpen;
        else if (c == ')' && cOpen)
            --cOpen;
        else if (c == ';' && !cOpen)
            break;
        else if (c == '{' && !cOpen)
            return pcszAfter + ul;
    }
    return pBrace;
}

// The text behind a comment up to and including the first "{", if that
// brace stands before the next comment; false otherwise. Only the stretch
// up to the next comment is searched, so the walk stays linear.
static bool FindDeclarationText(const char *pcszAfter, BSString &strDeclText)
{
    const char *pNextComment = strxFindCommentOpen(pcszAfter);
    const char *pBrace =
        pNextComment
            ? (const char *)memchr(pcszAfter, '{', pNextComment - pcszAfter)
            : strchr(pcszAfter, '{');
    if (!pBrace)
        return false;
    // "auto f(T t) -> decltype(g(t, S{}))  {": a "{" inside parentheses is
    // no body's; counted only where the parentheses before it do not pair
    if (std::count(pcszAfter, pBrace, '(') != std::count(pcszAfter, pBrace, ')'))
        pBrace = BraceOutsideParentheses(pcszAfter, pBrace,
                                         pNextComment ? pNextComment
                                                      : pcszAfter + strlen(pcszAfter));
    strDeclText.assign(pcszAfter, pBrace + 1);
    return true;
}

ULONG QLSourceFile::ParseDeclComment(QLClass *pClass, BSString &strComment,
                                     const char **ppcszPos, const BSString *pstrScope,
                                     const BSString *pstrPlainScope)
{
    if (run.ulVerbosity >= 4)
    {
        printf("\n  Entering QLSourceFile::ParseDeclComment(QLClass*,string&,PCSZ*)");
        Flush();
    }

    QLDeclBase *pDecl = ParseCaseOrDefine(strComment, *ppcszPos);
    if (run.fPrototypes)
        pDecl = ParseWithPrototypes(this, pClass, pstrScope, strComment, ppcszPos, pDecl);
    BSString strDeclText;
    if (!pDecl && FindDeclarationText(*ppcszPos, strDeclText))
    {
        QLDeclPlace Place;
        Place.pcszAfterBrace = *ppcszPos + strDeclText.length();
        Place.pstrScope = pstrScope;
        // An alias, typedef, friend declaration, static assertion or
        // access label between the comment and the declaration is no part
        // of it.
        size_t ulStart = ctext::DeclarationStart(strDeclText.c_str(), strDeclText.length());
        const char *pcszDecl = *ppcszPos + ulStart;
        if (ulStart)
            strDeclText.erase(0, (ULONG)ulStart);
        pDecl = QLFunction::CreateFunction(this, pClass, strComment, strDeclText, &Place);
        // A class is the declaration behind the comment only where no
        // declaration ends before it.
        if (!pDecl && !ctext::HasStatementEnd(strDeclText.c_str(), strDeclText.length())
            && (pDecl = ParseClass(this, strComment, strDeclText, &pcszDecl, pClass, pstrScope,
                                   pstrPlainScope)) != nullptr)
            *ppcszPos = pcszDecl;
    }

    ULONG ulResult = 0;
    if (pDecl)
    {
        // The raw comment is not kept with the declaration: nothing reads
        // it once it is formatted.
        FormatComment(run, pDecl->strDescription, strComment);
        pDecl->ParseChangeLogs();
        // The change log needs nothing more of the texts of the page.
        if (run.fChangeLogOnly)
            pDecl->ReleasePageTexts();
        cDeclarations++;
        ulResult = 1;
    }
    DiagDeclComment(run, strComment, *ppcszPos, pClass, pDecl);

    if (run.ulVerbosity >= 4)
    {
        printf("\n  Leaving QLSourceFile::ParseDeclComment(QLClass*,string&,PCSZ*)");
        Flush();
    }
    return ulResult;
}

// ---------------------------------------------------------------------------
// Categories
// ---------------------------------------------------------------------------

QLCategory *QLSourceFile::FindOrCreateCategory(const BSString &strName,
                                               QLCategory *pParent,
                                               const BSString &strDescription)
{
    QLCategory *pCategory = FindCategoryByName(run, pParent, strName);
    if (!pCategory)
        pCategory = run.Add(new QLCategory(strName, pParent, this, strDescription));
    return pCategory;
}

ULONG QLSourceFile::ParseCategoryComment(BSString &strComment, ULONG ulTagPos)
{
    POS ulPos = ulTagPos + sizeof(TAG_CATEGORY) - 1;
    while (ulPos < strComment.length() && strComment[ulPos] == ':')
        ++ulPos;
    ulPos = SkipBlanks(strComment, ulPos);
    if (ulPos >= strComment.length())
        return 1;

    // Levels from the top down, separated by backslashes; the last level
    // alone gets the comment as its description.
    POS ulEnd = LineEnd(strComment, ulPos);
    QLCategory *pParent = nullptr;
    BSString strNone;
    while (true)
    {
        POS ulSep = strComment.find('\\', ulPos);
        bool fLast = (ulSep == npos || ulSep >= ulEnd);
        if (fLast)
            ulSep = ulEnd;
        BSString strLevel = Slice(strComment, ulPos, ulSep);
        pParent = FindOrCreateCategory(strLevel, pParent,
                                       fLast ? strComment : strNone);
        if (fLast)
            break;
        ulPos = ulSep + 1;
    }
    pCurrentCategory = pParent;
    return 1;
}

// ---------------------------------------------------------------------------
// Glossary entries
// ---------------------------------------------------------------------------

ULONG QLSourceFile::ParseGlossComment(BSString &strComment, ULONG ulTagPos)
{
    POS ulPos = SkipBlanks(strComment, ulTagPos + sizeof(TAG_GLOSS) - 1);
    if (ulPos >= strComment.length() || strComment[ulPos] == '\n')
    {
        if (!DiagReportedElsewhere(run))
            printf("\n  --> Warning: invalid syntax for @@gloss entry.");
        return 1;
    }
    POS ulEnd = LineEnd(strComment, ulPos);
    POS ulBlank = strComment.find(' ', ulPos);
    if (ulBlank == npos || ulBlank >= ulEnd)
    {
        BSString strLine = Slice(strComment, ulPos, ulEnd);
        if (!DiagReportedElsewhere(run))
            printf("\n  --> Warning: cannot get identifier for @@gloss entry %s.",
                   strLine.c_str());
        return 1;
    }
    BSString strIdentifier = Slice(strComment, ulPos, ulBlank);
    POS ulName = SkipBlanks(strComment, ulBlank);
    if (ulName >= ulEnd)
    {
        if (!DiagReportedElsewhere(run))
            printf("\n  --> Warning: cannot get readable name for @@gloss entry %s.",
                   strIdentifier.c_str());
        return 1;
    }
    BSString strReadable = Slice(strComment, ulName, ulEnd);
    QLGlossary *pGlossary = run.Add(new QLGlossary(this, strIdentifier, strReadable, strComment));
    if (run.fChangeLogOnly)
        pGlossary->ReleasePageTexts();
    return 1;
}

// ---------------------------------------------------------------------------
// The file comment
// ---------------------------------------------------------------------------

// Removes or blanks out tag lines of a comment. The tags are searched in
// the original text and the changed comment is built once, behind the
// walk, so a comment with many tags costs one pass instead of one move of
// its whole tail per tag. A search that goes on behind a removed or
// blanked stretch sees only text after it, so it finds what a search in
// the comment changed step by step would find.
namespace {

class CommentRewrite
{
public:
    explicit CommentRewrite(const BSString &strComment) : _strOld(strComment) {}

    const BSString &Original() const { return _strOld; }
    // Where the next search starts: behind the last stretch handled.
    POS Copied() const { return _ulCopied; }

    // The text from ulBegin to ulEnd leaves the comment.
    void Drop(POS ulBegin, POS ulEnd)
    {
        Keep(ulBegin);
        _ulCopied = ulEnd;
    }
    // The text from ulBegin to ulEnd becomes blanks.
    void Blank(POS ulBegin, POS ulEnd)
    {
        Keep(ulBegin);
        for (POS ul = ulBegin; ul < ulEnd; ++ul)
            _strNew += ' ';
        _ulCopied = ulEnd;
    }
    // Hands the changed comment back (nothing happens if nothing changed).
    void Finish(BSString &strComment)
    {
        if (!_fChanged)
            return;
        Keep(_strOld.length());
        strComment = _strNew;
    }

private:
    void Keep(POS ulUpTo)
    {
        const char *pcsz = _strOld.c_str();
        _strNew.append(pcsz + _ulCopied, pcsz + ulUpTo);
        _ulCopied = ulUpTo;
        _fChanged = true;
    }

    BSString _strOld;
    BSString _strNew;
    POS _ulCopied = 0;
    bool _fChanged = false;
};

}   // namespace

ULONG QLSourceFile::ParseSourceFileComment(BSString &strComment)
{
    if (strDescription.length()
        && !DiagWarning(run, "file \"%s\" has more than one @@sourcefile flag, overwriting",
                        strFullPath.c_str()))
        printf("\n  --> Warning: file \"%s\" has more than one @@sourcefile flag, overwriting.",
               strFullPath.c_str());

    ParseIncludeTags(strComment);
    ParseHeaderTags(strComment);
    ParseSomClassTags(strComment);

    DiagSourceFileComment(run, strComment);
    this->strComment = strComment;
    FormatComment(run, strDescription, strComment);
    ParseChangeLogs();
    ParseReviews();
    return 1;
}

// Each "@@include " line adds its text to strIncludes and leaves the
// comment (its line break stays).
void QLSourceFile::ParseIncludeTags(BSString &strComment)
{
    CommentRewrite Rewrite(strComment);
    const BSString &strOld = Rewrite.Original();
    for (POS ulTag = strOld.find(TAG_INCLUDE); ulTag != npos;
         ulTag = strOld.find(TAG_INCLUDE, Rewrite.Copied()))
    {
        POS ulStart = SkipBlanks(strOld, ulTag + sizeof(TAG_INCLUDE) - 1);
        POS ulEnd = LineEnd(strOld, ulStart);
        BSString strEntry = Slice(strOld, ulStart, ulEnd);
        ReplaceEntities(strEntry);
        if (strIncludes.length())
            strIncludes += "\n<br>";
        strIncludes += strEntry;
        if (run.ulVerbosity >= 3)
            printf("\n  Found include %s", strIncludes.c_str());
        Rewrite.Drop(ulTag, ulEnd);
    }
    Rewrite.Finish(strComment);
}

// Each "@@somclass <name> <prefix>" line creates a pseudo-SOM class and
// leaves the comment (its line break stays). Name and prefix are read from
// the tag's own line only.
void QLSourceFile::ParseSomClassTags(BSString &strComment)
{
    CommentRewrite Rewrite(strComment);
    const BSString &strOld = Rewrite.Original();
    for (POS ulTag = strOld.find(TAG_SOMCLASS); ulTag != npos;
         ulTag = strOld.find(TAG_SOMCLASS, Rewrite.Copied()))
    {
        POS ulName = SkipBlanks(strOld, ulTag + sizeof(TAG_SOMCLASS) - 1);
        POS ulEnd = LineEnd(strOld, ulName);
        POS ulBlank = strOld.find(' ', ulName);
        if (ulBlank == npos || ulBlank > ulEnd)
            ulBlank = ulEnd;
        BSString strClassName = Slice(strOld, ulName, ulBlank);
        POS ulPrefix = SkipBlanks(strOld, ulBlank);
        if (ulPrefix > ulEnd)
            ulPrefix = ulEnd;
        BSString strPrefix = Slice(strOld, ulPrefix, ulEnd);

        QLSomClass *pSomClass = run.Add(new QLSomClass(this, strClassName, strPrefix));
        if (run.ulVerbosity >= 3)
            printf("\n  Found Pseudo-SOM class \"%s\" (prefix: \"%s\")",
                   strClassName.c_str(), strPrefix.c_str());
        SomClasses.Append(pSomClass);
        Rewrite.Drop(ulTag, ulEnd);
    }
    Rewrite.Finish(strComment);
}

// ---------------------------------------------------------------------------
// Header files
// ---------------------------------------------------------------------------

// Reads the file name of a "@@header " tag whose name starts at ulPos: in
// double quotes on the tag's line, or up to the line break. Empty when the
// tag has no line break behind it or the quotes do not close on the line.
static BSString ReadHeaderName(const BSString &strComment, POS ulPos)
{
    POS ulEnd = strComment.find('\n', ulPos);
    if (ulEnd == npos)
        return BSString();
    if (strComment[ulPos] == '"')
    {
        POS ulClose = strComment.find('"', ulPos + 2);
        if (ulClose != npos && ulClose < ulEnd)
            return Slice(strComment, ulPos + 1, ulClose);
        return BSString();
    }
    return Slice(strComment, ulPos, ulEnd);
}

// Finds the directory of a header: this file's own directory, else the
// last include directory that holds it. FALSE if none does.
BOOL QLSourceFile::FindHeader(const BSString &strName, BSString &strPath)
{
    BSString strCandidate(strDirectory);
    strCandidate += strName;
    if (run.Fs().FileExists(hostPathToFs(strCandidate.c_str()).c_str()))
    {
        strPath = strDirectory;
        return TRUE;
    }

    BOOL fFound = FALSE;
    for (BSString *pInclude : run.IncludePaths)
    {
        strCandidate = *pInclude;
        strCandidate += "/";
        strCandidate += strName;
        if (run.ulVerbosity >= 3)
            printf("\n  Trying include dir \"%s\" for header \"%s\"",
                   strCandidate.c_str(), strName.c_str());
        if (run.Fs().FileExists(hostPathToFs(strCandidate.c_str()).c_str()))
        {
            strPath = *pInclude;
            fFound = TRUE;
        }
    }
    return fFound;
}

void QLSourceFile::ParseHeaderTags(BSString &strComment)
{
    CommentRewrite Rewrite(strComment);
    const BSString &strOld = Rewrite.Original();
    POS ulTag = 0;
    while ((ulTag = strOld.find(TAG_HEADER, ulTag)) != npos)
    {
        if (run.ulVerbosity >= 3)
            printf("\n  Found header %s", strOld.c_str() + ulTag);
        if (strHeaderName.length()
            && !DiagWarning(run, "file \"%s\" has more than one @@header flag", strFullPath.c_str()))
            printf("\n  --> Warning: file \"%s\" has more than one @@header flag.",
                   strFullPath.c_str());

        POS ulAfterTag = ulTag + sizeof(TAG_HEADER) - 1;
        BSString strName = ReadHeaderName(strOld, SkipBlanks(strOld, ulAfterTag));
        if (!strName.length())
        {
            if (!DiagWarning(run, "syntax error in @@header tag (file \"%s\")", strFullPath.c_str()))
                printf("\n  --> Warning: Syntax error in @@header tag (file \"%s\").\n",
                       strFullPath.c_str());
            ulTag = ulAfterTag;
            continue;
        }
        ReplaceEntities(strName);

        BSString strPath;
        if (!FindHeader(strName, strPath))
        {
            if (!DiagWarning(run, "header \"%s\" not found; specify -i option", strName.c_str()))
                printf("\n  --> Warning: header \"%s\" not found; specify -i option.\n",
                       strName.c_str());
            break;
        }

        strHeaderName = strName;
        if (run.ulVerbosity >= 3)
        {
            printf("\n  Found header %s in path %s", strName.c_str(), strPath.c_str());
            Flush();
        }

        // One file is analysed once, whatever the names it is reached by.
        if (!FindSourceFileByName(run, strName) && !IsKnownSourceFile(run, strPath + strName))
        {
            QLSourceFile *pHeader = new QLSourceFile(run, strName, strPath, run.cSourceFiles++, this);
            run.SourceFiles.Append(pHeader);
            run.HeaderFiles.Append(pHeader);
        }
        else if (run.ulVerbosity >= 1)
        {
            printf("\n  Header %s already parsed, ignoring", strName.c_str());
            Flush();
        }

        // Blank out the tag line so that the description does not show it.
        POS ulEnd = LineEnd(strOld, ulTag);
        Rewrite.Blank(ulTag, ulEnd);
        ulTag = ulEnd;
    }
    Rewrite.Finish(strComment);
}

// ---------------------------------------------------------------------------
// Case labels and defines (quillet/declparse.h)
// ---------------------------------------------------------------------------

QLDefine *QLSourceFile::ParseCaseOrDefine(BSString &strComment, const char *pcszAfter)
{
    (void)strComment;
    const char *p = SkipBlanksAndBreaks(pcszAfter);
    if (strncmp(p, "case", 4) == 0)
        return ParseCase(this, p);
    const char *pDefine = FindDefine(p);
    if (pDefine)
        return ParseDefine(this, pDefine);
    return nullptr;
}

// ---------------------------------------------------------------------------
// Entries of the file comment (quillet/changes.h)
// ---------------------------------------------------------------------------

ULONG QLSourceFile::ParseChangeLogs()
{
    BSString strName4Msg(strFullPath);
    ULONG c = ParseEntryLines(run, strDescription, "@@added", TRUE, nullptr, this, strName4Msg.c_str());
    c += ParseEntryLines(run, strDescription, "@@changed", FALSE, nullptr, this, strName4Msg.c_str());
    return c;
}

ULONG QLSourceFile::ParseReviews()
{
    static const char szTag[] = "@@reviewed";
    ULONG c = 0;
    ULONG ulTag = 0;
    while ((ulTag = strDescription.find(szTag, ulTag)) != BSString::npos)
    {
        QLReviewEntry::Create(run, this, strDescription, ulTag);
        ulTag = ResumeSearchAt(ulTag, szTag);
        ++c;
    }
    return c;
}

// ---------------------------------------------------------------------------
// The page (quillet/pages.h)
// ---------------------------------------------------------------------------

const char *QLSourceFile::QueryHTMLAttributes()
{
    return "GROUP=1 XPOS=10% WIDTH=30%";
}

const char *QLSourceFile::QueryTypeName()
{
    return "source file";
}

BOOL QLSourceFile::IsDocumented()
{
    return (cDeclarations || strDescription.length() || strIncludes.length())
           && (!fIsHeader || run.fHeadersInIndex);
}

void QLSourceFile::WriteFileInfo(FILE *pFile)
{
    // Headers without -H are neither listed nor linked anywhere.
    if (!fIsHeader || run.fHeadersInIndex)
        PutTexts(pFile, {"<b>File:</b> <a href=\"", strOutputFile.c_str(), "\">",
                         strFullPath.c_str(), "</A>\n"});
    else
        PutTexts(pFile, {"<b>File:</b> ", strFullPath.c_str(), "\n"});
    if (strIncludes.length())
        PutTexts(pFile, {"<p><CODE>", strIncludes.c_str(), "</CODE>"});
    if (pHeaderFile && pHeaderFile->strIncludes.length())
        PutTexts(pFile, {"<p><CODE>", pHeaderFile->strIncludes.c_str(), "</CODE>"});
}

void QLSourceFile::WriteHTMLBody(FILE *pFile)
{
    // The pages of the file's declarations are written first, while this
    // page stays open.
    if (run.ulVerbosity >= 1)
        run.Output.OutputPrintf(false, "Writing HTML for funcs in file \"%s\"", strFullPath.c_str());
    for (QLDeclBase *pDecl : Declarations)
    {
        if (run.ulVerbosity >= 2)
            run.Output.OutputPrintf(true, "\n    \"%s\"", PagePath(pDecl->strOutputFile).c_str());
        else
            run.Output.OutputPrintf(true, ".");
        pDecl->WriteHTML();
        // Nothing written after this page shows its texts again.
        pDecl->ReleasePageTexts();
    }
    if (run.ulVerbosity >= 1)
        run.Output.OutputPrintf(false, "\n");

    if (!IsDocumented())
        return;

    if (strDescription.length())
        PutTexts(pFile, {"\n<p>", strDescription.c_str()});

    if (cReviews)
    {
        fputs("\n<P><B>Reviews</B>", pFile);
        Reviews.Sort(CompareEntries);
        for (QLReviewEntry *pReview : Reviews)
        {
            WriteVersion(pFile, "\n<P><B>V%d.%d.%d</B>: \n", pReview->version);
            pReview->WriteHTML(pFile);
        }
    }

    if (cDeclarations)
    {
        PutTexts(pFile, {"\n<p><b>Declarations index for ", strFullPath.c_str(), "</b>\n<p>\n"});
        Declarations.SortByName();
        for (QLDeclBase *pDecl : Declarations)
            if (pDecl->IsA(QLIndexableBase::tClass))
                PutTexts(pFile, {"\n<a href=\"", pDecl->strOutputFile.c_str(), "\">",
                                 pDecl->strHTMLName.c_str(), "</A><br>"});
    }
}
