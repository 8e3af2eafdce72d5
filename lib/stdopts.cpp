#include "lib/stdopts.h"

#include <cstdio>
#include <cstring>

#include "version.h"

// One line of the option list: the option indented by two, its explanation
// from column 17 on, where quillet's usage text has its explanations too.
static void PrintOption(PCSZ pcszOption, PCSZ pcszText)
{
    printf("  %-13s %s\n", pcszOption, pcszText);
}

int stdoptsHandle(int argc, char *argv[], const STDPROGRAM *pProgram)
{
    if (argc != 2)
        return -1;
    if (!strcmp(argv[1], "--version"))
    {
        printf("%s %s\n", pProgram->pcszName, TOOLS_VERSION_NUMBER);
        return 0;
    }
    if (strcmp(argv[1], "--help"))
        return -1;
    pProgram->pfnPrintUsage();
    printf("\nMore options:\n");
    for (ULONG ul = 0; ul < pProgram->cOptions; ++ul)
        PrintOption(pProgram->paOptions[ul].pcszOption, pProgram->paOptions[ul].pcszText);
    PrintOption("--help", "show this help; only as the sole argument.");
    PrintOption("--version", "show the name and version; only as the sole argument.");
    return 0;
}
