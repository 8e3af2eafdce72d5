// The file names of the pages.
#include "quillet/pagenames.h"

#include <cstring>
#include <initializer_list>
#include <utility>

#include "lib/convstr.h"

// Sets strFile to the prefix, the numbers in hexadecimal with at least
// their digits, and ".htm": "xa0001.htm" from "xa", {1, 4}. (Made for every
// entity: no format string to parse.)
static void SetPageName(BSString &strFile, const char *pcszPrefix,
                        std::initializer_list<std::pair<unsigned long, int>> Numbers)
{
    char ach[8 + 2 * STRX_DECIMAL_MAX];
    char *p = ach;
    while (*pcszPrefix)
        *p++ = *pcszPrefix++;
    for (const auto &Number : Numbers)
        p = strxFormatInteger((int64_t)Number.first, p, Number.second, 16);
    memcpy(p, ".htm", 4);
    strFile.assign(ach, p + 4);
}

void NameSourceFilePage(BSString &strFile, ULONG ulFile)
{
    SetPageName(strFile, "xi", {{(unsigned long)ulFile, 3}});
}

void NameCategoryPage(BSString &strFile, ULONG ulCategory)
{
    SetPageName(strFile, "xa", {{(unsigned long)ulCategory, 4}});
}

void NameDeclarationPage(BSString &strFile, char cTypeLetter, ULONG ulFile, ULONG ulNumber)
{
    const char szPrefix[] = {'x', cTypeLetter, '\0'};
    SetPageName(strFile, szPrefix, {{(unsigned long)ulFile, 2}, {(unsigned long)ulNumber, 4}});
}
