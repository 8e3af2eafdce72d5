// The tests' temporary folder: a fresh empty folder under /tmp for one
// test (or one run), entered as the current folder if asked, and removed
// with everything in it at the end. Header only, for the tests.
#ifndef LIB_TESTDIR_H
#define LIB_TESTDIR_H

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

class TestDir
{
public:
    // Makes /tmp/<pcszPrefix>.XXXXXX; with fEnter it is the current folder
    // until the object ends (then the one before is again). Ok() tells
    // whether it worked.
    explicit TestDir(const char *pcszPrefix = "test", bool fEnter = false)
    {
        std::string strTemplate = std::string("/tmp/") + pcszPrefix + ".XXXXXX";
        if (!mkdtemp(&strTemplate[0]))
            return;
        m_strDir = strTemplate;
        if (fEnter) {
            char szOld[PATH_MAX];
            if (!getcwd(szOld, sizeof(szOld)) || chdir(m_strDir.c_str()) != 0) {
                Remove();
                return;
            }
            m_strOldDir = szOld;
        }
    }
    ~TestDir()
    {
        if (!m_strOldDir.empty() && chdir(m_strOldDir.c_str()) != 0)
            perror("chdir");
        Remove();
    }
    TestDir(const TestDir &) = delete;
    TestDir &operator=(const TestDir &) = delete;

    bool Ok() const { return !m_strDir.empty(); }
    // The folder without and with a "/" behind it.
    const std::string &Name() const { return m_strDir; }
    std::string Dir() const { return m_strDir + "/"; }
    std::string Path(const std::string &strName) const { return m_strDir + "/" + strName; }

    // Writes (replaces) a file with the bytes; FALSE if it cannot.
    static bool WriteFile(const std::string &strPath, const std::string &strData)
    {
        std::ofstream out(strPath, std::ios::binary | std::ios::trunc);
        out << strData;
        return bool(out.flush());
    }
    // The bytes of a file; empty if it cannot be read.
    static std::string ReadFile(const std::string &strPath)
    {
        std::ifstream in(strPath, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }

private:
    void Remove()
    {
        if (m_strDir.empty())
            return;
        std::string strCmd = "rm -rf '" + m_strDir + "'";
        if (system(strCmd.c_str()) != 0)
            fprintf(stderr, "could not remove %s\n", m_strDir.c_str());
        m_strDir.clear();
    }
    std::string m_strDir, m_strOldDir;
};

#endif
