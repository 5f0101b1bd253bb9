// LogHistoryMgr, split by concern: construction, loading, configuration, intake, cursor, playback, GPS and frames.
#include "ecudata/realtime/LogHistoryMgr.h"

#include "foundation/common/Logger.h"
#include "foundation/common/QuorContext.h"
#include "foundation/common/UserLog.h"
#include "foundation/config/RawLogHelper.h"
#include "foundation/config/Symbol.h"
#include "foundation/config/SymbolMgr.h"
#include "formats/description/MTConfigData.h"
#include "formats/description/MTConfigHelper.h"
#include "ecu/device/QUORLogBuffer.h"
#include "ecu/device/QuorLogReader.h"
#include "ecu/device/VORU2GPSConverter.h"
#include "ecu/eculink/VORUPacket.h"
#include "ecu/eculink/VORUPacketProcesser.h"
#include "ecu/eculink/Voru.h"
#include "ecudata/realtime/LogMemoryCheck.h"
#include "ecudata/realtime/RT2ViewerConverter.h"
#include "ecudata/realtime/RTDataInputVORU.h"
#include "ecudata/realtime/RTDataMgrFacade.h"
#include "ecudata/staticdata/STDataMgrFacade.h"
#include "ecudata/staticdata/STDataModelSerial.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>

wxIMPLEMENT_DYNAMIC_CLASS(LogHistoryMgr, LogHistoryBase);

// Counts the histories that hold a buffer: raised where one gets its first, lowered in the
// destructor.
std::atomic<int> LogHistoryMgr::s_instanceCount{0};

namespace
{
constexpr const char* kRegistryName = "LogHistoryBase";
}

// Looked up for every record: made once, not from a C string each time.
const wxString LogHistoryMgr::kKeyTime = "time";
const wxString LogHistoryMgr::kKeyIndex = "rtidx";
const wxString LogHistoryMgr::kKeyDistance = "distanceSum";

bool LogHistoryMgr::isRecordedPage(int page)
{
    return page >= 1 && page <= 3;
}

// A frame that is one record of the log: page 1 to 3 of type 7, or an offset window.
bool LogHistoryMgr::isRecordPacket(const VORUPacket& packet)
{
    return (packet.getType() == Voru::REALTIME && isRecordedPage(packet.getPageIndex())) ||
           packet.getType() == Voru::OFFSET_FRAME;
}

// ---- Locks -----------------------------------------------------------------------------------

LogHistoryMgr::Lock::Lock(const LogHistoryMgr& history) : m_own(history.m_lock)
{
    // The history's own lock comes first, because m_shared may only be read under it; the buffer's
    // lock, common to all copies that share the records, comes second. Code that needs both has to
    // keep that order. Without a buffer only the own lock is held.
    if (history.m_shared)
        m_buffer = std::unique_lock<std::recursive_mutex>(history.m_shared->lock);
}

void LogHistoryMgr::Lock::unlock()
{
    if (m_buffer.owns_lock())
        m_buffer.unlock();
    if (m_own.owns_lock())
        m_own.unlock();
}

// ---- Construction and registry -----------------------------------------------------------------

LogHistoryMgr::LogHistoryMgr() : LogHistoryBase(nullptr, nullptr, nullptr) {}

// Borrows the caller's buffer: owned stays empty, so the buffer is not deleted with this history
// and has to outlive it. With null there is no buffer until clear makes one through ownBuffer. No
// managers or symbol table are attached.
LogHistoryMgr::LogHistoryMgr(QUORLogBuffer* records) : LogHistoryBase(nullptr, nullptr, nullptr)
{
    if (records != nullptr)
    {
        auto shared = std::make_shared<SharedBuffer>();
        shared->buffer = records;
        attachBuffer(std::move(shared));
        ++s_instanceCount;
    }
    m_converter = std::make_unique<RT2ViewerConverter>(nullptr, &m_values);
    m_derivedConverter = std::make_unique<RT2ViewerConverter>(nullptr, &m_values);
}

LogHistoryMgr::LogHistoryMgr(RTDataMgrFacade* rtDataMgr, STDataMgrFacade* stDataMgr, SymbolMgr* symbolMgr)
    : LogHistoryBase(rtDataMgr, stDataMgr, symbolMgr)
{
    m_converter = std::make_unique<RT2ViewerConverter>(symbolMgr, &m_values);
    m_derivedConverter = std::make_unique<RT2ViewerConverter>(symbolMgr, &m_values);
    auto shared = std::make_shared<SharedBuffer>();
    shared->owned = std::make_unique<QUORLogBuffer>();
    shared->buffer = shared->owned.get();
    attachBuffer(std::move(shared));
    ++s_instanceCount;
}

// Makes a copy that shares the source's records and symbol table but has its own value map and
// data managers, so a replay through it reaches only viewers registered at those managers. The
// source is locked while its state is read; a null source gives a history without records.
LogHistoryMgr::LogHistoryMgr(LogHistoryMgr* source) : LogHistoryBase(nullptr, nullptr, nullptr)
{
    if (source != nullptr)
    {
        Lock lock(*source);
        m_symbolMgr = source->m_symbolMgr;
        attachBuffer(source->m_shared);
        m_fromFile = source->m_fromFile;
        m_playIndex = source->m_playIndex;
        m_logVersion = source->m_logVersion;
        m_header = source->m_header;
        m_fileName = source->m_fileName;
        m_cursor = source->m_cursor;
    }
    if (m_shared)
        ++s_instanceCount;
    m_ownRtDataMgr = std::make_unique<RTDataMgrFacade>(m_symbolMgr);
    m_ownRtInput = std::make_unique<RTDataInputVORU>(m_symbolMgr, &m_values);
    m_ownRtDataMgr->addInput(m_ownRtInput.get());
    m_ownRtDataMgr->selectInput(RTDataInputVORU::ID);
    m_ownStDataMgr = std::make_unique<STDataMgrFacade>();
    m_rtDataMgr = m_ownRtDataMgr.get();
    m_stDataMgr = m_ownStDataMgr.get();
    m_converter = std::make_unique<RT2ViewerConverter>(m_symbolMgr, &m_values);
    m_derivedConverter = std::make_unique<RT2ViewerConverter>(m_symbolMgr, &m_values);
    m_hasLog = true;
    // The source built the shared table's dependencies already; rebuilding them here could
    // race a decoder of the same table on another thread.
    if (m_symbolMgr != nullptr)
    {
        m_configSymbols = m_symbolMgr->getSymbols();
        m_configSymbolsGeneration = m_symbolMgr->getGeneration();
    }
    const MTConfigData* global = MTConfigData::getGlobal();
    m_configModel =
        std::make_unique<STDataModelSerial>(m_configSymbols, global != nullptr ? &global->m_voruDescriptor : nullptr);
}

LogHistoryMgr::~LogHistoryMgr()
{
    Logger::logMessage(0, "LogHistoryMgr destructor called");
    purgeCache();
    if (m_shared)
        --s_instanceCount;
    {
        // Only the own lock is taken: Lock would also hold the mutex inside the shared block,
        // which the reset below may destroy while it is still locked.
        std::lock_guard<std::recursive_mutex> own(m_lock);
        // Freed here only when no copy reads it any more.
        m_shared.reset();
        m_logBuffer = nullptr;
    }
    // Nobody may find a deleted history by name.
    QuorContext* context = QuorContext::getInstance();
    // Only the registered history clears the entry; a private copy must leave the main one
    // findable.
    if (context != nullptr && context->getObject(kRegistryName) == this)
        context->setObject(kRegistryName, nullptr);
}

LogHistoryMgr* LogHistoryMgr::getInstance()
{
    QuorContext* context = QuorContext::getInstance();
    return context != nullptr ? wxDynamicCast(context->getObject(kRegistryName), LogHistoryMgr) : nullptr;
}

LogHistoryMgr* LogHistoryMgr::createInstance(RTDataMgrFacade* rtDataMgr, STDataMgrFacade* stDataMgr,
                                             SymbolMgr* symbolMgr)
{
    // An existing history wins and the three arguments are ignored, so a second call does not
    // rewire it to other managers.
    if (LogHistoryMgr* existing = getInstance())
        return existing;
    QuorContext* context = QuorContext::getInstance();
    if (context == nullptr)
        context = QuorContext::createInstance();
    auto* history = new LogHistoryMgr(rtDataMgr, stDataMgr, symbolMgr);
    context->setObject(kRegistryName, history);
    return history;
}

void LogHistoryMgr::attachBuffer(std::shared_ptr<SharedBuffer> shared)
{
    m_shared = std::move(shared);
    m_logBuffer = m_shared ? m_shared->buffer : nullptr;
}

// Ensures that nobody else holds this history's buffer. A sole holder keeps its buffer with the
// records in it; otherwise a fresh empty one is attached and the other holders keep the old. The
// counter rises only when there was no buffer before. Lock must not be held here, as it would
// still hold the old block's mutex after the exchange.
void LogHistoryMgr::ownBuffer()
{
    std::lock_guard<std::recursive_mutex> own(m_lock);
    if (m_shared && m_shared.use_count() == 1)
        return;
    auto fresh = std::make_shared<SharedBuffer>();
    fresh->owned = std::make_unique<QUORLogBuffer>();
    fresh->buffer = fresh->owned.get();
    if (!m_shared)
        ++s_instanceCount;
    attachBuffer(std::move(fresh));
}

bool LogHistoryMgr::isLivePacket(int type)
{
    return type == Voru::REALTIME || type == Voru::OFFSET_FRAME || type == Voru::AIM_CHANNEL;
}

bool LogHistoryMgr::isPagePacket(int type)
{
    return type == Voru::TABLE_DATA || type == Voru::CONFIG_1 || type == Voru::CONFIG_2 || type == Voru::RAW_PAGE_1 ||
           type == Voru::PAGE_TRANSFER_STATE;
}

// ---- Small reads -----------------------------------------------------------------------------------

int LogHistoryMgr::realtimeCount() const
{
    return m_logBuffer != nullptr ? m_logBuffer->getRecords(QUORLogBuffer::KIND_REALTIME) : 0;
}

// Like realtimeCount this takes no lock, so the caller has to hold one; without a buffer the time
// is -1.
double LogHistoryMgr::recordTime(int index) const
{
    return m_logBuffer != nullptr ? m_logBuffer->getTime(index) : -1.0;
}

int LogHistoryMgr::getRecordCount(int kindMask)
{
    Lock lock(*this);
    return m_logBuffer != nullptr ? m_logBuffer->getRecords(kindMask) : 0;
}

const VORUPacket* LogHistoryMgr::getPacket(int packetIndex)
{
    Lock lock(*this);
    return m_logBuffer != nullptr ? m_logBuffer->getPacket(packetIndex) : nullptr;
}

int LogHistoryMgr::getPacketIndex(int index)
{
    Lock lock(*this);
    return m_logBuffer != nullptr ? m_logBuffer->getValue(index, QUORLogBuffer::KIND_REALTIME) : -1;
}

int LogHistoryMgr::getRecordOfPacket(int packetIndex)
{
    Lock lock(*this);
    return m_logBuffer != nullptr && packetIndex >= 0 ? m_logBuffer->findRealtimePosition(packetIndex, 0) : -1;
}

wxString LogHistoryMgr::getFileName()
{
    Lock lock(*this);
    return m_fromFile ? m_fileName : wxString();
}

wxStringToStringHashMap LogHistoryMgr::getHeader()
{
    Lock lock(*this);
    return m_header;
}

bool LogHistoryMgr::hasGPS()
{
    return getRecordCount(LHK_GPS) != 0;
}

int LogHistoryMgr::getFrameCount()
{
    return getRecordCount(LHK_FRAME);
}

void LogHistoryMgr::setLambdaDelay(int milliseconds)
{
    m_lambdaDelay = milliseconds;
}

void LogHistoryMgr::processPacket(int packetIndex, VORUPacketProcesser* processor)
{
    if (processor == nullptr)
        return;
    const VORUPacket* packet = nullptr;
    {
        Lock lock(*this);
        if (m_logBuffer == nullptr)
            return;
        packet = m_logBuffer->getPacket(packetIndex);
    }
    processor->processPacket(packet);
}

void LogHistoryMgr::processRecord(int index, VORUPacketProcesser* processor, int kind)
{
    if (processor == nullptr)
        return;
    const VORUPacket* packet = nullptr;
    {
        Lock lock(*this);
        if (m_logBuffer == nullptr)
            return;
        packet = m_logBuffer->getRawValue(index, kind);
    }
    processor->processPacket(packet);
}

// ---- Clearing and loading --------------------------------------------------------------------------

void LogHistoryMgr::resetState()
{
    m_converter = std::make_unique<RT2ViewerConverter>(m_symbolMgr, &m_values);
    m_derivedConverter = std::make_unique<RT2ViewerConverter>(m_symbolMgr, &m_values);
    m_fromFile = false;
    m_fileName.clear();
    m_header.clear();
    m_logVersion = 0;
    m_hasLog = false;
    // It pointed into the emptied buffer; if kept, it could equal the address of a new packet and
    // setCursor would skip that fix.
    m_lastGPSPacket = nullptr;
    m_lambdaDelay = 0;
    m_cursor = -1;
    m_sentConfigIndex = -1;
    m_loadedConfigIndex = -1;
    // The distances of the previous log must not be read as the next one's.
    m_distances.clear();
    m_distancesBuilt = false;
    m_droppedRecords = 0;
    m_droppedRealtime = 0;
    forgetScanState();
}

void LogHistoryMgr::clear()
{
    {
        // Lock cannot be taken first, as ownBuffer may replace the shared block whose mutex it
        // holds; the own lock keeps the exchange and the clearing together.
        std::lock_guard<std::recursive_mutex> own(m_lock);
        // A copy that shares the records keeps them: this history takes an empty buffer.
        ownBuffer();
        Lock lock(*this);
        m_logBuffer->clearbuffer();
        resetState();
    }
    // Sent with the locks released, so observers may wait for other threads that query the
    // history.
    notifyObservers(kCleared, 0);
}

// Moves the records out without copying them. A buffer shared with a copy is not given away, and
// then the caller's object keeps what it had; either way this history ends empty, because clear
// discards whatever the swap brought in.
void LogHistoryMgr::handOverRecords(QUORLogBuffer& into)
{
    {
        std::lock_guard<std::recursive_mutex> own(m_lock);
        if (m_shared && m_shared.use_count() == 1)
        {
            Lock lock(*this);
            m_logBuffer->swap(into);
        }
    }
    clear();
}

// Replaces the log by the file's. The old one is dropped before the memory check, so a refused or
// unreadable file leaves an empty history, which observers heard of through clear.
bool LogHistoryMgr::loadFromFile(const wxString& path)
{
    purgeCache();
    if (m_rtDataMgr != nullptr)
        m_rtDataMgr->reset();
    clear();
    const wxString refusal = LogMemoryCheck::refusal(path);
    if (!refusal.empty())
    {
        UserLog::log(UserLog::KIND_ERROR, "Cannot open log file: " + path + "\n" + refusal);
        return false;
    }
    bool loaded = false;
    {
        Lock lock(*this);
        int version = 0;
        loaded = m_logBuffer->loadLogFromFile(path, m_header, version);
        if (loaded)
        {
            m_logVersion = version;
        }
        else
        {
            // Half a log would be taken for the whole one.
            m_logBuffer->clearbuffer();
            m_header.clear();
        }
    }
    if (loaded)
        finishLoading(path);
    return loaded;
}

// Takes over records that are already in memory, by swap, so the caller's object is left with this
// history's emptied buffer. A header without a version entry gives version 0. The result is true
// in every case.
bool LogHistoryMgr::takeLoadedFile(const wxString& path, QUORLogBuffer& records, const wxStringToStringHashMap& header)
{
    clear();
    {
        Lock lock(*this);
        m_logBuffer->swap(records);
        m_header = header;
        const auto version = header.find(RawLogHelper::kLogVersion);
        m_logVersion = version != header.end() ? QuorLogReader::toNumber(version->second) : 0;
    }
    finishLoading(path);
    return true;
}

// Common end of both ways to load: marks the records as a file's, which stops addPacket from
// storing live packets among them, and puts the cursor on the first record. The distance index is
// only dropped here; setCursor builds it when it is first needed.
void LogHistoryMgr::finishLoading(const wxString& path)
{
    {
        Lock lock(*this);
        m_fromFile = true;
        m_fileName = path;
        m_hasLog = true;
        m_distances.clear();
        m_distancesBuilt = false;
        m_cursor = 0;
        forgetScanState();
        Logger::logMessage(0, "%s in line:%d %d packets, %d records", __PRETTY_FUNCTION__, __LINE__,
                           m_logBuffer->getRecords(LHK_ALL), realtimeCount());
    }
    notifyLength();
}

// The values are read under the lock and sent after it: for 600 records ending at 59.9 seconds
// observers get (kLastRecord, 599) and then the text 59.90.
void LogHistoryMgr::notifyLength()
{
    int count = 0;
    double last = -1.0;
    {
        Lock lock(*this);
        count = realtimeCount();
        last = recordTime(count - 1);
    }
    notifyObservers(kLastRecord, count - 1);
    notifyObserversText(wxString::Format("%.2f", last));
}

void LogHistoryMgr::notifyLoaded(bool ok)
{
    bool hasLog = false;
    {
        Lock lock(*this);
        hasLog = m_hasLog;
    }
    if (ok && hasLog)
        notifyLength();
    else
        notifyObservers(kCleared, 0);
}

void LogHistoryMgr::releaseDataManagers()
{
    {
        Lock lock(*this);
        m_distances.clear();
        m_cursor = -1;
        m_sentConfigIndex = -1;
        m_loadedConfigIndex = -1;
        m_distancesBuilt = false;
        m_currentIndex = -1;
        m_currentTime = -1.0;
        m_fileName.clear();
    }
    purgeCache();
    // Only a copy's own: the main history's managers belong to the application.
    if (m_ownRtDataMgr || m_ownStDataMgr)
    {
        // The manager was given a plain pointer to the input, so it is destroyed before the input.
        // The base's pointers are then cleared, as addPacket and setCursor test them for null.
        m_ownStDataMgr.reset();
        m_ownRtDataMgr.reset();
        m_ownRtInput.reset();
        m_rtDataMgr = nullptr;
        m_stDataMgr = nullptr;
    }
}

void LogHistoryMgr::purgeCache()
{
    {
        Lock lock(*this);
        m_recordCache.clear();
    }
    Logger::logMessage(0, "LogHistoryMgr::purgeCache() - cached purged");
}

// ---- Configuration image -------------------------------------------------------------------------

void LogHistoryMgr::initConfigModel(const VORUDescriptor* description)
{
    Lock lock(*this);
    m_values.clear();
    if (m_symbolMgr != nullptr)
    {
        // The dependency graph is emptied before it is rebuilt, and the table is copied with its
        // generation only afterwards, so that the copy matches the finished table.
        m_symbolMgr->m_graph.clear();
        MTConfigHelper::buildDependencies(*m_symbolMgr);
        m_configSymbols = m_symbolMgr->getSymbols();
        m_configSymbolsGeneration = m_symbolMgr->getGeneration();
    }
    // The description is used only when there is no image yet; a later call keeps the existing
    // one.
    if (!m_configModel)
        m_configModel = std::make_unique<STDataModelSerial>(m_configSymbols, description);
    // The values just went: the next record loads its block again.
    m_loadedConfigIndex = -1;
}

// Needs Lock. Takes the symbols again when the table's generation has moved on, and forgets the
// loaded block so that the next record loads it with the new symbols. True only when a new copy
// was taken.
bool LogHistoryMgr::retakeStaleConfigSymbolsLocked()
{
    if (m_symbolMgr == nullptr || m_symbolMgr->getGeneration() == m_configSymbolsGeneration)
        return false;
    m_configSymbols = m_symbolMgr->getSymbols();
    m_configSymbolsGeneration = m_symbolMgr->getGeneration();
    m_loadedConfigIndex = -1;
    return true;
}

// Copies the constants out of the image into m_values, which the converters work with. The image
// has to be filled first, as replayKind does with loadConfigLocked. Each constant is read at cell
// 0, 0, so a table contributes just one value.
void LogHistoryMgr::updateConfigValues()
{
    Lock lock(*this);
    if (!m_configModel || m_symbolMgr == nullptr)
        return;
    retakeStaleConfigSymbolsLocked();
    // The image holds the description's constants only; a live channel's bytes are not in it.
    for (const auto& entry : m_symbolMgr->getSymbols())
    {
        const Symbol* symbol = entry.second;
        if (symbol != nullptr && symbol->m_isConst)
            m_values[entry.first] = m_configModel->getCellValue(*symbol, 0, 0);
    }
}

void LogHistoryMgr::loadConfigPackets(int index)
{
    Lock lock(*this);
    loadConfigLocked(index);
}

void LogHistoryMgr::loadConfigLocked(int index)
{
    if (m_logBuffer == nullptr || !m_configModel)
        return;
    retakeStaleConfigSymbolsLocked();
    std::vector<const VORUPacket*> packets;
    m_logBuffer->collectValues(index, packets);
    for (const VORUPacket* packet : packets)
        if (packet != nullptr)
            m_configModel->processPacket(*packet);
}

// ---- Packet intake ---------------------------------------------------------------------------------

void LogHistoryMgr::storePacket(const VORUPacket& packet)
{
    // Stores without telling any manager or viewer, and unlike addPacket also when the history
    // came from a file.
    Lock lock(*this);
    if (m_logBuffer != nullptr)
        storeLiveLocked(packet);
}

// Needs Lock and a buffer. Gives the packet's record index, or -1 when the real-time count did not
// grow, since the buffer's position then counts in another list. Bounding can drop records in the
// same call, so a packet stored at 999 with 250 dropped is reported as 749.
int LogHistoryMgr::storeLiveLocked(const VORUPacket& packet)
{
    const int records = realtimeCount();
    const int position = m_logBuffer->addPacket(packet);
    const bool realtime = realtimeCount() > records;
    const int dropped = boundLiveLocked();
    return realtime ? position - dropped : -1;
}

int LogHistoryMgr::boundLiveLocked()
{
    // Measured now and then: the count walks the buffer's blocks.
    constexpr int kCheckEvery = 256;
    if (m_logBuffer->getRecords(LHK_ALL) % kCheckEvery != 0)
        return 0;
    const size_t held = m_logBuffer->heldBytes();
    const int realtime = realtimeCount();
    if (held <= kLiveBytes || realtime == 0)
        return 0;
    // Aims at three quarters of the limit, taking records as equal in size: 100000 real-time
    // records that hold 1.25 times the limit leave 60000. The gap keeps the next drop from
    // following at once. The product is made in double so that it cannot overflow an integer.
    const int keep = static_cast<int>(static_cast<double>(realtime) * (kLiveBytes / 4 * 3) / static_cast<double>(held));
    const int packets = m_logBuffer->dropOldest(keep);
    // Counted apart from the packets, since dropOldest may also remove packets that are no
    // real-time records, while cursors and record indexes move by real-time records alone.
    const int dropped = realtime - realtimeCount();
    m_droppedRecords += packets;
    m_droppedRealtime += dropped;
    // Everything that named a record by its index or held a packet of the old buffer.
    m_recordCache.clear();
    m_lastGPSPacket = nullptr;
    m_sentConfigIndex = -1;
    m_loadedConfigIndex = -1;
    m_distances.clear();
    m_distancesBuilt = false;
    // The cursor stays on its record: 800 becomes 550 when 250 are dropped, and 0 if its record
    // went. Below 0 there is no cursor to move.
    if (m_cursor >= 0)
        m_cursor = std::max(0, m_cursor - dropped);
    m_playIndex = std::max(0, m_playIndex - dropped);
    forgetScanState();
    Logger::logMessage(0, "LogHistoryMgr - live history bounded: %d records dropped, %d kept", packets,
                       m_logBuffer->getRecords(LHK_ALL));
    return dropped;
}

// Entry for packets from the ECU and from a replay. Page packets go to the static-data manager,
// live ones to the live-data manager and then to the viewers, and other types are ignored. Packets
// are stored only while the history is not marked as a file's.
void LogHistoryMgr::addPacket(const VORUPacket& packet, int index)
{
    // Its pages, channels and derived values are all read by the global description's symbols.
    std::lock_guard<std::recursive_mutex> change(MTConfigData::globalChange());
    const int type = packet.getType();
    if (isPagePacket(type))
    {
        {
            Lock lock(*this);
            if (!m_fromFile && m_logBuffer != nullptr)
                storeLiveLocked(packet);
        }
        if (m_stDataMgr != nullptr)
            m_stDataMgr->processPacket(packet);
        return;
    }
    if (type == Voru::REALTIME || type == Voru::OFFSET_FRAME)
    {
        double time = -1.0;
        {
            Lock lock(*this);
            // Only a real-time record has a record index; a GPS or other-page position
            // counts in a list of its own.
            if (!m_fromFile && m_logBuffer != nullptr)
                index = storeLiveLocked(packet);
            time = recordTime(index);
        }
        if (m_rtDataMgr == nullptr)
            return;
        DoubleHash& values = *m_rtDataMgr->getValueMap();
        if (index >= 0)
        {
            values[kKeyIndex] = index;
            values[kKeyTime] = time;
        }
        if (!m_rtDataMgr->onPacket(packet))
            return;
        // Written after decoding, so the replayed record's own time and index stand in the map
        // when the derived values are computed.
        if (m_currentTime >= 0)
            values[kKeyTime] = m_currentTime;
        if (m_currentIndex >= 0)
            values[kKeyIndex] = m_currentIndex;
        // A replay names its record through the current index.
        computeDerivedValues(index < 0 && m_currentIndex >= 0 ? m_currentIndex : index, values);
        m_rtDataMgr->notifyViewers();
        return;
    }
    if (type == Voru::AIM_CHANNEL)
    {
        {
            Lock lock(*this);
            if (!m_fromFile && m_logBuffer != nullptr)
                storeLiveLocked(packet);
        }
        if (m_rtDataMgr != nullptr && m_rtDataMgr->onPacket(packet))
            m_rtDataMgr->notifyViewers();
    }
}

// ---- Cursor and playback ---------------------------------------------------------------------------

void LogHistoryMgr::setCursor(int index, bool notify)
{
    // Moves to a record and sends the managers what held there: its configuration, its live values
    // and its GPS fix. All is gathered under the lock and delivered after it, in that order. An
    // index that is no record may still send a configuration, but then changes neither the cursor
    // nor the live values.
    std::vector<const VORUPacket*> configuration;
    const VORUPacket* record = nullptr;
    const VORUPacket* gps = nullptr;
    int gpsIndex = -1;
    double distance = 0.0;
    bool hasDistance = false;
    int count = 0;
    double time = -1.0;
    {
        Lock lock(*this);
        if (m_logBuffer == nullptr)
            return;
        if (!m_distancesBuilt)
            buildDistancesLocked();
        const int block = m_logBuffer->getLastConfigRecord(index);
        // Moving within one configuration block sends nothing again; only a block other than the
        // last one sent is collected.
        if (block != -1 && block != m_sentConfigIndex)
        {
            m_logBuffer->collectValues(index, configuration);
            m_sentConfigIndex = block;
        }
        const int packetIndex = m_logBuffer->getValue(index, QUORLogBuffer::KIND_REALTIME);
        // An index that is no record leaves the read position where it was.
        if (packetIndex >= 0)
            m_logBuffer->setCursor(packetIndex);
        record = packetIndex >= 0 ? m_logBuffer->getCurrentPacket() : nullptr;
        gps = m_logBuffer->getGpsRecord(index, gpsIndex);
        if (gpsIndex >= 0 && static_cast<size_t>(gpsIndex) < m_distances.size())
        {
            distance = m_distances[static_cast<size_t>(gpsIndex)];
            hasDistance = true;
        }
        count = realtimeCount();
        time = recordTime(index);
    }

    if (!configuration.empty() && m_stDataMgr != nullptr)
    {
        // The pages are framed by a start and a done packet made up here, so the static-data
        // manager gets them as one transfer.
        uint8_t phase = Voru::PAGE_TRANSFER_START;
        m_stDataMgr->processPacket(VORUPacket(0, Voru::PAGE_TRANSFER_STATE, 1, &phase));
        for (const VORUPacket* packet : configuration)
            if (packet != nullptr)
                m_stDataMgr->processPacket(*packet);
        phase = Voru::PAGE_TRANSFER_DONE;
        m_stDataMgr->processPacket(VORUPacket(0, Voru::PAGE_TRANSFER_STATE, 1, &phase));
    }
    if (record == nullptr)
        return;

    if (m_rtDataMgr != nullptr)
    {
        DoubleHash& values = *m_rtDataMgr->getValueMap();
        if (isRecordPacket(*record))
        {
            m_rtDataMgr->onPacket(*record);
            // Goes in before the derived values are computed, so that they can use the distance at
            // this record.
            if (hasDistance)
                values[kKeyDistance] = distance;
            computeDerivedValues(index, values);
        }
        // Several records can share one fix; comparing packet addresses hands it on only once
        // while the cursor moves among them.
        if (gps != nullptr && gps != m_lastGPSPacket)
        {
            m_rtDataMgr->onPacket(*gps);
            if (hasDistance)
                values[kKeyDistance] = distance;
            m_lastGPSPacket = gps;
        }
        // One push after both packets, so viewers get the record and its fix together.
        m_rtDataMgr->pushValues();
    }
    // notify(int) and redeliverCurrent pass false, so that a move they make is not sent on to the
    // observers.
    if (notify)
    {
        notifyObservers(index, count);
        notifyObserversHistory(static_cast<int>(std::trunc(time)));
    }
    std::lock_guard<std::recursive_mutex> own(m_lock);
    m_cursor = index;
}

void LogHistoryMgr::refresh()
{
    redeliverCurrent();
}

// Pushes the current record again. The configuration block and the GPS fix are not repeated,
// because setCursor still has them noted as sent, unless a reset in between cleared those marks.
void LogHistoryMgr::redeliverCurrent()
{
    int cursor = -1;
    {
        Lock lock(*this);
        cursor = m_cursor;
    }
    if (cursor >= 0)
        setCursor(cursor, false);
}

// The value means two things: with a loaded file it is a record index, while live it is a
// percentage of the records held, so 50 with 200 records gives index 100. The 64-bit product keeps
// large counts from overflowing.
void LogHistoryMgr::notify(int value)
{
    int index = value;
    {
        Lock lock(*this);
        if (!m_fromFile)
            index = static_cast<int>(static_cast<int64_t>(realtimeCount()) * value / 100);
    }
    setCursor(index, false);
}

// Looks up a packet for playback without moving the read position, tells observers its record and
// gives the pause before the next one. Packets that are no recorded page come back with a fixed
// pause and no message.
int LogHistoryMgr::playPacket(int packetIndex, const VORUPacket*& packet)
{
    int delay = kPauseOtherFrameMs;
    int record = -1;
    int count = 0;
    bool hasNext = false;
    double time = -1.0;
    {
        Lock lock(*this);
        packet = m_logBuffer != nullptr ? m_logBuffer->getPacket(packetIndex) : nullptr;
        if (packet == nullptr || packet->getType() != Voru::REALTIME)
            return kPauseOtherRecordMs;
        if (!isRecordedPage(packet->getPageIndex()))
            return kPauseOtherFrameMs;
        record = m_logBuffer->findRealtimePosition(packetIndex, 0);
        if (record < 0)
            return kPauseOtherFrameMs;
        count = realtimeCount();
        time = recordTime(record);
        // The last record has no successor to time against and keeps the preset pause. Records at
        // 2.5 and 2.75 seconds give 250 ms.
        hasNext = record + 1 < count;
        if (hasNext)
        {
            // A clock that went back plays the next record at once.
            const double step = std::trunc((recordTime(record + 1) - time) * 1000.0);
            delay = step > 0 ? static_cast<int>(step) : 0;
        }
    }
    notifyObservers(record, count);
    if (hasNext && time > 0)
        notifyObserversHistory(static_cast<int>(std::trunc(time)));
    return delay;
}

// Like playPacket, but steps the buffer's own read position, which setCursor and getFramePackets
// also move, and sends only the record and count.
int LogHistoryMgr::playNextPacket(const VORUPacket*& packet)
{
    int delay = kPauseOtherFrameMs;
    int record = -1;
    int count = 0;
    {
        Lock lock(*this);
        packet = nullptr;
        if (m_logBuffer == nullptr)
            return kPauseOtherRecordMs;
        // Read before getNextPacket, which moves on: this is the index of the packet it returns.
        const int position = m_logBuffer->getCursor();
        packet = m_logBuffer->getNextPacket();
        if (packet == nullptr)
            return kPauseOtherRecordMs;
        count = realtimeCount();
        if (m_playIndex + 1 >= count)
            m_playIndex = 0;
        if (packet->getType() != Voru::REALTIME)
            return kPauseOtherRecordMs;
        if (!isRecordedPage(packet->getPageIndex()))
            return kPauseOtherFrameMs;
        record = m_logBuffer->findRealtimePosition(position, m_playIndex);
        if (record < 0)
            return kPauseOtherFrameMs;
        if (record + 1 < count)
        {
            const double step = std::trunc((recordTime(record + 1) - recordTime(record)) * 1000.0);
            delay = step > 0 ? static_cast<int>(step) : 0;
        }
        m_playIndex = record;
    }
    notifyObservers(record, count);
    return delay;
}

void LogHistoryMgr::replayAll()
{
    replayKind(QUORLogBuffer::KIND_REALTIME);
}

void LogHistoryMgr::replayGPS()
{
    replayKind(QUORLogBuffer::KIND_GPS);
}

// Feeds the stored records of one kind through addPacket, on the calling thread, until none are
// left. The lock is taken anew for each record and released while it is delivered. The count is
// read each round too, so records that another holder of a shared buffer adds meanwhile are also
// replayed.
void LogHistoryMgr::replayKind(int kind)
{
    const bool realtime = kind == QUORLogBuffer::KIND_REALTIME;
    {
        Lock lock(*this);
        // Keeps addPacket from storing the replayed packets a second time; it stays set after the
        // replay.
        m_fromFile = true;
    }
    int lastBlock = -1;
    // Viewed, not asked for by address: a pass over a big log leaves no packet object behind
    // for every record, and its file's pages go back as it goes on.
    std::optional<VORUPacket> record;
    for (int i = 0;; ++i)
    {
        double time = -1.0;
        {
            Lock lock(*this);
            if (m_logBuffer == nullptr || i >= (realtime ? realtimeCount() : m_logBuffer->getRecords(kind)))
                break;
            const int block = realtime ? m_logBuffer->getLastConfigRecord(i) : -1;
            if (block >= 0 && block > lastBlock)
            {
                loadConfigLocked(i);
                updateConfigValues();
                lastBlock = block;
            }
            m_logBuffer->viewRawValue(i, kind, record);
            time = recordTime(i);
        }
        if (!record)
            continue;
        // addPacket reads these two, since it gets index -1 and would otherwise not know which
        // record it decodes.
        m_currentIndex = i;
        m_currentTime = time;
        // Lock must be free here: addPacket takes the global change lock first and Lock second,
        // and holding Lock already would turn that order round and could deadlock with another
        // thread.
        addPacket(*record, -1);
        if (realtime)
            notifyObserversHistory(i);
    }
    Lock lock(*this);
    m_currentIndex = -1;
    m_currentTime = -1.0;
    // Later packets are no replay; the image holds the last block, which decoding must not
    // take for its own.
    if (realtime)
        m_loadedConfigIndex = -1;
}

// ---- GPS points, events and frames -----------------------------------------------------------------

void LogHistoryMgr::collectGPSPoints(LogRecordMaps* out, std::vector<double>* perPacketDistance)
{
    // Needs Lock. Runs the stored fixes through one converter, in order, and fills one or both
    // outputs; each may be null.
    const int fixes = m_logBuffer != nullptr ? m_logBuffer->getRecords(QUORLogBuffer::KIND_GPS) : 0;
    if (fixes == 0)
        return;
    VORU2GPSConverter converter;
    // The GPS packet behind each point, and the points made up to each packet: a packet too
    // short for a point must not shift the points of the packets after it.
    std::vector<int> pointPackets;
    std::vector<size_t> pointsAfter;
    std::optional<VORUPacket> fix;
    for (int i = 0; i < fixes; ++i)
    {
        // Of three packets with the second too short, pointsAfter holds 1, 1, 2 and pointPackets
        // the first and third packet. This relies on a packet making at most one point.
        const size_t before = converter.getPointCount();
        m_logBuffer->viewRawValue(i, QUORLogBuffer::KIND_GPS, fix);
        converter.processPacket(fix ? &*fix : nullptr);
        if (converter.getPointCount() > before)
            pointPackets.push_back(m_logBuffer->getValue(i, QUORLogBuffer::KIND_GPS));
        pointsAfter.push_back(converter.getPointCount());
    }
    const std::vector<GPSPoint> points = converter.getPoints();
    // One entry per packet: a packet without a point repeats the distance of the point before it,
    // and those before the first point get 0.
    if (perPacketDistance != nullptr)
        for (const size_t made : pointsAfter)
            perPacketDistance->push_back(made > 0 ? points[made - 1].distance : 0.0);
    if (out == nullptr)
        return;
    out->clear();
    for (size_t i = 0; i < points.size(); ++i)
    {
        auto values = std::make_unique<DoubleHash>();
        (*values)["latitudeDec"] = points[i].latitude;
        (*values)["longitudeDec"] = points[i].longitude;
        (*values)["gpsSpeed"] = points[i].speed;
        (*values)[kKeyDistance] = points[i].distance;
        // The record just before the next real-time one is the latest at the time of the fix: a
        // next record of 120 gives 119. A fix with no record after it is marked with index -2 and
        // time -1.
        const int next = m_logBuffer->findNextRealtimePosition(pointPackets[i]);
        if (next < 0)
        {
            (*values)[kKeyIndex] = -2;
            (*values)[kKeyTime] = -1;
        }
        else
        {
            (*values)[kKeyIndex] = next - 1;
            (*values)[kKeyTime] = recordTime(next - 1);
        }
        out->push_back(std::move(values));
    }
}

void LogHistoryMgr::getGPSPoints(LogRecordMaps& out)
{
    Lock lock(*this);
    collectGPSPoints(&out, nullptr);
}

void LogHistoryMgr::buildDistanceIndex()
{
    Lock lock(*this);
    buildDistancesLocked();
}

void LogHistoryMgr::buildDistancesLocked()
{
    m_distances.clear();
    collectGPSPoints(nullptr, &m_distances);
    // Set even when there are no fixes, so that setCursor does not search again on each move.
    m_distancesBuilt = true;
}

void LogHistoryMgr::getEventRecords(std::vector<int>& out, int kind)
{
    out.clear();
    Lock lock(*this);
    if (m_logBuffer == nullptr)
        return;
    // Kind 2 asks where configuration blocks take effect.
    const int source = kind == 2 ? QUORLogBuffer::KIND_CONFIG : QUORLogBuffer::KIND_PAGE_STATE;
    const int count = realtimeCount();
    const int packets = m_logBuffer->getRecords(source);
    for (int i = 0; i < packets; ++i)
    {
        // Several packets can precede the same record, as the pages of one block may; the search
        // in the output lists that record once. A packet with no record after it is left out.
        const int record = m_logBuffer->findNextRealtimePosition(m_logBuffer->getValue(i, source));
        if (record >= 0 && record < count && std::find(out.begin(), out.end(), record) == out.end())
            out.push_back(record);
    }
}

void LogHistoryMgr::getFramePacketIndexes(int frame, std::vector<int>& out)
{
    out.clear();
    Lock lock(*this);
    if (m_logBuffer == nullptr || frame < 0 || frame >= m_logBuffer->getRecords(LHK_FRAME))
        return;
    // A frame runs between two markers, neither included: with markers at packets 10 and 25, frame
    // 0 is packets 0 to 9 and frame 1 is 11 to 24. Packets after the last marker belong to no
    // frame.
    const int end = m_logBuffer->getValue(frame, QUORLogBuffer::KIND_OFFSET_READING);
    const int begin = frame == 0 ? 0 : m_logBuffer->getValue(frame - 1, QUORLogBuffer::KIND_OFFSET_READING) + 1;
    // Everything before the first marker is frame 0, the packet just before it too; a log
    // that opens with a marker has an empty frame 0 and its next frame as usual.
    for (int i = begin; i < end; ++i)
        out.push_back(i);
}

void LogHistoryMgr::getFramePackets(int frame, std::vector<const VORUPacket*>& packets, int& count)
{
    packets.clear();
    count = 0;
    std::vector<int> indexes;
    getFramePacketIndexes(frame, indexes);
    if (indexes.empty())
        return;
    Lock lock(*this);
    // The frame's packets lie next to each other, so one positioning and sequential reads reach
    // them. This moves the read position that playNextPacket goes on from.
    m_logBuffer->setCursor(indexes.front());
    for (size_t i = 0; i < indexes.size(); ++i)
    {
        const VORUPacket* packet = m_logBuffer->getNextPacket();
        if (packet == nullptr)
            break;
        packets.push_back(packet);
    }
    count = static_cast<int>(packets.size());
}
