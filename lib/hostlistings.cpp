/*
 * Answers questions about file names from one listing per folder, kept in m_Listings under the
 * path text as given. List fills an entry, Match turns a pattern into places in its Names, and
 * FileExists shares the same entries once a folder is asked about often enough. Folded and Plain
 * are built from Names on first need, so Names must not change afterwards.
 */
#include "lib/hostlistings.h"

#include <algorithm>
#include <cstring>
#include <unistd.h>

#include "lib/convstr.h"
#include "lib/host.h"
#include "lib/hostfs.h"

HostListings::LISTING &HostListings::List(const std::string &strDir, HostFs *pFs)
{
    LISTING &Listing = m_Listings[strDir];
    if (!Listing.fRead) {
        // Set before the read, so a failed listing is kept with its code and not tried again.
        Listing.fRead = true;
        Listing.arc = pFs ? pFs->ListFolderFiles(strDir, "*", &Listing.Names, &Listing.afLink)
                          : hostListFolderFiles(strDir, "*", &Listing.Names, &Listing.afLink);
        if (Listing.arc == NO_ERROR && Listing.Names.empty())
            Listing.arc = ERROR_NO_MORE_FILES;
    }
    return Listing;
}

static std::string foldCase(PCSZ pcsz)
{
    std::string str(pcsz);
    for (char &c : str)
        c = char(strxFoldAscii(static_cast<unsigned char>(c)));
    return str;
}

std::vector<size_t> HostListings::Match(LISTING &Listing, PCSZ pcszPattern)
{
    std::vector<size_t> Places;
    if (strpbrk(pcszPattern, "*?")) {
        for (size_t i = 0; i < Listing.Names.size(); ++i)
            if (hostMatchMask(pcszPattern, Listing.Names[i].c_str()))
                Places.push_back(i);
        return Places;
    }
    if (Listing.Folded.empty())
        for (size_t i = 0; i < Listing.Names.size(); ++i)
            Listing.Folded.emplace(foldCase(Listing.Names[i].c_str()), i);
    std::string strKey = foldCase(pcszPattern);
    // "Foo." looks up "foo." and then "foo"; the keys differ, so no place comes twice.
    // hostMatchMask still decides on each candidate.
    for (int iKey = 0; iKey < 2; ++iKey) {
        auto Range = Listing.Folded.equal_range(strKey);
        for (auto it = Range.first; it != Range.second; ++it)
            if (hostMatchMask(pcszPattern, Listing.Names[it->second].c_str()))
                Places.push_back(it->second);
        if (strKey.empty() || strKey.back() != '.')
            break;
        strKey.pop_back();
    }
    // The multimap gives equal keys in no set order; sorting restores the listing's.
    std::sort(Places.begin(), Places.end());
    return Places;
}

BOOL HostListings::FileExists(PCSZ pcszFile, ULONG cBeforeListing)
{
    if (!pcszFile)
        return FALSE;
    PCSZ pSlash = strrchr(pcszFile, '/');
    PCSZ pcszName = pSlash ? pSlash + 1 : pcszFile;
    if (!*pcszName || pcszName[0] == '.')
        return hostFileExists(pcszFile);
    std::string strDir(pcszFile, size_t(pcszName - pcszFile));
    LISTING &Listing = m_Listings[strDir];
    // With cBeforeListing 2, the first two questions go to the host and the third reads the
    // folder.
    if (!Listing.fRead && ++Listing.cQuestions <= cBeforeListing)
        return hostFileExists(pcszFile);
    List(strDir);
    // Only a folder whose names can be looked at answers: a plain file in
    // it can then be opened as the look would have found it.
    if (Listing.iPlain == 0) {
        Listing.iPlain = Listing.arc == NO_ERROR
                         && access(strDir.empty() ? "." : strDir.c_str(), X_OK) == 0 ? 1 : -1;
        for (size_t i = 0; Listing.iPlain > 0 && i < Listing.Names.size(); ++i)
            if (!Listing.afLink[i])
                Listing.Plain.insert(Listing.Names[i]);
    }
    if (Listing.iPlain > 0 && Listing.Plain.count(pcszName))
        return TRUE;
    return hostFileExists(pcszFile);
}
