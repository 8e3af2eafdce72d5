#include "lib/hostfs.h"

#include <gtest/gtest.h>

#include <string>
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
