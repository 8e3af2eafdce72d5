// The driver's exception guard: a real processor fault inside the run ends
// it with the current phase in the message, exit code 1 and no output file;
// a run without a fault leaves the signal handlers as it found them.
#include "marlin/marlin.h"
#include "marlin/scratch_dir_test.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Volatile makes the compiler emit the store through the null pointer, so the processor itself
// raises the fault.
int *volatile s_pNull = nullptr;
volatile int s_iZero = 0;
volatile int s_iSink = 0;
const char *s_pcszFaultPhase = nullptr;
bool s_fDivide = false;

// Raises the fault once the run enters the chosen phase.
void FaultInPhase(PCSZ pcszContext)
{
    // Only the start of the context is compared, so "Processing file" also matches "Processing
    // file index.htm". A null phase turns the hook into a no-op.
    if (!s_pcszFaultPhase || strncmp(pcszContext, s_pcszFaultPhase,
                                     strlen(s_pcszFaultPhase)) != 0)
        return;
    if (s_fDivide)
        s_iSink = 7 / s_iZero;
    else
        *s_pNull = 1;
}

class GuardTest : public ScratchDirTest
{
protected:
    void SetUp() override
    {
        ScratchDirTest::SetUp();
        WriteFile("index.htm", "<HTML><TITLE>T</TITLE>Text</HTML>\n");
    }
    void TearDown() override
    {
        s_pcszFaultPhase = nullptr;
        ScratchDirTest::TearDown();
    }
    // One run of the book, with the phase hook pfnHook (if not null).
    static int Run(std::string *pstrOut, void (*pfnHook)(PCSZ) = nullptr)
    {
        MarlinRun run;
        run.pfnPhaseHook = pfnHook;
        char szProgram[] = "marlin", szRoot[] = "index.htm";
        char *argv[] = { szProgram, szRoot, nullptr };
        testing::internal::CaptureStdout();
        int iResult = RunMarlin(&run, 2, argv);
        fflush(stdout);
        *pstrOut = testing::internal::GetCapturedStdout();
        return iResult;
    }
    static bool OutputExists()
    {
        struct stat st;
        return stat("index.ipf", &st) == 0;
    }
};

TEST_F(GuardTest, FaultEndsRunWithItsPhase)
{
    struct { const char *pcszPhase; bool fDivide; const char *pcszContext; } aCases[] = {
        { "Processing file", false, "Processing file index.htm" },
        { "Parsing command line", true, "Parsing command line" },
        { "Writing IPF", false, "Writing IPF" },
    };
    for (const auto &c : aCases)
    {
        s_pcszFaultPhase = c.pcszPhase;
        s_fDivide = c.fDivide;
        std::string strOut;
        EXPECT_EQ(1, Run(&strOut, FaultInPhase));
        std::string strExpected = " error: Exception caught in main(), context: ";
        strExpected += c.pcszContext;
        strExpected += "\n";
        EXPECT_NE(std::string::npos, strOut.find(", main(int,char**))" + strExpected))
            << strOut;
        EXPECT_FALSE(OutputExists()) << c.pcszPhase;
    }
}

TEST_F(GuardTest, RunWithoutFaultRestoresHandlers)
{
    const int aSignals[] = { SIGSEGV, SIGBUS, SIGILL, SIGFPE };
    struct sigaction mine = {};
    // SIG_IGN serves as a marker: a run that put back SIG_DFL instead of the handlers it found
    // would fail the comparison below.
    mine.sa_handler = SIG_IGN;
    struct sigaction aSaved[4];
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(0, sigaction(aSignals[i], &mine, &aSaved[i]));

    std::string strOut;
    EXPECT_EQ(0, Run(&strOut));
    EXPECT_TRUE(OutputExists());
    for (int i = 0; i < 4; ++i)
    {
        struct sigaction now;
        // One call both reads the handler the run left and reinstates the one saved before the
        // test.
        ASSERT_EQ(0, sigaction(aSignals[i], &aSaved[i], &now));
        EXPECT_EQ((void *)SIG_IGN, (void *)now.sa_handler) << aSignals[i];
    }
}

} // namespace
