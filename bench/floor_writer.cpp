// The floor of writing a finished set of pages: reads every file of a
// folder into memory, then creates each of them in a fresh folder with one
// open, one write and one close, in name order, and prints the time of that
// creation phase (not of the reading) in nanoseconds on standard output.
//
// usage: floor_writer [--empty] FROM_DIR TO_DIR
//
// With --empty the files are only created, empty (one open and one close
// each): the floor of any program that makes these files in this folder,
// whatever it writes into them.
//
// TO_DIR must not exist yet; it is created (with its parent folders).
// Nothing but the creation of the files is timed, so the figure is what any
// program that writes these same bytes into these same files must spend.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

struct Page
{
    std::string strName;
    std::string strBytes;
};

static bool ReadAll(const fs::path &Path, std::string &strOut)
{
    FILE *pFile = fopen(Path.c_str(), "rb");
    if (!pFile)
        return false;
    char ach[65536];
    size_t cb;
    while ((cb = fread(ach, 1, sizeof(ach), pFile)) > 0)
        strOut.append(ach, cb);
    bool fOk = !ferror(pFile);
    fclose(pFile);
    return fOk;
}

int main(int argc, char *argv[])
{
    bool fEmpty = argc == 4 && strcmp(argv[1], "--empty") == 0;
    if (fEmpty)
    {
        ++argv;
        --argc;
    }
    if (argc != 3)
    {
        fprintf(stderr, "usage: floor_writer [--empty] FROM_DIR TO_DIR\n");
        return 2;
    }
    std::vector<Page> Pages;
    for (const auto &Entry : fs::directory_iterator(argv[1]))
    {
        if (!Entry.is_regular_file())
            continue;
        Page p;
        p.strName = Entry.path().filename().string();
        if (!fEmpty && !ReadAll(Entry.path(), p.strBytes))
        {
            fprintf(stderr, "floor_writer: cannot read %s\n", Entry.path().c_str());
            return 1;
        }
        Pages.push_back(std::move(p));
    }
    std::sort(Pages.begin(), Pages.end(),
              [](const Page &a, const Page &b) { return a.strName < b.strName; });
    fs::path To(argv[2]);
    if (To.has_parent_path())
        fs::create_directories(To.parent_path());

    auto t0 = std::chrono::steady_clock::now();
    if (mkdir(argv[2], 0777) != 0)
    {
        perror(argv[2]);
        return 1;
    }
    std::string strPath;
    for (const Page &p : Pages)
    {
        strPath.assign(argv[2]).append("/").append(p.strName);
        int fd = open(strPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0
            || (!fEmpty
                && write(fd, p.strBytes.data(), p.strBytes.size()) != (ssize_t)p.strBytes.size())
            || close(fd) != 0)
        {
            perror(strPath.c_str());
            return 1;
        }
    }
    auto t1 = std::chrono::steady_clock::now();
    printf("%lld\n", (long long)std::chrono::duration_cast<std::chrono::nanoseconds>(t1 - t0).count());
    return 0;
}
