// quillet: C/C++ sources with tagged comments to linked HTML pages.
#include "quillet/driver.h"
#include "lib/progexit.h"

int main(int argc, char *argv[])
{
    return progExitCode("quillet", QuilletMain(argc, argv));
}
