#include "foundation/maps/DownloaderProcess.h"

#include "foundation/common/DeepCopyHelper.h"
#include "foundation/common/ObserverBase.h"
#include "foundation/maps/ContentLoaderBase.h"

#include <chrono>
#include <utility>

namespace
{
// A loader that ignores the abort flag (a stuck disk read) is waited for this long before its
// worker is abandoned.
const int kAbortWaitMs = 2000;
}

DownloaderProcess::DownloaderProcess(int id, ContentLoaderBase* loader, const wxVariantHash& record,
                                     SteadyClock clock)
    : m_clock(std::move(clock)),
      m_loader(loader),
      m_record(DeepCopyHelper::deepCopy(record)),
      m_id(id),
      m_lastStart(nowMs())
{
    m_record["id"] = static_cast<long>(id);
    m_record["resultType"] = long(kLoadNoAnswer);
}

DownloaderProcess::~DownloaderProcess()
{
    if (isRunning())
        kill();
}

long long DownloaderProcess::nowMs() const
{
    // Steady: a change of the system's time neither ends a pass nor lets one run on.
    const auto sinceEpoch = readClock(m_clock).time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count();
}

void DownloaderProcess::start(int priority)
{
    if (isRunning())
        return;
    m_abort.clear();
    m_abort.passBegins();
    {
        std::lock_guard<std::mutex> lock(m_recordLock);
        m_handedOver = false;
    }
    ProcessBase::start(priority);
    // No worker came up, or it has already run its pass.
    if (!isRunning())
        m_abort.passEnds();
}

bool DownloaderProcess::process()
{
    ++m_passCount;
    m_lastStart = nowMs();
    wxVariantHash work;
    {
        std::lock_guard<std::mutex> lock(m_recordLock);
        // A pass ended before the loader answered hands over "no result", also after a
        // restart, whose record still holds the previous answer.
        m_record["resultType"] = long(kLoadNoAnswer);
        // Shares nothing with the record, which the GUI thread may read once the pass is out.
        work = DeepCopyHelper::deepCopy(m_record);
    }
    if (m_loader)
        m_loader->load(work, m_abort.flag());
    {
        std::lock_guard<std::mutex> lock(m_recordLock);
        if (!m_handedOver)
            m_record = work;
    }
    work.clear();
    m_abort.passEnds();
    return false;
}

void DownloaderProcess::finished()
{
    wxVariantHash record;
    {
        std::lock_guard<std::mutex> lock(m_recordLock);
        m_handedOver = true;
        record = m_record;
    }
    for (size_t i = 0; i < m_observers.size(); ++i)
        m_observers[i]->notify(record);
}

void DownloaderProcess::stop()
{
    if (isRunning())
        m_abort.abortAndWait(kAbortWaitMs);
    ProcessBase::stop();
}

void DownloaderProcess::kill()
{
    if (isRunning())
        m_abort.abortAndWait(kAbortWaitMs);
    ProcessBase::kill();
}

bool DownloaderProcess::isExpired(int ms) const
{
    return nowMs() - m_lastStart > ms;
}
