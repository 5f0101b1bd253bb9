#include "realtime/LogHistoryMgr.h"

#include "comm/VORUPacket.h"
#include "common/Logger.h"
#include "common/ObserverBase.h"
#include "common/QuorContext.h"
#include "device/QUORLogBuffer.h"
#include "realtime/RTDataMgrFacade.h"
#include "staticdata/STDataMgrFacade.h"

#include <cmath>
#include <vector>

wxIMPLEMENT_DYNAMIC_CLASS(LogHistoryMgr, LogHistoryBase);

namespace
{
constexpr uint8_t kRealtimeType = 7;
constexpr uint8_t kSetOpens = 2;
constexpr uint8_t kSetCloses = 3;
constexpr const char* kRegistryName = "LogHistoryBase";

bool isRecordedPage(int page)
{
    return page >= 1 && page <= 3;
}
}

LogHistoryMgr::LogHistoryMgr(QUORLogBuffer* records) : m_records(records) {}

LogHistoryMgr::LogHistoryMgr(RTDataMgrFacade* rtDataMgr, STDataMgrFacade* stDataMgr, SymbolMgr* symbols)
    : m_ownRecords(std::make_unique<QUORLogBuffer>()),
      m_records(m_ownRecords.get()),
      m_rtDataMgr(rtDataMgr),
      m_stDataMgr(stDataMgr),
      m_symbols(symbols)
{
}

LogHistoryMgr::~LogHistoryMgr()
{
    // Nobody may find a deleted history by name.
    QuorContext* context = QuorContext::getInstance();
    if (context != nullptr && context->getObject(kRegistryName) == this)
        context->setObject(kRegistryName, nullptr);
}

LogHistoryMgr* LogHistoryMgr::getInstance()
{
    QuorContext* context = QuorContext::getInstance();
    return context != nullptr ? wxDynamicCast(context->getObject(kRegistryName), LogHistoryMgr) : nullptr;
}

LogHistoryMgr* LogHistoryMgr::createInstance(RTDataMgrFacade* rtDataMgr, STDataMgrFacade* stDataMgr,
                                             SymbolMgr* symbols)
{
    if (LogHistoryMgr* existing = getInstance())
        return existing;
    QuorContext* context = QuorContext::getInstance();
    if (context == nullptr)
        context = QuorContext::createInstance();
    auto* history = new LogHistoryMgr(rtDataMgr, stDataMgr, symbols);
    context->setObject(kRegistryName, history);
    return history;
}

bool LogHistoryMgr::isLivePacket(int type)
{
    return type == 7 || type == 65 || type == 145;
}

bool LogHistoryMgr::isPagePacket(int type)
{
    return type == 5 || type == 13 || type == 14 || type == 63 || type == kPageSetMarker;
}

void LogHistoryMgr::clear()
{
    if (m_records != nullptr)
        m_records->clearbuffer();
    m_fileName.clear();
    m_header.clear();
    m_loadedFromFile = false;
    m_currentIndex = -1;
    notifyObservers(kRangeReset);
}

bool LogHistoryMgr::loadFile(const wxString& path)
{
    clear();
    if (m_records == nullptr)
        return false;
    int version = 0;
    if (!m_records->loadLogFromFile(path, m_header, version))
    {
        // Half a log would be taken for the whole one.
        m_records->clearbuffer();
        m_header.clear();
        return false;
    }
    finishLoading(path);
    return true;
}

bool LogHistoryMgr::takeLoadedFile(const wxString& path, QUORLogBuffer& records,
                                   const wxStringToStringHashMap& header)
{
    clear();
    if (m_records == nullptr)
        return false;
    m_records->swap(records);
    m_header = header;
    finishLoading(path);
    return true;
}

void LogHistoryMgr::finishLoading(const wxString& path)
{
    m_fileName = path;
    m_loadedFromFile = true;
    const int realtime = m_records->getRecords(QUORLogBuffer::KIND_REALTIME);
    const double duration = realtime > 0 ? m_records->getTime(realtime - 1) : 0.0;
    Logger::logMessage(0, "%s in line:%d %d records, %s s", __PRETTY_FUNCTION__, __LINE__,
                       m_records->getRecords(kAllRecords), wxString::Format("%.2f", duration < 0 ? 0.0 : duration));
    notifyObservers(0, m_records->getRecords(kAllRecords));
}

void LogHistoryMgr::announceRange(bool announce)
{
    const int count = m_records != nullptr ? m_records->getRecords(kAllRecords) : 0;
    if (!announce || count <= 0)
    {
        notifyObservers(-2);
        return;
    }
    const int last = count - 1;
    notifyObservers(last);
    const double time = m_records->getTime(last);
    const wxString text = wxString::Format("%.2f", time < 0 ? 0.0 : time);
    // By index, as the other notifications: a listener may leave while it is told.
    for (size_t i = 0; i < m_observers.size(); ++i)
        m_observers[i]->notify(text);
}

long LogHistoryMgr::getLogVersion() const
{
    const auto found = m_header.find("LogVersion");
    long version = 0;
    if (found == m_header.end() || !found->second.ToLong(&version))
        return 0;
    return version;
}

void LogHistoryMgr::route(const VORUPacket& packet)
{
    const int type = packet.getType();
    if (isLivePacket(type))
    {
        if (m_rtDataMgr != nullptr && m_rtDataMgr->onPacket(packet))
            m_rtDataMgr->notifyViewers();
    }
    else if (isPagePacket(type) && m_stDataMgr != nullptr)
    {
        m_stDataMgr->processPacket(packet);
    }
}

void LogHistoryMgr::storePacket(const VORUPacket& packet)
{
    if (m_records != nullptr)
        m_records->addPacket(packet);
}

void LogHistoryMgr::addPacket(const VORUPacket& packet, int /*index*/)
{
    storePacket(packet);
    route(packet);
}

const VORUPacket* LogHistoryMgr::getPacket(int index) const
{
    return m_records != nullptr && index >= 0 ? m_records->getPacket(index) : nullptr;
}

bool LogHistoryMgr::hasGpsData() const
{
    return m_records != nullptr && m_records->getRecords(QUORLogBuffer::KIND_GPS) > 0;
}

bool LogHistoryMgr::gotoRecord(int index, bool notify)
{
    const VORUPacket* record = getPacket(index);
    if (record == nullptr)
        return false;
    if (record->getType() == kRealtimeType)
    {
        std::vector<const VORUPacket*> values;
        m_records->collectValues(m_records->findRealtimePosition(index, 0), values);
        std::vector<const VORUPacket*> pages;
        for (const VORUPacket* value : values)
            if (value != nullptr && isPagePacket(value->getType()) && value->getType() != kPageSetMarker)
                pages.push_back(value);
            else if (value != nullptr && !isPagePacket(value->getType()))
                route(*value);
        if (!pages.empty())
        {
            uint8_t phase = kSetOpens;
            route(VORUPacket(0, kPageSetMarker, 1, &phase));
            for (const VORUPacket* page : pages)
                route(*page);
            phase = kSetCloses;
            route(VORUPacket(0, kPageSetMarker, 1, &phase));
        }
    }
    route(*record);
    m_currentIndex = index;
    if (notify)
        notifyObservers(index);
    return true;
}

bool LogHistoryMgr::gotoRecord(int index, int kinds)
{
    if (m_records == nullptr)
        return false;
    const int overall = m_records->getValue(index, kinds);
    return overall >= 0 && gotoRecord(overall, true);
}

void LogHistoryMgr::resendCurrent()
{
    if (m_currentIndex >= 0)
        gotoRecord(m_currentIndex, true);
}

void LogHistoryMgr::setDescription(const VORUDescriptor* descriptor)
{
    // The history's own configuration model over the layout comes with the log views.
    m_descriptor = descriptor;
}

int LogHistoryMgr::getRecordCount(int kinds) const
{
    return m_records != nullptr ? m_records->getRecords(kinds) : 0;
}

int LogHistoryMgr::recordedStep(int index) const
{
    const int position = m_records->findRealtimePosition(index, 0);
    if (position < 0)
        return kPauseOtherRecordMs;
    const double now = m_records->getTime(position);
    const double next = m_records->getTime(position + 1);
    if (now < 0 || next < 0)
        return kPauseOtherRecordMs;
    // A clock that went back plays the next frame at once.
    const double step = std::floor((next - now) * 1000.0);
    return step > 0 ? static_cast<int>(step) : 0;
}

int LogHistoryMgr::getRecord(int index, const VORUPacket*& record) const
{
    record = m_records != nullptr ? m_records->getPacket(index) : nullptr;
    if (record == nullptr)
        return kPauseOtherRecordMs;
    if (record->getType() != kRealtimeType)
        return kPauseOtherRecordMs;
    return isRecordedPage(record->getPageIndex()) ? recordedStep(index) : kPauseOtherFrameMs;
}

void LogHistoryMgr::setReadPosition(int index)
{
    if (m_records != nullptr)
        m_records->setCursor(index);
}

int LogHistoryMgr::getKindIndex(int kind, int n) const
{
    return m_records != nullptr ? m_records->getValue(n, kind) : -1;
}
