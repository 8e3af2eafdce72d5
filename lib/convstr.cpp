#include "lib/convstr.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

#include "lib/dbcs.h"
#include "lib/memory.h"

ULONG strxCountChar(PCSZ psz, CHAR c)
{
    if (!psz || c == '\0')
        return 0;
    ULONG cFound = 0;
    for (PCSZ p = dbcsStrChr(psz, c); p; p = dbcsStrChr(p + 1, c))
        cFound++;
    return cFound;
}

int strxCompareI(PCSZ pszA, PCSZ pszB)
{
    if (!pszA)
        return pszB ? -1 : 0;
    if (!pszB)
        return 1;
    int iCmp = strcasecmp(pszA, pszB);
    return iCmp < 0 ? -1 : (iCmp > 0 ? 1 : 0);
}

static std::string upperCopy(PCSZ psz)
{
    std::string str(psz);
    for (char &c : str)
        c = char(toupper(static_cast<unsigned char>(c)));
    return str;
}

// Needles up to this length are compared in place at each position, which
// costs at most this many comparisons per byte; longer ones are searched in
// upper-case copies, in time linear in the text.
static const size_t FIND_IN_PLACE_MAX = 16;

static PSZ findShortI(PCSZ pszIn, PCSZ pszFind, size_t cbFind)
{
    // ASCII letters inline, other bytes as the C library folds them.
    auto upper = [](char c) {
        unsigned char b = static_cast<unsigned char>(c);
        return b < 0x80 ? (b >= 'a' && b <= 'z' ? b - 'a' + 'A' : int(b)) : toupper(b);
    };
    // Candidates are the places of the first character in either case.
    char achFirst[3] = {char(upper(pszFind[0])), char(tolower(upper(pszFind[0]))), '\0'};
    bool fOneCase = achFirst[0] == achFirst[1];
    for (PCSZ p = pszIn; (p = fOneCase ? strchr(p, achFirst[0]) : strpbrk(p, achFirst)); ++p) {
        size_t i = 0;
        while (i < cbFind && p[i] && upper(p[i]) == upper(pszFind[i]))
            ++i;
        if (i == cbFind)
            return const_cast<PSZ>(p);
    }
    return nullptr;
}

PSZ strxFindI(PCSZ pszIn, PCSZ pszFind)
{
    if (!pszIn || !pszFind)
        return nullptr;
    size_t cbFind = strlen(pszFind);
    if (cbFind == 0)
        return const_cast<PSZ>(pszIn);
    if (cbFind <= FIND_IN_PLACE_MAX)
        return findShortI(pszIn, pszFind, cbFind);
    std::string strIn = upperCopy(pszIn), strFind = upperCopy(pszFind);
    size_t ofs = strIn.find(strFind);
    return ofs == std::string::npos ? nullptr : const_cast<PSZ>(pszIn + ofs);
}

// The characters between the tokens of a tag text.
static const char s_szTokenSeparators[] = " \n\r\t";

static bool isValueLead(char c)
{
    return c == ' ' || c == '=' || c == '\n' || c == '\r';
}

// Walks the tokens of the tag text in place (the same tokens a copy split at
// blanks, CR, LF and tabs would give) and takes the first one that begins
// with the attribute name.
PSZ strxFindAttr(PCSZ pszText, PCSZ pszAttr)
{
    if (!pszText || !pszAttr)
        return nullptr;
    size_t cbAttr = strlen(pszAttr);
    PCSZ p = pszText;
    for (;;) {
        p += strspn(p, s_szTokenSeparators);
        if (!*p)
            return nullptr;
        PCSZ pToken = p;
        p += strcspn(p, s_szTokenSeparators);
        // The first letters are compared inline: most tokens differ there.
        if (size_t(p - pToken) >= cbAttr
            && (cbAttr == 0 || tolower(static_cast<unsigned char>(*pToken))
                   == tolower(static_cast<unsigned char>(*pszAttr)))
            && strncasecmp(pToken, pszAttr, cbAttr) == 0) {
            PCSZ pValue = pToken + cbAttr;
            while (isValueLead(*pValue))
                pValue++;
            return const_cast<PSZ>(pValue);
        }
    }
}

// The value of the attribute: *ppValue = its start (behind an opening quote),
// the result its end; null if no token begins with the name.
static PCSZ findValue(PCSZ pszText, PCSZ pszAttr, PCSZ *ppValue)
{
    PCSZ p = strxFindAttr(pszText, pszAttr);
    if (!p)
        return nullptr;
    char cEnd = ' ';
    if (*p == '"') {
        p++;
        cEnd = '"';
    }
    *ppValue = p;
    // A '>' ends the value unless an earlier '<' inside the value opened it.
    long cOpen = 0;
    const char achStops[] = {cEnd, '<', '>', '\0'};
    PCSZ q = p;
    for (;; q++) {
        q += strcspn(q, achStops);
        if (!*q || *q == cEnd)
            break;
        if (*q == '<')
            cOpen++;
        else if (--cOpen < 0)
            break;
    }
    return q;
}

PCSZ strxFindAttrValue(PCSZ pszText, PCSZ pszAttr, PULONG pcbValue)
{
    PCSZ p = nullptr;
    PCSZ q = findValue(pszText, pszAttr, &p);
    if (!q || q == p)
        return nullptr;
    *pcbValue = ULONG(q - p);
    return p;
}

PSZ strxGetAttrValue(PCSZ pszText, PCSZ pszAttr, PULONG pulOfs)
{
    PCSZ p = nullptr;
    PCSZ q = findValue(pszText, pszAttr, &p);
    if (!q)
        return nullptr;
    if (pulOfs)
        *pulOfs = ULONG(p - pszText);
    if (q == p)
        return nullptr;
    PSZ pszValue = static_cast<PSZ>(memAlloc(size_t(q - p) + 1));
    if (!pszValue)
        return nullptr;
    memcpy(pszValue, p, size_t(q - p));
    pszValue[q - p] = '\0';
    return pszValue;
}
