// marlin: converts a set of linked HTML files into one IPF source file.
#include "marlin/help.h"
#include "marlin/marlin.h"
#include "lib/progexit.h"

int main(int argc, char *argv[])
{
    if (int rc = MarlinStdOptions(argc, argv); rc >= 0)
        return progExitCode("marlin", rc);
    return progExitCode("marlin", MarlinMain(argc, argv));
}
