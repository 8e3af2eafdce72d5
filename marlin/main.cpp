// marlin: converts a set of linked HTML files into one IPF source file.
#include "marlin/marlin.h"
#include "lib/progexit.h"

int main(int argc, char *argv[])
{
    return progExitCode("marlin", MarlinMain(argc, argv));
}
