// Page writer: the frame of every entity page and the bodies of source
// files, categories and declarations. Pages are composed with formatted
// writes into the streams of the output writer (quillet/output.h).
#include "quillet/pages.h"

#include <cctype>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "lib/convstr.h"
#include "lib/host.h"
#include "quillet/changes.h"
#include "quillet/format.h"
#include "quillet/model.h"
#include "quillet/prototypes.h"
#include "quillet/run.h"
#include "quillet/webpages.h"
#include "version.h"

// Turns the run's entities into HTML pages. The Foresee functions only announce page names to the
// output writer, in the order of writing; QLBase::WriteHTML later opens an entity's page, writes
// the shared frame and leaves type name, attributes and body to overridden methods. Typedefs,
// defines, functions and classes write their own part first and end in QLDeclBase::WriteHTMLBody,
// which adds description and history. Raw source code goes through PutCode, which escapes it,
// while descriptions and the strHTMLName texts are written as stored and must already be HTML.
const char G_pcszOutputDir[] = "HTML";

BSString PagePath(const BSString &strFile)
{
    // The temporary lives until the end of the full expression, so its text is still there while
    // the BSString is made from it.
    return BSString(PagePathText(strFile).c_str());
}

// Joins folder and file name in the fixed buffer if they fit, otherwise in _strLong. The length is
// passed in, so pFile needs no NUL at its end. _psz points into this object and is good only as
// long as the object lives.
PagePathText::PagePathText(const char *pFile, size_t cbFile)
{
    const size_t cbDir = sizeof(G_pcszOutputDir) - 1;
    char *p = _ach;
    // The comparison is >= because the NUL needs a byte too: "HTML/xi001.htm" is 4 + 1 + 9 = 14
    // characters and takes 15 bytes.
    if (cbDir + 1 + cbFile >= sizeof(_ach))
    {
        _strLong.reserve(cbDir + 1 + cbFile);
        _strLong.assign(G_pcszOutputDir, cbDir);
        _strLong += '/';
        _strLong.append(pFile, cbFile);
        _psz = _strLong.c_str();
        return;
    }
    memcpy(p, G_pcszOutputDir, cbDir);
    p[cbDir] = '/';
    memcpy(p + cbDir + 1, pFile, cbFile);
    p[cbDir + 1 + cbFile] = '\0';
    _psz = _ach;
}

// Foresees one page by its entity's page name.
static void ForeseePage(QuilletRun &run, const QLBase *pEntity, std::string &strPath)
{
    // strPath belongs to the caller and is overwritten here, so a loop over many pages can reuse
    // one buffer.
    strPath.assign(G_pcszOutputDir);
    strPath += '/';
    strPath.append(pEntity->strOutputFile.c_str(), pEntity->strOutputFile.length());
    run.Output.ForeseeOutputFile(strPath.c_str());
}

// The pages of one file in the order they are written: the file's, its
// declarations', then its classes' (the class pages join their files'
// declarations only when the class hierarchies are resolved, at the end of
// each file's list).
template <class Classes>
static void ForeseeFilePages(QuilletRun &run, const QLSourceFile *pFile, const Classes &List,
                             std::string &strPath)
{
    ForeseePage(run, pFile, strPath);
    for (const QLDeclBase *pDecl : pFile->Declarations)
        ForeseePage(run, pDecl, strPath);
    // List may hold classes of other files, as it does when ForeseeAnalysedPages passes a whole
    // tail of the run's classes; the test on pSourceFile keeps those out.
    for (const QLClass *pClass : List)
        if (pClass->pSourceFile == pFile)
            ForeseePage(run, pClass, strPath);
}

// Announces the pages of all source files at once. The expected number is given before the first
// page is named, and it counts the categories too, although no category page is named here.
void ForeseePages(QuilletRun &run)
{
    run.Output.ExpectForeseenOutputs(run.SourceFiles.Count() + run.Declarations.Count() + run.Classes.Count()
                          + run.Categories.Count() + 16);
    // Grouping the classes by file once saves a search through the whole class list for every
    // source file. Within a file they keep the order of run.Classes.
    std::unordered_map<const QLSourceFile *, std::vector<const QLClass *>> ClassesOf;
    for (const QLClass *pClass : run.Classes)
        ClassesOf[pClass->pSourceFile].push_back(pClass);
    std::string strPath;
    // Stands in for the list of a file without classes, so that both branches of the choice below
    // refer to an existing vector and nothing is copied.
    const std::vector<const QLClass *> None;
    for (QLSourceFile *pFile : run.SourceFiles)
    {
        auto it = ClassesOf.find(pFile);
        ForeseeFilePages(run, pFile, it != ClassesOf.end() ? it->second : None, strPath);
    }
}

// Announces the pages of a single file and, unlike ForeseePages, also asks the writer to create
// what has been foreseen. Classes before index ulFirstClass are not looked at, so the caller must
// pass an index no higher than that of the file's first class.
void ForeseeAnalysedPages(QuilletRun &run, const QLSourceFile *pFile, ULONG ulFirstClass)
{
    std::vector<const QLClass *> Classes;
    for (ULONG ul = ulFirstClass; ul < run.Classes.Count(); ++ul)
        Classes.push_back(run.Classes.At(ul));
    std::string strPath;
    ForeseeFilePages(run, pFile, Classes, strPath);
    run.Output.CreateForeseenOutputs();
}

void PutUnsigned(FILE *pFile, unsigned long ulValue, int cchMin)
{
    char sz[STRX_DECIMAL_MAX];
    // The returned end pointer gives the length, so the digits are written without relying on a
    // NUL after them. cchMin pads with zeros: 7 with a minimum of 3 gives "007".
    char *pEnd = strxFormatInteger((int64_t)ulValue, sz, cchMin);
    fwrite(sz, 1, (size_t)(pEnd - sz), pFile);
}

void WriteFooter(FILE *pFile)
{
    // Every page has the line, put together here without a format.
    static constexpr char szCreated[] = "<FONT SIZE=-1><I>Created ";
    static constexpr char szUsing[] = " using quillet " TOOLS_VERSION_TEXT "</I></FONT>\n";
    ULONG ulYear, ulMonth, ulDay;
    hostLocalDate(&ulYear, &ulMonth, &ulDay);
    // Room for both fixed texts and three numbers of the greatest length. The sizeof values
    // include two NULs, which are not copied: the line is written by its length.
    char szLine[sizeof(szCreated) + sizeof(szUsing) + 3 * STRX_DECIMAL_MAX];
    char *p = szLine;
    memcpy(p, szCreated, sizeof(szCreated) - 1);
    p += sizeof(szCreated) - 1;
    p = strxFormatInteger((int64_t)ulYear, p, 4);
    *p++ = '-';
    // Month and day are padded to two digits, so the ninth of March comes out as 03-09 after the
    // year.
    p = strxFormatInteger((int64_t)ulMonth, p, 2);
    *p++ = '-';
    p = strxFormatInteger((int64_t)ulDay, p, 2);
    memcpy(p, szUsing, sizeof(szUsing) - 1);
    p += sizeof(szUsing) - 1;
    fwrite(szLine, 1, (size_t)(p - szLine), pFile);
}

// Writes a text of the source code (up to its first NUL, as fputs) in its
// HTML form, EscapeCode's.
static void PutCode(FILE *pFile, const BSString &strCode)
{
    // EscapeCode changes its argument in place, so it gets a copy. The entity's own string stays
    // raw, which matters where the same text is written twice, as a function's arguments are.
    BSString strHTML(strCode);
    EscapeCode(strHTML);
    fputs(strHTML.c_str(), pFile);
}

// ---------------------------------------------------------------------------
// Page frame, common to all entities
// ---------------------------------------------------------------------------

void QLBase::WriteHTML()
{
    PagePathText strPath(strOutputFile);
    if (run.ulVerbosity >= 2)
        run.Output.OutputPrintf(false, "Writing file \"%s\"\n", strPath.c_str());
    // A source file's page must be known to be writable before the pages
    // of its declarations are written from its body.
    FILE *pFile = run.Output.OpenOutputFile(strPath.c_str(), IsA(QLSourceFile::tClass));
    // Without a stream the entity is skipped before its texts are touched.
    if (!pFile)
        return;
    // Comes before the first write, because the name, description and body written below are read
    // from the entity's texts.
    LinkPageTexts();

    // the title, twice: the type name with a capital, a space and the name
    const char *pcszType = QueryTypeName();
    auto PutTitle = [&]()
    {
        // For "function" and a_one the title is "Function a_one". An empty type name must skip
        // this part, since pcszType + 1 would then point past the terminating NUL.
        if (*pcszType)
        {
            fputc(toupper((unsigned char)*pcszType), pFile);
            fputs(pcszType + 1, pFile);
        }
        fputc(' ', pFile);
        fputs(strHTMLName.c_str(), pFile);
    };

    PutTexts(pFile, {"\n<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2//EN\">\n<html ",
                     QueryHTMLAttributes(), ">\n<head>\n<title>"});
    PutTitle();
    fputs("\n</title>\n"
          "<META http-equiv=\"Content-Type\" content=\"text/html; charset=cp850\">\n",
          pFile);
    // With web pages on, WebPageStart takes the place of the text that closes the head and opens
    // the body, so it has to bring the page to the same point, ready for the heading.
    if (run.fWebPages)
        WebPageStart(pFile, this);
    else
        fputs("</head>\n<body>", pFile);
    fputs("\n<h2>", pFile);
    PutTitle();
    fputs("</h2>", pFile);
    // The overridable part of the page. Most entities replace only the body inside it; the
    // glossary entry replaces it as a whole.
    WriteHTMLDescription(pFile);
    fputs("\n<p><hr>", pFile);
    WriteFooter(pFile);
    fputs("\n<br>\n<a href=\"index.htm\">[Index]</A> ", pFile);
    fputs("\n</body>\n</html>", pFile);
    run.Output.CloseOutputFile(pFile, strPath.c_str());
}

const char *QLBase::QueryHTMLAttributes()
{
    return "GROUP=1 NOSUBLINKS=0 XPOS=10% WIDTH=30%";
}

const char *QLBase::QueryTypeName()
{
    return "unknown";
}

void QLBase::WriteHTMLDescription(FILE *pFile)
{
    if (pCategory)
    {
        // the links of the category's levels, top down, built from the
        // parents here rather than kept with each category
        fputs("\n<b>Category:</b> ", pFile);
        // The walk goes from the category up to its topmost parent, so the levels are collected
        // innermost first and written in reverse: for Low below Top, Levels is Low, Top and the
        // page shows "Top | Low". It ends only at a category without a parent, so the parent links
        // must not form a circle.
        std::vector<const QLCategory *> Levels;
        for (const QLCategory *p = pCategory; p; p = p->pParent)
            Levels.push_back(p);
        for (auto it = Levels.rbegin(); it != Levels.rend(); ++it)
        {
            if (it != Levels.rbegin())
                fputs(" | ", pFile);
            fwrite((*it)->strLink.c_str(), 1, (*it)->strLink.length(), pFile);
        }
        fputs("\n<br>", pFile);
    }
    if (pSourceFile)
        pSourceFile->WriteFileInfo(pFile);
    WriteHTMLBody(pFile);
}

// ---------------------------------------------------------------------------
// Declarations
// ---------------------------------------------------------------------------

const char *QLDeclBase::QueryHTMLAttributes()
{
    return "GROUP=2 NOSUBLINKS=0 NOSUBLINKS=ctg XPOS=30% WIDTH=70%";
}

// Description and history, the common end of every declaration page.
void QLDeclBase::WriteHTMLBody(FILE *pFile)
{
    if (strDescription.length())
        PutTexts(pFile, {"\n<p><b>Description:</b>\n<p>", strDescription.c_str()});

    // Sorts the entity's own list in place, so the new order remains after the page is written.
    ChangeLogs.Sort(CompareEntries);
    if (ChangeLogs.IsEmpty())
        return;
    fputs("\n<p><b>History:</b>\n<ul>", pFile);
    for (QLChangeLogEntry *pEntry : ChangeLogs)
    {
        WriteVersion(pFile, "\n<li><b>V%d.%d.%d</b>", pEntry->version);
        // Year 0 stands for an entry without a date; such an entry shows its version alone.
        if (pEntry->date.ulYear)
            WriteDate(pFile, " (%04d-%02d-%02d)", pEntry->date);
        if (pEntry->fAdded)
        {
            if (pEntry->pDecl == this)
                fputs(": added", pFile);
            else if (pEntry->pSourceFile)
                // the file's own "added" entry, taken over by this item
                PutTexts(pFile, {": file \"", pEntry->pSourceFile->strHTMLName.c_str(), "\" added"});
            else
                continue;
        }
        else
            fputs(": changed", pFile);
        if (pEntry->strAuthor.length())
            PutTexts(pFile, {" by <I>", pEntry->strAuthor.c_str(), "</I>"});
        // Author and text go out unescaped, so they must be stored as HTML.
        if (pEntry->strText.length())
            PutTexts(pFile, {":\n<br>", pEntry->strText.c_str()});
    }
    fputs("\n</ul>", pFile);
}

const char *QLTypedef::QueryTypeName()
{
    return "typedef";
}

// The declaration of the typedef, the structure's name linked to its page.
void QLTypedef::WriteHTMLBody(FILE *pFile)
{
    if (strDeclaration.length())
    {
        fputs("\n<p><b>Definition:</b>\n<pre>", pFile);
        const char *pcsz = strDeclaration.c_str();
        // The position counts characters of the raw declaration, and npos means there is no name
        // to link.
        ULONG ulName = ulClassNamePos;
        ULONG cbName = pClass ? pClass->strPlainName.length() : 0;
        // The declaration is cut into three pieces around the name. In "typedef struct Shape S;"
        // the name starts at 15 and is 5 long, giving 0 to 15, the link, and 20 to 23. If the name
        // would reach beyond the end, the whole text is written without a link.
        if (pClass && ulName != BSString::npos && ulName + cbName <= strDeclaration.length())
        {
            // Each piece is escaped by itself. Escaping the whole declaration first could lengthen
            // the text before the name and make ulName point to the wrong place.
            PutCode(pFile, BSString(pcsz, pcsz + ulName));
            PutTexts(pFile, {"<a href=\"", pClass->strOutputFile.c_str(), "\">"});
            PutCode(pFile, pClass->strPlainName);
            fputs("</A>", pFile);
            PutCode(pFile, BSString(pcsz + ulName + cbName, pcsz + strDeclaration.length()));
        }
        else
            PutCode(pFile, strDeclaration);
        fputs("</pre>", pFile);
    }
    QLDeclBase::WriteHTMLBody(pFile);
}

const char *QLDefine::QueryTypeName()
{
    return "define";
}

void QLDefine::WriteHTMLBody(FILE *pFile)
{
    // A macro with parameters or a value, such as A_MAX with 3, is shown as a definition; one with
    // neither has only its name to show.
    if (strMacroParams.length() || strValue.length())
        WriteMacroDefinition(pFile, this);
    else
    {
        fputs("\n\n<p><pre>", pFile);
        PutCode(pFile, strIdentifier);
        fputs("</pre>", pFile);
    }
    QLDeclBase::WriteHTMLBody(pFile);
}

const char *QLGlossary::QueryTypeName()
{
    return "glossary entry";
}

// Replaces the whole description rather than the body, so a glossary page has no category line,
// file information or history, just the text.
void QLGlossary::WriteHTMLDescription(FILE *pFile)
{
    PutTexts(pFile, {"\n", strDescription.c_str()});
}

const char *QLFunction::QueryTypeName()
{
    return "function";
}

void WriteFunctionList(FILE *pFile, const char *pcszLabel,
                       const std::vector<QLFunction *> &Functions)
{
    // An empty list writes nothing, not even the label, so callers can pass their result
    // unchecked.
    if (Functions.empty())
        return;
    PutTexts(pFile, {"\n<p><b>", pcszLabel, "</b><ul>\n"});
    for (QLFunction *pFunc : Functions)
        PutTexts(pFile, {"<li><a href=\"", pFunc->strOutputFile.c_str(), "\">",
                         pFunc->strHTMLName.c_str(), "</A>"});
    fputs("\n</ul>", pFile);
}

void QLFunction::WriteHTMLBody(FILE *pFile)
{
    // The prototype: one argument per line, continuation lines indented
    // to stand below the first argument.
    fputs("\n\n<pre>", pFile);
    // (the indentation counts the characters of the code, not of its HTML)
    if (strReturnRaw.length())
    {
        PutCode(pFile, strReturnRaw);
        fputc(' ', pFile);
    }
    PutCode(pFile, strIdentifier);
    fputc('(', pFile);
    // The 2 stands for the space after the return type and the opening parenthesis: "int a_one("
    // is 3 + 5 + 2 = 10 characters, so later arguments start in column 10, counted from 0.
    std::vector<char> achIndent(strIdentifier.length() + strReturnRaw.length() + 2, ' ');
    for (auto it = Arguments.begin(); it != Arguments.end();)
    {
        QLArgument *pArg = *it;
        // A ready display text takes precedence; type and name are joined only when there is none.
        // The parameter list below makes the same choice, so both places show an argument alike.
        if (pArg->strDisplay.length())
            PutCode(pFile, pArg->strDisplay);
        else
        {
            PutCode(pFile, pArg->strType);
            fputc(' ', pFile);
            PutCode(pFile, pArg->strName);
        }
        // The iterator moves on here and not in the loop head, so that the comma and the indented
        // new line are written only when another argument follows.
        if (++it != Arguments.end())
        {
            fputs(",\n", pFile);
            fwrite(achIndent.data(), 1, achIndent.size(), pFile);
        }
    }
    fputs(")", pFile);
    if (strQualifiers.length())
    {
        fputc(' ', pFile);
        PutCode(pFile, strQualifiers);
    }
    fputs("</pre>\n", pFile);

    if (!Arguments.IsEmpty())
    {
        fputs("\n<p><b>Parameters:</b><dl>\n", pFile);
        for (QLArgument *pArg : Arguments)
        {
            fputs("<dt><CODE>", pFile);
            if (pArg->strDisplay.length())
                PutCode(pFile, pArg->strDisplay);
            else
            {
                PutCode(pFile, pArg->strType);
                fputc(' ', pFile);
                PutCode(pFile, pArg->strName);
            }
            fputs("</CODE>\n", pFile);
            // An argument without a description still has its entry above; only the explanation is
            // left out.
            if (pArg->strDescription.length())
                PutTexts(pFile, {"<dd>", pArg->strDescription.c_str(), "\n"});
        }
        fputs("\n</dl>", pFile);
    }

    if (pClass)
    {
        PutTexts(pFile, {"\n<p><B>Member of:</B> <a href=\"", pClass->strOutputFile.c_str(),
                         "\">", pClass->strHTMLName.c_str(), "</A>"});
        // Both queries fill the same vector, so the overrides must be written before the second
        // query runs.
        std::vector<QLFunction *> List;
        QueryOverrides(List);
        WriteFunctionList(pFile, "Overrides:", List);
        QueryOverriddenBy(List);
        WriteFunctionList(pFile, "Overridden by:", List);
    }

    else if (fUntaggedClass)
    {
        // the class has no page to link to
        BSString strClass(strClassName);
        // Works on a copy because the replacement is made in place and strClassName should stay
        // raw.
        ReplaceEntities(strClass);
        PutTexts(pFile, {"\n<p><B>Member of:</B> ", strClass.c_str()});
    }

    if (strReturn.length())
    {
        fputs("\n<p><b>Returns:</b> <CODE>", pFile);
        PutCode(pFile, strReturn);
        fputs("</CODE>\n", pFile);
    }

    QLDeclBase::WriteHTMLBody(pFile);
}

// ---------------------------------------------------------------------------
// Classes and their hierarchies
// ---------------------------------------------------------------------------

const char *QLClass::QueryTypeName()
{
    return "class";
}

void QLClass::WriteHTMLBody(FILE *pFile)
{
    // A class with neither parent nor children gets a plain paragraph instead of a tree with a
    // single item.
    if (pParent || cChildren)
    {
        fputs("<p><b>Class hierarchy:</b>\n", pFile);
        WriteClassHierarchy(pFile, this);
    }
    else
        fputs("\n<p>", pFile);

    // The definition is shown only for classes without documented members.
    if (cMembers)
    {
        fputs("<b>Members:</b>", pFile);
        for (QLFunction *pMember : Members)
            PutTexts(pFile, {"\n<br><a href=\"", pMember->strOutputFile.c_str(), "\">",
                             pMember->strHTMLName.c_str(), "</A>"});
    }
    else
        PutTexts(pFile, {"<b>Definition:</b>\n<pre>", strDefinition.c_str(), "</pre>"});

    QLDeclBase::WriteHTMLBody(pFile);
}

void WriteClassItem(FILE *pFile, QLClass *pClass, QLClass *pCurrent)
{
    // The class whose page is being written appears in bold, without a link to itself. The list
    // item is left open, so that a nested list of subclasses can follow inside it.
    if (pClass == pCurrent)
        PutTexts(pFile, {"\n<li><b>", pClass->strHTMLName.c_str(), "</b>"});
    else
        PutTexts(pFile, {"\n<li><a href=\"", pClass->strOutputFile.c_str(), "\">",
                         pClass->strHTMLName.c_str(), "</A>"});
    if (pClass->cChildren == 1)
        fputs(" (1 descendant)", pFile);
    else if (pClass->cChildren)
    {
        fputs(" (", pFile);
        PutUnsigned(pFile, pClass->cChildren);
        fputs(" descendants)", pFile);
    }
}

// The subclass trees are walked with an explicit stack, so that a long
// chain of derived classes cannot exhaust the call stack. Classes on the
// current path (Path) are listed but not descended into again: resolution
// accepts classes that name each other as parents.
static void WriteDescendantTree(FILE *pFile, QLClass *pClass, QLClass *pCurrent,
                                std::unordered_set<QLClass *> &Path)
{
    // One open list: the class whose children are being listed, and the next child to write.
    struct Frame
    {
        QLClass *pClass;
        QLList<QLClass>::iterator it;
    };
    // Returning here avoids an empty list. From this point on, each list opened has one frame on
    // the stack, and the frame's removal closes it.
    if (!pClass->cChildren)
        return;
    fputs("\n<ul>", pFile);
    std::vector<Frame> Stack{ { pClass, pClass->Children.begin() } };
    while (!Stack.empty())
    {
        Frame &Top = Stack.back();
        if (Top.it == Top.pClass->Children.end())
        {
            fputs("\n</ul>", pFile);
            // The bottom frame is the starting class, which the caller put into Path; it stays
            // there. Other classes leave Path once their children are done, so a class reached by
            // two separate branches is expanded in both.
            if (Stack.size() > 1)
                Path.erase(Top.pClass);
            Stack.pop_back();
            continue;
        }
        QLClass *pChild = *Top.it;
        // Must advance before the push below: growing the vector can move the frames, after which
        // Top no longer refers to a valid one.
        ++Top.it;
        WriteClassItem(pFile, pChild, pCurrent);
        // The insertion fails for a class already on the path. If A and B are each other's
        // children, a walk from A lists B, then A below it, and stops there.
        if (pChild->cChildren && Path.insert(pChild).second)
        {
            fputs("\n<ul>", pFile);
            Stack.push_back({ pChild, pChild->Children.begin() });
        }
    }
}

void WriteDescendants(FILE *pFile, QLClass *pClass, QLClass *pCurrent)
{
    // Path starts with pClass, so meeting it again further down lists it without expanding it. The
    // item of pClass itself is not written here.
    std::unordered_set<QLClass *> Path{ pClass };
    WriteDescendantTree(pFile, pClass, pCurrent, Path);
}

void WriteClassHierarchy(FILE *pFile, QLClass *pClass)
{
    // Ancestors from the topmost down to the parent, then the class itself;
    // the walk up stops where a class repeats.
    std::unordered_set<QLClass *> Path{ pClass };
    std::vector<QLClass *> Chain;
    // Inserting into Path both detects a repeated class and records the ancestors for the walk
    // down. If A and B name each other as parents, the chain for A is just B, because A is already
    // in the set.
    for (QLClass *p = pClass->pParent; p && Path.insert(p).second; p = p->pParent)
        Chain.push_back(p);
    std::vector<QLClass *> Ordered(Chain.rbegin(), Chain.rend());
    Ordered.push_back(pClass);

    // Each level opens a list inside the item before it and leaves it open. With ancestors A and B
    // above C, three lists are open when the descendants of C are written, and the last loop
    // closes the same number.
    for (QLClass *p : Ordered)
    {
        fputs("\n<ul>", pFile);
        WriteClassItem(pFile, p, pClass);
    }
    // Path still holds the ancestors, so a descendant that is also an ancestor is listed but not
    // expanded a second time.
    WriteDescendantTree(pFile, pClass, pClass, Path);
    for (size_t i = 0; i < Ordered.size(); i++)
        fputs("\n</ul>", pFile);
}

// ---------------------------------------------------------------------------
// Categories
// ---------------------------------------------------------------------------

const char *QLCategory::QueryHTMLAttributes()
{
    return "GROUP=1 NOSUBLINKS=0 XPOS=10% WIDTH=30%";
}

const char *QLCategory::QueryTypeName()
{
    return "category";
}

void QLCategory::WriteHTMLBody(FILE *pFile)
{
    if (strDescription.length())
        PutTexts(pFile, {"<b>Introduction:</b>\n<p>", strDescription.c_str(), "<p>"});

    if (cSubcategories)
    {
        // Sorts the category's own list in place. The declarations further down are not sorted
        // here and appear in the order their list has.
        Subcategories.SortByName();
        fputs("<b>Subcategories:</b>\n<ul>", pFile);
        for (QLCategory *pSub : Subcategories)
        {
            // The "@" before a name marks a subcategory that has subcategories of its own.
            PutTexts(pFile, {"\n<li><a href=\"", pSub->strOutputFile.c_str(), "\">",
                             pSub->cSubcategories ? "@" : "", pSub->strHTMLName.c_str(),
                             "</A> ("});
            PutUnsigned(pFile, pSub->cAllItems);
            fputs(" items)", pFile);
        }
        fputs("\n</ul>", pFile);
    }

    if (cItems)
        for (QLDeclBase *pDecl : Declarations)
            PutTexts(pFile, {"\n<a href=\"", pDecl->strOutputFile.c_str(), "\">",
                             pDecl->strHTMLName.c_str(), "</A><br>"});
}

