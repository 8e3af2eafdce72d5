#include "fettle/help.h"
#include "fettle/fettle.h"

int main(int argc, char *argv[])
{
    if (int rc = FettleStdOptions(argc, argv); rc >= 0)
        return rc;
    return RunFettle(argc, argv);
}
