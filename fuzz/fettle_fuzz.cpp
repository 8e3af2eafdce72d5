// Fuzz target: the replacer's escapes and replacement, against an oracle.
//
// Input: one byte of options, then the search argument, FUZZ_SEPARATOR, the
// replacement argument, FUZZ_SEPARATOR, the text of the one file "f.txt".
// Option bits: 0 -q   1 -t. The run is compared with a plain model: the
// escapes resolved kind by kind, then every occurrence of the search
// string replaced from left to right; the file must hold the model's
// result (unchanged in test mode) and the output must be the model's:
// the search line, the positions (unless quiet) and the totals. Arguments that cannot be passed on a
// command line (a NUL inside) or would be read as options (a leading "-")
// are left out, as is an empty search string.
#include <cstring>

#include "fettle/fettle.h"
#include "fuzz/fuzz_support.h"

namespace {

// Each escape over the whole string from left to right, continuing after
// the character it became, one kind after the other.
std::string ModelEscapes(std::string str)
{
    static const char *const apszEscapes[][2] = {
        {"\\q", "\""}, {"\\r", "\r"}, {"\\n", "\n"}, {"\\-", "-"}, {"\\\\", "\\"}};
    for (const auto &escape : apszEscapes)
    {
        std::string strOut;
        size_t ulPos = 0;
        for (size_t ulFound; (ulFound = str.find(escape[0], ulPos)) != std::string::npos;)
        {
            strOut.append(str, ulPos, ulFound - ulPos);
            strOut += escape[1];
            ulPos = ulFound + 2;
        }
        strOut.append(str, ulPos, std::string::npos);
        str = strOut;
    }
    return str;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t cb)
{
    if (cb < 1)
        return 0;
    uint8_t bOptions = pData[0];
    std::vector<std::string> Parts = fuzzSplit(pData + 1, cb - 1, 3);
    if (Parts.size() < 3)
        return 0;
    const std::string &strSearchArg = Parts[0], &strReplaceArg = Parts[1], &strText = Parts[2];
    for (const std::string *pstr : {&strSearchArg, &strReplaceArg})
        if (pstr->find('\0') != std::string::npos || (pstr->size() && (*pstr)[0] == '-'))
            return 0;
    if (strSearchArg.empty())
        return 0;
    bool fQuiet = bOptions & 1, fTest = bOptions & 2;

    // The model.
    std::string strSearch = ModelEscapes(strSearchArg);
    std::string strReplace = ModelEscapes(strReplaceArg);
    std::string strExpected, strPositions;
    size_t ulPos = 0, cReplaced = 0;
    for (size_t ulFound; (ulFound = strText.find(strSearch, ulPos)) != std::string::npos;)
    {
        strExpected.append(strText, ulPos, ulFound - ulPos);
        strExpected += strReplace;
        strPositions += "  \"f.txt\": replaced string @ pos " + std::to_string(strExpected.size()) + "\n";
        ulPos = ulFound + strSearch.size();
        ++cReplaced;
    }
    strExpected.append(strText, ulPos, std::string::npos);

    // The file lies in memory: the replacement is what is tested here; the
    // rewrite on disk has tests of its own.
    MemoryFs fs;
    fs.PutFile("f.txt", strText);
    std::vector<std::string> Args;
    if (fQuiet)
        Args.push_back("-q");
    if (fTest)
        Args.push_back("-t");
    Args.insert(Args.end(), {"f.txt", strSearchArg, strReplaceArg});
    std::string strOut;
    int iExit = fuzzRunMain([&fs](int argc, char **argv) { return RunFettle(argc, argv, &fs); },
                            "fettle", Args, &strOut);

    if (iExit != 0)
        fuzzFail("exit code %d:\n%s", iExit, strOut.c_str());
    const std::string *pstrFile = fs.File("f.txt");
    std::string strFile = pstrFile ? *pstrFile : std::string();
    if (strFile != (fTest ? strText : strExpected))
        fuzzFail("the file differs from the model's result");
    // The whole output is known: the search line (the search string as
    // resolved), the position lines unless quiet, the two totals.
    std::string strExpectedOut = "Searching for \"" + strSearch + "\" in \"f.txt\"...\n"
                                 + (fQuiet ? "" : strPositions)
                                 + "Files processed:        1.\n"
                                 + "Total strings replaced: " + std::to_string(cReplaced) + ".\n";
    if (strOut != strExpectedOut)
        fuzzFail("the output differs from the model's:\n%s\nexpected:\n%s", strOut.c_str(),
                 strExpectedOut.c_str());

    return 0;
}
