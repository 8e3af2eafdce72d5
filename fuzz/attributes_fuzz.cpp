// Fuzz target: the tag attribute readers against a plain model.
//
// Input: the attribute name, FUZZ_SEPARATOR, the text of the tag (each up
// to a NUL). The model splits the tag text into words at blanks, tabs and
// line ends, takes the first word that begins with the name (letters
// compared without case), skips blanks, "=" and line ends behind the name,
// then reads a quoted value to its closing quote or a bare one to the next
// blank, stopping early at a NUL or at a ">" that no "<" inside the value
// opened. An empty value is no value.
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/fuzz_support.h"
#include "lib/convstr.h"

namespace {

const size_t NONE = (size_t)-1;

bool IsSeparator(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

bool BeginsWithI(const std::string &s, size_t ulPos, size_t ulEnd, const std::string &strName)
{
    if (ulEnd - ulPos < strName.size())
        return false;
    for (size_t i = 0; i < strName.size(); ++i)
        if (tolower((unsigned char)s[ulPos + i]) != tolower((unsigned char)strName[i]))
            return false;
    return true;
}

size_t ModelFind(const std::string &s, const std::string &strName)
{
    for (size_t p = 0; p < s.size();)
    {
        while (p < s.size() && IsSeparator(s[p]))
            ++p;
        if (p == s.size())
            break;
        size_t ulEnd = p;
        while (ulEnd < s.size() && !IsSeparator(s[ulEnd]))
            ++ulEnd;
        if (BeginsWithI(s, p, ulEnd, strName))
        {
            size_t q = p + strName.size();
            while (q < s.size() && (s[q] == ' ' || s[q] == '=' || s[q] == '\n' || s[q] == '\r'))
                ++q;
            return q;
        }
        p = ulEnd;
    }
    return NONE;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t cb)
{
    std::vector<std::string> Parts = fuzzSplit(pData, cb, 2);
    if (Parts.size() < 2)
        return 0;
    std::string strName = Parts[0].substr(0, strlen(Parts[0].c_str()));
    std::string strText = Parts[1].substr(0, strlen(Parts[1].c_str()));
    // A token always has a first byte, so an empty name takes the first
    // word; that is as the readers do it, but no tag asks for it.
    if (strName.empty())
        return 0;

    size_t ulFound = ModelFind(strText, strName);
    PCSZ pszFound = strxFindAttr(strText.c_str(), strName.c_str());
    size_t ulGot = pszFound ? (size_t)(pszFound - strText.c_str()) : NONE;
    if (ulGot != ulFound)
        fuzzFail("strxFindAttr gives %zd, the model %zd", (ssize_t)ulGot, (ssize_t)ulFound);

    std::string strValue;
    size_t ulValue = NONE;
    if (ulFound != NONE)
    {
        size_t p = ulFound;
        char cEnd = ' ';
        if (p < strText.size() && strText[p] == '"')
        {
            ++p;
            cEnd = '"';
        }
        ulValue = p;
        int iDepth = 0;
        size_t q = p;
        for (; q < strText.size() && strText[q] != cEnd; ++q)
        {
            if (strText[q] == '<')
                ++iDepth;
            else if (strText[q] == '>' && --iDepth < 0)
                break;
        }
        strValue = strText.substr(p, q - p);
    }
    ULONG ulOfs = 12345;
    PSZ pszValue = strxGetAttrValue(strText.c_str(), strName.c_str(), &ulOfs);
    if (strValue.empty() ? pszValue != nullptr : (!pszValue || strValue != pszValue))
        fuzzFail("strxGetAttrValue gives \"%s\", the model \"%s\"", pszValue ? pszValue : "(null)",
                 strValue.c_str());
    if (pszValue && ulOfs != ulValue)
        fuzzFail("strxGetAttrValue's offset is %lu, the model's %zu", (unsigned long)ulOfs, ulValue);
    free(pszValue);
    return 0;
}
