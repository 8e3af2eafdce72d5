// The converter's console messages: every warning and error line with its
// prefix, and the phase that a fault is reported in.
#ifndef MARLIN_MESSAGES_H
#define MARLIN_MESSAGES_H

#include <cstddef>

#include "lib/types.h"
#include "lib/xstring.h"

// Kinds of PrintMessage.
#define MSG_HTML_WARNING 1   // " HTML warning: "
#define MSG_ERROR 2          // " error: "

// Source text of every message prefix ("marlin (marlin line 12, ...)").
#define MARLIN_SOURCE "marlin"

// Prints a message with this file's line number in its prefix.
#define MARLIN_MESSAGE(kind, function, ...) \
    PrintMessage((kind), MARLIN_SOURCE, __LINE__, (function), __VA_ARGS__)

extern XSTRING G_strCrashContext;    // phase reported after a fault

// Prints one message: kind MSG_HTML_WARNING or MSG_ERROR, the source module,
// the source line and the signature text of the reporting function, then
// the printf-style message. The prefix follows G_ulVerbosity.
void PrintMessage(ULONG ulKind, PCSZ pcszSource, ULONG ulLine,
                  PCSZ pcszFunction, PCSZ pcszFormat, ...);

// The same for a message text that is put together already (cbText bytes).
void PrintMessageText(ULONG ulKind, PCSZ pcszSource, ULONG ulLine,
                      PCSZ pcszFunction, PCSZ pcszText, size_t cbText);

// Writes a number in decimal, as "%d" does, into pszOut (12 bytes at
// least): message lines, link markers and headings are many, so the format
// is spared.
void FormatDecimal(LONG l, PSZ pszOut);

// Sets G_strCrashContext to the formatted phase text.
void SetCrashContext(PCSZ pcszFormat, ...);

// The same for a phase text followed by a name, without a format (it is
// set for every file read).
void SetCrashContextName(PCSZ pcszPhase, PCSZ pcszName);

// Called by SetCrashContext after each change of phase when not null; lets
// the guard tests raise a real fault inside a chosen phase of the run.
extern void (*G_pfnPhaseHook)(PCSZ pcszContext);

#endif
