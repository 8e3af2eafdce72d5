// quillet: C/C++ sources with tagged comments to linked HTML pages.
#include "quillet/help.h"
#include "quillet/driver.h"

int main(int argc, char *argv[])
{
    if (int rc = QuilletStdOptions(argc, argv); rc >= 0)
        return rc;
    return QuilletMain(argc, argv);
}
