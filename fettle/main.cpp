#include "fettle/fettle.h"

int main(int argc, char *argv[])
{
    return RunFettle(argc, argv);
}
