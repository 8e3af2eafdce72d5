// Starting the documenter over inside one process: a second run after
// quilletReset behaves exactly as the first run of a fresh process.
#ifndef QUILLET_RESET_H
#define QUILLET_RESET_H

// Returns all of the documenter's run state to its start: deletes every
// entity of the model (source files, categories, declarations, arguments,
// entries, include paths), empties the global lists, sets the counters to 0
// and the run settings to their defaults, and drops every lookup, index and
// cache built over the old model. Tables filled lazily from constant data
// (the entity-replacement pairs) are kept: they hold nothing of a run.
//
// Whoever adds process-wide run state to the documenter resets it here.
void quilletReset();

#endif
