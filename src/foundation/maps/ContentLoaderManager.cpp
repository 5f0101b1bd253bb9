/*
 * Moves load records from a queue through worker processes and sorts what comes back. A timer tick
 * first ends the passes that took too long, then fills the free slots from the queue. A finishing
 * process calls notify(), perhaps on a worker, which only posts an event to this same handler;
 * OnContentProgressEnd() then decides on the GUI thread whether to retry, deliver or report a
 * failure. The queue and the process table have no lock, so requests have to come from the GUI
 * thread too.
 */
#include "foundation/maps/ContentLoaderManager.h"

#include "foundation/common/DeepCopyHelper.h"
#include "foundation/common/Logger.h"
#include "foundation/events/DownloadingStatusEvent.h"
#include "foundation/maps/ContentLoaderBase.h"
#include "foundation/maps/DownloaderProcess.h"

#include <wx/image.h>

#include <vector>

const char* const ContentLoaderManager::kFailedKey = "failed";

namespace
{
const int kWorkerPriority = 50;

// A missing key and a null value both give the fallback, so a record on its first try needs no
// "tryCount".
long longOf(const wxVariantHash& record, const char* key, long fallback)
{
    const auto it = record.find(key);
    return it == record.end() || it->second.IsNull() ? fallback : it->second.GetLong();
}
}

ContentLoaderManager::ContentLoaderManager(int id, ContentLoaderBase* loader, wxEvtHandler* target,
                                           unsigned int maxProcesses, int interval)
    : m_id(id),
      m_loader(loader),
      m_timer(this),
      m_target(target),
      m_maxProcesses(maxProcesses),
      m_interval(interval)
{
    // Here, on the GUI thread, before the first worker decodes.
    ContentLoaderBase::registerImageHandlers();
    Bind(wxEVT_TIMER, &ContentLoaderManager::OnTimer, this);
    Bind(wxEVT_DOWNLOADING_STATUS, &ContentLoaderManager::OnContentProgressEnd, this);
    m_timer.Start(m_interval);
}

ContentLoaderManager::~ContentLoaderManager()
{
    // Unbound first, so no result is handled any more once the table is being taken apart.
    Unbind(wxEVT_DOWNLOADING_STATUS, &ContentLoaderManager::OnContentProgressEnd, this);
    m_timer.Stop();
    for (auto& entry : m_processes)
    {
        // The hand-over of a killed pass lands in this handler's queue, which goes with it.
        if (entry.second->isRunning())
            entry.second->kill();
        // A worker that outlived the kill still uses its process object, so that object is left
        // allocated.
        if (!entry.second->isRunning())
            delete entry.second;
    }
    m_processes.clear();
    m_queue.Empty();
}

void ContentLoaderManager::addRequest(const wxVariantHash& record)
{
    m_queue.Add(record);
}

void ContentLoaderManager::addFile(const wxString& path)
{
    wxVariantHash record;
    record["filepath"] = path;
    addRequest(record);
}

void ContentLoaderManager::addURL(const wxString& url)
{
    wxVariantHash record;
    record["url"] = url;
    addRequest(record);
}

void ContentLoaderManager::notify(wxVariantHash& record)
{
    // Possibly on a worker: the event shares no data with the worker's record, the image
    // included, and is queued without another copy.
    auto* event = new DownloadingStatusEvent(m_id);
    wxVariantHash& values = event->getValues();
    values = DeepCopyHelper::deepCopy(record);
    const auto image = record.find("image");
    if (image != record.end() && image->second.GetType() == "wxImage")
    {
        wxImage copy;
        copy << image->second;
        wxVariant value;
        // wxImage objects share their pixels by reference count, so the << alone would leave both
        // records on one buffer; Copy() gives the event its own.
        value << copy.Copy();
        values["image"] = value;
    }
    // QueueEvent() takes ownership of the event, so it is neither deleted nor touched after this.
    QueueEvent(event);
}

void ContentLoaderManager::OnTimer(wxTimerEvent&)
{
    // The ids are collected first because removeProcess() erases from m_processes, which would
    // invalidate the iterator of the loop below.
    std::vector<int> expired;
    // isExpired() does not ask whether the worker still runs, so the sweep also frees the slots of
    // processes that ended without an answer or were refused.
    for (const auto& entry : m_processes)
        if (entry.second->isExpired(m_timeout))
            expired.push_back(entry.first);
    for (int id : expired)
        removeProcess(id, true);

    // Comes after the sweep, so slots freed there are filled in the same tick.
    while (!m_queue.IsEmpty() && m_processes.size() < m_maxProcesses)
    {
        const int id = static_cast<int>(wxNewId());
        auto* process = new DownloaderProcess(id, m_loader, m_queue[0], m_clock);
        // Registered before the start, since a short pass could otherwise end with nobody to
        // notify.
        process->addObserver(this);
        m_queue.RemoveAt(0);
        m_processes[id] = process;
        process->start(kWorkerPriority);
    }
}

void ContentLoaderManager::OnContentProgressEnd(DownloadingStatusEvent& event)
{
    wxVariantHash record = event.getValues();
    if (record.find("resultType") == record.end() || record.find("id") == record.end())
    {
        Logger::logMessage(0, "ContentLoaderManager::notify FAIL!");
        return;
    }
    const long resultType = longOf(record, "resultType", 0);
    const int id = static_cast<int>(longOf(record, "id", 0));
    const auto found = m_processes.find(id);
    DownloaderProcess* process = found == m_processes.end() ? nullptr : found->second;

    switch (resultType)
    {
    case kLoadNoAnswer:
    {
        const long tryCount = longOf(record, "tryCount", 0);
        // With m_maxTries at 5, counts 0 to 4 are queued again and 5 is reported, so a record gets
        // six passes. The old "id" in it does no harm: the next process writes its own.
        if (tryCount < m_maxTries)
        {
            record["tryCount"] = tryCount + 1;
            m_queue.Add(record);
        }
        else
            reportFailure(record);
        break;
    }
    case kLoadFailed:
        // The pass count already includes the pass that just failed: 1 to 5 start again, 6 gives
        // up. A process already swept from the table also ends in the failure report.
        if (process && process->getPassCount() <= m_maxTries)
        {
            // The result can arrive while the worker is still winding down, and start() does
            // nothing on a running process.
            if (process->isRunning())
                process->stop();
            if (process->isRunning())
            {
                Logger::logMessage(0, "OnContentProgressEnd state: OMFG!");
                return;
            }
            process->start(kWorkerPriority);
        }
        else
        {
            removeProcess(id, false);
            reportFailure(record);
        }
        break;
    case kLoadDone:
    case kLoadNotFound:
    case kLoadUndecodable:
    case kLoadNoFile:
        if (m_target)
        {
            DownloadingStatusEvent outgoing(m_id);
            outgoing.setValues(record);
            m_target->AddPendingEvent(outgoing);
        }
        removeProcess(id, false);
        break;
    default:
        // Refused and anything unknown: not tried again. The spent process keeps its slot until
        // the sweep, as a brake on a server that refuses.
        reportFailure(record);
        break;
    }
}

void ContentLoaderManager::reportFailure(const wxVariantHash& record)
{
    if (!m_target)
        return;
    DownloadingStatusEvent outgoing(m_id);
    outgoing.setValues(record);
    outgoing.getValues()[kFailedKey] = 1L;
    m_target->AddPendingEvent(outgoing);
}

void ContentLoaderManager::removeProcess(int id, bool kill)
{
    const auto found = m_processes.find(id);
    if (found == m_processes.end())
        return;
    DownloaderProcess* process = found->second;
    if (process->isRunning())
    {
        if (kill)
            process->kill();
        else
            process->stop();
    }
    // A process still running here leaves the table without being deleted, as its worker needs it.
    if (!process->isRunning())
        delete process;
    m_processes.erase(found);
}
