// Fuzz target: the string helpers of both string types and the list sort,
// each against a plain model. The first byte picks the helper:
//   0 XSTRING find-and-replace, every occurrence in turn with one kept
//     search table (input: pattern, FUZZ_SEPARATOR, replacement,
//     FUZZ_SEPARATOR, text)
//   1 BSString find_replace, every occurrence in turn (same input), and
//     the offsets it returns
//   2 BSString normalize_spaces (input: the text)
//   3 BSString nth_word (input: a byte with the word number, then the text;
//     the documenter's delimiter sets, or with bit 4 of the number the
//     begin and end sets from the input: sets, FUZZ_SEPARATOR, ..., text)
//   4 listQuickSort of the input bytes with a comparison of byte values
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "lib/list.h"
#include "lib/xstring.h"
#include "strings/bsstring.h"

namespace {

// Every occurrence from left to right, each search going on behind the
// inserted text; an empty pattern or a text that became empty ends it.
// The offsets are those behind each inserted replacement.
std::string ModelReplaceAll(std::string s, const std::string &strPat, const std::string &strRepl,
                            std::vector<size_t> *pOffsets)
{
    size_t ulPos = 0;
    while (!strPat.empty() && ulPos < s.size())
    {
        size_t ulFound = s.find(strPat, ulPos);
        if (ulFound == std::string::npos)
            break;
        s.replace(ulFound, strPat.size(), strRepl);
        ulPos = ulFound + strRepl.size();
        if (s.empty())
            break;
        pOffsets->push_back(ulPos);
    }
    return s;
}

void CheckXStringReplace(const std::vector<std::string> &Parts)
{
    const std::string &strPat = Parts[0], &strRepl = Parts[1], &strText = Parts[2];
    std::vector<size_t> Offsets;
    std::string strExpected = ModelReplaceAll(strText, strPat, strRepl, &Offsets);

    XSTRING xText, xPat, xRepl;
    xsInit(&xText, 0);
    xsInit(&xPat, 0);
    xsInit(&xRepl, 0);
    // xsCopy reads a length of 0 as "up to the NUL"; empty stays empty.
    if (!strText.empty())
        xsCopy(&xText, strText.data(), (ULONG)strText.size());
    if (!strPat.empty())
        xsCopy(&xPat, strPat.data(), (ULONG)strPat.size());
    if (!strRepl.empty())
        xsCopy(&xRepl, strRepl.data(), (ULONG)strRepl.size());
    ULONG aulShift[256];
    BOOL fValid = FALSE;
    ULONG ulOfs = 0;
    std::vector<size_t> Got;
    while (xsFindReplace(&xText, &ulOfs, &xPat, &xRepl, aulShift, &fValid))
        Got.push_back(ulOfs);
    std::string strGot(xText.pszText ? xText.pszText : "", xText.ulLen);
    if (strGot != strExpected || Got != Offsets)
        fuzzFail("xsFindReplace differs from the model (%zu replacements, model %zu)", Got.size(),
                 Offsets.size());
    if (xText.pszText && xText.pszText[xText.ulLen] != '\0')
        fuzzFail("xsFindReplace left the text without its terminator");
    xsClear(&xText);
    xsClear(&xPat);
    xsClear(&xRepl);
}

BSString Make(const std::string &str)
{
    return BSString(str.data(), str.data() + str.size());
}

std::string Text(const BSString &str)
{
    return std::string(str.c_str(), str.length());
}

void CheckBSStringReplace(const std::vector<std::string> &Parts)
{
    const std::string &strPat = Parts[0], &strRepl = Parts[1], &strText = Parts[2];
    std::vector<size_t> Offsets;
    std::string strExpected = ModelReplaceAll(strText, strPat, strRepl, &Offsets);

    BSString str = Make(strText), pat = Make(strPat), with = Make(strRepl);
    // A sharer must keep the old text through the copy on write.
    BSString strSharer = str;
    std::vector<size_t> Got;
    size_t ulOfs = 0;
    while (str.find_replace(pat, with, &ulOfs) != BSString::npos)
        Got.push_back(ulOfs);
    if (Text(str) != strExpected || Got != Offsets)
        fuzzFail("find_replace differs from the model (%zu replacements, model %zu)", Got.size(),
                 Offsets.size());
    if (Text(strSharer) != strText)
        fuzzFail("find_replace changed a copy that shared the text");
}

void CheckNormalizeSpaces(const std::string &strText)
{
    std::string strExpected;
    for (char c : strText)
    {
        if (c == '\r' || c == '\n')
            c = ' ';
        if (c == ' ' && (strExpected.empty() || strExpected.back() == ' '))
            continue;
        strExpected += c;
    }
    if (!strExpected.empty() && strExpected.back() == ' ')
        strExpected.pop_back();

    BSString str = Make(strText);
    str.normalize_spaces();
    if (Text(str) != strExpected)
        fuzzFail("normalize_spaces gives \"%s\", the model \"%s\"", str.c_str(),
                 strExpected.c_str());
}

// Words begin at a byte outside the begin set and end before the next byte
// of the end set (looked for from the byte after the word's first). An
// empty set finds nothing, in either search.
bool ModelNthWord(const std::string &s, unsigned uIndex, const std::string &strBegin,
                  const std::string &strEnd, std::string *pstrWord)
{
    size_t ulPos = 0;
    for (unsigned uWord = 0;; ++uWord)
    {
        size_t ulStart = strBegin.empty() ? std::string::npos : s.find_first_not_of(strBegin, ulPos);
        if (ulStart == std::string::npos)
            return false;
        size_t ulEnd = strEnd.empty() ? std::string::npos : s.find_first_of(strEnd, ulStart + 1);
        if (uWord == uIndex)
        {
            *pstrWord = s.substr(ulStart, ulEnd == std::string::npos ? std::string::npos
                                                                     : ulEnd - ulStart);
            return true;
        }
        if (ulEnd == std::string::npos)
            return false;
        ulPos = ulEnd;
    }
}

void CheckNthWord(const uint8_t *pData, size_t cb)
{
    if (cb < 1)
        return;
    unsigned uIndex = pData[0] & 0x0F;
    std::string strBegin = "\r\n ()/\\-,.;*", strEnd = "\r\n ()/\\-,.:;*&'", strText;
    if (pData[0] & 0x10)
    {
        std::vector<std::string> Parts = fuzzSplit(pData + 1, cb - 1, 3);
        if (Parts.size() < 3)
            return;
        // The sets are zero-terminated texts.
        strBegin = Parts[0].substr(0, strlen(Parts[0].c_str()));
        strEnd = Parts[1].substr(0, strlen(Parts[1].c_str()));
        strText = Parts[2];
    }
    else
        strText.assign((const char *)pData + 1, cb - 1);
    // The sets are zero-terminated texts, whose terminator a byte search
    // through them may find: the text ends at its first NUL.
    strText.resize(strlen(strText.c_str()));
    std::string strExpected;
    bool fExpected = ModelNthWord(strText, uIndex, strBegin, strEnd, &strExpected);

    BSString str = Make(strText), word("unchanged");
    BOOL fGot = str.nth_word(uIndex, word, 0, strBegin.c_str(), strEnd.c_str());
    if ((bool)fGot != fExpected || Text(word) != (fExpected ? strExpected : "unchanged"))
        fuzzFail("nth_word(%u) gives %d \"%s\", the model %d \"%s\"", uIndex, (int)fGot,
                 word.c_str(), (int)fExpected, strExpected.c_str());
}

int CompareBytes(void *pA, void *pB, void *)
{
    return (int)*(const uint8_t *)pA - (int)*(const uint8_t *)pB;
}

void CheckSort(const uint8_t *pData, size_t cb)
{
    std::vector<uint8_t> Items(pData, pData + cb);
    ITEMLIST list;
    listInit(&list, FALSE);
    for (uint8_t &b : Items)
        listAppend(&list, &b);
    if (!listQuickSort(&list, CompareBytes, nullptr))
        fuzzFail("listQuickSort refused a valid list");
    std::vector<uint8_t> Sorted, Expected(pData, pData + cb);
    std::vector<const uint8_t *> Seen;
    for (PITEMNODE p = listFirst(&list); p; p = p->pNext)
    {
        Sorted.push_back(*(const uint8_t *)p->pItem);
        Seen.push_back((const uint8_t *)p->pItem);
    }
    std::sort(Expected.begin(), Expected.end());
    std::sort(Seen.begin(), Seen.end());
    bool fEveryItemOnce = std::adjacent_find(Seen.begin(), Seen.end()) == Seen.end();
    if (Sorted != Expected || !fEveryItemOnce || listCount(&list) != cb)
        fuzzFail("listQuickSort gives no sorted permutation of the %zu items", cb);
    listClear(&list);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t cb)
{
    if (cb < 1)
        return 0;
    const uint8_t *pRest = pData + 1;
    size_t cbRest = cb - 1;
    switch (pData[0] % 5)
    {
    case 0:
    case 1:
    {
        std::vector<std::string> Parts = fuzzSplit(pRest, cbRest, 3);
        if (Parts.size() < 3)
            return 0;
        if (pData[0] % 5 == 0)
            CheckXStringReplace(Parts);
        else
            CheckBSStringReplace(Parts);
        break;
    }
    case 2:
        CheckNormalizeSpaces(std::string((const char *)pRest, cbRest));
        break;
    case 3:
        CheckNthWord(pRest, cbRest);
        break;
    case 4:
        CheckSort(pRest, cbRest);
        break;
    }
    return 0;
}
