// Folder listings kept for many questions about the names of the same
// folders: a command line with a mask per source file, or links to
// hundreds of pages of one folder, would otherwise read or ask about the
// folder once per name. The cache belongs to its caller (a run), which
// takes it that the folders do not change while it is used.
#ifndef LIB_HOSTLISTINGS_H
#define LIB_HOSTLISTINGS_H

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "lib/types.h"

class HostFs;

class HostListings
{
public:
    // The plain files (and links to plain files) of one folder, as
    // hostFindFirst lists them.
    struct LISTING {
        bool fRead = false;
        APIRET arc = NO_ERROR;          // as hostFindFirst's: 0, 3, 5, 18 for no file
        std::vector<std::string> Names; // sorted as hostFindFirst sorts
        std::vector<bool> afLink;       // the name is a link (else a plain file)
        ULONG cQuestions = 0;           // FileExists answers before the listing
        // The places in Names of each name in ASCII lower case, made at the
        // first lookup (Match of a pattern without wildcards).
        std::unordered_multimap<std::string, size_t> Folded;
        std::unordered_set<std::string> Plain; // names that are plain files
        int iPlain = 0; // Plain made (1), the folder cannot answer (-1), not yet (0)
    };

    // The listing of the folder strDir ("" for the current one, else ending
    // in "/"), read at the first call for it from the file system pFs (null:
    // the disk).
    LISTING &List(const std::string &strDir, HostFs *pFs = nullptr);
    // The places in the listing of the names that pcszPattern matches, in
    // the listing's order. A pattern without wildcards matches its name in
    // any case, and one ending in "." the name without that period as
    // well: those are looked up, not searched for.
    static std::vector<size_t> Match(LISTING &Listing, PCSZ pcszPattern);
    // hostFileExists, answered from the listing of the file's folder once
    // cBeforeListing questions about that folder have been asked: a name
    // found there as a plain file is answered at once; every other name (a
    // link, a name the file system matches without regard to case, one made
    // since the listing) is still looked at.
    BOOL FileExists(PCSZ pcszFile, ULONG cBeforeListing);

private:
    std::unordered_map<std::string, LISTING> m_Listings;
};

#endif
