// The class bodies of a source text, read once, and the walk that asks
// for the classes around its tagged comments.
#include "quillet/scopes.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "quillet/ctext.h"
#include "quillet/run.h"

void RememberClassWithBody(QuilletRun &run, const std::string &strName)
{
    if (!strName.empty())
        run.ClassesWithBody.insert(strName);
}

bool IsClassWithBody(const QuilletRun &run, const BSString &strName)
{
    return run.ClassesWithBody.count(std::string(strName.c_str(), strName.length())) != 0;
}

// ---------------------------------------------------------------------------
// The map
// ---------------------------------------------------------------------------

// The position behind the "*/" that closes a comment whose text starts at
// ul, or cb.
static size_t CommentEnd(const char *p, size_t cb, size_t ul)
{
    while (ul < cb)
    {
        const char *pStar = (const char *)memchr(p + ul, '*', cb - ul);
        if (!pStar)
            break;
        ul = (size_t)(pStar - p) + 1;
        if (ul < cb && p[ul] == '/')
            return ul + 1;
    }
    return cb;
}

// The preprocessor directive of the line that starts at ul ("if", "else",
// ...), or empty when the line is no directive; *pulEnd receives the end
// of the line, continuation lines included.
static std::string Directive(const char *p, size_t cb, size_t ul, size_t *pulEnd)
{
    size_t i = ul;
    while (i < cb && (p[i] == ' ' || p[i] == '\t'))
        ++i;
    std::string strWord;
    if (i < cb && p[i] == '#')
    {
        ++i;
        while (i < cb && (p[i] == ' ' || p[i] == '\t'))
            ++i;
        while (i < cb && ctext::IsIdentChar(p[i]))
            strWord += p[i++];
        if (strWord.empty())
            strWord = "#";
    }
    // the line, with its continuations and comments
    while (i < cb && p[i] != '\n')
    {
        if (p[i] == '\\' && i + 1 < cb && p[i + 1] == '\n')
            i += 2;
        else if (p[i] == '/' && i + 1 < cb && p[i + 1] == '*')
            i = CommentEnd(p, cb, i + 2);
        else
            ++i;
    }
    *pulEnd = i;
    return strWord;
}

// The line behind the "#endif" that closes the conditional whose branch
// ends at ul (an "#else" or "#elif" line), with nested ones skipped.
static size_t SkipToEndif(const char *p, size_t cb, size_t ul)
{
    int cDepth = 0;
    while (ul < cb)
    {
        size_t ulEnd;
        std::string strWord = Directive(p, cb, ul, &ulEnd);
        if (strWord.compare(0, 2, "if") == 0)
            ++cDepth;
        else if (strWord == "endif" && cDepth-- == 0)
            return ulEnd;
        ul = ulEnd < cb ? ulEnd + 1 : cb;
    }
    return cb;
}

// Whether the first ";", "{" or "}" from ul on (comments and literals
// skipped) is a "}", or none comes: the body that closed before ul ends no
// declaration of its own.
static bool ClosedByBrace(const char *p, size_t cb, size_t ul)
{
    while (ul < cb)
    {
        char c = p[ul];
        if (c == ';' || c == '{')
            return false;
        if (c == '}')
            return true;
        if (c == '/' && ul + 1 < cb && p[ul + 1] == '/')
            while (ul < cb && p[ul] != '\n')
                ++ul;
        else if (c == '/' && ul + 1 < cb && p[ul + 1] == '*')
            ul = CommentEnd(p, cb, ul + 2);
        else if (c == '"' || (c == '\'' && !ctext::IsDigitSeparator(p, ul)))
            ul = ctext::SkipLiteral(p, cb, ul);
        else
            ++ul;
    }
    return true;
}

namespace {

// The characters that mean something to the map; all others are passed
// over.
struct SpecialChars
{
    bool a[256];
};

constexpr SpecialChars MakeSpecialChars()
{
    SpecialChars Table{};
    for (const char *p = "\n/\"'{};csu"; *p; ++p)
        Table.a[(unsigned char)*p] = true;
    return Table;
}

constexpr SpecialChars s_Special = MakeSpecialChars();

}   // namespace

ScopeMap::ScopeMap(QuilletRun &run, const char *p, size_t cb)
{
    std::vector<size_t> Open;   // indices of the bodies still open
    size_t ulHead = 0;          // where the text before the next "{" begins
    bool fKeyword = false;      // it holds "class", "struct" or "union"
    bool fLineStart = true;
    for (size_t ul = 0; ul < cb;)
    {
        if (!fLineStart)
            while (ul < cb && !s_Special.a[(unsigned char)p[ul]])
                ++ul;
        if (ul >= cb)
            break;
        char c = p[ul];
        if (fLineStart && (c == '#' || c == ' ' || c == '\t'))
        {
            size_t ulHash = ul;
            while (ulHash < cb && (p[ulHash] == ' ' || p[ulHash] == '\t'))
                ++ulHash;
            if (ulHash >= cb || p[ulHash] != '#')
            {
                fLineStart = false;
                ul = ulHash;
                continue;
            }
            size_t ulEnd;
            std::string strWord = Directive(p, cb, ul, &ulEnd);
            if (!strWord.empty())
            {
                if (strWord == "else" || strWord == "elif")
                    ulEnd = SkipToEndif(p, cb, ulEnd < cb ? ulEnd + 1 : cb);
                ul = ulEnd;
                continue;
            }
        }
        fLineStart = false;
        if (c == '\n')
            fLineStart = true;
        else if (c == '/' && ul + 1 < cb && p[ul + 1] == '/')
        {
            while (ul < cb && p[ul] != '\n')
                ++ul;
            continue;
        }
        else if (c == '/' && ul + 1 < cb && p[ul + 1] == '*')
        {
            ul = CommentEnd(p, cb, ul + 2);
            continue;
        }
        else if (c == '"' || (c == '\'' && !ctext::IsDigitSeparator(p, ul)))
        {
            ul = ctext::SkipLiteral(p, cb, ul);
            continue;
        }
        else if (ctext::IsIdentStart(c) && !(ul && ctext::IsIdentChar(p[ul - 1])))
        {
            // a word: only a head with a class keyword can open a class
            size_t ulWord = ul;
            while (ul < cb && ctext::IsIdentChar(p[ul]))
                ++ul;
            size_t cbWord = ul - ulWord;
            if ((cbWord == 5 && (memcmp(p + ulWord, "class", 5) == 0
                                 || memcmp(p + ulWord, "union", 5) == 0))
                || (cbWord == 6 && memcmp(p + ulWord, "struct", 6) == 0))
                fKeyword = true;
            continue;
        }
        else if (c == ';')
        {
            ulHead = ul + 1;
            fKeyword = false;
        }
        else if (c == '{')
        {
            Scope s{ul, ctext::npos, Open.empty() ? -1L : (long)Open.back(), false, {}, -1L};
            if (fKeyword)
            {
                std::string strHead = ctext::BlankComments(p + ulHead, ul - ulHead);
                strHead.erase(0, ctext::DeclarationStart(strHead.data(), strHead.size()));
                s.fClass = ctext::ReadClassHeadName(strHead, &s.strName);
            }
            Open.push_back(_Scopes.size());
            _Scopes.push_back(std::move(s));
            ulHead = ul + 1;
            fKeyword = false;
        }
        else if (c == '}')
        {
            if (!Open.empty())
            {
                Scope &s = _Scopes[Open.back()];
                s.ulClose = ul;
                // a class body ends its declaration: one that a "}" follows
                // (not a ";") is no class
                if (s.fClass && ClosedByBrace(p, cb, ul + 1))
                    s.fClass = false;
                Open.pop_back();
            }
            ulHead = ul + 1;
            fKeyword = false;
        }
        ++ul;
    }

    // Bodies that never close hold nothing: each body's parent becomes the
    // closed body around it, and each knows the closed named class around
    // it, so that deep nesting is walked in steps of what counts.
    for (size_t i = 0; i < _Scopes.size(); ++i)
    {
        Scope &s = _Scopes[i];
        if (s.lParent >= 0 && _Scopes[s.lParent].ulClose == ctext::npos)
            s.lParent = _Scopes[s.lParent].lParent;
        s.lClassUp = s.lParent < 0 || IsNamedClass(s.lParent) ? s.lParent
                                                                : _Scopes[s.lParent].lClassUp;
    }

    // the classes met, as the walk names them
    for (size_t i = 0; i < _Scopes.size(); ++i)
    {
        if (!_Scopes[i].fClass || _Scopes[i].strName.empty() || _Scopes[i].ulClose == ctext::npos)
            continue;
        std::vector<std::string> Names = ClassesAt(_Scopes[i].ulOpen + 1, 0, false);
        std::string strName;
        for (const std::string &str : Names)
            strName += (strName.empty() ? "" : "::") + str;
        RememberClassWithBody(run, strName);
    }
}

std::vector<std::string> ScopeMap::ClassesAt(size_t ulPos, size_t ulFrom, bool fSkipFirst) const
{
    auto Before = [](const Scope &s, size_t ul) { return s.ulOpen < ul; };
    auto Holds = [&](long l) {
        return _Scopes[l].ulClose != ctext::npos && _Scopes[l].ulClose >= ulPos;
    };
    // the last body that opens before the position, then out to the
    // innermost closed one that holds it
    long l = (long)(std::lower_bound(_Scopes.begin(), _Scopes.end(), ulPos, Before)
                    - _Scopes.begin()) - 1;
    while (l >= 0 && _Scopes[l].ulOpen >= ulFrom && !Holds(l))
        l = _Scopes[l].lParent;
    if (l < 0 || _Scopes[l].ulOpen < ulFrom)
        return std::vector<std::string>();
    // the outermost body from ulFrom on that holds it: the first body
    // there, when that one holds it
    long lOutermost = -1;
    if (fSkipFirst)
    {
        lOutermost = (long)(std::lower_bound(_Scopes.begin(), _Scopes.end(), ulFrom, Before)
                            - _Scopes.begin());
        if (lOutermost > l || !Holds(lOutermost))
            for (lOutermost = l; _Scopes[lOutermost].lParent >= 0
                                 && _Scopes[_Scopes[lOutermost].lParent].ulOpen >= ulFrom;)
                lOutermost = _Scopes[lOutermost].lParent;
    }
    std::vector<std::string> Names;
    for (long c = IsNamedClass(l) ? l : _Scopes[l].lClassUp; c >= 0 && _Scopes[c].ulOpen >= ulFrom;
         c = _Scopes[c].lClassUp)
        if (c != lOutermost)
            Names.push_back(_Scopes[c].strName);
    std::reverse(Names.begin(), Names.end());
    return Names;
}

// ---------------------------------------------------------------------------
// The walk
// ---------------------------------------------------------------------------

ScopeWalk::ScopeWalk(QuilletRun &run, const ScopeMap *pMap, const char *pcszText, size_t cb)
    : _run(run), _pPrev(run.Walk.pScopes), _pMap(pMap), _pcszText(pcszText), _pcszTextEnd(pcszText + cb),
      _ulOffset(0)
{
    run.Walk.pScopes = this;
}

ScopeWalk::ScopeWalk(QuilletRun &run, const char *pcszCopy, size_t cb,
                     const char *pcszOriginal)
    : _run(run), _pPrev(run.Walk.pScopes), _pMap(nullptr), _pcszText(pcszCopy), _pcszTextEnd(pcszCopy + cb),
      _ulOffset(0)
{
    // a copy of a stretch of the text walked now: its positions are that
    // text's, from where the stretch began
    if (_pPrev && _pPrev->_pMap && pcszOriginal >= _pPrev->_pcszText
        && pcszOriginal <= _pPrev->_pcszTextEnd)
    {
        _pMap = _pPrev->_pMap;
        _ulOffset = _pPrev->_ulOffset + (size_t)(pcszOriginal - _pPrev->_pcszText);
    }
    run.Walk.pScopes = this;
}

ScopeWalk::~ScopeWalk()
{
    _run.Walk.pScopes = _pPrev;
}

bool ScopeWalk::IsActiveFor(const QuilletRun &run, const char *pcszText)
{
    return run.Walk.pScopes && run.Walk.pScopes->_pcszText == pcszText && run.Walk.pScopes->_pMap;
}

std::vector<std::string> ScopesAt(const QuilletRun &run, const char *pcsz, bool fInClassText)
{
    const ScopeWalk *pWalk = run.Walk.pScopes;
    if (!pWalk || !pWalk->_pMap || pcsz < pWalk->_pcszText || pcsz > pWalk->_pcszTextEnd)
        return std::vector<std::string>();
    size_t ulPos = pWalk->_ulOffset + (size_t)(pcsz - pWalk->_pcszText);
    return pWalk->_pMap->ClassesAt(ulPos, fInClassText ? pWalk->_ulOffset : 0, fInClassText);
}
