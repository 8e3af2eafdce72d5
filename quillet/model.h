// Entity model of the documenter: one object per source file, category,
// glossary entry, function, class, pseudo-SOM class, define, typedef and
// function argument, and the documenter's one exception type.
//
// Objects are created with new during the analysis, added to the lists of
// their run (quillet/run.h) by the code that creates them, and deleted with
// the run; every list holds plain pointers. Operations declared here are
// defined where the pass that needs them lives, but for the source file,
// whose operations stand together:
//   model.cpp      constructors, comparisons, Excpt
//   sourcefile.cpp every operation of QLSourceFile: its constructor,
//                  Analyze and the comment walk, ParseCaseOrDefine,
//                  ParseChangeLogs, ParseReviews and its page
//   funcparse.cpp  QLFunction::CreateFunction, the QLArgument constructor
//   changes.cpp    QLDeclBase::ParseChangeLogs
//   resolve.cpp    ResolveReferences, LinkPageTexts
//   pages.cpp      WriteHTML, QueryHTMLAttributes, QueryTypeName,
//                  WriteHTMLDescription, WriteHTMLBody
#ifndef QUILLET_MODEL_H
#define QUILLET_MODEL_H

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "lib/list.h"
#include "lib/types.h"
#include "strings/bsroot.h"
#include "strings/bsstring.h"

class QuilletRun;         // quillet/run.h
class QLBase;
class QLDeclBase;
class QLCategory;
class QLSourceFile;
class QLClass;
class QLFunction;
class QLChangeLogEntry;   // quillet/changes.h
class QLReviewEntry;      // quillet/changes.h

// ---------------------------------------------------------------------------
// Typed list of plain pointers in order of insertion, kept in one growing
// array (a pointer per item, no node per item). Only an owning list deletes
// its items, and only when the list itself goes away. Iteration goes by
// position and asks for the count at every step, so items appended while a
// loop runs are reached by that same loop.
// ---------------------------------------------------------------------------

// Sorts entities by name as a quicksort with CompareEntities would leave
// them, faster where no two names are equal but for case (model.cpp).
void SortEntitiesByName(void **ppItems, ULONG cItems);

// Makes room in a list array for one more item; throws std::bad_alloc
// when the memory cannot be obtained (model.cpp).
void **QLListGrow(void **ppItems, ULONG *pcAlloc);

template <class T>
class QLList
{
public:
    class iterator
    {
    public:
        iterator(const QLList *pList, ULONG ulPos) : _pList(pList), _ulPos(ulPos) {}
        T *operator*() const { return _pList->At(_ulPos); }
        iterator &operator++()
        {
            ++_ulPos;
            return *this;
        }
        // Every position at or past the current count is the end.
        bool operator==(const iterator &o) const
        {
            return _ulPos == o._ulPos || (AtEnd() && o.AtEnd());
        }
        bool operator!=(const iterator &o) const { return !(*this == o); }
        ULONG Position() const { return _ulPos; }

    private:
        bool AtEnd() const { return _ulPos >= _pList->_cItems; }

        const QLList *_pList;
        ULONG _ulPos;
    };

    // The item type need be complete only where an owning list is made.
    explicit QLList(bool fOwnsItems = false)
        : _ppItems(nullptr),
          _pfnDelete(fOwnsItems ? &DeleteItem : nullptr),
          _cItems(0),
          _cAlloc(0)
    {
    }
    ~QLList()
    {
        if (_pfnDelete)
            for (ULONG i = 0; i < _cItems; ++i)
                _pfnDelete(_ppItems[i]);
        free(_ppItems);
    }
    QLList(const QLList &) = delete;
    QLList &operator=(const QLList &) = delete;

    void Append(T *p)
    {
        if (_cItems == _cAlloc)
            _ppItems = QLListGrow(_ppItems, &_cAlloc);
        _ppItems[_cItems++] = p;
    }
    ULONG Count() const { return _cItems; }
    bool IsEmpty() const { return _cItems == 0; }
    T *At(ULONG ulPos) const { return static_cast<T *>(_ppItems[ulPos]); }
    T *First() const { return _cItems ? At(0) : nullptr; }
    T *Last() const { return _cItems ? At(_cItems - 1) : nullptr; }
    bool OwnsItems() const { return _pfnDelete != nullptr; }

    // Moves every item of Other to the end of this list, in order; Other is
    // left empty. The ownership flags stay as they were.
    void TakeOver(QLList &Other)
    {
        for (T *p : Other)
            Append(p);
        Other.Clear();
    }

    // Removes all items without deleting any of them.
    void Clear()
    {
        free(_ppItems);
        _ppItems = nullptr;
        _cItems = _cAlloc = 0;
    }

    // Sorts entities (T derives from QLBase) as Sort(CompareEntities)
    // does, faster.
    void SortByName() { SortEntitiesByName(_ppItems, _cItems); }

    // Sorts in place with the library's list quicksort (so equal items come
    // out in the order its partition produces).
    void Sort(PFNSORTLIST pfnCompare, void *pUser = nullptr)
    {
        listQuickSortItems(_ppItems, _cItems, pfnCompare, pUser);
    }

    iterator begin() const { return iterator(this, 0); }
    iterator end() const { return iterator(this, 0xFFFFFFFFUL); }

private:
    static void DeleteItem(void *pItem) { delete static_cast<T *>(pItem); }

    void **_ppItems;
    void (*_pfnDelete)(void *);
    ULONG _cItems;
    ULONG _cAlloc;
};

// ---------------------------------------------------------------------------
// The documenter's exception: an operating-system error code (or -1) and a
// context text (the failed service, or a message). Caught only by the
// handler of the driver.
// ---------------------------------------------------------------------------

class Excpt
{
public:
    Excpt(int iErrorCode, const char *pcszContext);

    int iErrorCode;
    BSString strContext;
};

// ---------------------------------------------------------------------------
// Entity classes
// ---------------------------------------------------------------------------

// Common part of everything that gets a page.
class QLBase : public BSRoot
{
    DECLARE_CLASS(QLBase);

public:
    QuilletRun &run;           // the run the entity belongs to
    BSString strName;          // name as shown (functions: with parameter types)
    BSString strHTMLName;      // strName through ReplaceEntities
    BSString strOutputFile;    // own page file name, without directory
    QLSourceFile *pSourceFile; // declarations: file they were found in
    QLCategory *pCategory;     // declarations: category they belong to
    BSString strComment;       // raw comment including "/*" and "*/" (files and
                               // categories, during the analysis only)
    BSString strDescription;   // the comment formatted to HTML
    QLList<QLChangeLogEntry> ChangeLogs;
    BOOL fLinksPending;        // the cross-reference pass has passed the
                               // texts, which are linked when the page is
                               // written (LinkPageTexts)

    virtual ~QLBase();
    virtual void WriteHTML();
    // Puts the automatic links into the texts of the entity's page once the
    // cross-reference pass has marked them (resolve.cpp).
    virtual void LinkPageTexts();
    virtual const char *QueryHTMLAttributes();
    virtual const char *QueryTypeName();
    virtual void WriteHTMLDescription(FILE *pFile);
    virtual void WriteHTMLBody(FILE *pFile) = 0;
    // Names compared case-insensitively.
    virtual bool operator<(const QLBase &Other) const;
    // Names identical, case-sensitively.
    virtual bool operator==(const QLBase &Other) const;

protected:
    QLBase(QuilletRun &run, const BSClassRecord *pRecord, const BSString &strName);
};

// Common part of all declarations: functions, classes, defines, typedefs,
// glossary entries.
class QLDeclBase : public QLBase
{
    DECLARE_CLASS(QLDeclBase);

public:
    QLChangeLogEntry *pAddedEntry; // when the item was added, or none
    BSString strIdentifier;        // the name as written in the source
    BSString strRefKey;            // what automatic links look for
    BSString strRefText;           // what a link to the item shows

    // Links the declaration into the file's current category and gives it
    // its page name "x<letter><file><number>.htm".
    QLDeclBase(QLSourceFile *pSourceFile, char cTypeLetter,
               const BSString &strIdentifier, const BSString &strName,
               const BSClassRecord *pRecord = &tClass);

    const char *QueryHTMLAttributes() override;
    void WriteHTMLBody(FILE *pFile) override;
    // Turns the "@@added" and "@@changed" lines of strDescription into
    // change-log entries.
    virtual void ParseChangeLogs();
    // The cross-reference pass at this declaration: shows its progress
    // and marks the texts of the page for linking.
    virtual void ResolveReferences();
    // Inserts the automatic links into the description.
    void LinkPageTexts() override;
    // Frees the texts that only the declaration's own page shows, once
    // that page is written (or, for the CHANGELOG, once the change-log
    // entries are taken from the description).
    virtual void ReleasePageTexts();

protected:
    // The name is a text of the source code (a function, class, define or
    // typedef): strHTMLName and strRefText show it through EscapeCode, then
    // ReplaceEntities, so that "<", ">" and "&" stand as written.
    void UseCodeName();
};

// Marks the declarations that the declaration indexes list.
class QLIndexableBase : public QLDeclBase
{
    DECLARE_CLASS(QLIndexableBase);

public:
    QLIndexableBase(QLSourceFile *pSourceFile, char cTypeLetter,
                    const BSString &strIdentifier, const BSString &strName,
                    const BSClassRecord *pRecord = &tClass);
};

// One function parameter.
class QLArgument : public BSRoot
{
    DECLARE_CLASS(QLArgument);

public:
    BSString strType;
    BSString strName;
    BSString strDescription;   // the parameter's comment, formatted
    BSString strDisplay;       // the parameter as the prototype shows it, where
                               // that is not type and name (a default argument,
                               // a function pointer); else empty

    // Splits the parameter text into type and name; sets fCounts when the
    // argument belongs into the parameter-type list.
    QLArgument(QuilletRun &run, const BSString &strDeclaration, const BSString &strComment,
               BOOL &fCounts);
    ~QLArgument() override;

private:
    // Type, name and display of a parameter with a default argument or
    // parentheses.
    void SplitDeclaration(const BSString &strDeclaration);
};

// What the comment walk knows about a declaration beyond its text.
struct QLDeclPlace
{
    // The rest of the line behind the declaration's "{", where the
    // comment of a function's last parameter may stand.
    const char *pcszAfterBrace = nullptr;
    // The classes whose bodies hold it ("Outer::Inner"), or null.
    const BSString *pstrScope = nullptr;
};

class QLFunction : public QLIndexableBase
{
    DECLARE_CLASS(QLFunction);

public:
    BSString strReturnRaw;     // text before the name as written
    BSString strReturn;        // the same without qualifier words
    BSString strMethodName;    // part of strName after "::", or empty
    BOOL fStatic;
    BOOL fVirtual;
    QLList<QLArgument> Arguments;   // owning, in source order
    BSString strParams;        // "(" + types joined by ", " + ")"
    BSString strQualifiers;    // what follows the parameter list in the
                               // prototype ("const override"), or empty
    BSString strClassName;     // part of strName before "::", or empty
    QLClass *pClass;           // set by ResolveMethodTables
    BOOL fPrototype;           // read from a prototype (-p), not a definition
    BOOL fUntaggedClass;       // strClassName names a class with a body but
                               // no page (set by ResolveMethodTables)

    // What ResolveMethodTables found about overrides. In a class chain that
    // ends (the usual case) each function keeps only the nearest function
    // it overrides, and that one keeps it among its direct overriders: the
    // rest of each list follows from these links when it is asked for, so
    // a chain of N overriding classes costs N links, not N * N. Where the
    // chain of parents runs into a cycle, the two lists are kept whole.
    QLFunction *pOverridden;   // nearest overridden function, or null
    QLList<QLFunction> Overriders;     // functions whose nearest it is
    ULONG ulOrder;             // place among the functions with a class
    BOOL fCyclicChain;         // the lists below hold the results
    QLList<QLFunction> CyclicOverrides;
    QLList<QLFunction> CyclicOverriddenBy;

    // The functions this one overrides, one per ancestor class, nearest
    // first; and the functions that override it, in the order of
    // run.Functions (resolve.cpp).
    void QueryOverrides(std::vector<QLFunction *> &List) const;
    void QueryOverriddenBy(std::vector<QLFunction *> &List) const;

    // Takes over the items of Arguments; removes the qualifier words from
    // the return text (StripReturnQualifiers); links the function into the
    // file's function and declaration lists (the creator adds it to the
    // run's, QuilletRun::Add).
    QLFunction(QLSourceFile *pSourceFile, const BSString &strIdentifier,
               const BSString &strQualifiedName, const BSString &strReturn,
               const BSString &strParams, QLList<QLArgument> &Arguments);

    // Parses the declaration text up to the body's "{"; returns the new
    // function, or null when the text is no function definition. pPlace
    // tells what the walk knows beyond the text, if anything.
    static QLFunction *CreateFunction(QLSourceFile *pSourceFile,
                                      QLClass *pClass,
                                      BSString &strComment,
                                      BSString &strDeclText,
                                      const QLDeclPlace *pPlace = nullptr);

    const char *QueryTypeName() override;
    void WriteHTMLBody(FILE *pFile) override;
    void ReleasePageTexts() override;
};

class QLClass : public QLIndexableBase
{
    DECLARE_CLASS(QLClass);

public:
    BSString strPlainName;     // name without template arguments
    BSString strDefinition;    // declaration text, formatted for display
    QLList<BSString> ParentNames;   // base class names as written (owning)
    ULONG cParents;
    QLClass *pParent;          // resolved base class (the last one found)
    QLList<QLClass> Children;
    ULONG cChildren;
    QLList<QLFunction> Members;
    ULONG cMembers;

    // Links the class into the file's class list only; the declaration lists
    // get classes when hierarchies are resolved.
    QLClass(QLSourceFile *pSourceFile, const BSString &strName,
            const BSString &strPlainName, const BSString &strDefinition,
            const BSClassRecord *pRecord = &tClass);

    const char *QueryTypeName() override;
    void WriteHTMLBody(FILE *pFile) override;
    void ResolveReferences() override;
    // Links the definition, then the description.
    void LinkPageTexts() override;
    void ReleasePageTexts() override;
};

// A class declared by "@@somclass" in a file comment; its methods are the
// functions of the file whose names start with strPrefix.
class QLSomClass : public QLClass
{
    DECLARE_CLASS(QLSomClass);

public:
    BSString strPrefix;

    // The caller appends the object to the file's SomClasses.
    QLSomClass(QLSourceFile *pSourceFile, const BSString &strClassName,
               const BSString &strPrefix);
};

// A typedef of a documented structure; links to it lead to that class.
class QLTypedef : public QLDeclBase
{
    DECLARE_CLASS(QLTypedef);

public:
    QLClass *pClass;
    // The typedef's declaration without the structure's body, as code
    // ("typedef struct _POINT POINT, *PPOINT;"), and where the name of the
    // structure stands in it (npos: nowhere); empty when it is not known.
    BSString strDeclaration;
    ULONG ulClassNamePos;

    QLTypedef(QLSourceFile *pSourceFile, const BSString &strName,
              QLClass *pClass);

    const char *QueryTypeName() override;
    void WriteHTMLBody(FILE *pFile) override;
};

// A "#define" or a case label.
class QLDefine : public QLIndexableBase
{
    DECLARE_CLASS(QLDefine);

public:
    // With -p, what the "#define" line holds behind the name, as written
    // (quillet/macrovalues.cpp): the parameter list of a function-like
    // macro and the value; both empty otherwise.
    BSString strMacroParams;
    BSString strValue;

    QLDefine(QLSourceFile *pSourceFile, const BSString &strName);

    const char *QueryTypeName() override;
    void WriteHTMLBody(FILE *pFile) override;
};

// An enumeration (-p): "enum", "enum class" or "typedef enum { } X",
// with its enumerators in their order (quillet/enumerations.cpp).
class QLEnumeration : public QLIndexableBase
{
    DECLARE_CLASS(QLEnumeration);

public:
    struct Enumerator
    {
        BSString strName;
        BSString strValue;        // as written behind "=", or empty
        BSString strDescription;  // its comment, formatted
    };
    BSString strKeyword;          // "enum", "enum class", "enum struct"
                                  // or "typedef enum"
    BSString strTag;              // of "typedef enum TAG { }", or empty
    BOOL fAnonymous;              // "enum { }": named by its comment
    BSString strUnderlyingType;   // as written behind ":", or empty
    std::vector<Enumerator> Enumerators;

    QLEnumeration(QLSourceFile *pSourceFile, const BSString &strName);

    const char *QueryTypeName() override;
    void WriteHTMLBody(FILE *pFile) override;
    void ReleasePageTexts() override;
};

// A glossary entry; found by automatic links under "@" + identifier and
// shown under its readable name.
class QLGlossary : public QLDeclBase
{
    DECLARE_CLASS(QLGlossary);

public:
    QLGlossary(QLSourceFile *pSourceFile, const BSString &strIdentifier,
               const BSString &strReadableName, const BSString &strComment);

    const char *QueryTypeName() override;
    void WriteHTMLDescription(FILE *pFile) override;
};

class QLCategory : public QLBase
{
    DECLARE_CLASS(QLCategory);

public:
    ULONG ulIndex;             // from 1, in order of creation
    BSString strLink;          // link to the category's page
    QLCategory *pParent;
    QLList<QLCategory> Subcategories;
    ULONG cSubcategories;
    QLList<QLDeclBase> Declarations;
    ULONG cItems;
    ULONG cAllItems;           // items of this category and all below

    // Links the category into its parent's subcategories; the source file
    // (whose run the category belongs to) is not kept.
    QLCategory(const BSString &strName, QLCategory *pParent,
               QLSourceFile *pSourceFile, const BSString &strDescription);

    // The links of all levels, from the top one down to this one, joined
    // by " | ".
    BSString QueryPath() const;
    // The number of categories below, at any depth (counted when asked, so
    // that a new level costs nothing in all the levels above it).
    ULONG QueryDescendantCount() const;

    const char *QueryHTMLAttributes() override;
    const char *QueryTypeName() override;
    void WriteHTMLBody(FILE *pFile) override;
};

class QLSourceFile : public QLBase
{
    DECLARE_CLASS(QLSourceFile);

public:
    ULONG ulIndex;             // from 0, in order of discovery
    ULONG cComments;
    ULONG cTagged;
    BSString strDirectory;     // ends with "/", or empty
    BSString strFullPath;      // strDirectory + strName
    ULONG cDeclarations;
    BSString strIncludes;      // from "@@include " tags
    BOOL fIsHeader;            // reached through "@@header "
    BSString strHeaderName;    // named by this file's "@@header " tag
    QLSourceFile *pHeaderFile; // the file object created for that header
    QLList<QLDeclBase> Declarations;
    QLList<QLDefine> Defines;
    QLList<QLFunction> Functions;
    QLList<QLClass> Classes;
    QLList<QLSomClass> SomClasses;
    ULONG cReviews;
    QLList<QLReviewEntry> Reviews;
    QLList<QLChangeLogEntry> FileChangeLogs;
    QLChangeLogEntry *pAddedEntry;
    QLCategory *pCurrentCategory;

    // With an including file, marks this one as a header and makes it that
    // file's pHeaderFile. The caller appends it to run.SourceFiles.
    QLSourceFile(QuilletRun &run, const BSString &strName, const BSString &strDirectory,
                 ULONG ulIndex, QLSourceFile *pIncludingFile);

    const char *QueryHTMLAttributes() override;
    const char *QueryTypeName() override;
    void WriteHTMLBody(FILE *pFile) override;

    // Analysis (quillet/analysis.h). Each Parse...Comment returns 1: the comment
    // counts as tagged.
    ULONG Analyze();
    // cbText: the length of the text, where the caller knows it.
    void ParseText(const char *pcszText, QLClass *pClass, size_t cbText = (size_t)-1);
    ULONG ParseCategoryComment(BSString &strComment, ULONG ulTagPos);
    ULONG ParseGlossComment(BSString &strComment, ULONG ulTagPos);
    ULONG ParseSourceFileComment(BSString &strComment);
    QLCategory *FindOrCreateCategory(const BSString &strName,
                                     QLCategory *pParent,
                                     const BSString &strDescription);
    // Ties a comment to the declaration behind it; *ppcszPos is the walk
    // position behind the comment and may be moved behind a class. Returns
    // 1 when a declaration was created.
    // pstrScope and pstrPlainScope name the classes whose bodies hold the
    // comment ("Outer::Inner", with and without template arguments), if
    // any.
    ULONG ParseDeclComment(QLClass *pClass, BSString &strComment,
                           const char **ppcszPos, const BSString *pstrScope = nullptr,
                           const BSString *pstrPlainScope = nullptr);

    // Case label or define right behind a comment (quillet/declparse.h).
    QLDefine *ParseCaseOrDefine(BSString &strComment, const char *pcszAfter);

    // Entries of the file comment (quillet/changes.h); return the number created.
    ULONG ParseChangeLogs();
    ULONG ParseReviews();

    // Pages (quillet/pages.h).
    void WriteFileInfo(FILE *pFile);
    BOOL IsDocumented();

private:
    void ParseIncludeTags(BSString &strComment);
    void ParseHeaderTags(BSString &strComment);
    void ParseSomClassTags(BSString &strComment);
    BOOL FindHeader(const BSString &strName, BSString &strPath);
};

// ---------------------------------------------------------------------------
// Comparisons for listQuickSort
// ---------------------------------------------------------------------------

// Entity order (source files, categories, declarations): -1 when A's name is
// less in lower case, 0 when the names are identical, 1 otherwise (names
// that differ only in case give 1 both ways).
int CompareEntities(void *pEntityA, void *pEntityB, void *pUser);

// Entry order (change-log and review entries): version, then date, both
// unsigned, field by field.
int CompareEntries(void *pEntryA, void *pEntryB, void *pUser);

#endif
