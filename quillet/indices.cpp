// Index writer: "index.htm" with the links to the eight indices, the
// indices of categories, source files, declarations, functions, classes,
// defines, changes and reviews, and (from the categories index) the page of
// every category.
#include "quillet/indices.h"

#include "quillet/changes.h"
#include "quillet/model.h"
#include "quillet/pages.h"
#include "quillet/webpages.h"

// The tail shared by most index files: rule, footer, link back to the main
// index, end of the document.
// The head of an index page: the converter's attributes, the title and the
// heading that opens the body.
static void WriteIndexHead(FILE *pFile, const char *pcszAttributes, const char *pcszTitle,
                           const char *pcszHeading, const char *pcszName)
{
    fprintf(pFile, "<html %s>\n<head>\n<title>%s</title>\n", pcszAttributes, pcszTitle);
    if (G_fWebPages)
        WebPageStart(pFile, nullptr, pcszName);
    else
        fputs("</head>\n<body>", pFile);
    fprintf(pFile, "\n<h2>%s</h2>\n", pcszHeading);
}

static void WriteIndexTail(FILE *pFile)
{
    fputs("\n<p><hr>", pFile);
    WriteFooter(pFile);
    fputs("\n<br>\n<a href=\"index.htm\">[Index]</A> ", pFile);
    fputs("\n</body>\n</html>", pFile);
}

// Opens HTML/<name>, runs pfnWrite on it and closes it; an index that
// cannot be created is reported and skipped (the categories index with
// the category pages it would write).
static void WriteIndexFile(const char *pcszName, void (*pfnWrite)(FILE *))
{
    PagePathText strPath(pcszName);
    FILE *pFile = TheOutput().OpenOutputFile(strPath.c_str(), true);
    if (!pFile)
        return;
    pfnWrite(pFile);
    TheOutput().CloseOutputFile(pFile, strPath.c_str());
}

static void WriteMainIndex(FILE *pFile)
{
    WriteIndexHead(pFile, "NOSUBLINKS=index", "Main Index", "Indices:", "index.htm");
    fprintf(pFile, "<ul><li><a href=\"%s\">Index of categories</A>\n", "index1.htm");
    fprintf(pFile, "<p><li><a href=\"%s\">Index of source files</A>\n", "index2.htm");
    fputs("<p><li>Declarations indices:\n", pFile);
    fprintf(pFile, "<ul><li><a href=\"%s\">All declarations</A>\n", "index3.htm");
    fprintf(pFile, "<li><a href=\"%s\">Functions only</A>\n", "index4.htm");
    fprintf(pFile, "<li><a href=\"%s\">Class hierarchy</A>\n", "index5.htm");
    fprintf(pFile, "<li><a href=\"%s\">Other definitions</A>\n", "index6.htm");
    fputs("</UL><BR><LI>Change logs:\n", pFile);
    fprintf(pFile, "<UL><LI><A HREF=\"%s\">All changes by version/date</A>\n", "index7.htm");
    fputs("</UL>\n", pFile);
    fputs("<BR><LI>Reviews:\n", pFile);
    fprintf(pFile, "<UL><LI><A HREF=\"%s\">All reviews by version/date</A>\n", "index8.htm");
    fputs("</UL>\n</UL>\n", pFile);
    fputs("\n<p><hr>", pFile);
    WriteFooter(pFile);
    fputs("\n</body>\n</html>", pFile);
}

void WriteCategoryList(FILE *pFile, QLCategory *pParent)
{
    QLList<QLCategory> &List = pParent ? pParent->Subcategories : G_TopCategories;
    List.SortByName();
    if (!pParent)
        fputs("\n<ul>", pFile);
    for (QLCategory *pCat : List)
    {
        if (!pParent)
        {
            PutTexts(pFile, {"\n<li><a href=\"", pCat->strOutputFile.c_str(), "\">",
                             pCat->cSubcategories ? "@" : "", pCat->strHTMLName.c_str(),
                             "</A> ("});
            PutUnsigned(pFile, pCat->cAllItems);
            fputs(" items)", pFile);
        }
        pCat->WriteHTML();
        WriteCategoryList(pFile, pCat);
    }
    if (!pParent)
        fputs("\n</ul>", pFile);
}

static void WriteCategoriesIndex(FILE *pFile)
{
    WriteIndexHead(pFile, "NOSUBLINKS=index WIDTH=30%", "Categories Index", "Index of Categories", "index1.htm");
    WriteCategoryList(pFile, nullptr);
    WriteIndexTail(pFile);
}

static void WriteFilesIndex(FILE *pFile)
{
    WriteIndexHead(pFile, "NOSUBLINKS=index SUBLINKS=f WIDTH=30%", "Files Index",
                   "Index of All Source Files", "index2.htm");
    // in the order the files were found, not sorted
    for (QLSourceFile *pFile2 : G_SourceFiles)
        if (pFile2->IsDocumented())
            PutTexts(pFile, {"\n<br><a href=\"", pFile2->strOutputFile.c_str(), "\">",
                             pFile2->strFullPath.c_str(), "</A>"});
    WriteIndexTail(pFile);
}

static void WriteCompleteIndex(FILE *pFile)
{
    WriteIndexHead(pFile, "WIDTH=30%", "Complete Index", "Complete Index of All Declarations", "index3.htm");
    G_Declarations.SortByName();
    for (QLDeclBase *pDecl : G_Declarations)
        if (pDecl->IsA(QLIndexableBase::tClass))
            PutTexts(pFile, {"\n<br><a href=\"", pDecl->strOutputFile.c_str(), "\">",
                             pDecl->strHTMLName.c_str(), "</A> (",
                             pDecl->pSourceFile->strFullPath.c_str(), ")"});
    WriteIndexTail(pFile);
}

// One line per item of a list of declarations, sorted by name.
template <class T>
static void WriteNameList(FILE *pFile, QLList<T> &List)
{
    List.SortByName();
    for (T *pDecl : List)
        PutTexts(pFile, {"\n<br><a href=\"", pDecl->strOutputFile.c_str(), "\">",
                         pDecl->strHTMLName.c_str(), "</A>"});
}

static void WriteFunctionsIndex(FILE *pFile)
{
    WriteIndexHead(pFile, "WIDTH=30%", "Functions Index", "Index of All Functions", "index4.htm");
    WriteNameList(pFile, G_Functions);
    WriteIndexTail(pFile);
}

static void WriteClassesIndex(FILE *pFile)
{
    WriteIndexHead(pFile, "WIDTH=30%", "Class Hierarchy", "Hierarchy of All Classes", "index5.htm");
    fputs("<ul>", pFile);
    G_Classes.SortByName();
    // roots are the classes that name no parent at all
    for (QLClass *pClass : G_Classes)
        if (!pClass->cParents)
        {
            WriteClassItem(pFile, pClass, nullptr);
            WriteDescendants(pFile, pClass, nullptr);
        }
    fputs("\n</ul>\n<hr>", pFile);
    WriteFooter(pFile);
    fputs("\n<br>\n<a href=\"index.htm\">[Index]</A> ", pFile);
    fputs("\n</body>\n</html>", pFile);
}

static void WriteDefinitionsIndex(FILE *pFile)
{
    WriteIndexHead(pFile, "WIDTH=30%", "Other Definitions Index", "Index of Definitions:", "index6.htm");
    WriteNameList(pFile, G_Defines);
    WriteIndexTail(pFile);
}

// The literals of a version-grouped entry index; the two indices differ
// only in the case of their tags.
struct EntryIndexTexts
{
    const char *pcszGroupOpen;   // with the version
    const char *pcszGroupClose;  // between groups
    const char *pcszLastClose;   // after the last group
};

// Walks a sorted entry list and writes one group per version.
template <class T>
static void WriteEntryGroups(FILE *pFile, QLList<T> &List, const EntryIndexTexts &Texts)
{
    List.Sort(CompareEntries);
    const QLVersion *pCurrent = nullptr;
    for (T *pEntry : List)
    {
        if (!pCurrent || !(pEntry->version == *pCurrent))
        {
            if (pCurrent)
                fputs(Texts.pcszGroupClose, pFile);
            WriteVersion(pFile, Texts.pcszGroupOpen, pEntry->version);
            pCurrent = &pEntry->version;
        }
        fputs("\n<LI>", pFile);
        pEntry->WriteHTML(pFile);
    }
    if (pCurrent)
        fputs(Texts.pcszLastClose, pFile);
}

static void WriteChangesIndex(FILE *pFile)
{
    static const EntryIndexTexts Texts = { "\n<dt><b>V%d.%d.%d</b>: \n<dd><ul>",
                                           "\n</ul>", "\n</UL>" };
    WriteIndexHead(pFile, "WIDTH=30%", "Index of All Changes by Date",
                   "Index of All Changes By Date", "index7.htm");
    fputs("\n\n<dl>", pFile);
    WriteEntryGroups(pFile, G_ChangeLogEntries, Texts);
    fputs("\n</DL><P><HR>", pFile);
    WriteFooter(pFile);
    fputs("\n<BR>\n<A HREF=\"index.htm\">[Index]</A> ", pFile);
    fputs("\n</BODY>\n</HTML>", pFile);
}

static void WriteReviewsIndex(FILE *pFile)
{
    static const EntryIndexTexts Texts = { "\n<DT><B>V%d.%d.%d</B>: \n<DD><UL>",
                                           "\n</UL>", "\n</ul>" };
    fprintf(pFile, "<HTML WIDTH=30%c>\n<HEAD>\n<TITLE>Index of All Reviews by Date</TITLE>\n", '%');
    if (G_fWebPages)
        WebPageStart(pFile, nullptr, "index8.htm");
    else
        fputs("</HEAD>\n<BODY>", pFile);
    fputs("\n<H2>Index of All Reviews By Date</H2>\n", pFile);
    fputs("\n\n<DL>", pFile);
    WriteEntryGroups(pFile, G_Reviews, Texts);
    fputs("\n</dl><p><hr>", pFile);
    WriteFooter(pFile);
    fputs("\n<br>\n<a href=\"index.htm\">[Index]</A> ", pFile);
    fputs("\n</body>\n</html>", pFile);
}

// The index files in the order they are written; the categories index,
// which writes the category pages, comes last.
static const struct
{
    const char *pcszName;
    void (*pfnWrite)(FILE *);
} INDEX_FILES[] = {
    {"index.htm", WriteMainIndex},      {"index2.htm", WriteFilesIndex},
    {"index4.htm", WriteFunctionsIndex}, {"index5.htm", WriteClassesIndex},
    {"index6.htm", WriteDefinitionsIndex}, {"index3.htm", WriteCompleteIndex},
    {"index7.htm", WriteChangesIndex},   {"index8.htm", WriteReviewsIndex},
    {"index1.htm", WriteCategoriesIndex},
};

void WriteIndices()
{
    if (G_ulVerbosity >= 1)
        TheOutput().OutputPrintf(false, "Writing global indices\n");
    for (const auto &Index : INDEX_FILES)
    {
        if (Index.pfnWrite == WriteCategoriesIndex && G_ulVerbosity >= 1)
            TheOutput().OutputPrintf(false, "Writing categories\n");
        WriteIndexFile(Index.pcszName, Index.pfnWrite);
    }
    if (G_ulVerbosity >= 1)
        TheOutput().OutputPrintf(false, "Done!\n");
}

void ForeseeIndices()
{
    for (const auto &Index : INDEX_FILES)
        TheOutput().ForeseeOutputFile(PagePath(Index.pcszName).c_str());
    for (QLCategory *pCat : G_Categories)
        TheOutput().ForeseeOutputFile(PagePath(pCat->strOutputFile).c_str());
}
