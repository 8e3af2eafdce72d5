// Index writer of the documenter: the main index "index.htm", the eight
// index pages "index1.htm" to "index8.htm", and, through the categories
// index, the page of every category.
#ifndef QUILLET_INDICES_H
#define QUILLET_INDICES_H

#include <cstdio>

class QLCategory;
class QuilletRun;

// Writes all index files into the directory HTML; called once after every
// source file's WriteHTML. An index that cannot be created is reported and
// skipped.
void WriteIndices(QuilletRun &run);

// Foresees (ForeseeOutputFile) the index files and the category pages.
void ForeseeIndices(QuilletRun &run);

// Writes the category list of the categories index for a parent category
// (null: the top-level categories, as links) and the pages of all
// categories below it, depth first, siblings in name order.
void WriteCategoryList(QuilletRun &run, FILE *pFile, QLCategory *pParent);

#endif
