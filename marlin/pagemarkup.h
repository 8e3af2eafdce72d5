// The documenter's page markup: besides the dialect, every page quillet
// writes carries <!DOCTYPE>, <META> and <FONT>...</FONT>, and with quillet -S
// also <LINK>, <FORM>, <INPUT> and <NAV> blocks; pages may carry <SCRIPT>.
// With -d these are known tags without output (<NAV> and <SCRIPT> are
// skipped with their content), so that a run on quillet's pages warns only
// about real faults; the IPF text is the same as without them.
#ifndef MARLIN_PAGEMARKUP_H
#define MARLIN_PAGEMARKUP_H

#include "lib/types.h"
#include "marlin/tags.h"

// The node of a page-markup tag name (compared without regard to case, as
// the tag table does), null for any other name. Known to FindTag only while
// the run's fKnowPageMarkup is set.
const TAGNODE *FindPageMarkupTag(PCSZ pcszName);

#endif
