#pragma once

#include "foundation/common/ObserverBase.h"
#include "foundation/common/SteadyClock.h"
#include "foundation/common/wxVariantHash.h"

#include <wx/event.h>
#include <wx/timer.h>

#include <unordered_map>
#include <utility>

class ContentLoaderBase;
class DownloaderProcess;
class DownloadingStatusEvent;

// Runs queued load records through one loader on up to m_maxProcesses workers and posts the
// results to the target as DownloadingStatusEvents with the manager's id, on the GUI thread.
// A pass without a result is queued again ("tryCount") while tries remain, a pass that failed
// in transfer runs again in the same process while passes remain, and a pass longer than
// m_timeout is ended and counts as one without a result. Results 1, 2, 3 and 5 are delivered.
// A request that fails for good (its tries or passes used up, status 403, another result)
// comes back once as a failure notice: the record with kFailedKey set, so the requester can
// ask for it again.
class ContentLoaderManager : public wxEvtHandler, public ObserverBase
{
public:
    static const char* const kFailedKey;

    ContentLoaderManager(int id, ContentLoaderBase* loader, wxEvtHandler* target, unsigned int maxProcesses,
                         int interval);
    // Drops the queue and ends the running passes without a report.
    ~ContentLoaderManager() override;

    // A copy goes to the queue; nothing starts during the call.
    void addRequest(const wxVariantHash& record);
    void addFile(const wxString& path);
    void addURL(const wxString& url);

    // From a finishing process, on the thread that ends it.
    void notify(wxVariantHash& record) override;

    void OnTimer(wxTimerEvent& event);
    void OnContentProgressEnd(DownloadingStatusEvent& event);
    void removeProcess(int id, bool kill);

    size_t queuedCount() const { return m_queue.GetCount(); }
    size_t processCount() const { return m_processes.size(); }

    int m_maxTries = 5;
    // Milliseconds a pass may take, on the manager's clock.
    int m_timeout = 5000;
    // Times the passes started from now on; an empty one (the default) reads the steady clock.
    void setClock(SteadyClock clock) { m_clock = std::move(clock); }

private:
    SteadyClock m_clock;
    void reportFailure(const wxVariantHash& record);

    int m_id;
    ContentLoaderBase* m_loader;
    wxVariantHashArray m_queue;
    wxTimer m_timer;
    wxEvtHandler* m_target;
    std::unordered_map<int, DownloaderProcess*> m_processes;
    unsigned int m_maxProcesses;
    int m_interval;
};
