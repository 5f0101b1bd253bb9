// MultiValueGraph, split by concern: the statistics passes, their queue and cached values.
#include "viewers/loggraph/MultiValueGraph.h"

#include "toolkit/bitmapcanvas/bcMessageDialog.h"
#include "toolkit/bitmapcanvas/bcProgressDialog.h"
#include "foundation/common/Logger.h"
#include "foundation/common/ThreadProcessFunc.h"
#include "foundation/events/GeneralEvent.h"

#include <algorithm>
#include <memory>

// One pass at a time: a request while one runs waits in the queue. The worker reads the
// history and its own pass record only; the graph's cache and figures change on the GUI
// thread when the pass's event arrives.

namespace
{
// Minimum, maximum and sum over the values present; none present leaves count 0.
struct StatFigures
{
    int count = 0;
    double minValue = 0.0;
    double maxValue = 0.0;
    double sum = 0.0;

    // The first value sets both limits, so the zeros they start with never count: 5 and then 3
    // give minimum 3, maximum 5 and sum 8.
    void add(double value)
    {
        if (count == 0 || value < minValue)
            minValue = value;
        if (count == 0 || value > maxValue)
            maxValue = value;
        sum += value;
        ++count;
    }
    // Needs a count above 0, since the average divides by it; both callers check that first.
    void storeInto(wxVariantHash& record) const
    {
        record["min"] = minValue;
        record["max"] = maxValue;
        record["avg"] = sum / count;
    }
};
}

void MultiValueGraph::OnStatisticsDone(GeneralEvent& /*event*/)
{
    // This comes before the busy test because it may start the next queued pass, in which case the
    // progress dialog has to stay up.
    finishStatPass();
    if (m_statProgress != nullptr && !statisticsBusy())
        m_statProgress->Show(false);
    refreshValueBoxes(false, true);
    requestRedraw();
}

// Waiting passes count as well as the running one.
bool MultiValueGraph::statisticsBusy() const
{
    return m_statPass != nullptr || !m_statQueue.empty();
}

// Cached values are keyed by record index, so they hold for one log only. Another file name, or
// fewer records than before, means that the indices may now stand for other records, and
// everything is dropped. A log that grew from 1000 to 1200 records keeps its cache.
void MultiValueGraph::checkStatCacheOrigin()
{
    if (m_logHistory == nullptr)
        return;
    const wxString name = m_logHistory->getFileName();
    const int count = m_logHistory->getRecordCount(LogHistoryBase::LHK_REALTIME);
    if (name != m_statLogName || count < m_statLogCount)
    {
        m_statValueCache.clear();
        m_symbolStats.clear();
    }
    m_statLogName = name;
    m_statLogCount = count;
}

// Queues a pass for the popup symbol over first to last, both included. False means that nothing
// was queued: an index lies outside the log or there is no history. A first above last is accepted
// and ends as NODATA.
bool MultiValueGraph::startSymbolStat(unsigned int first, unsigned int last, const wxString& explain)
{
    // Clamped before the cast, as a negative count would become a huge unsigned one.
    const unsigned int count = static_cast<unsigned int>(std::max(recordCount(), 0));
    if (!(first < count && last < count) || m_logHistory == nullptr)
        return false;
    auto pass = std::make_unique<StatPass>();
    pass->request["startidx"] = static_cast<long>(first);
    pass->request["endidx"] = static_cast<long>(last);
    pass->request["target_symbol"] = m_popupSymbol;
    pass->request["explainmsg"] = explain;
    pass->recordCount = static_cast<int>(count);
    runStatPass(std::move(pass));
    return true;
}

void MultiValueGraph::startAllSymbolStat()
{
    auto pass = std::make_unique<StatPass>();
    pass->allSymbols = true;
    pass->recordCount = std::max(recordCount(), 0);
    runStatPass(std::move(pass));
}

void MultiValueGraph::runStatPass(std::unique_ptr<StatPass> pass)
{
    // The dialog is made once and then shown and hidden for each later pass.
    if (m_statProgress == nullptr)
    {
        m_statProgress = new bcProgressDialog("Symbol statistics", "Calculating...", 100, nullptr, 1030, 200);
        m_statProgress->Pulse(wxString());
    }
    wxString message = "Calculating stat...";
    if (!pass->allSymbols)
        message = wxString::Format("Calculating stat...\n(%i to %i)", static_cast<int>(readLong(pass->request, "startidx", 0)),
                                   static_cast<int>(readLong(pass->request, "endidx", 0)));
    m_statQueue.push_back(std::move(pass));
    // The pulse yields to events, so an ending pass may be handled here: the dialog is up
    // before this pass starts, and only the end of the last pass hides it.
    m_statProgress->Pulse(message);
    m_statProgress->Show(true);
    // An ending pass handled during the pulse may already have started this one; the call then
    // returns at once.
    startNextStatPass();
}

// Starts the oldest waiting pass unless one is running. Both runStatPass() and finishStatPass()
// call it, so the queue drains by itself.
void MultiValueGraph::startNextStatPass()
{
    if (m_statPass != nullptr || m_statQueue.empty())
        return;
    // Checked before the copy below, or the pass would count values of another log.
    checkStatCacheOrigin();
    // Set before the worker is made, because both worker functions reach their pass through
    // m_statPass.
    m_statPass = std::move(m_statQueue.front());
    m_statQueue.erase(m_statQueue.begin());
    // The worker sees a copy of what the cache holds, never the cache itself.
    if (m_statPass->allSymbols)
        m_statPass->known = m_statValueCache;
    else
    {
        const wxString target = readText(m_statPass->request, "target_symbol");
        const auto cached = m_statValueCache.find(target);
        m_statPass->known[target] = cached != m_statValueCache.end() ? cached->second : std::map<int, double>();
    }
    m_statWorker = std::make_unique<ThreadProcessFunc<MultiValueGraph>>(
        this, m_statPass->allSymbols ? &MultiValueGraph::calcAllSymbolStat : &MultiValueGraph::calcSymbolStat,
        m_statPass->request);
    m_statWorker->start(50);
}

// Runs on the worker thread: fetches the records whose value is not cached, then takes the figures
// from cached and fetched values together.
bool MultiValueGraph::calcSymbolStat(wxVariantHash& request)
{
    StatPass& pass = *m_statPass;
    // Starting from the request carries the symbol and the explaining text on to the result
    // handler.
    wxVariantHash result = request;
    const long first = readLong(request, "startidx", 0);
    const long last = readLong(request, "endidx", -1);
    const wxString target = readText(request, "target_symbol");
    const std::map<int, double>& known = pass.known[target];
    Logger::logMessage(0, "%s valueIdx size=%i", target, static_cast<int>(known.size()));
    std::vector<int> missing;
    // For 10 to 14 with 10 and 11 cached, only 12, 13 and 14 are read.
    for (long i = first; i <= last; ++i)
        if (known.find(static_cast<int>(i)) == known.end())
            missing.push_back(static_cast<int>(i));
    if (!missing.empty())
    {
        LogRecordMaps records;
        m_logHistory->getRecordsAt(missing, records);
        for (const auto& record : records)
        {
            if (record == nullptr || !hasValue(*record, target) || !hasValue(*record, "rtidx"))
                continue;
            const int index = static_cast<int>((*record)["rtidx"]);
            // All values of the record are kept, not just the target's, so a later pass for
            // another symbol finds them cached.
            for (const auto& value : *record)
                pass.fetched[value.first][index] = value.second;
        }
    }
    const std::map<int, double>& fetched = pass.fetched[target];
    StatFigures figures;
    // Indices without a value are left out, so the average is over the values present and not over
    // the length of the range.
    for (long i = first; i <= last; ++i)
    {
        const int index = static_cast<int>(i);
        const auto cached = known.find(index);
        if (cached != known.end())
            figures.add(cached->second);
        else
        {
            const auto value = fetched.find(index);
            if (value != fetched.end())
                figures.add(value->second);
        }
    }
    Logger::logMessage(0, "cnt=%i", figures.count);
    if (figures.count > 0)
    {
        figures.storeInto(result);
        result["code"] = wxString("OK");
    }
    else
        result["code"] = wxString("NODATA");
    GeneralEvent event(EVENT_SYMBOL_STAT_RESULT);
    event.setValues(result);
    // Posted for NODATA too, as the event is what ends the pass. The queue takes over the clone,
    // and the handler runs on the GUI thread.
    wxQueueEvent(this, event.Clone());
    return false;
}

// Runs on the worker thread and reads the whole log again, whatever is cached. With no records it
// still posts its event, so that the pass ends.
bool MultiValueGraph::calcAllSymbolStat(wxVariantHash& request)
{
    StatPass& pass = *m_statPass;
    const int count = pass.recordCount;
    if (m_logHistory != nullptr && count > 0)
    {
        LogRecordMaps records;
        m_logHistory->getRecordRange(0, count - 1, records);
        for (const auto& record : records)
        {
            if (record == nullptr || !hasValue(*record, "rtidx"))
                continue;
            const int index = static_cast<int>((*record)["rtidx"]);
            for (const auto& value : *record)
                pass.fetched[value.first][index] = value.second;
        }
    }
    // The values of this log win over older cached ones of the same index.
    std::map<wxString, std::map<int, double>> values = pass.known;
    for (const auto& name : pass.fetched)
        for (const auto& value : name.second)
            values[name.first][value.first] = value.second;
    for (const auto& name : values)
    {
        StatFigures figures;
        // Cached indices at or beyond the pass's record count are ignored.
        for (int i = 0; i < count; ++i)
        {
            const auto value = name.second.find(i);
            if (value != name.second.end())
                figures.add(value->second);
        }
        // A symbol without values gets no entry, which also avoids dividing by zero.
        if (figures.count > 0)
            figures.storeInto(pass.figures[name.first]);
    }
    GeneralEvent event(EVENT_STATISTICS_DONE);
    event.setValues(request);
    wxQueueEvent(this, event.Clone());
    return false;
}

// Ends the running pass on the GUI thread: waits for the worker, takes over its values, frees the
// pass and starts the next. The worker must be gone before the pass is freed, as it works on that
// record by reference.
void MultiValueGraph::finishStatPass()
{
    if (m_statPass == nullptr)
        return;
    // The worker posts as its last act; its thread is gone a moment later.
    for (int wait = 0; m_statWorker != nullptr && m_statWorker->isRunning() && wait < 5000; ++wait)
        wxMilliSleep(1);
    // Still running here means that 5000 waits of a millisecond, some five seconds, were not
    // enough.
    if (m_statWorker != nullptr && m_statWorker->isRunning())
        m_statWorker->stop();
    m_statWorker.reset();
    for (const auto& name : m_statPass->fetched)
        for (const auto& value : name.second)
            m_statValueCache[name.first][value.first] = value.second;
    if (m_statPass->allSymbols)
    {
        // The figures are replaced as a whole, so a symbol that no longer has values loses its old
        // ones.
        m_symbolStats.clear();
        for (const auto& figures : m_statPass->figures)
            m_symbolStats[figures.first] = figures.second;
    }
    // Cleared first, since startNextStatPass() does nothing while a pass is set.
    m_statPass.reset();
    startNextStatPass();
}

wxString MultiValueGraph::symbolStatMessage(const wxVariantHash& result)
{
    const wxString target = readText(result, "target_symbol");
    const wxVariantHash extras = getSymbolExtras(target);
    const wxString format = readText(extras, "e_numformat");
    const wxString unit = readText(extras, "e_symbolunit");
    const wxString explain = readText(result, "explainmsg");
    if (readText(result, "code") != "OK")
        return explain + "\n\nNo values of the symbol in this range.";
    double maxValue = 0.0;
    double minValue = 0.0;
    double average = 0.0;
    readDouble(result, "max", maxValue);
    readDouble(result, "min", minValue);
    readDouble(result, "avg", average);
    // Each figure through the checked format: a stored format is never handed to printf as is.
    return explain + "\n\nMaximum value:\t" + formatNumber(format, maxValue) + " " + unit + "\nMinimum value:\t" +
           formatNumber(format, minValue) + " " + unit + "\nAverage value:\t" + formatNumber(format, average) + " " +
           unit;
}

void MultiValueGraph::OnSymbolStatResult(GeneralEvent& event)
{
    finishStatPass();
    if (m_statProgress != nullptr && !statisticsBusy())
        m_statProgress->Show(false);
    // The result is read from the event and not from the pass, which finishStatPass() has already
    // freed.
    const wxVariantHash& result = event.getValues();
    const wxString title = readText(getSymbolExtras(readText(result, "target_symbol")), "e_title");
    auto* dialog = new bcMessageDialog(this, symbolStatMessage(result), "Statistics for " + title);
    dialog->createControls(2052, Int2wxVariantHashArray());
    // Shown modeless, so the graph stays usable and several results can be open together.
    dialog->Show(true);
    ++m_statResultsShown;
}
