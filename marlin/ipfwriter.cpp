// The writer of the IPF output file: the pieces of the document, written on
// a thread of the writer's own (or at once), into a file put in place safely.
#include "marlin/ipfwriter.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <system_error>

#include "lib/host.h"

// Pieces waiting for the thread, the one being written included.
static const size_t MAX_QUEUED_PIECES = 2;

IpfWriter::IpfWriter(HostFs &fs, const std::string &strOutput, bool fThread)
    : m_Fs(fs), m_strOutput(strOutput), m_fThread(fThread)
{
}

IpfWriter::~IpfWriter()
{
    Abandon();
}

// A carriage return goes before every line feed.
void IpfWriter::WriteNow(PCSZ p, ULONG cb)
{
    // After a failure the later pieces are skipped, so the first error code stays.
    if (m_ulrc != NO_ERROR || !cb)
        return;
    std::string &str = m_strChunk;
    PCSZ pEnd = p + cb;
    size_t cLF = 0;
    for (PCSZ q = p; (q = (PCSZ)memchr(q, '\n', (size_t)(pEnd - q))); ++q)
        ++cLF;
    // The exact size is known before copying: "a\nb\n" has 4 bytes and 2 line feeds, which makes
    // 6.
    str.resize(cb + cLF);
    char *pOut = &str[0];
    for (PCSZ pLF; (pLF = (PCSZ)memchr(p, '\n', (size_t)(pEnd - p))); p = pLF + 1)
    {
        memcpy(pOut, p, (size_t)(pLF - p));
        pOut += pLF - p;
        *pOut++ = '\r';
        *pOut++ = '\n';
    }
    memcpy(pOut, p, (size_t)(pEnd - p));
    m_ulrc = doshNewFileWrite(m_hFile, str.data(), (ULONG)str.size());
}

void IpfWriter::Run()
{
    std::unique_lock<std::mutex> lock(m_mtx);
    for (;;)
    {
        m_cv.wait(lock, [this] { return m_fStop || !m_queue.empty(); });
        // A stop ends the loop only once the queue is empty, so Finish loses nothing.
        if (m_queue.empty())
            break;
        // The piece stays at the front while it is written without the lock, so it still counts
        // towards the limit.
        PIECE piece = m_queue.front();
        lock.unlock();
        try
        {
            WriteNow(piece.p, piece.cb);
        }
        catch (const std::bad_alloc &)
        {
            m_ulrc = ERROR_NOT_ENOUGH_MEMORY;
        }
        free(piece.p);
        lock.lock();
        m_queue.pop_front();
        m_cvDone.notify_all();
    }
}

ULONG IpfWriter::Open(PBOOL pfRefused)
{
    if (!m_fOpened)
    {
        m_fOpened = true;
        m_ulrc = m_Fs.NewFileOpen(hostPathToFs(m_strOutput.c_str()).c_str(), &m_hFile, &m_fRefused);
    }
    if (pfRefused)
        *pfRefused = m_fRefused;
    return m_ulrc;
}

void IpfWriter::Write(PXSTRING pxstrIPF)
{
    if (!m_fStarted)
    {
        m_fStarted = true;
        Open(nullptr);
        if (m_ulrc == NO_ERROR && m_fThread)
            try
            {
                m_thread = std::thread(&IpfWriter::Run, this);
            }
            catch (const std::system_error &)
            {
                // Written on this thread then.
            }
    }
    if (!pxstrIPF->ulLen || !pxstrIPF->pszText)
        return;
    if (!m_thread.joinable())
    {
        WriteNow(pxstrIPF->pszText, pxstrIPF->ulLen);
        pxstrIPF->pszText[0] = '\0';
        pxstrIPF->ulLen = 0;
        return;
    }
    // The buffer itself goes to the thread; the document starts a new one.
    {
        std::unique_lock<std::mutex> lock(m_mtx);
        m_cvDone.wait(lock, [this] { return m_queue.size() < MAX_QUEUED_PIECES; });
        m_queue.push_back({pxstrIPF->pszText, pxstrIPF->ulLen});
    }
    m_cv.notify_one();
    pxstrIPF->pszText = nullptr;
    pxstrIPF->ulLen = 0;
    pxstrIPF->cbAlloc = 0;
}

void IpfWriter::StopThread()
{
    if (!m_thread.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(m_mtx);
        m_fStop = true;
    }
    m_cv.notify_one();
    m_thread.join();
}

ULONG IpfWriter::Finish()
{
    StopThread();
    return m_ulrc;
}

ULONG IpfWriter::Commit(PULONG pcbWritten)
{
    ULONG ulrc = doshNewFileCommit(m_hFile, pcbWritten);
    m_hFile = nullptr;
    return ulrc;
}

void IpfWriter::Abandon()
{
    {
        // What waits is not written any more.
        std::lock_guard<std::mutex> lock(m_mtx);
        // With a thread running, the front piece may be in use and is left for it to free.
        while (m_queue.size() > (m_thread.joinable() ? 1u : 0u))
        {
            free(m_queue.back().p);
            m_queue.pop_back();
        }
    }
    StopThread();
    doshNewFileAbandon(m_hFile);
    m_hFile = nullptr;
}
