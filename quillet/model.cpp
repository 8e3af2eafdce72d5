// Constructors of the entity classes and the two sort comparisons.
#include "quillet/model.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "lib/memory.h"
#include "quillet/changes.h"
#include "quillet/format.h"
#include "quillet/funcparse.h"
#include "quillet/pagenames.h"
#include "quillet/run.h"
#include "quillet/textpool.h"

// ---------------------------------------------------------------------------
// Class records
// ---------------------------------------------------------------------------

DEFINE_CLASS(QLBase, BSRoot);
DEFINE_CLASS(QLDeclBase, QLBase);
DEFINE_CLASS(QLIndexableBase, QLDeclBase);
DEFINE_CLASS(QLGlossary, QLDeclBase);
DEFINE_CLASS(QLTypedef, QLDeclBase);
DEFINE_CLASS(QLDefine, QLIndexableBase);
DEFINE_CLASS(QLEnumeration, QLIndexableBase);
DEFINE_CLASS(QLFunction, QLIndexableBase);
DEFINE_CLASS(QLClass, QLIndexableBase);
DEFINE_CLASS(QLSomClass, QLClass);
DEFINE_CLASS(QLCategory, QLBase);
DEFINE_CLASS(QLSourceFile, QLBase);
DEFINE_CLASS(QLArgument, BSRoot);

// ---------------------------------------------------------------------------
// Run settings, collections and counters
// ---------------------------------------------------------------------------

void **QLListGrow(void **ppItems, ULONG *pcAlloc)
{
    // Doubling keeps the copies to a constant per item; small lists (most
    // of them hold a few items) start small. An odd count of pointers plus
    // the allocator's own header fills its blocks (multiples of 16 bytes)
    // without a gap: 3, 7, 15, ...
    ULONG cNew = *pcAlloc ? *pcAlloc * 2 + 1 : 3;
    if (cNew <= *pcAlloc || cNew > 0x7FFFFFFFUL / sizeof(void *))
        throw std::bad_alloc();
    void **ppNew = static_cast<void **>(memRealloc(ppItems, (size_t)cNew * sizeof(void *)));
    if (!ppNew)
        throw std::bad_alloc();
    *pcAlloc = cNew;
    return ppNew;
}

// The text a pseudo-SOM class shows in place of a definition and a comment.
static const char SOM_CLASS_TEXT[] = "SOM class. No definition available.";

Excpt::Excpt(int iErrorCode, const char *pcszContext)
    : iErrorCode(iErrorCode), strContext(pcszContext)
{
}

// ---------------------------------------------------------------------------
// QLBase
// ---------------------------------------------------------------------------

QLBase::QLBase(QuilletRun &run, const BSString &strName)
    : BSRoot(),
      run(run),
      strName(strName),
      strHTMLName(strName),
      pSourceFile(nullptr),
      pCategory(nullptr),
      fLinksPending(FALSE)
{
    ReplaceEntities(strHTMLName);
}

QLBase::~QLBase()
{
}

// Lower case as the C locale's case-insensitive comparison sees it.
static unsigned char LowerAscii(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? (unsigned char)(c - 'A' + 'a') : c;
}

bool QLBase::operator<(const QLBase &Other) const
{
    const unsigned char *p1 = (const unsigned char *)strName.c_str();
    const unsigned char *p2 = (const unsigned char *)Other.strName.c_str();
    while (*p1 && LowerAscii(*p1) == LowerAscii(*p2))
    {
        ++p1;
        ++p2;
    }
    return LowerAscii(*p1) < LowerAscii(*p2);
}

bool QLBase::operator==(const QLBase &Other) const
{
    return strName.compare(Other.strName) == 0;
}

// ---------------------------------------------------------------------------
// Declarations
// ---------------------------------------------------------------------------

QLDeclBase::QLDeclBase(QLSourceFile *pSourceFile, char cTypeLetter,
                       const BSString &strIdentifier, const BSString &strName)
    : QLBase(pSourceFile->run, strName),
      pAddedEntry(nullptr),
      strIdentifier(strIdentifier),
      strRefKey(strName),
      strRefText(strHTMLName)
{
    this->pSourceFile = pSourceFile;
    pCategory = pSourceFile->pCurrentCategory;
    if (pCategory)
    {
        pCategory->Declarations.Append(this);
        pCategory->cItems++;
        for (QLCategory *p = pCategory; p; p = p->pParent)
            p->cAllItems++;
    }
    NameDeclarationPage(strOutputFile, cTypeLetter, pSourceFile->ulIndex, run.cDeclarations++);
}

void QLDeclBase::UseCodeName()
{
    // Most names hold none of the three characters, and then the name of
    // QLBase's constructor stands.
    BSString strHTML(strName);
    if (!EscapeCode(strHTML))
        return;
    ReplaceEntities(strHTML);
    strHTMLName = strHTML;
    strRefText = strHTMLName;
}

void QLDeclBase::ReleasePageTexts()
{
    strDescription = BSString();
}

QLIndexableBase::QLIndexableBase(QLSourceFile *pSourceFile, char cTypeLetter,
                                 const BSString &strIdentifier,
                                 const BSString &strName)
    : QLDeclBase(pSourceFile, cTypeLetter, strIdentifier, strName)
{
}

QLGlossary::QLGlossary(QLSourceFile *pSourceFile, const BSString &strIdentifier,
                       const BSString &strReadableName,
                       const BSString &strComment)
    : QLDeclBase(pSourceFile, 'g', strIdentifier, strReadableName)
{
    strRefKey = "@";
    strRefKey += strIdentifier;
    strRefText = strReadableName;
    FormatComment(run, strDescription, strComment);
    pSourceFile->Declarations.Append(this);
}

QLTypedef::QLTypedef(QLSourceFile *pSourceFile, const BSString &strName,
                     QLClass *pClass)
    : QLDeclBase(pSourceFile, 'y', strName, strName),
      pClass(pClass),
      ulClassNamePos(BSString::npos)
{
    UseCodeName();
    pSourceFile->Declarations.Append(this);
}

QLDefine::QLDefine(QLSourceFile *pSourceFile, const BSString &strName)
    : QLIndexableBase(pSourceFile, 'd', strName, strName)
{
    UseCodeName();
    pSourceFile->Defines.Append(this);
    pSourceFile->Declarations.Append(this);
}

QLEnumeration::QLEnumeration(QLSourceFile *pSourceFile, const BSString &strName)
    : QLIndexableBase(pSourceFile, 'e', strName, strName), fAnonymous(FALSE)
{
    pSourceFile->Declarations.Append(this);
}

// Keys this short would match too many words of a comment, so short
// function keys carry an extra "()".
static const ULONG MIN_FUNCTION_KEY = 6;

QLFunction::QLFunction(QLSourceFile *pSourceFile, const BSString &strIdentifier,
                       const BSString &strQualifiedName,
                       const BSString &strReturn, const BSString &strParams,
                       QLList<QLArgument> &Arguments)
    : QLIndexableBase(pSourceFile, 'f', strIdentifier, strQualifiedName),
      strReturnRaw(strReturn),
      Arguments(true),
      strParams(strParams),
      pClass(nullptr),
      pOverridden(nullptr),
      ulOrder(0),
      fStatic(false),
      fVirtual(false),
      fPrototype(false),
      fUntaggedClass(false),
      fCyclicChain(false)
{
    UseCodeName();
    bool fWordStatic = false, fWordVirtual = false;
    StripReturnQualifiers(strReturn, this->strReturn, &fWordStatic, &fWordVirtual);
    fStatic = fWordStatic;
    fVirtual = fWordVirtual;
    this->Arguments.TakeOver(Arguments);

    // The class is what stands before the last "::" of the name, ahead of
    // its parameter list: "Outer::Inner::Get(int)" is a member of
    // "Outer::Inner", and "f(std::string)" of none. The parameter list is
    // the parameter-type list at the name's end ("P<bool = f()>::Get(int)").
    BSString::size_type ulParen = strName.find('(');
    if (strParams.length() && strName.length() > strParams.length()
        && strcmp(strName.c_str() + strName.length() - strParams.length(), strParams.c_str()) == 0)
        ulParen = strName.length() - strParams.length();
    BSString::size_type ulColons = BSString::npos;
    for (BSString::size_type ul = strName.find("::"); ul != BSString::npos && ul < ulParen;
         ul = strName.find("::", ul + 2))
        ulColons = ul;
    if (ulColons != BSString::npos)
    {
        // A count of 0 would copy the whole rest: "::f()" has no class name.
        if (ulColons)
            strClassName = strName.substr(0, ulColons);
        strMethodName = strName.substr(ulColons + 2);
    }
    if (strRefKey.length() < MIN_FUNCTION_KEY)
        strRefKey += "()";
    PoolText(run, strReturnRaw);
    PoolText(run, this->strReturn);
    PoolText(run, this->strParams);
    PoolText(run, strClassName);

    pSourceFile->Functions.Append(this);
    pSourceFile->Declarations.Append(this);
}

void QLFunction::ReleasePageTexts()
{
    QLDeclBase::ReleasePageTexts();
    strQualifiers = BSString();
    for (QLArgument *pArg : Arguments)
        pArg->strDescription = BSString();
}

QLArgument::~QLArgument()
{
}

QLClass::QLClass(QLSourceFile *pSourceFile, const BSString &strName,
                 const BSString &strPlainName, const BSString &strDefinition,
                 const BSClassRecord *pRecord)
    : QLIndexableBase(pSourceFile, 'c', strName, strName),
      strPlainName(strPlainName),
      strDefinition(strDefinition),
      ParentNames(true),
      cParents(0),
      pParent(nullptr),
      cChildren(0),
      cMembers(0)
{
    // A pseudo-SOM class is named by its file comment.
    if (pRecord == &tClass)
        UseCodeName();
    pSourceFile->Classes.Append(this);
}

void QLClass::ReleasePageTexts()
{
    QLDeclBase::ReleasePageTexts();
    strDefinition = BSString();
}

QLSomClass::QLSomClass(QLSourceFile *pSourceFile, const BSString &strClassName,
                       const BSString &strPrefix)
    : QLClass(pSourceFile, strClassName, strClassName, SOM_CLASS_TEXT, &tClass),
      strPrefix(strPrefix)
{
    strComment = SOM_CLASS_TEXT;
    strDescription = SOM_CLASS_TEXT;
}

// ---------------------------------------------------------------------------
// Categories and source files
// ---------------------------------------------------------------------------

QLCategory::QLCategory(const BSString &strName, QLCategory *pParent,
                       QLSourceFile *pSourceFile, const BSString &strDescription)
    : QLBase(pSourceFile->run, strName),
      ulIndex(++run.cCategories),
      pParent(pParent),
      cSubcategories(0),
      cItems(0),
      cAllItems(0)
{
    NameCategoryPage(strOutputFile, ulIndex);
    strLink.reserve(strOutputFile.length() + strHTMLName.length() + 17);
    strLink += "<a href=\"";
    strLink += strOutputFile;
    strLink += "\">";
    strLink += strHTMLName.c_str();   // up to a zero byte, as printed
    strLink += "</A>";
    strComment = strDescription;
    FormatComment(run, this->strDescription, strDescription);

    if (pParent)
    {
        pParent->Subcategories.Append(this);
        pParent->cSubcategories++;
    }
}

ULONG QLCategory::QueryDescendantCount() const
{
    ULONG c = 0;
    std::vector<const QLCategory *> Pending{ this };
    while (!Pending.empty())
    {
        const QLCategory *p = Pending.back();
        Pending.pop_back();
        for (QLCategory *pSub : p->Subcategories)
        {
            ++c;
            Pending.push_back(pSub);
        }
    }
    return c;
}

BSString QLCategory::QueryPath() const
{
    // Built when it is needed, from the top level down, rather than kept
    // with every category: a path D levels deep would keep D * D links.
    std::vector<const QLCategory *> Levels;
    for (const QLCategory *p = this; p; p = p->pParent)
        Levels.push_back(p);
    BSString strLinks;
    for (auto it = Levels.rbegin(); it != Levels.rend(); ++it)
    {
        if (it != Levels.rbegin())
            strLinks += " | ";
        strLinks += (*it)->strLink;
    }
    return strLinks;
}


// ---------------------------------------------------------------------------
// Comparisons
// ---------------------------------------------------------------------------

int CompareEntities(void *pEntityA, void *pEntityB, void *)
{
    // QLBase's operator< and operator== in one walk over the names: the
    // sorts call this for every comparison they make.
    const char *pcsz1 = static_cast<const QLBase *>(pEntityA)->strName.c_str();
    const char *pcsz2 = static_cast<const QLBase *>(pEntityB)->strName.c_str();
    const unsigned char *p1 = (const unsigned char *)pcsz1, *p2 = (const unsigned char *)pcsz2;
    while (*p1 && LowerAscii(*p1) == LowerAscii(*p2))
    {
        ++p1;
        ++p2;
    }
    if (LowerAscii(*p1) < LowerAscii(*p2))
        return -1;
    // equal but for case all the way: only identical names are equal
    return (!*p1 && !*p2 && !strcmp(pcsz1, pcsz2)) ? 0 : 1;
}

// Where no two names are equal but for case, every correct sort gives the
// order of listQuickSort, so a plain sort over the names stands in for it
// (the list's quicksort scheme spends many comparisons on lists that are
// nearly in order, as lists of numbered names often are). Names equal but
// for case are left to the scheme, whose order among them counts.
void SortEntitiesByName(void **ppItems, ULONG cItems)
{
    if (!ppItems || cItems < 2)
        return;
    // the names in lower case, one after the other, each ended by a zero
    std::string strKeys;
    struct Item
    {
        size_t ofsKey;
        void *pEntity;
    };
    std::vector<Item> Items;
    Items.reserve(cItems);
    for (ULONG n = 0; n < cItems; ++n)
    {
        Items.push_back({strKeys.size(), ppItems[n]});
        const BSString &strName = static_cast<const QLBase *>(ppItems[n])->strName;
        const char *pc = strName.c_str();
        for (size_t i = 0, cb = strName.length(); i < cb && pc[i]; ++i)
            strKeys.push_back((char)LowerAscii((unsigned char)pc[i]));
        strKeys.push_back('\0');
    }
    const char *pcszKeys = strKeys.c_str();
    auto Key = [pcszKeys](const Item &item) { return pcszKeys + item.ofsKey; };
    std::sort(Items.begin(), Items.end(),
              [&](const Item &a, const Item &b) { return strcmp(Key(a), Key(b)) < 0; });
    for (size_t i = 1; i < Items.size(); ++i)
        if (!strcmp(Key(Items[i - 1]), Key(Items[i])))
        {
            listQuickSortItems(ppItems, cItems, CompareEntities, nullptr);
            return;
        }
    for (ULONG n = 0; n < cItems; ++n)
        ppItems[n] = Items[n].pEntity;
}

int CompareEntries(void *pEntryA, void *pEntryB, void *)
{
    const QLChangeLogEntry &a = *static_cast<const QLChangeLogEntry *>(pEntryA);
    return a.Compare(*static_cast<const QLChangeLogEntry *>(pEntryB));
}
