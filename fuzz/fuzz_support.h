// Shared pieces of the fuzz targets: splitting one input into files and
// running a program's main with its standard output caught in memory (the
// files themselves go into a MemoryFs of lib/hostfs.h).
#ifndef FUZZ_FUZZ_SUPPORT_H
#define FUZZ_FUZZ_SUPPORT_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The line that separates the files of one input.
extern const char FUZZ_SEPARATOR[];

// The input split at every FUZZ_SEPARATOR into at most cMax parts (the last
// part keeps any further separators).
std::vector<std::string> fuzzSplit(const uint8_t *pData, size_t cb, size_t cMax);

// Runs fnMain(argc, argv) with Args (argv[0] = pcszProgram) and standard
// output caught in memory; returns the exit code, the output goes to
// *pstrOut.
int fuzzRunMain(const std::function<int(int, char **)> &fnMain, const char *pcszProgram,
                const std::vector<std::string> &Args, std::string *pstrOut);

// Stops the process with a message on standard error, for a finding that
// no sanitizer reports (a wrong result, a caught fault).
[[noreturn]] void fuzzFail(const char *pcszFormat, ...) __attribute__((format(printf, 1, 2)));

#endif
