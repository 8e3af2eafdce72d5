// The converter's console messages: the prefixed warning and error lines
// and the phase reported after a fault.
#include "marlin/messages.h"

#include <cstdarg>
#include <cstdio>

#include "lib/xstring.h"
#include "marlin/run.h"

void FormatDecimal(LONG l, PSZ pszOut)
{
    char ach[12];
    int i = 0;
    unsigned long ul = l < 0 ? 0ul - (unsigned long)l : (unsigned long)l;
    do
        ach[i++] = char('0' + ul % 10);
    while ((ul /= 10) != 0);
    if (l < 0)
        *pszOut++ = '-';
    while (i > 0)
        *pszOut++ = ach[--i];
    *pszOut = '\0';
}

// The message line is put together in the run's buffer and written at once:
// a book may give a warning for every page it holds. This is its prefix.
static PXSTRING BeginMessage(MarlinRun *pRun, ULONG ulKind, PCSZ pcszSource, ULONG ulLine,
                             PCSZ pcszFunction)
{
    PXSTRING px = &pRun->strMessageLine;
    xsCopy(px, pRun->ulVerbosity <= 1 ? "\nmarlin" : "marlin", 0);
    if (pRun->ulVerbosity != 0)
    {
        char achLine[12];
        FormatDecimal((LONG)ulLine, achLine);
        xsAppend(px, " (", 2);
        xsAppend(px, pcszSource, 0);
        xsAppend(px, " line ", 6);
        xsAppend(px, achLine, 0);
        xsAppend(px, ", ", 2);
        xsAppend(px, pcszFunction, 0);
        xsAppendChar(px, ')');
    }
    xsAppend(px, ulKind == MSG_HTML_WARNING ? " HTML warning: " : " error: ", 0);
    return px;
}

static void EndMessage(PXSTRING px)
{
    xsAppendChar(px, '\n');
    fwrite(px->pszText, 1, px->ulLen, stdout);
}

void PrintMessageText(MarlinRun *pRun, ULONG ulKind, PCSZ pcszSource, ULONG ulLine,
                      PCSZ pcszFunction, PCSZ pcszText, size_t cbText)
{
    PXSTRING px = BeginMessage(pRun, ulKind, pcszSource, ulLine, pcszFunction);
    if (cbText)
        xsAppend(px, pcszText, (ULONG)cbText);
    EndMessage(px);
}

void PrintMessage(MarlinRun *pRun, ULONG ulKind, PCSZ pcszSource, ULONG ulLine,
                  PCSZ pcszFunction, PCSZ pcszFormat, ...)
{
    PXSTRING px = BeginMessage(pRun, ulKind, pcszSource, ulLine, pcszFunction);
    va_list args;
    va_start(args, pcszFormat);
    xsAppendVPrintf(px, pcszFormat, args);
    va_end(args);
    EndMessage(px);
}

void SetCrashContext(MarlinRun *pRun, PCSZ pcszPhase, PCSZ pcszName)
{
    xsCopy(&pRun->strCrashContext, pcszPhase, 0);
    if (pcszName)
        xsAppend(&pRun->strCrashContext, pcszName, 0);
    if (pRun->pfnPhaseHook)
        pRun->pfnPhaseHook(pRun->strCrashContext.pszText);
}
