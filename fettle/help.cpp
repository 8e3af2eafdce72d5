// fettle's "--help" and "--version" through the library's standard options.
#include "fettle/help.h"

#include "fettle/fettle.h"
#include "lib/stdopts.h"

// The options beyond the usage text, one line each, in the order "--help"
// lists them.
static const STDOPTION G_aAddedOptions[] = {
    {"-w", "whole words: not next to a letter, digit, _ or byte > 0x7F."},
    {"-r", "recursive: also the matching files in all subfolders."},
};

int FettleStdOptions(int argc, char *argv[])
{
    static const STDPROGRAM program = {
        "fettle", PrintUsage, G_aAddedOptions,
        sizeof(G_aAddedOptions) / sizeof(G_aAddedOptions[0])};
    return stdoptsHandle(argc, argv, &program);
}
