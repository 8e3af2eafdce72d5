// The converter's console messages: every warning and error line with its
// prefix, and the phase that a fault is reported in.
#ifndef MARLIN_MESSAGES_H
#define MARLIN_MESSAGES_H

#include <cstddef>

#include "lib/types.h"

struct MarlinRun;

// Kinds of PrintMessage.
#define MSG_HTML_WARNING 1   // " HTML warning: "
#define MSG_ERROR 2          // " error: "

// Source text of every message prefix ("marlin (marlin line 12, ...)").
#define MARLIN_SOURCE "marlin"

// Prints a message of the run with this file's line number in its prefix.
#define MARLIN_MESSAGE(run, kind, function, ...) \
    PrintMessage((run), (kind), MARLIN_SOURCE, __LINE__, (function), __VA_ARGS__)

// Prints one message: kind MSG_HTML_WARNING or MSG_ERROR, the source module,
// the source line and the signature text of the reporting function, then
// the printf-style message. The prefix follows the run's verbosity.
void PrintMessage(MarlinRun *pRun, ULONG ulKind, PCSZ pcszSource, ULONG ulLine,
                  PCSZ pcszFunction, PCSZ pcszFormat, ...)
    __attribute__((format(printf, 6, 7)));

// The same for a message text that is put together already (cbText bytes).
void PrintMessageText(MarlinRun *pRun, ULONG ulKind, PCSZ pcszSource, ULONG ulLine,
                      PCSZ pcszFunction, PCSZ pcszText, size_t cbText);

// Sets the run's phase, reported after a fault, to pcszPhase followed by
// pcszName (if not null), and calls the run's phase hook.
void SetCrashContext(MarlinRun *pRun, PCSZ pcszPhase, PCSZ pcszName = nullptr);

#endif
