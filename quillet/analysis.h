// Source file analysis: loading a source file, walking its block comments
// and handing each tagged comment to the handler for its kind (category,
// glossary entry, file comment, declaration). The walk itself is made of
// QLSourceFile operations declared in quillet/model.h and defined with the
// source file's other operations in quillet/analysis.cpp; this header
// adds the lookups the walk uses, defined there as well.
#ifndef QUILLET_ANALYSIS_H
#define QUILLET_ANALYSIS_H

#include "strings/bsstring.h"

class QLCategory;
class QLSourceFile;
class QuilletRun;

// The first entry of run.SourceFiles whose strName equals strName exactly, or
// null. Entries appended since the last call are taken into account; the
// lookup does not walk the list.
QLSourceFile *FindSourceFileByName(QuilletRun &run, const BSString &strName);

// The first direct subcategory of pParent (of run.TopCategories for a null
// pParent) whose strName equals strName exactly, or null. Found through
// run.Categories, which holds every category in order of creation.
QLCategory *FindCategoryByName(QuilletRun &run, QLCategory *pParent, const BSString &strName);

// Whether the file at strPath is one of run.SourceFiles as the file system
// knows it (the same file reached by another path). Each listed file is
// looked up once, when the first call after it was listed comes.
bool IsKnownSourceFile(QuilletRun &run, const BSString &strPath);

// Frees the raw comment texts (strComment) of every file, category and
// declaration (declarations keep none but the fixed text of a pseudo-SOM
// class). Nothing after the analysis reads them; the pages and the change
// log are made from the formatted descriptions.
void ReleaseRawComments(QuilletRun &run);

#endif
