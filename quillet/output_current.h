// The output writer of the run in progress, for the passes that do not yet
// get it from the run they belong to.
#ifndef QUILLET_OUTPUT_CURRENT_H
#define QUILLET_OUTPUT_CURRENT_H

#include "quillet/output.h"

QLOutput &TheOutput();
// Ends the writer of the run in progress (waiting for what is pending);
// the next TheOutput is a fresh one.
void ResetTheOutput();

#endif
