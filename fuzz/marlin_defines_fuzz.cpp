// Fuzz target: the converter's #define parser against a plain model.
//
// Input: the text after "#define" of one statement (up to a NUL). The
// model reads it as written for the include files: blanks, a name ended by
// a blank, a quoted value (closed on the same line by a quote without a
// backslash before it, not empty) or a word ended by a blank or a line
// end; the three chapter names take their value as found; every other
// value gets its escapes replaced kind by kind. The parser must accept
// what the model accepts and store the same value under the name.
#include <cstring>
#include <string>

#include "fuzz/fuzz_support.h"
#include "marlin/marlin.h"

namespace {

struct DEFINEMODEL
{
    bool fAccepted = false;
    bool fSpecial = false;
    std::string strName, strValue;
};

bool IsBlankChar(char c)
{
    return c == ' ' || c == '\t';
}

std::string ReplaceAllOf(const std::string &str, const char *pcszFrom, char cTo)
{
    std::string strOut;
    size_t ulPos = 0;
    for (size_t ulFound; (ulFound = str.find(pcszFrom, ulPos)) != std::string::npos;)
    {
        strOut.append(str, ulPos, ulFound - ulPos);
        strOut += cTo;
        ulPos = ulFound + 2;
    }
    return strOut.append(str, ulPos, std::string::npos);
}

DEFINEMODEL Model(const std::string &s)
{
    DEFINEMODEL m;
    size_t p = 0, n = s.size();
    while (p < n && IsBlankChar(s[p]))
        ++p;
    if (p == n || s[p] == '\n' || s[p] == '\r' || s[p] == '/' || s[p] == '"')
        return m;
    size_t ulName = p;
    while (p < n && !IsBlankChar(s[p]) && s[p] != '\n')
        ++p;
    if (p == n || !IsBlankChar(s[p]))
        return m;
    m.strName = s.substr(ulName, p - ulName);
    while (p < n && IsBlankChar(s[p]))
        ++p;
    if (p < n && s[p] == '"')
    {
        size_t ulBegin = ++p;
        while (p < n && s[p] != '\n' && !(s[p] == '"' && s[p - 1] != '\\'))
            ++p;
        if (p == n || s[p] != '"' || p == ulBegin)
            return m;
        m.strValue = s.substr(ulBegin, p - ulBegin);
    }
    else
    {
        size_t ulBegin = p;
        while (p < n && !IsBlankChar(s[p]) && s[p] != '\n')
            ++p;
        if (p == n || p == ulBegin)
            return m;
        m.strValue = s.substr(ulBegin, p - ulBegin);
    }
    m.fSpecial = m.strName == "MARLIN_INTERNET_TITLE" || m.strName == "MARLIN_INTERNET_BODY"
                 || m.strName == "MARLIN_INTERNET_CLICK";
    if (!m.fSpecial)
    {
        m.strValue = ReplaceAllOf(m.strValue, "\\\"", '"');
        m.strValue = ReplaceAllOf(m.strValue, "\\r", '\r');
        m.strValue = ReplaceAllOf(m.strValue, "\\n", '\n');
        m.strValue = ReplaceAllOf(m.strValue, "\\\\", '\\');
    }
    m.fAccepted = true;
    return m;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t cb)
{
    std::string strText((const char *)pData, cb);
    strText = strText.substr(0, strlen(strText.c_str()));
    DEFINEMODEL m = Model(strText);
    // A fresh run: the table as the driver has it before the include files.
    MarlinRun run;

    BOOL fEntered = ParseDefine(&run, strText.c_str());
    if (fEntered != (m.fAccepted && !m.fSpecial))
        fuzzFail("ParseDefine says %d, the model %d", (int)fEntered, (int)m.fAccepted);
    if (fEntered)
    {
        PDEFINENODE pNode = FindDefine(&run, m.strName.c_str());
        if (!pNode || m.strValue != pNode->pszValue || pNode->cbValue != m.strValue.size()
            || run.indexDefines.Count() != 1)
            fuzzFail("the define \"%s\" is not stored with the model's value", m.strName.c_str());
    }
    if (m.fSpecial)
    {
        PCSZ pcszText = m.strName == "MARLIN_INTERNET_TITLE"  ? run.pszInternetTitle
                        : m.strName == "MARLIN_INTERNET_BODY" ? run.pszInternetBody
                                                              : run.pszInternetClick;
        if (m.strValue != pcszText || run.indexDefines.Count() != 0)
            fuzzFail("the chapter text of %s is not the model's", m.strName.c_str());
    }
    return 0;
}
