// Starting the replacer over inside one process: a run after fettleReset
// behaves exactly as the first run of a fresh process.
#ifndef FETTLE_RESET_H
#define FETTLE_RESET_H

// Returns all of the replacer's run state to its start: frees the mask, the
// search and the replacement string, clears all four modes and the count of
// replacements, marks the search table as not filled and lets the rewrites
// forget the folder they last opened. The buffer that ProcessFile reads
// through is kept: every file fills it anew before it is read.
//
// Whoever adds process-wide run state to the replacer resets it here.
void fettleReset(void);

#endif
