// Fuzz target: the documenter on one or two source files.
//
// Input: two bytes of options, then the first file, then optionally
// FUZZ_SEPARATOR and the second file. The first file is "a.c"; the second
// is the header its first "@@header" tag names (a plain file name, else
// "b.h"), beside it or in "inc/" (reached through -iinc), so that the tag
// finds it. Option bits of the first byte:
//   0 -H   1 -R   2..4 verbosity (value mod 6)   5 -C
//   6 mask "*.*" (both files are sources) instead of "a.c"
//   7 the second file in inc/ with -iinc
// and of the second:
//   0 -W   1 -E
// The inputs are files of a file system in memory made for the input, and
// the pages or the CHANGELOG are written into it. An exception other than
// an operating-system error is a finding.
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "fuzz/fuzz_support.h"
#include "lib/hostfs.h"
#include "quillet/driver.h"
#include "quillet/run.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // Page footers of every run show the same date.
    setenv("SOURCE_DATE_EPOCH", "1767225600", 1);
    return 0;
}

// The name the first "@@header " tag of the text gives its header, when it
// is a plain file name that no other input uses; "b.h" otherwise.
static std::string HeaderName(const std::string &strText)
{
    static const char szTag[] = "@@header ";
    size_t ofs = strText.find(szTag);
    std::string strName;
    if (ofs != std::string::npos)
    {
        ofs += sizeof(szTag) - 1;
        size_t ofsEnd = strText.find('\n', ofs);
        if (ofsEnd != std::string::npos)
        {
            if (strText[ofs] == '"')
            {
                size_t ofsClose = strText.find('"', ofs + 1);
                if (ofsClose < ofsEnd)
                    strName = strText.substr(ofs + 1, ofsClose - ofs - 1);
            }
            else
                strName = strText.substr(ofs, ofsEnd - ofs);
        }
    }
    bool fPlain = !strName.empty() && strName.size() <= 64 && strName[0] != '.'
                  && strName != "a.c" && strName != "inc" && strName != "HTML";
    for (char c : strName)
        fPlain = fPlain && c && (isalnum((unsigned char)c) || strchr("_.+-", c));
    return fPlain ? strName : "b.h";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t cb)
{
    if (cb < 2)
        return 0;
    uint8_t bOptions = pData[0], bOptions2 = pData[1];
    std::vector<std::string> Files = fuzzSplit(pData + 2, cb - 2, 2);

    std::vector<std::string> Args;
    if (bOptions & 0x01)
        Args.push_back("-H");
    if (bOptions & 0x02)
        Args.push_back("-R");
    Args.push_back("-v" + std::to_string(((bOptions >> 2) & 7) % 6));
    if (bOptions & 0x20)
        Args.push_back("-C");
    if (bOptions2 & 0x01)
        Args.push_back("-W");
    if (bOptions2 & 0x02)
        Args.push_back("-E");
    bool fInInc = (bOptions & 0x80) != 0;
    if (fInInc)
        Args.push_back("-iinc");
    Args.push_back((bOptions & 0x40) ? "*.*" : "a.c");

    // The inputs are files in memory, and so are the pages or the change
    // log, of which only the sizes are counted: creating and filling a
    // dozen files would cost more than the run.
    MemoryFs fs(FALSE);
    const std::string *pstrSecond = Files.size() > 1 ? &Files[1] : nullptr;
    fs.CreateFolder("inc");
    fs.PutFile("a.c", Files[0]);
    std::string strHeader = HeaderName(Files[0]);
    if (pstrSecond)
        fs.PutFile((fInInc ? "inc/" : "") + strHeader, *pstrSecond);

    // One run per input, ended before its file system. Its pages are
    // written on this thread: a writer thread started and joined for every
    // run would cost more than the run.
    {
        QuilletRun run;
        run.UseFiles(fs);
        run.Output.SetOutputWriters(0);
        // Operating-system errors end the run with their code (2 and
        // above); 1 is the handler of every other exception.
        std::string strOut;
        if (fuzzRunMain([&run](int argc, char **argv) { return RunQuillet(run, argc, argv); },
                        "quillet", Args, &strOut)
            == 1)
            fuzzFail("quillet ended with an exception that is no operating-system error:\n%s",
                     strOut.c_str());
    }
    return 0;
}
