// Links by the names people write (-l): "name()", "Class::name" and
// "Class::name()" in a comment link to the documented function of that
// name, where the name leaves no doubt which one it is.
//
// The pass runs on a text after the automatic links are in it and never
// looks inside a link or an underlined self name, so every link that the
// full reference keys give stays as it is and takes precedence.
#ifndef QUILLET_SHORTLINKS_H
#define QUILLET_SHORTLINKS_H

#include "lib/types.h"
#include "strings/bsstring.h"

class QLBase;
class QuilletRun;

// Links the short names in strText, the description of pOwner (whose own
// name is underlined rather than linked). A name that several functions
// share stays as it is; with -W it is noted for ReportSharedShortNames.
// The table of names is made from run.Functions on first use.
void InsertShortLinks(BSString &strText, const QLBase *pOwner);

// With -W, a diagnostic at the comment of each text for every name noted
// there that several functions share, naming them, in the order met.
// Called once the pages are written.
void ReportSharedShortNames(QuilletRun &run);

#endif
