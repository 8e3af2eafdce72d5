// Links by the names people write (-l). A function is known here by its
// bare name (what stands between the last "::" of its qualified name and
// its parameter types) and by its class; one table from bare name to
// functions serves every text, so a text costs one walk over its bytes
// and a lookup per name written in the short forms.
#include "quillet/shortlinks.h"

#include <cctype>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "quillet/diagnostics.h"
#include "quillet/format.h"
#include "quillet/model.h"
#include "quillet/prototypes.h"
#include "quillet/run.h"

namespace
{

struct ShortName
{
    QLFunction *pFunction;
    std::string strClass;   // the qualifier before the bare name, or empty
};

typedef std::unordered_map<std::string, std::vector<ShortName>> ShortNameTable;

// A name that several functions share, met in the text of pOwner.
struct SharedName
{
    const QLBase *pOwner;
    std::string strText;
};

// The qualified name of a function: its name without the parameter types
// (and without the marks of PlainFunctionName).
std::string QualifiedName(const QLFunction *pFunction)
{
    std::string strName = PlainFunctionName(pFunction->strName);
    ULONG cbParams = pFunction->strParams.length();
    if (cbParams <= strName.size()
        && strName.compare(strName.size() - cbParams, cbParams, pFunction->strParams.c_str()) == 0)
        strName.resize(strName.size() - cbParams);
    return strName;
}

}   // namespace

// The run's table of bare names, made from its functions on first use, and
// the shared names met. These are reported once the pages are out: the
// texts are linked while the pages are written, and the page writer's
// progress comes out in its own time.
struct ShortLinkTable
{
    ShortNameTable Names;
    std::vector<SharedName> Shared;
};

void FreeRunPart(ShortLinkTable *p)
{
    delete p;
}

namespace
{

void BuildTable(QuilletRun &run, ShortNameTable &Table)
{
    for (QLFunction *pFunction : run.Functions)
    {
        std::string strQualified = QualifiedName(pFunction);
        size_t ulSep = strQualified.rfind("::");
        ShortName Entry{pFunction, ""};
        std::string strBare = strQualified;
        if (ulSep != std::string::npos)
        {
            Entry.strClass = strQualified.substr(0, ulSep);
            strBare = strQualified.substr(ulSep + 2);
        }
        if (!strBare.empty())
            Table[strBare].push_back(Entry);
    }
}

bool IsNameStart(char c)
{
    return isalpha((unsigned char)c) || c == '_';
}

bool IsNameChar(char c)
{
    return isalnum((unsigned char)c) || c == '_';
}

// Whether strLong ends with "::" and strPart ("ns::Outer::Inner" ends
// with "Inner" and with "Outer::Inner").
bool EndsWithPart(std::string_view strLong, std::string_view strPart)
{
    return strLong.size() > strPart.size() + 2
           && strLong.substr(strLong.size() - strPart.size()) == strPart
           && strLong.substr(strLong.size() - strPart.size() - 2, 2) == "::";
}

// Whether a link written as "strClass::name" means a function of the
// class of Entry: its qualifier, the last parts of it (a nested class
// named alone), the qualifier with namespaces in front (which the
// functions' names do not hold), or the class's name without template
// arguments.
bool ClassMatches(const ShortName &Entry, std::string_view strClass)
{
    std::string_view strOwn = Entry.strClass;
    if (strOwn.empty())
        return false;
    if (strOwn == strClass || EndsWithPart(strOwn, strClass) || EndsWithPart(strClass, strOwn))
        return true;
    const QLClass *pClass = Entry.pFunction->pClass;
    return pClass && std::string_view(pClass->strPlainName.c_str(), pClass->strPlainName.length())
                         == strClass;
}

// The function of the sorted functions index that comes first.
QLFunction *FirstInIndex(const std::vector<QLFunction *> &Functions)
{
    QLFunction *pFirst = Functions[0];
    for (QLFunction *p : Functions)
        if (CompareEntities(p, pFirst, nullptr) < 0)
            pFirst = p;
    return pFirst;
}

// The names of the candidates, for a diagnostic: "A(int)", "B::A()".
std::string CandidateList(const std::vector<QLFunction *> &Functions)
{
    std::string str;
    for (QLFunction *p : Functions)
    {
        if (!str.empty())
            str += ", ";
        str += '"';
        str.append(p->strName.c_str(), p->strName.length());
        str += '"';
    }
    return str;
}

// The function that a short name stands for, or null. strClass is empty
// for "name()". A name several functions share gives null and, with -W,
// a diagnostic.
QLFunction *Resolve(ShortLinkTable &Table, std::string_view strWritten, std::string_view strClass,
                    std::string_view strBare, const QLBase *pOwner)
{
    auto it = Table.Names.find(std::string(strBare));
    if (it == Table.Names.end())
        return nullptr;
    std::vector<QLFunction *> Candidates;
    const QLClass *pCommonClass = nullptr;
    std::string strCommonClass;
    bool fOneClass = !strClass.empty();
    for (const ShortName &Entry : it->second)
    {
        if (!strClass.empty() && !ClassMatches(Entry, strClass))
            continue;
        if (Candidates.empty())
        {
            pCommonClass = Entry.pFunction->pClass;
            strCommonClass = Entry.strClass;
        }
        else if (Entry.pFunction->pClass != pCommonClass || Entry.strClass != strCommonClass)
            fOneClass = false;
        Candidates.push_back(Entry.pFunction);
    }
    if (Candidates.empty())
        return nullptr;
    if (Candidates.size() == 1)
        return Candidates[0];
    // Overloads of one class, named with that class: the first of them.
    if (fOneClass)
        return FirstInIndex(Candidates);
    if (pOwner->run.fDiagnostics)
    {
        std::string strText = "\"" + std::string(strWritten) + "\" is not linked: "
                              + std::to_string(Candidates.size())
                              + " functions have that name: " + CandidateList(Candidates);
        Table.Shared.push_back(SharedName{pOwner, strText});
    }
    return nullptr;
}

// Whether the text at p starts with the tag pcszTag (letters in any case).
bool StartsWithTag(const char *p, const char *pEnd, const char *pcszTag)
{
    size_t cb = strlen(pcszTag);
    return (size_t)(pEnd - p) >= cb && strncasecmp(p, pcszTag, cb) == 0;
}

// Behind the tag that starts at p: behind the end of a link or an
// underlined name when it opens one (nothing in there is linked again),
// else behind the tag itself.
const char *SkipMarkup(const char *p, const char *pEnd)
{
    const char *pcszClose = nullptr;
    if (StartsWithTag(p, pEnd, "<a ") || StartsWithTag(p, pEnd, "<a\n"))
        pcszClose = "</a>";
    else if (StartsWithTag(p, pEnd, "<u>"))
        pcszClose = "</u>";
    if (pcszClose)
    {
        size_t cbClose = strlen(pcszClose);
        for (const char *q = p + 1; q + cbClose <= pEnd; ++q)
            if (*q == '<' && strncasecmp(q, pcszClose, cbClose) == 0)
                return q + cbClose;
        return pEnd;
    }
    const char *pClose = (const char *)memchr(p, '>', pEnd - p);
    return pClose ? pClose + 1 : pEnd;
}

// Reads a name at p: a letter or underscore and name characters; after a
// "::" also a destructor's "~". Returns its end, or p when there is none.
const char *ReadName(const char *p, const char *pEnd, bool fAfterScope)
{
    const char *q = p;
    if (fAfterScope && q < pEnd && *q == '~')
        ++q;
    if (q == pEnd || !IsNameStart(*q))
        return p;
    while (q < pEnd && IsNameChar(*q))
        ++q;
    return q;
}

} // namespace

void InsertShortLinks(BSString &strText, const QLBase *pOwner)
{
    QuilletRun &run = pOwner->run;
    if (!run.pShortLinks)
    {
        run.pShortLinks.reset(new ShortLinkTable);
        BuildTable(run, run.pShortLinks->Names);
    }
    ShortLinkTable &Table = *run.pShortLinks;
    if (Table.Names.empty() || strText.length() == 0)
        return;

    const char *pBegin = strText.c_str();
    const char *pEnd = pBegin + strText.length();
    std::string strOut;
    const char *pCopied = pBegin;
    bool fChanged = false;
    for (const char *p = pBegin; p < pEnd;)
    {
        if (*p == '<')
        {
            p = SkipMarkup(p, pEnd);
            continue;
        }
        if (!IsNameStart(*p) || (p > pBegin && (IsNameChar(p[-1]) || p[-1] == ':' || p[-1] == '~')))
        {
            ++p;
            continue;
        }
        // A name, any further "::name" parts, and perhaps "()".
        const char *pNameEnd = ReadName(p, pEnd, false);
        const char *pLastStart = p;
        while (pEnd - pNameEnd > 2 && pNameEnd[0] == ':' && pNameEnd[1] == ':')
        {
            const char *pNext = ReadName(pNameEnd + 2, pEnd, true);
            if (pNext == pNameEnd + 2)
                break;
            pLastStart = pNameEnd + 2;
            pNameEnd = pNext;
        }
        const char *pWrittenEnd = pNameEnd;
        bool fParens = pEnd - pNameEnd >= 2 && pNameEnd[0] == '(' && pNameEnd[1] == ')';
        if (fParens)
            pWrittenEnd += 2;
        bool fQualified = pLastStart != p;
        bool fEndsWord = pWrittenEnd == pEnd || (!IsNameChar(*pWrittenEnd) && *pWrittenEnd != ':');
        QLFunction *pTarget = nullptr;
        if (fEndsWord && (fQualified || fParens))
        {
            std::string_view strWritten(p, pWrittenEnd - p);
            std::string_view strClass =
                fQualified ? std::string_view(p, pLastStart - 2 - p) : std::string_view();
            std::string_view strBare(pLastStart, pNameEnd - pLastStart);
            pTarget = Resolve(Table, strWritten, strClass, strBare, pOwner);
        }
        if (!pTarget)
        {
            p = pNameEnd;
            continue;
        }
        if (!fChanged)
        {
            strOut.reserve(strText.length() + 64);
            fChanged = true;
        }
        strOut.append(pCopied, p - pCopied);
        BSString strWritten(p, pWrittenEnd);
        BSString strLink = pTarget == pOwner ? "<U>" + strWritten + "</U>"
                                             : LinkTo(pTarget->strOutputFile, strWritten);
        strOut.append(strLink.c_str(), strLink.length());
        p = pCopied = pWrittenEnd;
    }
    if (!fChanged)
        return;
    strOut.append(pCopied, pEnd - pCopied);
    strText.assign(strOut.data(), strOut.data() + strOut.size());
}

void ReportSharedShortNames(QuilletRun &run)
{
    if (!run.pShortLinks)
        return;
    for (const SharedName &Shared : run.pShortLinks->Shared)
        DiagReportAbout(run, Shared.pOwner, "%s", Shared.strText.c_str());
    run.pShortLinks->Shared.clear();
}
