// The least work a safe rewrite can do, as the yardstick for fettle's speed:
// for each plain file of a folder, read it whole, replace every occurrence
// of the search text, write the new text to a temporary file in the same
// folder and rename that over the original. No lock, no owner, no
// attributes, no links, no reports; a file without an occurrence is not
// written.
//
// usage: fettle_floor FOLDER SEARCH REPLACE
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

static bool rewrite(const std::string &strPath, const std::string &strSearch,
                    const std::string &strReplace, std::vector<char> &text, std::string &out)
{
    int fd = open(strPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    if (fstat(fd, &st) != 0) {
        close(fd);
        return false;
    }
    text.resize(size_t(st.st_size));
    size_t cbDone = 0;
    while (cbDone < text.size()) {
        ssize_t n = read(fd, text.data() + cbDone, text.size() - cbDone);
        if (n <= 0)
            break;
        cbDone += size_t(n);
    }
    close(fd);
    out.clear();
    const char *p = text.data(), *pEnd = p + cbDone;
    bool fChanged = false;
    while (const char *pFound = static_cast<const char *>(
               memmem(p, size_t(pEnd - p), strSearch.data(), strSearch.size()))) {
        out.append(p, pFound);
        out += strReplace;
        p = pFound + strSearch.size();
        fChanged = true;
    }
    if (!fChanged)
        return true;
    out.append(p, pEnd);
    std::string strTemp = strPath + ".floor-tmp";
    fd = open(strTemp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    bool fOK = write(fd, out.data(), out.size()) == ssize_t(out.size());
    fOK = close(fd) == 0 && fOK;
    return fOK && rename(strTemp.c_str(), strPath.c_str()) == 0;
}

int main(int argc, char *argv[])
{
    if (argc != 4 || !*argv[2]) {
        fprintf(stderr, "usage: fettle_floor FOLDER SEARCH REPLACE\n");
        return 2;
    }
    std::string strDir = std::string(argv[1]) + "/";
    DIR *pDir = opendir(argv[1]);
    if (!pDir)
        return 1;
    std::vector<std::string> names;
    while (struct dirent *pEntry = readdir(pDir))
        if (pEntry->d_type == DT_REG)
            names.emplace_back(pEntry->d_name);
    closedir(pDir);
    std::vector<char> text;
    std::string out;
    for (const std::string &strName : names)
        if (!rewrite(strDir + strName, argv[2], argv[3], text, out))
            return 1;
    return 0;
}
