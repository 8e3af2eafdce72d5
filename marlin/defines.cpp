// The define table: the #define statements of the include files, by which
// entity references and conditional blocks are resolved, and the three
// names that set the texts of the Internet-links chapter.
#include "marlin/defines.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "lib/convstr.h"
#include "lib/dosfile.h"
#include "lib/host.h"
#include "lib/memory.h"
#include "marlin/run.h"

static const char s_szInternetTitle[] = "Resources on the Internet";
static const char s_szInternetBody[] =
    "This chapter contains all external links referenced in this book. "
    "Each link contained herein is an Unified Resource Locator (URL) to a "
    "certain location on the Internet. Simply double-click on one of them "
    "to launch Netscape with the respective URL.";
static const char s_szInternetClick[] =
    "Click below to launch Netscape with this URL&colon.";

PDEFINENODE FindDefine(const MarlinRun *pRun, PCSZ pcszName)
{
    return pRun->indexDefines.Find(pcszName);
}

BOOL AddDefine(MarlinRun *pRun, PDEFINENODE pNode)
{
    return pRun->indexDefines.Add(pNode) == pNode;
}

static BOOL IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Replaces every two-character sequence backslash-cCode in psz by cResult,
// from left to right, in place.
static void ReplaceEscape(PSZ psz, char cCode, char cResult)
{
    PSZ pTarget = psz;
    for (PCSZ p = psz; *p; )
    {
        if (p[0] == '\\' && p[1] == cCode)
        {
            *pTarget++ = cResult;
            p += 2;
        }
        else
            *pTarget++ = *p++;
    }
    *pTarget = '\0';
}

// Each kind of escape goes over the whole value before the next kind.
static void ReplaceEscapes(PSZ pszValue)
{
    ReplaceEscape(pszValue, '"', '"');
    ReplaceEscape(pszValue, 'r', '\r');
    ReplaceEscape(pszValue, 'n', '\n');
    ReplaceEscape(pszValue, '\\', '\\');
}

// The value of a #define: quoted up to the next double quote that is not
// escaped, on the same line, or one word. Sets *ppEnd past the value text;
// false if there is no acceptable value.
static bool ScanDefineValue(PCSZ p, PCSZ *ppBegin, PCSZ *ppEnd)
{
    if (*p == '"')
    {
        PCSZ pBegin = ++p;
        for (; *p && *p != '\n'; ++p)
            if (*p == '"' && p[-1] != '\\')
                break;
        if (*p != '"' || p == pBegin)
            return false;
        *ppBegin = pBegin;
        *ppEnd = p;
        return true;
    }
    PCSZ pBegin = p;
    while (*p && !IsBlank(*p) && *p != '\n')
        ++p;
    if (*p == '\0' || p == pBegin)
        return false;
    *ppBegin = pBegin;
    *ppEnd = p;
    return true;
}

// A chapter text taken from a define is a heap copy; the start value is not.
static void ResetSpecialText(PCSZ *ppcszText, PCSZ pcszStart)
{
    if (*ppcszText != pcszStart)
        free((PSZ)*ppcszText);
    *ppcszText = pcszStart;
}

// The three names that set the texts of the Internet-links chapter; their
// values are taken as found. True if pcszName was one of them.
static bool SetSpecialDefine(MarlinRun *pRun, const std::string &strName, PSZ pszValue)
{
    const struct { const char *pcszName; PCSZ *ppcszText; PCSZ pcszStart; } aSpecial[] = {
        { "MARLIN_INTERNET_TITLE", &pRun->pszInternetTitle, s_szInternetTitle },
        { "MARLIN_INTERNET_BODY", &pRun->pszInternetBody, s_szInternetBody },
        { "MARLIN_INTERNET_CLICK", &pRun->pszInternetClick, s_szInternetClick },
    };
    for (const auto &special : aSpecial)
        if (strName == special.pcszName)
        {
            // The last definition wins; an earlier one's copy goes.
            ResetSpecialText(special.ppcszText, special.pcszStart);
            *special.ppcszText = pszValue;
            return true;
        }
    return false;
}

BOOL ParseDefine(MarlinRun *pRun, PCSZ pcszAfterDefine)
{
    PCSZ p = pcszAfterDefine;
    while (IsBlank(*p))
        ++p;
    if (*p == '\n' || *p == '\r' || *p == '/' || *p == '"' || *p == '\0')
        return FALSE;

    PCSZ pName = p;
    while (*p && !IsBlank(*p) && *p != '\n')
        ++p;
    if (!IsBlank(*p))
        return FALSE;
    std::string strName(pName, (size_t)(p - pName));

    while (IsBlank(*p))
        ++p;
    PCSZ pValue, pValueEnd;
    if (!ScanDefineValue(p, &pValue, &pValueEnd))
        return FALSE;
    PSZ pszValue = memCopyText(pValue, (size_t)(pValueEnd - pValue));
    if (!pszValue)
        return FALSE;
    if (SetSpecialDefine(pRun, strName, pszValue))
        return FALSE;

    ReplaceEscapes(pszValue);
    PDEFINENODE pNode = (PDEFINENODE)memCalloc(1, sizeof(DEFINENODE));
    PSZ pszName = memCopyText(strName.data(), strName.size());
    if (!pNode || !pszName)
    {
        free(pNode);
        free(pszName);
        free(pszValue);
        return FALSE;
    }
    pNode->pszName = pszName;
    pNode->pszValue = pszValue;
    pNode->cbValue = (ULONG)strlen(pszValue);
    if (!AddDefine(pRun, pNode))
    {
        // The first definition of a name wins.
        free(pszName);
        free(pszValue);
        free(pNode);
        return FALSE;
    }
    if (pRun->ulVerbosity >= 3)
        printf("  found #define \"%s\" \"%s\"\n", pszName, pszValue);
    return TRUE;
}

// Walks a header's text: every "#define" outside comments is handed to
// ParseDefine. Returns the number of defines entered.
static ULONG ScanIncludeText(MarlinRun *pRun, PCSZ pszText)
{
    ULONG cDefines = 0;
    PCSZ p = pszText;
    while (*p)
    {
        if (p[0] == '#' && strncmp(p + 1, "define", 6) == 0)
        {
            if (ParseDefine(pRun, p + 7))
                ++cDefines;
            p += 7;
            while (*p && *p != '\n')
                ++p;
        }
        else if (p[0] == '/' && p[1] == '*')
        {
            PCSZ pClose = strstr(p + 2, "*/");
            if (!pClose)
                break;
            p = pClose + 2;
        }
        else if (p[0] == '/' && p[1] == '/')
        {
            while (*p && *p != '\n')
                ++p;
        }
        else
            ++p;
    }
    return cDefines;
}

ULONG ParseIncludeFile(MarlinRun *pRun, PCSZ pcszFile, ULONG *pcDefines)
{
    PSZ pszContent = nullptr;
    *pcDefines = 0;
    // Only a plain file is read: opening a named pipe would wait for a
    // writer that may never come. Anything else that exists is refused as
    // a directory is.
    ULONG cbFile = 0;
    ULONG ulrc = pRun->Fs().QueryFileSize(pcszFile, &cbFile);
    if (ulrc == NO_ERROR && !pRun->Fs().FileExists(pcszFile))
        ulrc = ERROR_ACCESS_DENIED;
    if (ulrc == NO_ERROR)
        ulrc = doshLoadTextFileDBCS(pRun->Fs(), pcszFile, &pszContent, nullptr);
    if (ulrc != NO_ERROR)
        return ulrc;
    XSTRING strText;
    xsInitTake(&strText, pszContent, 0);
    xsConvertLineEnds(&strText, TRUE);
    *pcDefines = ScanIncludeText(pRun, strText.pszText ? strText.pszText : "");
    xsClear(&strText);
    return NO_ERROR;
}

void ClearDefines(MarlinRun *pRun)
{
    pRun->indexDefines.ForEach([](PDEFINENODE pDefine) {
        free(pDefine->pszName);
        free(pDefine->pszValue);
        free(pDefine);
    });
    pRun->indexDefines.Clear();
    ResetSpecialText(&pRun->pszInternetTitle, s_szInternetTitle);
    ResetSpecialText(&pRun->pszInternetBody, s_szInternetBody);
    ResetSpecialText(&pRun->pszInternetClick, s_szInternetClick);
}
