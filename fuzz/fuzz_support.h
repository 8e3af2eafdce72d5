// Shared pieces of the fuzz targets: the scratch folder every target works
// in, splitting one input into files, writing them, and running a program's
// main with its standard output caught in memory.
#ifndef FUZZ_FUZZ_SUPPORT_H
#define FUZZ_FUZZ_SUPPORT_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The line that separates the files of one input.
extern const char FUZZ_SEPARATOR[];

// Makes the current folder a folder of the target's own in memory (under
// /dev/shm when it exists, else under /tmp), created empty on the first
// call and removed when the process ends.
void fuzzEnterScratch(const char *pcszTarget);

// Goes back to the folder the process started in, so that libFuzzer's
// relative paths (corpus, artifacts) keep working. What the run wrote
// stays, to be overwritten by the next run (creating and removing every
// page of every run would cost more than the run); every 1024th call
// empties the folder, so that it cannot fill up.
void fuzzLeaveScratch();

// Writes the bytes to the file (in the current folder) when pstrData is not
// null and removes the file otherwise, so that no input of an earlier run
// remains; aborts on failure, since then the target tests nothing.
void fuzzPutFile(const char *pcszName, const std::string *pstrData);

// The same for an input file that the program only reads: the file is
// written (or removed) only when that changes what an earlier call put
// there, as most inputs differ from the one before in one of their files.
void fuzzPutInput(const char *pcszName, const std::string *pstrData);

// The input split at every FUZZ_SEPARATOR into at most cMax parts (the last
// part keeps any further separators).
std::vector<std::string> fuzzSplit(const uint8_t *pData, size_t cb, size_t cMax);

// Makes sure the folder (in the current folder) exists; it is made only
// when an earlier call has not made it since the folder was last emptied.
void fuzzPutFolder(const char *pcszName);

// Runs fnMain(argc, argv) with Args (argv[0] = pcszProgram) and standard
// output caught in memory; returns the exit code, the output goes to
// *pstrOut.
int fuzzRunMain(const std::function<int(int, char **)> &fnMain, const char *pcszProgram,
                const std::vector<std::string> &Args, std::string *pstrOut);

// Stops the process with a message on standard error, for a finding that
// no sanitizer reports (a wrong result, a caught fault).
[[noreturn]] void fuzzFail(const char *pcszFormat, ...) __attribute__((format(printf, 1, 2)));

#endif
