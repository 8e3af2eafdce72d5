#include "fettle/fettle.h"
#include "lib/progexit.h"

int main(int argc, char *argv[])
{
    return progExitCode("fettle", RunFettle(argc, argv));
}
