// fettle: replaces one string by another in all files that match a mask.
#include "fettle/help.h"
#include "fettle/fettle.h"
#include "lib/progexit.h"

int main(int argc, char *argv[])
{
    if (int rc = FettleStdOptions(argc, argv); rc >= 0)
        return progExitCode("fettle", rc);
    return progExitCode("fettle", RunFettle(argc, argv));
}
