// The class and structure bodies of a source text: which classes hold a
// place of it. A function defined in the body of a class without a tagged
// comment is still that class's member, and a class defined there is
// "Outer::Inner"; the comment walk asks this map for the classes around
// each tagged comment.
//
// The map reads the text once, the way a compiler groups it: comments,
// string and character literals and preprocessor lines are skipped, and
// of a conditional ("#if ... #else ... #endif") only the first branch
// counts, so that braces written once per branch are counted once. A brace
// that is never closed opens nothing.
#ifndef QUILLET_SCOPES_H
#define QUILLET_SCOPES_H

#include <cstddef>
#include <string>
#include <vector>

#include "strings/bsstring.h"

class QuilletRun;

class ScopeMap
{
public:
    // Reads the cb characters of the text at pcszText (which must stay
    // while the map is used); every class found with a body is also
    // remembered for IsClassWithBody.
    ScopeMap(QuilletRun &run, const char *pcszText, size_t cb);

    // The names of the named classes whose bodies hold the offset ulPos,
    // outermost first; only bodies that open at or behind ulFrom count.
    // With fSkipFirst, the outermost of these bodies (whatever it is) is
    // left out: it is the class whose own text is being walked.
    std::vector<std::string> ClassesAt(size_t ulPos, size_t ulFrom, bool fSkipFirst) const;

private:
    struct Scope
    {
        size_t ulOpen;
        size_t ulClose;     // npos: never closed
        long lParent;       // index of the enclosing body, or -1; once the
                            // text is read, of the enclosing closed one
        bool fClass;
        std::string strName;
        long lClassUp;      // index of the enclosing closed named class, or -1
    };
    bool IsNamedClass(long l) const { return _Scopes[l].fClass && !_Scopes[l].strName.empty(); }
    std::vector<Scope> _Scopes;   // in the order of their "{"
};

// The text walked by the comment walk: the map of a source file's text,
// and the copies of stretches of it (class texts) that are walked in turn.
// While one lives, ScopesAt answers for positions in that text.
class ScopeWalk
{
public:
    // The walk of a whole text of cb characters with its map.
    ScopeWalk(QuilletRun &run, const ScopeMap *pMap, const char *pcszText, size_t cb);
    // The walk of a copy (of cb characters) of a stretch of the text
    // walked now, which began at pcszOriginal.
    ScopeWalk(QuilletRun &run, const char *pcszCopy, size_t cb, const char *pcszOriginal);
    ~ScopeWalk();
    ScopeWalk(const ScopeWalk &) = delete;
    ScopeWalk &operator=(const ScopeWalk &) = delete;

    // Whether a walk of pcszText is under way (with a map).
    static bool IsActiveFor(const QuilletRun &run, const char *pcszText);

private:
    QuilletRun &_run;
    ScopeWalk *_pPrev;
    const ScopeMap *_pMap;
    const char *_pcszText;       // the text (or copy) of this walk
    const char *_pcszTextEnd;
    size_t _ulOffset;            // where it begins in the mapped text
    friend std::vector<std::string> ScopesAt(const QuilletRun &run, const char *pcsz,
                                             bool fInClassText);
};

// The classes around a position of the text being walked, outermost
// first. In a class text (fInClassText) the class itself is left out.
std::vector<std::string> ScopesAt(const QuilletRun &run, const char *pcsz, bool fInClassText);

// Whether some walk met the body of a class of this name (qualified as
// the walk names it, "Outer::Inner").
bool IsClassWithBody(const QuilletRun &run, const BSString &strName);

// Remembers a class with a body under a name of its own.
void RememberClassWithBody(QuilletRun &run, const std::string &strName);

#endif
