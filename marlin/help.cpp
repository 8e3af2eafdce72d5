// marlin's "--help" and "--version" through the library's standard options.
#include "marlin/help.h"

#include "lib/stdopts.h"
#include "marlin/marlin.h"

// The options beyond the usage text, one line each, in the order "--help"
// lists them.
static const STDOPTION G_aAddedOptions[] = {
    {"-v4", "verbosity level 4, which prints what -v3 prints."},
    {"-d", "no warnings for quillet's !DOCTYPE, META, FONT and /FONT."},
};

// The banner and the usage text, as marlin prints them without arguments.
static void PrintUsage(void)
{
    Explain(nullptr);
}

int MarlinStdOptions(int argc, char *argv[])
{
    static const STDPROGRAM program = {
        "marlin", PrintUsage, G_aAddedOptions,
        sizeof(G_aAddedOptions) / sizeof(G_aAddedOptions[0])};
    return stdoptsHandle(argc, argv, &program);
}
