// Fuzz target: the converter on a root page, a second page and an include
// header.
//
// Input: two bytes of options, then "index.htm" (the root), FUZZ_SEPARATOR,
// "b.htm", FUZZ_SEPARATOR, "defs.h" (given with -idefs.h). Missing parts
// are missing files. Option bits of the first byte:
//   0..2 verbosity: 0 to 4 as -v<n>, 5 to 7 as a bare -v
//   3 -r   4 -s   5 no -idefs.h
// and of the second:
//   0 -d
// The inputs are files in a scratch folder in memory that holds no file of
// an earlier run; the output file is written into memory, not into a file
// (so a link to it finds nothing, as in a fresh folder). A processor
// fault that the program's exception guard catches is a finding: under a
// sanitizer it would have been reported as one. So is an error that only a
// fault of the converter can raise: link markers it wrote and cannot find
// again, whatever the pages hold.
#include "fuzz/fuzz_support.h"
#include "lib/guard.h"
#include "lib/hostfs.h"
#include "marlin/ipfwriter.h"
#include "marlin/marlin.h"
#include "marlin/run.h"
#include "marlin/tags.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t cb)
{
    if (cb < 2)
        return 0;
    uint8_t bOptions = pData[0], bOptions2 = pData[1];
    std::vector<std::string> Files = fuzzSplit(pData + 2, cb - 2, 3);
    static const char *const apszNames[] = {"index.htm", "b.htm", "defs.h"};
    // The run works on files in memory: the inputs are put there, and of
    // the output file only its size is counted.
    MemoryFs fs(FALSE);
    for (size_t i = 0; i < 3 && i < Files.size(); ++i)
        fs.PutFile(apszNames[i], Files[i]);

    std::vector<std::string> Args;
    unsigned uVerbosity = bOptions & 7;
    Args.push_back(uVerbosity <= 4 ? "-v" + std::to_string(uVerbosity) : "-v");
    if (bOptions & 0x08)
        Args.push_back("-r");
    if (bOptions & 0x10)
        Args.push_back("-s");
    if (!(bOptions & 0x20))
        Args.push_back("-idefs.h");
    if (bOptions2 & 0x01)
        Args.push_back("-d");
    Args.push_back("index.htm");

    // Define values that refer to each other grow a text up to the growth
    // bound; a run that reaches 1 MB costs as much as hundreds of others.
    // The same bound logic with a smaller fixed part keeps such inputs cheap.
    // With 16 KB the one input in a hundred whose output passed 100 KB took
    // over a third of the target's time; with 8 KB it takes half as long,
    // and one input in two hundred still grows the document past the
    // megabyte at which it goes to the writer in pieces.
    MarlinRun run;
    run.pFs = &fs;
    run.cbEntityGrowthBase = 8 * 1024;
    // The output is written on this thread: a writer thread started and
    // joined for every run would cost more than the run.
    run.fWriterThread = false;

    std::string strOut;
    ULONG cFaults = excGuardFaultCount();
    fuzzRunMain([&run](int argc, char **argv) { return RunMarlin(&run, argc, argv); },
                "marlin", Args, &strOut);
    if (excGuardFaultCount() != cFaults)
        fuzzFail("marlin's guard caught a processor fault (run the input through "
                 "fuzz_replay_marlin in a debugger to see where):\n%s",
                 strOut.c_str());
    if (run.cLostLinkMarkers)
        fuzzFail("marlin lost a link marker of its own:\n%s", strOut.c_str());

    return 0;
}
