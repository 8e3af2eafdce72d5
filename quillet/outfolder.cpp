// The output folder of a run and the calls of its file system that make,
// fill and remove the output files in it.
#include "quillet/outfolder.h"

#include <cstring>

#include "lib/hostopen.h"

void OutputFolder::Open(const char *pcszFolder)
{
    if (hFolder || (ulError && strFolder == pcszFolder))
        return;
    strFolder = pcszFolder;
    ulError = pFs->OpenFolder(pcszFolder, &hFolder, nullptr);
}

void OutputFolder::Close()
{
    hostFolderClose(hFolder);
    hFolder = nullptr;
    ulError = 0;
    strFolder.clear();
}

const char *OutputFolder::NameIn(const char *pcszPath) const
{
    size_t cch = strFolder.size();
    if (!cch || strncmp(pcszPath, strFolder.c_str(), cch) || pcszPath[cch] != '/'
        || strchr(pcszPath + cch + 1, '/'))
        return nullptr;
    return pcszPath + cch + 1;
}

ULONG OutputFolder::Create(const char *pcszPath, HOUTFILE *pfd, BOOL *pfExisted, BOOL fMadeAhead,
                           bool fNewFirst) const
{
    if (const char *pcszName = NameIn(pcszPath))
    {
        if (ulError)
            return ulError;
        // A file this run made empty ahead has nothing to compare: it is
        // opened and written as a new one.
        if (hFolder && fMadeAhead)
        {
            *pfExisted = FALSE;
            return pFs->OutputCreate(hFolder, pcszName, pfd);
        }
        if (hFolder)
            return pFs->OutputOpen(hFolder, pcszName, pfd, pfExisted, fNewFirst);
    }
    return pFs->OutputOpen(nullptr, pcszPath, pfd, pfExisted);
}

ULONG OutputFolder::CreatePage(const char *pcszPath, OutputFile &f, bool fNewFirst) const
{
    if (f.hRemoval == NO_REMOVAL)
        f.hRemoval = Note(pcszPath);
    ULONG ulrc;
    {
        HostRemovalSection Section;
        ulrc = Create(pcszPath, &f.fd, &f.fExisted, f.fMadeAhead, fNewFirst);
        if (ulrc == NO_ERROR && !f.fExisted)
            hostRemovalArm(f.hRemoval);
    }
    if (ulrc != NO_ERROR)
    {
        hostRemovalRelease(f.hRemoval);
        f.hRemoval = NO_REMOVAL;
    }
    return ulrc;
}

ULONG OutputFolder::MakeAhead(const char *pcszName, HOUTFILE *pfd, BOOL *pfExisted, HREMOVAL hRemoval,
                              bool fOpenExisting) const
{
    HostRemovalSection Section;
    ULONG ulrc = NO_ERROR;
    // A file there from an earlier run is opened for its output as it is
    // (not emptied, not armed): its output compares it and writes it only
    // if it differs. One that cannot be opened so is left to the output,
    // which reports it.
    if (fOpenExisting)
    {
        if (pFs->OutputOpen(hFolder, pcszName, pfd, pfExisted) != NO_ERROR)
            *pfd = -1;
    }
    else if ((ulrc = pFs->OutputNew(hFolder, pcszName, pfd, pfExisted)) != NO_ERROR)
    {
        if (*pfExisted)
        {
            ulrc = NO_ERROR;
            if (pFs->OutputOpen(hFolder, pcszName, pfd, pfExisted) != NO_ERROR)
                *pfd = -1;
        }
        else
            *pfd = -1;
    }
    if (*pfd >= 0 && !*pfExisted)
        hostRemovalArm(hRemoval);
    return ulrc;
}

HREMOVAL OutputFolder::Note(const char *pcszPath) const
{
    const char *pcszName = NameIn(pcszPath);
    if (pcszName && hFolder)
        return pFs->OutputNote(hFolder, pcszName);
    return pFs->OutputNote(nullptr, pcszPath);
}

void OutputFolder::Delete(const char *pcszPath) const
{
    const char *pcszName = NameIn(pcszPath);
    if (pcszName && hFolder)
        pFs->OutputRemove(hFolder, pcszName);
    else if (!pcszName)
        pFs->OutputRemove(nullptr, pcszPath);
}

ULONG OutputFolder::Fill(const char *pcszPath, OutputFile &f, const char *pData,
                         size_t cb) const
{
    BOOL fChanged = TRUE;
    ULONG ulrc = f.fExisted ? pFs->OutputReplace(f.fd, pData, cb, f.hRemoval, &fChanged)
                            : pFs->OutputWrite(f.fd, pData, cb);
    ULONG ulClose = pFs->OutputClose(f.fd);
    f.fd = NO_OUTFILE;
    if (ulrc == NO_ERROR)
        ulrc = ulClose;
    if (ulrc != NO_ERROR && fChanged)
        Delete(pcszPath);
    hostRemovalFinish(f.hRemoval);
    f.hRemoval = NO_REMOVAL;
    return ulrc;
}

void OutputFolder::CloseFile(HOUTFILE fd) const
{
    pFs->OutputClose(fd);
}
