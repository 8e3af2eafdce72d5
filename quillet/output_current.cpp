// The output writer of the run in progress.
#include "quillet/output_current.h"

namespace
{
// Made on first use and never destroyed at exit: threads of a writer that
// a run leaves behind are not joined while the program ends.
QLOutput *s_pOutput = nullptr;
}

QLOutput &TheOutput()
{
    if (!s_pOutput)
        s_pOutput = new QLOutput;
    return *s_pOutput;
}

void ResetTheOutput()
{
    delete s_pOutput;
    s_pOutput = nullptr;
}
