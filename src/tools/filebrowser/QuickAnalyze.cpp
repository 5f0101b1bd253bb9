#include "tools/filebrowser/QuickAnalyze.h"

#include "foundation/common/DoubleHash.h"
#include "foundation/common/ObserverBase.h"
#include "tools/filebrowser/FileAnalyzeSQL.h"
#include "tools/filebrowser/FileInfo.h"
#include "ecudata/realtime/LogHistoryMgr.h"
#include "ecudata/realtime/RTDataAnalyzer.h"
#include "ecudata/realtime/RTDataMgrFacade.h"

#include <cmath>

struct QuickAnalyze::Figures
{
    unsigned generation = 0;
    wxString fileName;
    FileInfo info;
};

QuickAnalyze::Run::Run(LogHistoryMgr* source)
    : history(std::make_unique<LogHistoryMgr>(source)), analyzer(std::make_unique<RTDataAnalyzer>())
{
    // The analyser asks its manager for its symbols once it is pointed at it.
    analyzer->m_manager = history->getRTDataMgr();
    if (history->getRTDataMgr() != nullptr)
        history->getRTDataMgr()->registerViewer(analyzer.get());
    history->addObserver(&stopCheck);
}

void QuickAnalyze::Run::StopCheck::notify(int, void*)
{
    // Emptied, the copy has no next record; the records stay with the source.
    if (m_run.stopRequested.exchange(false))
        m_run.history->clear();
}

QuickAnalyze::Run::~Run()
{
    history->removeObserver(&stopCheck);
    if (history->getRTDataMgr() != nullptr)
        history->getRTDataMgr()->unregisterViewer(analyzer.get());
    analyzer->unregisterSymbols();
    analyzer->m_manager = nullptr;
    analyzer.reset();
    history->releaseDataManagers();
}

QuickAnalyze::QuickAnalyze(LogHistoryMgr* source, const wxString& fileName)
{
    m_receiver.Bind(wxEVT_THREAD, &QuickAnalyze::onResult, this);
    begin(source, fileName);
}

QuickAnalyze::~QuickAnalyze()
{
    endPass();
    m_run.reset();
}

void QuickAnalyze::begin(LogHistoryMgr* source, const wxString& fileName)
{
    m_fileName = fileName;
    m_run = std::make_shared<Run>(source);
    m_rpmMax = 0;
    m_mapMax = 0;
    m_triggerErrors = 0;
    m_hasGPS = false;
    m_stoppedByUser = false;
    m_analysed = false;
    m_stopped = true;
    ++m_generation;
}

void QuickAnalyze::endPass()
{
    if (!isRunning())
        return;
    if (m_run)
        m_run->stopRequested = true;
    ProcessBase::stop();
    // A pass that did not end in time keeps its copy alive but no longer reaches here.
    if (m_run)
    {
        std::lock_guard<std::mutex> lock(m_run->lock);
        m_run->abandoned = true;
    }
}

void QuickAnalyze::setFile(LogHistoryMgr* source, const wxString& fileName)
{
    endPass();
    m_run.reset();
    begin(source, fileName);
}

LogHistoryMgr* QuickAnalyze::getHistory() const
{
    return m_run ? m_run->history.get() : nullptr;
}

bool QuickAnalyze::isAnalyzed(const wxString& path)
{
    return FileAnalyzeSQL::isAnalyzed(path);
}

void QuickAnalyze::startAnalysis()
{
    m_stopped = false;
    if (m_run && m_run->history->getRecordCount(LogHistoryBase::LHK_REALTIME) != 0)
    {
        start(kPriority);
        return;
    }
    m_stopped = true;
    m_analysed = false;
    // Told from the event queue like a finished replay, so that a batch of empty logs does
    // not nest one observer call inside the next.
    postResult(0, 0, 0, false);
}

bool QuickAnalyze::process()
{
    if (m_stopped || m_stoppedByUser || m_analysed)
        return false;
    m_analysed = true;
    const std::shared_ptr<Run> run = m_run;
    if (!run)
        return false;
    run->history->replayAll();
    DoubleHash& results = *run->analyzer->getResults();
    const auto figure = [&results](const char* name) {
        const auto found = results.find(name);
        return found != results.end() ? static_cast<int>(std::trunc(found->second)) : 0;
    };
    const int rpmMax = figure("rpmMax");
    const int mapMax = figure("mapMax");
    const int triggerErrors = figure("triggerError");
    const bool gps = run->history->hasGPS();
    std::lock_guard<std::mutex> lock(run->lock);
    // A stop that gave up waiting for this pass may have taken the analysis away.
    if (run->abandoned)
        return false;
    m_rpmMax = rpmMax;
    m_mapMax = mapMax;
    m_triggerErrors = triggerErrors;
    m_hasGPS = gps;
    return true;
}

void QuickAnalyze::stop()
{
    m_stoppedByUser = true;
    m_analysed = false;
    m_stopped = true;
    ++m_generation;
    endPass();
    notifyObservers(kStopped);
}

void QuickAnalyze::finished()
{
    m_analysed = false;
    m_stopped = true;
    if (!m_stoppedByUser)
        postResult(m_rpmMax, m_mapMax, m_triggerErrors, m_hasGPS);
}

void QuickAnalyze::postResult(int rpmMax, int mapMax, int triggerErrors, bool hasGPS)
{
    Figures figures;
    figures.generation = m_generation.load();
    figures.fileName = m_fileName;
    figures.info.rpmmax = rpmMax;
    figures.info.mapmax = mapMax;
    figures.info.trigerr = triggerErrors;
    figures.info.hasGPS = hasGPS ? 1 : 0;
    auto* event = new wxThreadEvent();
    event->SetPayload(figures);
    m_receiver.QueueEvent(event);
}

void QuickAnalyze::onResult(wxThreadEvent& event)
{
    const Figures figures = event.GetPayload<Figures>();
    if (figures.generation != m_generation.load() || m_stoppedByUser)
        return;
    FileAnalyzeSQL::addData(figures.fileName, figures.info);
    for (size_t i = 0; i < m_observers.size(); ++i)
        if (m_observers[i] != nullptr)
            m_observers[i]->notify(wxString(kFinishedText));
}
