#include "lib/hostfs.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "lib/dosfile.h"
#include "lib/host.h"

// Files in memory answer as the disk would: paths in their normal form,
// folders from the files' paths, listings sorted and filtered by the mask.
TEST(MemoryFs, FilesAndFoldersAnswerAsOnDisk)
{
    MemoryFs fs;
    fs.PutFile("a/B.txt", "bee");
    fs.PutFile("./a//c.TXT", "sea");
    fs.PutFile("a/.hidden.txt", "");
    fs.PutFile("a/sub/d.txt", "dee");
    fs.PutFile("top.dat", "x");
    EXPECT_TRUE(fs.FileExists("a/./sub/../c.TXT"));
    EXPECT_FALSE(fs.FileExists("a/sub"));
    EXPECT_TRUE(fs.SameFile("a/c.TXT", "./a/c.TXT"));
    ULONG cb = 0;
    EXPECT_EQ(fs.QueryFileSize("a/B.txt", &cb), NO_ERROR);
    EXPECT_EQ(cb, 3u);
    EXPECT_EQ(fs.QueryFileSize("a/sub", &cb), ERROR_ACCESS_DENIED);
    PSZ psz = nullptr;
    EXPECT_EQ(fs.LoadFile("missing/x", &psz, &cb), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(fs.LoadFile("a/x", &psz, &cb), ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(doshLoadTextFile(fs, "a/sub/d.txt", &psz, &cb), NO_ERROR);
    EXPECT_STREQ(psz, "dee");
    free(psz);

    HHOSTFOLDER h = nullptr;
    EXPECT_EQ(fs.FolderOpen("nowhere/", &h, nullptr), ERROR_PATH_NOT_FOUND);
    ASSERT_EQ(fs.FolderOpen("a/", &h, nullptr), NO_ERROR);
    std::vector<std::string> files;
    std::vector<HOSTSUBFOLDER> folders;
    ASSERT_EQ(hostFolderList(h, "*.txt", &files, &folders), NO_ERROR);
    EXPECT_EQ(files, (std::vector<std::string>{"B.txt", "c.TXT"}));
    ASSERT_EQ(folders.size(), 1u);
    EXPECT_EQ(folders[0].strName, "sub");
    HHOSTFOLDER hSub = nullptr;
    ASSERT_EQ(hostFolderOpenSub(h, folders[0], &hSub), NO_ERROR);
    EXPECT_STREQ(hostFolderPath(hSub), "a/sub/");
    hostFolderClose(hSub);
    hostFolderClose(h);
    EXPECT_EQ(fs.ListFiles("*.*", &files), NO_ERROR);
    EXPECT_EQ(files, (std::vector<std::string>{"top.dat"}));
    EXPECT_EQ(fs.ListFiles("a/*.htm", &files), ERROR_NO_MORE_FILES);
}

// A rewrite in memory replaces the file only at its commit.
TEST(MemoryFs, RewriteReplacesAtTheCommit)
{
    MemoryFs fs;
    fs.PutFile("f.txt", "hello world");
    HREWRITE h = nullptr;
    EXPECT_EQ(fs.RewriteOpen(nullptr, nullptr, "g.txt", TRUE, &h, nullptr), ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(fs.RewriteOpen(nullptr, nullptr, "f.txt", TRUE, &h, nullptr), NO_ERROR);
    EXPECT_EQ(rwSize(h), 11u);
    char ach[5];
    size_t cbRead = 0;
    ASSERT_EQ(rwRead(h, ach, sizeof(ach), &cbRead), NO_ERROR);
    EXPECT_EQ(std::string(ach, cbRead), "hello");
    EXPECT_EQ(rwWrite(h, "HELLO", 5), NO_ERROR);
    EXPECT_EQ(rwWriteOriginal(h, 5, 6), NO_ERROR);
    EXPECT_EQ(rwWriteOriginal(h, 5, 7), ERROR_SHARING_VIOLATION);
    EXPECT_EQ(*fs.File("f.txt"), "hello world");
    EXPECT_EQ(rwCommit(h), NO_ERROR);
    rwClose(h);
    EXPECT_EQ(*fs.File("f.txt"), "HELLO world");
}

// The normal form of a path, whether it is one already or not.
TEST(MemoryFs, PathsTakeTheirNormalForm)
{
    const struct {
        const char *pszPath, *pszNormal;
    } aCases[] = {
        {"a/b.htm", "a/b.htm"},     {".hidden", ".hidden"},     {"a/.b", "a/.b"},
        {"..x/y", "..x/y"},         {"/abs/x", "/abs/x"},       {"./a", "a"},
        {"a//b", "a/b"},            {"a/./b", "a/b"},           {"a/../b", "b"},
        {"../a", "../a"},           {"a/", "a"},                {"//a", "/a"},
        {".", ""},                  {"", ""},                   {"a/b/..", "a"},
    };
    for (const auto &c : aCases)
        EXPECT_EQ(MemoryFs::Normal(c.pszPath), c.pszNormal) << c.pszPath;
}

// Output files in memory: two open files keep their bytes apart, a file
// made again is empty, one opened to be replaced is compared first, a new
// file only where there is none, a file removed while open is gone, and
// folders are there only once made (or holding files).
TEST(MemoryFs, OutputFilesKeepTheirBytesApart)
{
    MemoryFs fs;
    fs.PutFile("old", "previous text");
    HOUTFILE hOld = NO_OUTFILE, hOther = NO_OUTFILE;
    ASSERT_EQ(fs.OutputCreate(nullptr, "old", &hOld), NO_ERROR);
    ASSERT_EQ(fs.OutputCreate(nullptr, "other", &hOther), NO_ERROR);
    EXPECT_NE(hOld, hOther);
    EXPECT_EQ(fs.OutputWrite(hOld, "new ", 4), NO_ERROR);
    EXPECT_EQ(fs.OutputWrite(hOther, "other", 5), NO_ERROR);
    EXPECT_EQ(fs.OutputWrite(hOld, "text", 4), NO_ERROR);
    EXPECT_EQ(fs.OutputClose(hOld), NO_ERROR);
    EXPECT_EQ(fs.OutputClose(hOther), NO_ERROR);
    EXPECT_EQ(*fs.File("old"), "new text");
    EXPECT_EQ(*fs.File("other"), "other");

    // replaced: an equal text is left, another one written
    BOOL fExisted = FALSE, fChanged = TRUE;
    ASSERT_EQ(fs.OutputOpen(nullptr, "old", &hOld, &fExisted), NO_ERROR);
    EXPECT_TRUE(fExisted);
    EXPECT_EQ(fs.OutputReplace(hOld, "new text", 8, NO_REMOVAL, &fChanged), NO_ERROR);
    EXPECT_FALSE(fChanged);
    EXPECT_EQ(fs.OutputClose(hOld), NO_ERROR);
    ASSERT_EQ(fs.OutputOpen(nullptr, "old", &hOld, &fExisted), NO_ERROR);
    EXPECT_EQ(fs.OutputReplace(hOld, "new", 3, NO_REMOVAL, &fChanged), NO_ERROR);
    EXPECT_TRUE(fChanged);
    EXPECT_EQ(fs.OutputClose(hOld), NO_ERROR);
    EXPECT_EQ(*fs.File("old"), "new");
    ASSERT_EQ(fs.OutputOpen(nullptr, "fresh", &hOld, &fExisted), NO_ERROR);
    EXPECT_FALSE(fExisted);
    EXPECT_EQ(fs.OutputClose(hOld), NO_ERROR);
    ASSERT_NE(fs.File("fresh"), nullptr);

    // made again: empty again
    ASSERT_EQ(fs.OutputCreate(nullptr, "old", &hOld), NO_ERROR);
    EXPECT_EQ(fs.OutputClose(hOld), NO_ERROR);
    EXPECT_EQ(*fs.File("old"), "");

    // a new file only where there is none
    HOUTFILE hNew = 7;
    EXPECT_EQ(fs.OutputNew(nullptr, "old", &hNew, &fExisted), ERROR_ACCESS_DENIED);
    EXPECT_TRUE(fExisted);
    EXPECT_EQ(hNew, NO_OUTFILE);
    EXPECT_EQ(fs.OutputNew(nullptr, "new", &hNew, &fExisted), NO_ERROR);
    EXPECT_FALSE(fExisted);

    // removed while open: gone, the handle writes into nothing
    EXPECT_EQ(fs.OutputRemove(nullptr, "new"), NO_ERROR);
    EXPECT_EQ(fs.OutputWrite(hNew, "lost", 4), NO_ERROR);
    EXPECT_EQ(fs.OutputClose(hNew), NO_ERROR);
    EXPECT_EQ(fs.File("new"), nullptr);
    EXPECT_EQ(fs.OutputRemove(nullptr, "new"), ERROR_FILE_NOT_FOUND);

    // folders: missing until made, a name taken by one refused, removed
    // only when empty
    EXPECT_EQ(fs.OutputCreate(nullptr, "HTML/x.htm", &hNew), ERROR_PATH_NOT_FOUND);
    EXPECT_FALSE(fs.FolderExists("HTML"));
    EXPECT_EQ(fs.CreateFolder("HTML"), NO_ERROR);
    EXPECT_EQ(fs.CreateFolder("HTML"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(fs.CreateFolder("no/HTML"), ERROR_PATH_NOT_FOUND);
    EXPECT_TRUE(fs.FolderExists("HTML"));
    EXPECT_EQ(fs.OutputCreate(nullptr, "HTML", &hNew), ERROR_ACCESS_DENIED);
    HHOSTFOLDER hFolder = nullptr;
    ASSERT_EQ(fs.FolderOpen("HTML", &hFolder, nullptr), NO_ERROR);
    ASSERT_EQ(fs.OutputNew(hFolder, "x.htm", &hNew, &fExisted), NO_ERROR);
    EXPECT_EQ(fs.OutputWrite(hNew, "page", 4), NO_ERROR);
    EXPECT_EQ(fs.OutputClose(hNew), NO_ERROR);
    EXPECT_EQ(fs.OutputNote(hFolder, "x.htm"), NO_REMOVAL);
    EXPECT_EQ(fs.RemoveFolder("HTML"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(fs.OutputRemove(hFolder, "x.htm"), NO_ERROR);
    hostFolderClose(hFolder);
    EXPECT_TRUE(fs.FolderExists("HTML"));
    EXPECT_EQ(fs.RemoveFolder("HTML"), NO_ERROR);
    EXPECT_FALSE(fs.FolderExists("HTML"));
    EXPECT_EQ(fs.RemoveFolder("HTML"), ERROR_PATH_NOT_FOUND);

    // only counted: the sizes without the bytes
    MemoryFs counted(FALSE);
    ASSERT_EQ(counted.OutputCreate(nullptr, "a", &hNew), NO_ERROR);
    EXPECT_EQ(counted.OutputWrite(hNew, "counted", 7), NO_ERROR);
    EXPECT_EQ(counted.OutputWrite(hNew, "!", 1), NO_ERROR);
    EXPECT_EQ(counted.OutputClose(hNew), NO_ERROR);
    unsigned long long cb = 0;
    ASSERT_NE(counted.File("a", &cb), nullptr);
    EXPECT_EQ(cb, 8u);
    EXPECT_EQ(*counted.File("a"), "");
}

// Files made, written and removed by several threads at once (a writer and
// the thread that makes files ahead) each keep their own bytes.
TEST(MemoryFs, OutputFilesFromSeveralThreads)
{
    MemoryFs fs;
    auto Name = [](int iThread, int i) {
        return "t" + std::to_string(iThread) + "-" + std::to_string(i);
    };
    std::vector<std::thread> Threads;
    for (int t = 0; t < 4; ++t)
        Threads.emplace_back([&fs, &Name, t] {
            for (int i = 0; i < 300; ++i) {
                HOUTFILE h = NO_OUTFILE;
                BOOL fExisted = FALSE;
                if (fs.OutputNew(nullptr, Name(t, i).c_str(), &h, &fExisted) != NO_ERROR)
                    continue;
                std::string str = Name(t, i);
                fs.OutputWrite(h, str.data(), str.size());
                fs.OutputClose(h);
                if (i % 3 == 0)
                    fs.OutputRemove(nullptr, Name(t, i).c_str());
            }
        });
    for (std::thread &th : Threads)
        th.join();
    for (int t = 0; t < 4; ++t)
        for (int i = 0; i < 300; ++i) {
            const std::string *pstr = fs.File(Name(t, i));
            if (i % 3 == 0)
                EXPECT_EQ(pstr, nullptr) << Name(t, i);
            else
                EXPECT_EQ(pstr ? *pstr : "(none)", Name(t, i));
        }
}
