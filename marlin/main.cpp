// marlin: converts a set of linked HTML files into one IPF source file.
#include "marlin/marlin.h"

int main(int argc, char *argv[])
{
    return MarlinMain(argc, argv);
}
