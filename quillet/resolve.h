// Resolution after all source files have been read: parent classes and
// subclasses, member functions and overrides, and the automatic links
// between documented names in comments and class definitions.
//
// Also defined in resolve.cpp (declared with their classes in
// quillet/model.h): QLDeclBase::ResolveReferences and
// QLClass::ResolveReferences.
#ifndef QUILLET_RESOLVE_H
#define QUILLET_RESOLVE_H

#include "lib/types.h"
#include "strings/bsstring.h"

class QLClass;
class QuilletRun;

// Ties every class's parent names to classes (parent, subclasses, warnings
// for names not found) and appends the classes to the declaration lists.
void ResolveClassHierarchies(QuilletRun &run);

// Attaches member functions to their classes and finds, for each member,
// the members of its ancestor classes that it overrides.
void ResolveMethodTables(QuilletRun &run);

// The pass that turns the names of declarations and documented source
// files in every category, file and declaration comment and class
// definition into links. It shows its progress and marks the texts; each
// entity's texts are linked by its LinkPageTexts when its page is written,
// so that a text is held either unlinked or linked, never both at once,
// and only while its page needs it. The index of the keys is built at the
// end of the pass (unless only the change log is written) and kept in the
// run (QuilletRun::pLinkIndex) until the pages are written.
void ResolveCrossReferences(QuilletRun &run);

// The first class of run.Classes whose plain name or name is strName; null
// if there is none. Answered from a table of names, which is built again
// whenever the number of classes has changed since.
QLClass *FindClass(QuilletRun &run, const BSString &strName);

// The same links as InsertCrossLinks (quillet/format.h) puts into a text,
// found through one index of all reference keys instead of one search per
// declaration. The index is built on first use over the declarations and
// documented source files as they are then, and kept in the run.
void InsertCrossLinksIndexed(QuilletRun &run, BSString &strText, const BSString *pstrSelfName);

#endif
