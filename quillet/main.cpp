// quillet: C/C++ sources with tagged comments to linked HTML pages.
#include "quillet/driver.h"

int main(int argc, char *argv[])
{
    return QuilletMain(argc, argv);
}
