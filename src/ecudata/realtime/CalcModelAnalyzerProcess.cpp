/*
 * Owns a private history copy and a calculated-model analyser, and runs one replay of the first
 * through the second on a worker. startProcess clears the done flag and starts the worker, process
 * blocks in replayAll, and finished copies the results before it tells the observers. The atomic
 * flags and count are shared between that worker and the threads that ask for progress.
 */
#include "ecudata/realtime/CalcModelAnalyzerProcess.h"

#include "foundation/common/Logger.h"
#include "formats/description/MTConfigData.h"
#include "ecudata/realtime/CalcModelAnalyzer.h"
#include "ecudata/realtime/LogHistoryMgr.h"
#include "ecudata/realtime/RTDataMgrFacade.h"

#include <chrono>
#include <thread>

const char* const CalcModelAnalyzerProcess::kFinishedText = "calcModelAnalyzisP";

CalcModelAnalyzerProcess::CalcModelAnalyzerProcess()
{
    m_history = std::make_unique<LogHistoryMgr>(LogHistoryMgr::getInstance());
    MTConfigData* global = MTConfigData::getGlobal();
    m_analyzer = std::make_unique<CalcModelAnalyzer>(global != nullptr ? &global->getSymbolMgr().getSymbols() : nullptr);
    RTDataMgrFacade* manager = m_history->getRTDataMgr();
    if (manager != nullptr)
    {
        manager->registerViewer(m_analyzer.get());
        m_analyzer->m_manager = manager;
        manager->setViewersChanged();
    }
    m_history->addObserver(this);
}

CalcModelAnalyzerProcess::~CalcModelAnalyzerProcess()
{
    // The replay has no stop of its own: the copy and the analyser stay until it is over.
    while (isRunning())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    m_observers.clear();
    m_history->removeObserver(this);
    // The analyser releases its names at the copy's manager, which must still be there.
    m_analyzer.reset();
    m_history.reset();
}

void CalcModelAnalyzerProcess::startProcess()
{
    // Must go first: process returns at once while the flag of an earlier run is set.
    m_done = false;
    start(kPriority);
}

bool CalcModelAnalyzerProcess::process()
{
    if (m_started || m_done)
        return false;
    const int count = m_history->getRecordCount(LogHistoryBase::LHK_REALTIME);
    m_count = count;
    // Fixed before the replay, whose loop counts the records anew each round and so also reaches
    // ones stored meanwhile.
    m_analyzer->setRecordLimit(count);
    notifyObservers(count);
    m_started = true;
    m_history->replayAll();
    return false;
}

void CalcModelAnalyzerProcess::finished()
{
    m_started = false;
    m_done = true;
    if (m_analyzer)
        m_results = m_analyzer->m_results;
    notifyText(kFinishedText);
}

void CalcModelAnalyzerProcess::notify(int index, void* sender)
{
    // The sender arrives as a LogHistoryBase address, so the pointer is cast to that base before
    // it becomes a void pointer.
    if (sender != static_cast<void*>(static_cast<LogHistoryBase*>(m_history.get())))
        return;
    if (index >= m_count)
        return;
    notifyObservers(index, 0);
}

wxString CalcModelAnalyzerProcess::getLogFileName()
{
    return m_history->getFileName();
}

void CalcModelAnalyzerProcess::notifyText(const wxString& text)
{
    for (size_t i = 0; i < m_observers.size(); ++i)
        m_observers[i]->notify(text);
}
