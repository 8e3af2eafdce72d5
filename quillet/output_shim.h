// The output writer as an object of the run; forwards to the writer's
// functions.
#ifndef QUILLET_OUTPUT_SHIM_H
#define QUILLET_OUTPUT_SHIM_H

#include "quillet/output.h"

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
    template <class... ARGS>
    void OutputPrintf(bool fFlush, const char *pcszFormat, ARGS... Args)
    {
        ::OutputPrintf(fFlush, pcszFormat, Args...);
    }
    ULONG FinishOutput(ULONG *pcFailed) { return ::FinishOutput(pcFailed); }
};

#endif
