// Pages for today's browsers (-S): every page links the stylesheet
// "quillet.css", starts with a navigation line (start page, indices, search
// page, a search box) and, for declarations and categories, a breadcrumb of
// their category path and class. Beside the pages come the stylesheet (ours,
// or a copy of the user's), the search page "search.htm", its script
// "search.js" and the search index "searchidx.js": every page written, in
// the order written, with its kind, name, page file and source file.
//
// The additions are markup that the converter skips with -d (<LINK> in the
// head, the <NAV> blocks with their content, a class on <BODY>), so the IPF
// text of the pages is the same with and without -S. Without -S nothing here
// is called: the page frame asks run.fWebPages first.
#ifndef QUILLET_WEBPAGES_H
#define QUILLET_WEBPAGES_H

#include <cstdio>
#include <string>

#include "lib/types.h"

class QLBase;
class QuilletRun;

// -S[<file>]: turns the additions on; with a file name, that file (read
// now, whole) is written as the stylesheet instead of ours. A file that
// cannot be read throws Excpt with its code.
void WebEnable(QuilletRun &run, const char *pcszStylesheet);

// Writes the end of a page's head and the start of its body: the stylesheet
// link, "</head>", "<body class=...>", the navigation line and, for an
// entity page, the breadcrumb; it notes the entity's page in the search
// index. pEntity is null for an index page; pcszIndexName then names the
// index file (for the navigation line's current entry).
void WebPageStart(FILE *pFile, QLBase *pEntity, const char *pcszIndexName = nullptr);

// Writes the stylesheet, the search page, its script and the search index
// into the output folder (after all pages).
void WriteWebFiles(QuilletRun &run);

// The search index as written to "searchidx.js", for the entries noted so
// far (one line of script; see webpages.cpp for its form).
std::string WebSearchIndexText(const QuilletRun &run);

#endif
