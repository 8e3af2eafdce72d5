// quillet: C/C++ sources with tagged comments to linked HTML pages.
#include <cstdlib>

#include "lib/progexit.h"
#include "quillet/driver.h"
#include "quillet/help.h"
#include "quillet/run.h"

int main(int argc, char *argv[])
{
    if (int rc = QuilletStdOptions(argc, argv); rc >= 0)
        return progExitCode("quillet", rc);
    QuilletRun run;
    int rc = progExitCode("quillet", RunQuillet(run, argc, argv));
    // The process ends with its run still alive: the memory of the model
    // goes back with the process at once, which is faster than freeing it
    // entity by entity (at 20,000 declarations that is a sixth of a -C run).
    exit(rc);
}
