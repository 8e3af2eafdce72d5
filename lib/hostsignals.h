// Output files that a run has created (or emptied) but not finished, removed
// when SIGINT, SIGTERM or SIGHUP ends the process, so that an interrupted
// run leaves no empty or cut-short file behind; the files it finished stay.
//
// A file is noted before it is created (hostRemovalNote) and armed in the
// same section as its creation (hostRemovalEnter, create, hostRemovalArm,
// hostRemovalLeave), so that a signal finds every file that exists and no
// file that existed before. Once complete it is finished
// (hostRemovalFinish). Several holders may share a note (a file created
// ahead on one thread and written on another); the note goes when the last
// one lets go of it.
//
// The signal handler only walks the notes and removes the armed ones with
// unlink, then ends the process with the signal's default action. A signal
// that arrives on a thread inside a section is taken when the section ends;
// one on another thread waits (a second at most) until no section is open,
// and every section that would begin after it waits for the end. A signal
// the process was started with ignored stays ignored; the handlers are
// installed with the first note.
#ifndef LIB_HOSTSIGNALS_H
#define LIB_HOSTSIGNALS_H

#include "lib/types.h"

typedef long HREMOVAL;
const HREMOVAL NO_REMOVAL = -1;

// Notes pcszPath (relative to the folder descriptor fdDir, -1 for the
// current folder) with one holder; it is not removed before it is armed.
// NO_REMOVAL when memory runs out (the file is then simply not removed).
HREMOVAL hostRemovalNote(PCSZ pcszPath, int fdDir = -1);
// One more holder of the note.
void hostRemovalShare(HREMOVAL h);
// The file of the note exists now (created or emptied by this run): a
// signal removes it. Call inside the section of its creation.
void hostRemovalArm(HREMOVAL h);
// The file is complete (or was removed by the caller): no signal removes
// it any more. Lets go of one holder.
void hostRemovalFinish(HREMOVAL h);
// Lets go of one holder without finishing the file.
void hostRemovalRelease(HREMOVAL h);
// NO_REMOVAL is accepted by all four and does nothing.

// A section: the creation of a file and its arming. Sections may nest.
void hostRemovalEnter(void);
void hostRemovalLeave(void);

class HostRemovalSection
{
public:
    HostRemovalSection() { hostRemovalEnter(); }
    ~HostRemovalSection() { hostRemovalLeave(); }
    HostRemovalSection(const HostRemovalSection &) = delete;
    HostRemovalSection &operator=(const HostRemovalSection &) = delete;
};

#endif
