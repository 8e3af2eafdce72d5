// quillet's "--help" and "--version" texts.
#include "quillet/help.h"

#include "lib/stdopts.h"
#include "quillet/driver.h"

// The options beyond the usage text, one line each, in the order "--help"
// lists them.
static const STDOPTION G_aAddedOptions[] = {
    {"-v5", "verbosity level 5: level 4 and the trace of comment formatting."},
    {"-W", "write diagnostics as FILE:LINE: warning: TEXT."},
    {"-E", "with -W (implied): exit code 65 when a diagnostic was printed."},
    {"-S[<file>]", "browser pages: stylesheet (or copy of <file>), search, navigation."},
    {"-p", "document prototypes, enumerations and the values of defines."},
    {"-l", "link name(), Class::name and Class::name() to their function."},
};

int QuilletStdOptions(int argc, char *argv[])
{
    static const STDPROGRAM program = {
        "quillet", PrintUsage, G_aAddedOptions,
        sizeof(G_aAddedOptions) / sizeof(G_aAddedOptions[0])};
    return stdoptsHandle(argc, argv, &program);
}
