// One shared copy of each of the short texts that repeat from declaration
// to declaration: parameter types and names, return texts, parameter-type
// lists, class names, authors of change-log entries. Every holder shares
// the pool's buffer instead of a heap block of its own; copy-on-write keeps
// that safe, since a holder that changes its text first gets a private
// copy. Only texts that stay with the model to the end of the run belong
// here: the pool keeps each text it was given.
#ifndef QUILLET_TEXTPOOL_H
#define QUILLET_TEXTPOOL_H

#include "strings/bsstring.h"

class QuilletRun;

// Makes str share the run's pool's copy of its text, entering a copy of exactly
// the text's size when the text is new. An empty string stays as it is.
void PoolText(QuilletRun &run, BSString &str);

// The same for a text that only pages show and that is dropped once its
// page is written (a parameter's comment): str shares the copy of the
// file under analysis, whose pool goes with EndFileTexts, so that a text
// repeated within one file is held once and nothing stays behind its
// holders.
void PoolFileText(QuilletRun &run, BSString &str);
void EndFileTexts(QuilletRun &run);

// The number of distinct texts held (for tests).
unsigned long QueryPooledTextCount(const QuilletRun &run);

#endif
