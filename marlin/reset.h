// Starting the converter over inside one process: a run after marlinReset
// behaves exactly as the first run of a fresh process.
#ifndef MARLIN_RESET_H
#define MARLIN_RESET_H

// Returns all of the converter's run state to its start: frees every
// article with its texts, the define table and the texts taken from
// defines, clears the message scratch and crash context, drops the phase
// hook, restores the entity growth bound and sets every setting and counter
// to its start value. The tag
// table is kept: it is built from constant data and holds nothing of a run.
//
// Whoever adds process-wide run state to the converter resets it here.
void marlinReset(void);

#endif
