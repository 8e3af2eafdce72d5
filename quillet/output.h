// The documenter's output files (pages, indices, CHANGELOG). Each one is
// composed in memory and written whole, with one write, by one writer
// thread, so that the composing of the next page overlaps with the
// kernel's creating and filling of the last one. The passes themselves stay
// on the calling thread.
//
// With SetOutputWriters(0) no thread is started: each output is written on
// the calling thread when it is closed, with the same files and the same
// standard output.
//
// While outputs are pending, the progress text of the output phase goes
// through the writer as well (OutputPrintf), so that it keeps its order
// with the writer's reports of outputs that could not be written.
#ifndef QUILLET_OUTPUT_H
#define QUILLET_OUTPUT_H

#include <cstdio>
#include <memory>

#include "lib/types.h"

class HostOutputs;

// The output writer of one run. A fresh object is a fresh writer (one
// writer thread, no failures counted); its end waits for what is pending
// and releases all it holds.
class QLOutput
{
public:
    QLOutput();
    ~QLOutput();
    QLOutput(const QLOutput &) = delete;
    QLOutput &operator=(const QLOutput &) = delete;

    // Sets how many writer threads the outputs from the next one on use; 0
    // writes every output on the calling thread when it is closed. Outputs
    // still pending are written first. One writer thread is the default
    // (and the most used today).
    void SetOutputWriters(unsigned cWriters);

    // The file system the outputs go to: the disk unless set (before the
    // first output; the file system outlives the object).
    void SetFileSystem(HostOutputs &fs);

    // Output files known before they are composed can be created ahead,
    // while the passes still run: ForeseeOutputFolder makes the folder (if
    // it is missing) and allows it when the file system has ample room and
    // writer threads are used; ForeseeOutputFile notes a path inside it and
    // CreateForeseenOutputs hands the noted paths (the first ones are
    // handed over while the rest are noted) to a thread of their own,
    // which creates the ones where nothing is yet, empty, in the order
    // noted, and keeps them open for their outputs (as many as leave the
    // descriptors the rest of the program may need free, the others are
    // closed again; it raises its limit for them).
    // The outputs come out the same: a file created ahead and never
    // written is removed by FinishOutput, and so is the folder unless
    // CreateOutputFolder came for it. Only what the passes no longer read
    // may be foreseen.
    void ForeseeOutputFolder(PCSZ pcszFolder);
    // True if ForeseeOutputFolder allowed it for this run; otherwise noting
    // paths is no use and may be left out.
    bool OutputsForeseen() const;
    void ForeseeOutputFile(PCSZ pcszPath);
    void CreateForeseenOutputs();
    // Tells, before the first ForeseeOutputFile, about how many files will
    // be foreseen, so that room for all of them to be kept open is made at
    // once (else it is made for the first names handed over).
    void ExpectForeseenOutputs(size_t cFiles);

    // Creates the output folder: 0 or the code of hostCreateDir (5 if it is
    // there already), where a folder made by ForeseeOutputFolder for this
    // run counts as created now.
    ULONG CreateOutputFolder(PCSZ pcszFolder);

    // Starts an output file and returns the stream to compose it in. With
    // fCreateNow the file is created (or the one there opened, not emptied)
    // at once (for a page whose failure skips other pages): if that fails,
    // the file is reported as "quillet: Unable to create output file
    // "<path>", skipping." and null is returned. Otherwise it is created
    // when it is written, and a failure is reported then.
    FILE *OpenOutputFile(const char *pcszPath, bool fCreateNow = false);

    // Ends the composing of a stream of OpenOutputFile and hands the text
    // to the writer. A file that is there already and holds the same bytes
    // is not written; only its modification time is set, as a write would
    // set it. A file whose writing fails part way is removed and reported
    // like one that cannot be created.
    void CloseOutputFile(FILE *pFile, const char *pcszPath);

    // Prints on standard output in order with the reports of the writer;
    // with fFlush, standard output is flushed behind it.
    void OutputPrintf(bool fFlush, const char *pcszFormat, ...)
        __attribute__((format(printf, 3, 4)));

    // Waits until every output is written and removes what was created
    // ahead but not written. Returns the OS/2 code of the first output
    // reported as not written (0 if there was none) and, in *pcFailed
    // (optional), how many were, both counted since the object was made.
    ULONG FinishOutput(ULONG *pcFailed);

private:
    class Writer;
    std::unique_ptr<Writer> pWriter;
};

#endif
