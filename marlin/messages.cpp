// The converter's console messages: the prefixed warning and error lines
// and the phase reported after a fault.
#include "marlin/messages.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "marlin/marlin.h"

XSTRING G_strCrashContext;
void (*G_pfnPhaseHook)(PCSZ pcszContext) = nullptr;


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

// The message line is put together in one buffer and written at once: a
// book may give a warning for every page it holds.
void PrintMessageText(ULONG ulKind, PCSZ pcszSource, ULONG ulLine,
                      PCSZ pcszFunction, PCSZ pcszText, size_t cbText)
{
    static std::string s_strLine;
    std::string &str = s_strLine;
    str.clear();
    if (G_ulVerbosity <= 1)
        str += '\n';
    str += "marlin";
    if (G_ulVerbosity != 0)
    {
        char achLine[12];
        FormatDecimal((LONG)ulLine, achLine);
        str += " (";
        str += pcszSource;
        str += " line ";
        str += achLine;
        str += ", ";
        str += pcszFunction;
        str += ')';
    }
    str += ulKind == MSG_HTML_WARNING ? " HTML warning: " : " error: ";
    str.append(pcszText, cbText);
    str += '\n';
    fwrite(str.data(), 1, str.size(), stdout);
}

void PrintMessage(ULONG ulKind, PCSZ pcszSource, ULONG ulLine,
                  PCSZ pcszFunction, PCSZ pcszFormat, ...)
{
    va_list args;
    va_start(args, pcszFormat);
    int cch = vsnprintf(nullptr, 0, pcszFormat, args);
    va_end(args);
    std::string str(cch > 0 ? (size_t)cch : 0, '\0');
    va_start(args, pcszFormat);
    vsnprintf(&str[0], str.size() + 1, pcszFormat, args);
    va_end(args);
    PrintMessageText(ulKind, pcszSource, ulLine, pcszFunction, str.data(), str.size());
}

void SetCrashContext(PCSZ pcszFormat, ...)
{
    va_list args;
    va_start(args, pcszFormat);
    int cch = vsnprintf(nullptr, 0, pcszFormat, args);
    va_end(args);
    std::string str(cch > 0 ? (size_t)cch : 0, '\0');
    va_start(args, pcszFormat);
    vsnprintf(&str[0], str.size() + 1, pcszFormat, args);
    va_end(args);
    xsCopy(&G_strCrashContext, str.c_str(), (ULONG)str.size());
    if (G_pfnPhaseHook)
        G_pfnPhaseHook(G_strCrashContext.pszText);
}

void SetCrashContextName(PCSZ pcszPhase, PCSZ pcszName)
{
    xsCopy(&G_strCrashContext, pcszPhase, 0);
    xsAppend(&G_strCrashContext, pcszName, 0);
    if (G_pfnPhaseHook)
        G_pfnPhaseHook(G_strCrashContext.pszText);
}

