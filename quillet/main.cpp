// quillet: C/C++ sources with tagged comments to linked HTML pages.
#include <cstdlib>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "lib/progexit.h"
#include "quillet/driver.h"
#include "quillet/help.h"
#include "quillet/run.h"

int main(int argc, char *argv[])
{
    if (int rc = QuilletStdOptions(argc, argv); rc >= 0)
        return progExitCode("quillet", rc);
#ifdef __GLIBC__
    // Large blocks (a source file's text, the tables of the link index)
    // come straight from the system and go back to it when freed. Left
    // alone, the allocator raises that threshold after the first such block
    // is freed, and the later ones leave holes among the model's small
    // blocks that the process keeps to its end.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    QuilletRun run;
    int rc = progExitCode("quillet", RunQuillet(run, argc, argv));
    // The process ends with its run still alive: the memory of the model
    // goes back with the process at once, which is faster than freeing it
    // entity by entity (at 20,000 declarations that is a sixth of a -C run).
    exit(rc);
}
