// Pages for today's browsers (-S): the additions to the page frame, the
// search index and the files written beside the pages.
#include "quillet/webpages.h"

#include <cstdlib>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "lib/dosfile.h"
#include "lib/host.h"
#include "quillet/model.h"
#include "quillet/pages.h"
#include "quillet/run.h"
#include "webassets.h"

// The search index, filled as the pages are written. The entries are kept
// as parallel texts, the way the search script reads them: one kind letter
// per entry, the names without their parameter lists, the parameter lists,
// the page files (without ".htm"; the last three one line per entry), and
// runs of entries that share a source file, as pairs of the first entry's
// number and the file's number in Files (-1 for none).
struct SearchIndex
{
    size_t cEntries = 0;
    std::string strKinds;
    std::string strNames;
    std::string strParams;
    std::string strPages;
    std::vector<long> Runs;
    long lRunFile = -2;
    std::vector<const QLSourceFile *> Files;
    std::unordered_map<const QLSourceFile *, long> FileNumbers;
};

void FreeRunPart(SearchIndex *p)
{
    delete p;
}

namespace {

// What the search page and the body class call each kind of page.
struct PageKind
{
    char cLetter;          // in the search index
    const char *pcszClass; // class of <BODY>
};

PageKind KindOf(QLBase *pEntity)
{
    if (pEntity->IsA(QLFunction::tClass))
        return {'f', "ql-function"};
    if (pEntity->IsA(QLClass::tClass))
        return {'c', "ql-class"};
    if (pEntity->IsA(QLDefine::tClass))
        return {'d', "ql-define"};
    if (pEntity->IsA(QLEnumeration::tClass))
        return {'e', "ql-enumeration"};
    if (pEntity->IsA(QLTypedef::tClass))
        return {'t', "ql-typedef"};
    if (pEntity->IsA(QLGlossary::tClass))
        return {'g', "ql-glossary"};
    if (pEntity->IsA(QLSourceFile::tClass))
        return {'s', "ql-file"};
    if (pEntity->IsA(QLCategory::tClass))
        return {'a', "ql-category"};
    return {'u', "ql-declaration"};
}

// A name on one line of the index: line ends and other control characters
// become blanks.
void AppendLine(std::string &str, const char *p, size_t cb)
{
    for (size_t i = 0; i < cb; ++i)
        str += (unsigned char)p[i] < 0x20 ? ' ' : p[i];
    str += '\n';
}

// Where a function's parameter list begins in its shown name: after the
// last place of the identifier before the "(" that matches the closing ")"
// at the end, so that "operator()" and "X::operator()(int)" keep their
// "operator()". The length of the name if there is no list.
size_t ParamStart(const QLFunction *pFunc)
{
    std::string_view Name(pFunc->strName.c_str(), pFunc->strName.length());
    std::string_view Ident(pFunc->strIdentifier.c_str(), pFunc->strIdentifier.length());
    size_t ulOpen = Name.size();
    if (!Name.empty() && Name.back() == ')')
    {
        int iDepth = 0;
        for (size_t i = Name.size(); i-- > 0;)
        {
            if (Name[i] == ')')
                ++iDepth;
            else if (Name[i] == '(' && --iDepth == 0)
            {
                ulOpen = i;
                break;
            }
        }
    }
    size_t ulIdent = Ident.empty() ? std::string_view::npos : Name.rfind(Ident, ulOpen);
    if (ulIdent != std::string_view::npos)
        return ulIdent + Ident.size();
    return ulOpen;
}

void NoteEntry(QLBase *pEntity, char cKind)
{
    QuilletRun &run = pEntity->run;
    if (!run.pSearchIndex)
        run.pSearchIndex.reset(new SearchIndex);
    SearchIndex &Index = *run.pSearchIndex;
    const QLSourceFile *pFile = nullptr;
    if (cKind == 's')
        pFile = static_cast<QLSourceFile *>(pEntity);
    else if (pEntity->IsA(QLDeclBase::tClass))
        pFile = pEntity->pSourceFile;
    long lFile = -1;
    if (pFile)
    {
        auto Found = Index.FileNumbers.emplace(pFile, (long)Index.Files.size());
        if (Found.second)
            Index.Files.push_back(pFile);
        lFile = Found.first->second;
    }
    if (lFile != Index.lRunFile)
    {
        Index.Runs.push_back((long)Index.cEntries);
        Index.Runs.push_back(lFile);
        Index.lRunFile = lFile;
    }
    Index.strKinds += cKind;
    const BSString &strName = pEntity->strName;
    size_t cchName = cKind == 'f' ? ParamStart(static_cast<QLFunction *>(pEntity))
                                  : strName.length();
    AppendLine(Index.strNames, strName.c_str(), cchName);
    AppendLine(Index.strParams, strName.c_str() + cchName, strName.length() - cchName);
    // ".htm" is left out where it is the only period: every page has it,
    // and the index is read whole by the search page.
    const BSString &strPage = pEntity->strOutputFile;
    size_t cchPage = strPage.length();
    const char *pcszPeriod = strchr(strPage.c_str(), '.');
    if (cchPage > 4 && pcszPeriod == strPage.c_str() + cchPage - 4 && !strcmp(pcszPeriod, ".htm"))
        cchPage -= 4;
    AppendLine(Index.strPages, strPage.c_str(), cchPage);
    ++Index.cEntries;
}

// The navigation line: the start page, the indices, the search page and
// the search box (a plain form that opens the search page with ?q=).
const struct
{
    const char *pcszFile;
    const char *pcszText;
} NAV_LINKS[] = {
    {"index.htm", "Start"},       {"index1.htm", "Categories"},  {"index2.htm", "Files"},
    {"index3.htm", "Declarations"}, {"index4.htm", "Functions"}, {"index5.htm", "Classes"},
    {"index6.htm", "Definitions"}, {"index7.htm", "Changes"},    {"index8.htm", "Reviews"},
    {"search.htm", "Search"},
};

void WriteNavigation(FILE *pFile, const char *pcszCurrent)
{
    fputs("\n<nav class=\"ql-top\">", pFile);
    for (const auto &Link : NAV_LINKS)
    {
        bool fHere = pcszCurrent && !strcmp(pcszCurrent, Link.pcszFile);
        PutTexts(pFile, {&Link == NAV_LINKS ? "<a href=\"" : " <a href=\"", Link.pcszFile,
                         fHere ? "\" class=\"ql-here\">" : "\">", Link.pcszText, "</a>"});
    }
    fputs("\n<form class=\"ql-search\" action=\"search.htm\" method=\"get\">"
          "<input type=\"search\" name=\"q\" placeholder=\"Search names\""
          " aria-label=\"Search names\"></form></nav>",
          pFile);
}

// The breadcrumb of a declaration or category page: the category path, top
// down, the class of a member function, then the page's own name.
void WriteBreadcrumb(FILE *pFile, QLBase *pEntity)
{
    std::vector<const QLCategory *> Levels;
    const QLCategory *pCategory = pEntity->IsA(QLCategory::tClass)
                                      ? static_cast<QLCategory *>(pEntity)->pParent
                                      : pEntity->pCategory;
    for (const QLCategory *p = pCategory; p; p = p->pParent)
        Levels.push_back(p);
    const QLClass *pClass = pEntity->IsA(QLFunction::tClass)
                                ? static_cast<QLFunction *>(pEntity)->pClass
                                : nullptr;
    fputs("\n<nav class=\"ql-path\">", pFile);
    for (auto it = Levels.rbegin(); it != Levels.rend(); ++it)
    {
        fwrite((*it)->strLink.c_str(), 1, (*it)->strLink.length(), pFile);
        fputs(" <span>&gt;</span> ", pFile);
    }
    if (pClass)
        PutTexts(pFile, {"<a href=\"", pClass->strOutputFile.c_str(), "\">",
                         pClass->strHTMLName.c_str(), "</a> <span>&gt;</span> "});
    PutTexts(pFile, {"<b>", pEntity->strHTMLName.c_str(), "</b></nav>"});
}

// A text as a JavaScript string literal. Bytes from 0x80 on stay as they
// are: the script is read in the encoding of the search page, which is
// that of the pages, so names show as the pages show them.
void AppendScriptString(std::string &strOut, const std::string &str)
{
    static const char HEX[] = "0123456789abcdef";
    strOut += '"';
    for (char c : str)
    {
        unsigned char uc = (unsigned char)c;
        if (c == '"' || c == '\\')
        {
            strOut += '\\';
            strOut += c;
        }
        else if (c == '\n')
            strOut += "\\n";
        else if (uc < 0x20 || uc == 0x7f)
        {
            strOut += "\\x";
            strOut += HEX[uc >> 4];
            strOut += HEX[uc & 15];
        }
        else if (c == '<')
            // keeps "</script>" out of the text wherever it is read
            strOut += "\\x3c";
        else
            strOut += c;
    }
    strOut += '"';
}

void WriteOutputText(QuilletRun &run, const char *pcszName, const void *pData, size_t cb)
{
    PagePathText strPath(pcszName);
    FILE *pFile = run.Output.OpenOutputFile(strPath.c_str());
    if (!pFile)
        return;
    fwrite(pData, 1, cb, pFile);
    run.Output.CloseOutputFile(pFile, strPath.c_str());
}

} // namespace

void WebEnable(QuilletRun &run, const char *pcszStylesheet)
{
    run.fWebPages = TRUE;
    run.fUserStylesheet = pcszStylesheet && *pcszStylesheet;
    run.strUserStylesheet.clear();
    if (!run.fUserStylesheet)
        return;
    PSZ pContent = nullptr;
    ULONG cb = 0;
    APIRET arc = run.Fs().LoadFile(hostPathToFs(pcszStylesheet).c_str(), &pContent, &cb);
    if (arc != NO_ERROR)
    {
        std::string strContext = std::string("doshLoadFile (stylesheet \"") + pcszStylesheet + "\")";
        throw Excpt((int)arc, strContext.c_str());
    }
    run.strUserStylesheet.assign(pContent, cb);
    free(pContent);
}

void WebPageStart(FILE *pFile, QLBase *pEntity, const char *pcszIndexName)
{
    PageKind Kind = pEntity ? KindOf(pEntity) : PageKind{0, "ql-index"};
    PutTexts(pFile, {"<LINK rel=\"stylesheet\" type=\"text/css\" href=\"quillet.css\">\n"
                     "</head>\n<body class=\"", Kind.pcszClass, "\">"});
    WriteNavigation(pFile, pcszIndexName);
    if (!pEntity)
        return;
    if (Kind.cLetter != 's')
        WriteBreadcrumb(pFile, pEntity);
    if (Kind.cLetter != 's' || static_cast<QLSourceFile *>(pEntity)->IsDocumented())
        NoteEntry(pEntity, Kind.cLetter);
}

std::string WebSearchIndexText(const QuilletRun &run)
{
    const SearchIndex Empty;
    const SearchIndex &Index = run.pSearchIndex ? *run.pSearchIndex : Empty;
    std::string str;
    str.reserve(Index.strNames.size() + Index.strParams.size() + Index.strPages.size()
                + Index.cEntries + 256);
    str += "// The search index of these pages, written by quillet -S.\nquilletIndex(";
    AppendScriptString(str, Index.strKinds);
    str += ",\n";
    // the line texts without their last line end
    auto AppendLines = [&](const std::string &strLines) {
        AppendScriptString(str, strLines.empty() ? strLines
                                                 : strLines.substr(0, strLines.size() - 1));
        str += ",\n";
    };
    AppendLines(Index.strNames);
    AppendLines(Index.strParams);
    AppendLines(Index.strPages);
    str += '[';
    for (size_t i = 0; i < Index.Files.size(); ++i)
    {
        if (i)
            str += ',';
        const BSString &strPath = Index.Files[i]->strFullPath;
        AppendScriptString(str, std::string(strPath.c_str(), strPath.length()));
    }
    str += "],\n[";
    for (size_t i = 0; i < Index.Runs.size(); ++i)
    {
        if (i)
            str += ',';
        str += std::to_string(Index.Runs[i]);
    }
    str += "]);\n";
    return str;
}

void WriteWebFiles(QuilletRun &run)
{
    if (run.fUserStylesheet)
        WriteOutputText(run, "quillet.css", run.strUserStylesheet.data(), run.strUserStylesheet.size());
    else
        WriteOutputText(run, "quillet.css", WEB_STYLESHEET, WEB_STYLESHEET_SIZE);
    WriteOutputText(run, "search.htm", WEB_SEARCH_PAGE, WEB_SEARCH_PAGE_SIZE);
    WriteOutputText(run, "search.js", WEB_SEARCH_SCRIPT, WEB_SEARCH_SCRIPT_SIZE);
    std::string strIndex = WebSearchIndexText(run);
    WriteOutputText(run, "searchidx.js", strIndex.data(), strIndex.size());
}
