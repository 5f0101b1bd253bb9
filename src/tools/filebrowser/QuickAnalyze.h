#pragma once

#include "foundation/common/Observable.h"
#include "foundation/common/ObserverBase.h"
#include "foundation/common/ProcessBase.h"

#include <wx/event.h>
#include <wx/string.h>

#include <atomic>
#include <memory>
#include <mutex>

class LogHistoryMgr;
class RTDataAnalyzer;

// The four figures the file browser keeps per log (highest rpm and map, trigger errors, GPS
// data), found by replaying a loaded log through a private copy of the history into an
// analyser on a worker. The figures are stored and "qaFinished" is told on the GUI thread,
// from its event queue, also for an empty log; a stop stores nothing and tells 1.
class QuickAnalyze : public ProcessBase, public Observable
{
public:
    // Told to the observers when the user stopped the analysis.
    static constexpr int kStopped = 1;

    static constexpr int kPriority = 25;
    static constexpr const char* kFinishedText = "qaFinished";

    // The source is only copied from; the file name keys the stored figures.
    QuickAnalyze(LogHistoryMgr* source, const wxString& fileName);
    ~QuickAnalyze() override;

    // Starts afresh over another loaded log: new copy, new analyser, figures cleared.
    void setFile(LogHistoryMgr* source, const wxString& fileName);
    void startAnalysis();
    bool process() override;
    void stop() override;
    void finished() override;
    void reset() override {}

    static bool isAnalyzed(const wxString& path);

    const wxString& getFileName() const { return m_fileName; }
    int getRpmMax() const { return m_rpmMax; }
    int getMapMax() const { return m_mapMax; }
    int getTriggerErrors() const { return m_triggerErrors; }
    bool hasGPS() const { return m_hasGPS; }
    LogHistoryMgr* getHistory() const;

private:
    // What one analysis works on. A pass that outlives a stop keeps it alive and, once it
    // sees `abandoned`, no longer touches the analysis.
    struct Run
    {
        explicit Run(LogHistoryMgr* source);
        ~Run();
        // Told after each replayed record; a stop empties the copy, which ends the replay.
        class StopCheck : public ObserverBase
        {
        public:
            explicit StopCheck(Run& run) : m_run(run) {}
            void notify(int code, void* sender) override;
            using ObserverBase::notify;

        private:
            Run& m_run;
        };
        std::unique_ptr<LogHistoryMgr> history;
        std::unique_ptr<RTDataAnalyzer> analyzer;
        StopCheck stopCheck{*this};
        std::atomic<bool> stopRequested{false};
        std::mutex lock;
        bool abandoned = false;
    };
    struct Figures;

    void begin(LogHistoryMgr* source, const wxString& fileName);
    // Ends a running pass, at once when it is between records.
    void endPass();
    // Worker or GUI thread: the figures go to the GUI thread's queue.
    void postResult(int rpmMax, int mapMax, int triggerErrors, bool hasGPS);
    void onResult(wxThreadEvent& event);

    wxString m_fileName;
    std::shared_ptr<Run> m_run;
    int m_rpmMax = 0;
    int m_mapMax = 0;
    int m_triggerErrors = 0;
    bool m_hasGPS = false;
    std::atomic<bool> m_stoppedByUser{false};
    std::atomic<bool> m_analysed{false};
    // Results of an earlier file or of a stopped analysis are dropped.
    std::atomic<unsigned> m_generation{0};
    // Receives the results on the GUI thread; its queued events go with it.
    wxEvtHandler m_receiver;
};
