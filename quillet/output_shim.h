// The output writer as an object of the run; forwards to the writer's
// functions.
#ifndef QUILLET_OUTPUT_SHIM_H
#define QUILLET_OUTPUT_SHIM_H

#include <cstdarg>
#include <cstdio>
#include <string>

#include "quillet/output.h"

// Gives the free output functions the lifetime of an object: methods pass their arguments on to
// the function of the same name, and the destructor calls ResetOutput. The object holds no data,
// so two alive at once work on the same writer and the end of either resets it; with copying
// deleted, no copy can cause an extra reset.
class QLOutput
{
public:
    QLOutput() = default;
    ~QLOutput() { ResetOutput(); }
    QLOutput(const QLOutput &) = delete;
    QLOutput &operator=(const QLOutput &) = delete;

    void SetOutputWriters(unsigned cWriters) { ::SetOutputWriters(cWriters); }
    void ForeseeOutputFolder(PCSZ pcszFolder) { ::ForeseeOutputFolder(pcszFolder); }
    bool OutputsForeseen() { return ::OutputsForeseen(); }
    void ForeseeOutputFile(PCSZ pcszPath) { ::ForeseeOutputFile(pcszPath); }
    void CreateForeseenOutputs() { ::CreateForeseenOutputs(); }
    void ExpectForeseenOutputs(size_t cFiles) { ::ExpectForeseenOutputs(cFiles); }
    ULONG CreateOutputFolder(PCSZ pcszFolder) { return ::CreateOutputFolder(pcszFolder); }
    FILE *OpenOutputFile(const char *pcszPath, bool fCreateNow = false)
    {
        return ::OpenOutputFile(pcszPath, fCreateNow);
    }
    void CloseOutputFile(FILE *pFile, const char *pcszPath) { ::CloseOutputFile(pFile, pcszPath); }
    void OutputPrintf(bool fFlush, const char *pcszFormat, ...)
        __attribute__((format(printf, 3, 4)))
    {
        va_list Args, Again;
        va_start(Args, pcszFormat);
        // vsnprintf uses up Args, so a second pass needs its own copy, taken before the first.
        va_copy(Again, Args);
        char sz[512];
        int cch = vsnprintf(sz, sizeof(sz), pcszFormat, Args);
        if (cch < (int)sizeof(sz))
            ::OutputPrintf(fFlush, "%s", sz);
        else
        {
            // cch leaves out the NUL: 511 characters still fit sz, while 512 need a string of 513.
            std::string str((size_t)cch + 1, '\0');
            vsnprintf(&str[0], str.size(), pcszFormat, Again);
            ::OutputPrintf(fFlush, "%s", str.c_str());
        }
        va_end(Again);
        va_end(Args);
    }

    ULONG FinishOutput(ULONG *pcFailed) { return ::FinishOutput(pcFailed); }
};

#endif
