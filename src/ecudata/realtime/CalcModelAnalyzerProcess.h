#pragma once

#include "foundation/common/Observable.h"
#include "foundation/common/ObserverBase.h"
#include "foundation/common/ProcessBase.h"
#include "ecudata/realtime/CalcModelResult.h"

#include <wx/string.h>

#include <atomic>
#include <memory>

class CalcModelAnalyzer;
class LogHistoryMgr;

// Replays the application's log on a worker thread through a private copy of its history,
// whose own live-data manager feeds the calculated-model analyser and no window. Observers
// hear, on the worker thread: notify(count) before the replay, notify(index, 0) after each
// record and notify("calcModelAnalyzisP") once the worker has finished.
class CalcModelAnalyzerProcess : public ProcessBase, public Observable, public ObserverBase
{
public:
    static constexpr int kPriority = 25;
    static const char* const kFinishedText;

    CalcModelAnalyzerProcess();
    // Stops a running replay first: the worker uses the copy and the analyser.
    ~CalcModelAnalyzerProcess() override;

    void startProcess();
    bool process() override;
    void finished() override;
    void reset() override {}

    using ObserverBase::notify;
    // Relays the private history's replayed indexes.
    void notify(int index, void* sender) override;

    wxString getLogFileName();
    void clearDone() { m_done = false; }
    bool isDone() const { return m_done; }
    // The records the replay went through; known once it has started.
    int getRecordCount() const { return m_count; }
    CalcModelAnalyzer* getAnalyzer() const { return m_analyzer.get(); }
    LogHistoryMgr* getHistory() const { return m_history.get(); }

    // The analyser's results, copied when the worker finishes.
    CalcModelResultHash m_results;

private:
    void notifyText(const wxString& text);

    std::unique_ptr<CalcModelAnalyzer> m_analyzer;
    std::unique_ptr<LogHistoryMgr> m_history;
    std::atomic<bool> m_started{false};
    std::atomic<bool> m_done{false};
    // The records the replay started with; later ones are live and not part of it.
    std::atomic<int> m_count{0};
};
