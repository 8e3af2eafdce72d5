// Source file analysis: loading a source file, walking its block comments
// and handing each tagged comment to the handler for its kind (category,
// glossary entry, file comment, declaration). The walk itself is made of
// QLSourceFile operations declared in quillet/model.h; this header adds the
// name lookups the walk uses.
#ifndef QUILLET_ANALYSIS_H
#define QUILLET_ANALYSIS_H

#include "strings/bsstring.h"

class QLCategory;
class QLSourceFile;

// The first entry of G_SourceFiles whose strName equals strName exactly, or
// null. Entries appended since the last call are taken into account; the
// lookup does not walk the list.
QLSourceFile *FindSourceFileByName(const BSString &strName);

// The first direct subcategory of pParent (of G_TopCategories for a null
// pParent) whose strName equals strName exactly, or null. Found through
// G_Categories, which holds every category in order of creation.
QLCategory *FindCategoryByName(QLCategory *pParent, const BSString &strName);

// Forgets what the two lookups have indexed; for callers that empty the
// global lists and start over.
void ResetAnalysisLookups();

// Frees the raw comment texts (strComment) of every file, category and
// declaration (declarations keep none but the fixed text of a pseudo-SOM
// class). Nothing after the analysis reads them; the pages and the change
// log are made from the formatted descriptions.
void ReleaseRawComments();

#endif
