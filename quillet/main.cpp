// quillet: C/C++ sources with tagged comments to linked HTML pages.
#include "quillet/help.h"
#include "quillet/driver.h"
#include "lib/progexit.h"

int main(int argc, char *argv[])
{
    if (int rc = QuilletStdOptions(argc, argv); rc >= 0)
        return progExitCode("quillet", rc);
    return progExitCode("quillet", QuilletMain(argc, argv));
}
