// The converter's console messages: the prefixed warning and error lines
// and the phase reported after a fault.
#include "marlin/messages.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "lib/convstr.h"
#include "lib/xstring.h"
#include "marlin/run.h"

// The message line is put together in the run's buffer and written at once:
// a book may give a warning for every page it holds. This is its prefix.
static std::string &BeginMessage(MarlinRun *pRun, ULONG ulKind, PCSZ pcszSource, ULONG ulLine,
                                 PCSZ pcszFunction)
{
    std::string &str = pRun->strMessageLine;
    str.assign(pRun->ulVerbosity <= 1 ? "\nmarlin" : "marlin");
    if (pRun->ulVerbosity != 0)
    {
        char achLine[STRX_DECIMAL_MAX];
        strxFormatDecimal((LONG)ulLine, achLine);
        str += " (";
        str += pcszSource;
        str += " line ";
        str += achLine;
        str += ", ";
        str += pcszFunction;
        str += ')';
    }
    str += ulKind == MSG_HTML_WARNING ? " HTML warning: " : " error: ";
    return str;
}

static void EndMessage(std::string &str)
{
    str += '\n';
    fwrite(str.data(), 1, str.size(), stdout);
}

void PrintMessageText(MarlinRun *pRun, ULONG ulKind, PCSZ pcszSource, ULONG ulLine,
                      PCSZ pcszFunction, PCSZ pcszText, size_t cbText)
{
    std::string &str = BeginMessage(pRun, ulKind, pcszSource, ulLine, pcszFunction);
    str.append(pcszText, cbText);
    EndMessage(str);
}

void PrintMessage(MarlinRun *pRun, ULONG ulKind, PCSZ pcszSource, ULONG ulLine,
                  PCSZ pcszFunction, PCSZ pcszFormat, ...)
{
    std::string &str = BeginMessage(pRun, ulKind, pcszSource, ulLine, pcszFunction);
    va_list args;
    va_start(args, pcszFormat);
    strAppendVPrintf(&str, pcszFormat, args);
    va_end(args);
    EndMessage(str);
}

void SetCrashContext(MarlinRun *pRun, PCSZ pcszPhase, PCSZ pcszName)
{
    xsCopy(&pRun->strCrashContext, pcszPhase, 0);
    if (pcszName)
        xsAppend(&pRun->strCrashContext, pcszName, 0);
    if (pRun->pfnPhaseHook)
        pRun->pfnPhaseHook(pRun->strCrashContext.pszText);
}
