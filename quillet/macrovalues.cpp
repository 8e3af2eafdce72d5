// The values of defines (-p): what a "#define" line holds behind the name,
// as written, shown on the define's page behind the name the way a
// function page shows its prototype.
#include <cctype>
#include <cstring>
#include <string>

#include "quillet/model.h"
#include "quillet/pages.h"
#include "quillet/prototypes.h"

namespace
{

bool IsNameChar(char c)
{
    return isalnum((unsigned char)c) || c == '_';
}

// The end of the logical line that starts at p: its line break, where
// a backslash before a line break continues it.
const char *LogicalLineEnd(const char *p)
{
    for (; *p; ++p)
        if (*p == '\n' && !(p[-1] == '\\' || (p[-1] == '\r' && p[-2] == '\\')))
            return p;
    return p;
}

// The text without its comments (string and character literals kept as
// they are) and without blanks at its ends.
std::string WithoutComments(const char *p, const char *pEnd)
{
    std::string str;
    while (p < pEnd)
    {
        if (*p == '"' || *p == '\'')
        {
            char cQuote = *p;
            str += *p++;
            while (p < pEnd && *p != cQuote)
            {
                if (*p == '\\' && p + 1 < pEnd)
                    str += *p++;
                str += *p++;
            }
            if (p < pEnd)
                str += *p++;
        }
        else if (p + 1 < pEnd && p[0] == '/' && p[1] == '/')
        {
            // Up to the line break, or to a continuation backslash.
            while (p < pEnd && *p != '\n')
                ++p;
        }
        else if (p + 1 < pEnd && p[0] == '/' && p[1] == '*')
        {
            const char *pClose = strstr(p + 2, "*/");
            p = pClose && pClose + 2 <= pEnd ? pClose + 2 : pEnd;
            str += ' ';
        }
        else
            str += *p++;
    }
    size_t ulFirst = str.find_first_not_of(" \t\n\\");
    if (ulFirst == std::string::npos)
        return std::string();
    size_t ulLast = str.find_last_not_of(" \t\n\\");
    return str.substr(ulFirst, ulLast - ulFirst + 1);
}

} // namespace

void ReadMacroValue(QLDefine *pDefine, const char *pcszAfter)
{
    const BSString &strName = pDefine->strIdentifier;
    // The define may stand behind other preprocessor lines (an include
    // guard's "#ifndef"): look at the lines that start with "#".
    const char *p = pcszAfter;
    while (true)
    {
        while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r')
            ++p;
        if (*p != '#')
            return;
        const char *q = p + 1;
        while (*q == ' ' || *q == '\t')
            ++q;
        if (strncmp(q, "define", 6) == 0 && (q[6] == ' ' || q[6] == '\t'))
        {
            q += 6;
            while (*q == ' ' || *q == '\t')
                ++q;
            if (strncmp(q, strName.c_str(), strName.length()) == 0
                && !IsNameChar(q[strName.length()]))
            {
                p = q + strName.length();
                break;
            }
        }
        p = LogicalLineEnd(q);
    }
    const char *pEnd = LogicalLineEnd(p);
    if (*p == '(')
    {
        const char *pClose = (const char *)memchr(p, ')', pEnd - p);
        if (!pClose)
            return;
        pDefine->strMacroParams = BSString(p, pClose + 1);
        p = pClose + 1;
    }
    std::string strValue = WithoutComments(p, pEnd);
    pDefine->strValue = BSString(strValue.data(), strValue.data() + strValue.size());
}

void WriteMacroDefinition(FILE *pFile, QLDefine *pDefine)
{
    BSString strShown = pDefine->strIdentifier + pDefine->strMacroParams;
    if (pDefine->strValue.length())
        strShown += " " + pDefine->strValue;
    PutTexts(pFile, {"\n\n<p><pre>", EscapedCode(strShown).c_str(), "</pre>"});
}
