/*
 * Stores log records, live or loaded from a file, and turns a record back into a map of named
 * values. Packets enter through addPacket, storePacket or a loader into a buffer that copies of
 * the history may share. Readers decode by record index through decodeLocked, which applies the
 * configuration block in force, the position and the derived rates. setCursor, playback and replay
 * deliver records to data managers and observers, and runFilter hands them to filters. The buffer
 * is read under Lock; managers and observers are called after the locks taken here are released.
 */
#include "realtime/LogHistoryMgr.h"

#include "comm/VORUPacket.h"
#include "comm/VORUPacketProcesser.h"
#include "common/Logger.h"
#include "common/QuorContext.h"
#include "config/RawLogHelper.h"
#include "config/Symbol.h"
#include "config/SymbolMgr.h"
#include "device/QUORLogBuffer.h"
#include "device/QuorLogReader.h"
#include "device/VORU2GPSConverter.h"
#include "parsers/MTConfigData.h"
#include "parsers/MTConfigHelper.h"
#include "parsers/RPNParser.h"
#include "parsers/VariableDataDH.h"
#include "realtime/LogFilter.h"
#include "realtime/RT2ViewerConverter.h"
#include "realtime/RTDataInputVORU.h"
#include "realtime/RTDataMgrFacade.h"
#include "staticdata/STDataMgrFacade.h"
#include "staticdata/STDataModelSerial.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <optional>
#include <utility>

wxIMPLEMENT_DYNAMIC_CLASS(LogHistoryMgr, LogHistoryBase);

std::atomic<int> LogHistoryMgr::s_instanceCount{0};

namespace
{
constexpr const char* kRegistryName = "LogHistoryBase";
constexpr uint8_t kRealtimeType = 7;
constexpr uint8_t kOffsetWindowType = 65;
constexpr uint8_t kSingleValueType = 145;
constexpr uint8_t kSetOpens = 2;
constexpr uint8_t kSetCloses = 3;
// Looked up for every record: made once, not from a C string each time.
const wxString kKeyTime = "time";
const wxString kKeyIndex = "rtidx";
const wxString kKeyDistance = "distanceSum";
const wxString kKeyRpm = "rpm";
const wxString kKeyThrottle = "throttle";
const wxString kKeyMap = "map";
const wxString kKeyDt = "dt";
const wxString kKeyDrpm = "drpm";
const wxString kKeyDtps = "dtps";
const wxString kKeyDmap = "dmap";
const wxString kKeyRpmRate = "calc_drpmdt";
const wxString kKeyTpsRate = "calc_dtpsdt";
const wxString kKeyMapRate = "calc_dmapdt";
const wxString kKeyLambda = "lambda";
const wxString kKeyExpressionValue = "_exprvalue_";
// The order is shared with the derived array in deriveLocked and with RecordSlots::derived:
// position i means the same quantity in all three. A key added or moved here has to be added or
// moved there, and the loops over 7 entries must follow.
const wxString* const kDerivedKeys[] = {&kKeyDt,      &kKeyDrpm,    &kKeyDtps,   &kKeyDmap,
                                        &kKeyRpmRate, &kKeyTpsRate, &kKeyMapRate};
// Offset references within offset references: a calculated value that refers to itself at an
// earlier record would otherwise walk the whole log on the stack.
constexpr int kMaxOffsetDepth = 8;

bool isRecordedPage(int page)
{
    return page >= 1 && page <= 3;
}

// A frame that is one record of the log: page 1 to 3 of type 7, or an offset window.
bool isRecordPacket(const VORUPacket& packet)
{
    return (packet.getType() == kRealtimeType && isRecordedPage(packet.getPageIndex())) ||
           packet.getType() == kOffsetWindowType;
}

}

// ---- Locks -----------------------------------------------------------------------------------

LogHistoryMgr::Lock::Lock(const LogHistoryMgr& history) : m_own(history.m_lock)
{
    // The history's own lock is held already, so m_shared cannot be exchanged between the test and
    // the second lock. Copies of a history have different own locks and meet at the lock of the
    // shared buffer.
    if (history.m_shared)
        m_buffer = std::unique_lock<std::recursive_mutex>(history.m_shared->lock);
}

// Releases in the reverse order of taking. Ownership is tested first because unlocking a
// unique_lock that holds nothing throws, so a second call does nothing.
void LogHistoryMgr::Lock::unlock()
{
    if (m_buffer.owns_lock())
        m_buffer.unlock();
    if (m_own.owns_lock())
        m_own.unlock();
}

// ---- Construction and registry -----------------------------------------------------------------

LogHistoryMgr::LogHistoryMgr() : LogHistoryBase(nullptr, nullptr, nullptr) {}

// Wraps records that belong to the caller: SharedBuffer::owned stays empty, so dropping the last
// share does not delete them. With null the history has no buffer and is not counted as an
// instance.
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

// Makes a copy that shares the source's records instead of duplicating them, but decodes with
// converters, a value map and data managers of its own. The source stays locked while its fields
// are read, so that buffer, header and cursor belong together.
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
    // A history is counted exactly while it has a buffer; the constructors and ownBuffer count up
    // under the same condition.
    if (m_shared)
        --s_instanceCount;
    {
        // Takes just the history's own lock. Lock would also hold the mutex inside the
        // SharedBuffer, which the reset may destroy while it is still locked.
        std::lock_guard<std::recursive_mutex> own(m_lock);
        // Freed here only when no copy reads it any more.
        m_shared.reset();
        m_logBuffer = nullptr;
    }
    // Nobody may find a deleted history by name.
    QuorContext* context = QuorContext::getInstance();
    // A copy is not the registered object and must leave the entry of the main history alone.
    if (context != nullptr && context->getObject(kRegistryName) == this)
        context->setObject(kRegistryName, nullptr);
}

LogHistoryMgr* LogHistoryMgr::getInstance()
{
    QuorContext* context = QuorContext::getInstance();
    // The cast also gives null when nothing is registered or when the registered object is of
    // another class.
    return context != nullptr ? wxDynamicCast(context->getObject(kRegistryName), LogHistoryMgr) : nullptr;
}

LogHistoryMgr* LogHistoryMgr::createInstance(RTDataMgrFacade* rtDataMgr, STDataMgrFacade* stDataMgr,
                                             SymbolMgr* symbolMgr)
{
    // An existing history wins, and the arguments of a later call are ignored.
    if (LogHistoryMgr* existing = getInstance())
        return existing;
    QuorContext* context = QuorContext::getInstance();
    if (context == nullptr)
        context = QuorContext::createInstance();
    auto* history = new LogHistoryMgr(rtDataMgr, stDataMgr, symbolMgr);
    context->setObject(kRegistryName, history);
    return history;
}

// Keeps m_logBuffer pointing at the buffer inside m_shared. Changing one without the other would
// leave readers on a buffer that this history no longer holds.
void LogHistoryMgr::attachBuffer(std::shared_ptr<SharedBuffer> shared)
{
    m_shared = std::move(shared);
    m_logBuffer = m_shared ? m_shared->buffer : nullptr;
}

// Makes sure that this history alone holds its buffer before something empties or refills it. A
// use count of 1 keeps the buffer. With a copy alive, or with no buffer at all, an empty one is
// attached, and the copies go on reading the old records. Callers take Lock afterwards, since the
// mutex that belongs to the buffer may have changed here.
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
    return type == kRealtimeType || type == kOffsetWindowType || type == kSingleValueType;
}

bool LogHistoryMgr::isPagePacket(int type)
{
    return type == 5 || type == 13 || type == 14 || type == 63 || type == kPageSetMarker;
}

// ---- Small reads -----------------------------------------------------------------------------------

int LogHistoryMgr::realtimeCount() const
{
    return m_logBuffer != nullptr ? m_logBuffer->getRecords(QUORLogBuffer::KIND_REALTIME) : 0;
}

// The time is in seconds; playback and findRecordAtOffset convert it to and from milliseconds.
// Callers hold the locks.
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
        // The locks cover the lookup alone. The processor runs after they are released, so a slow
        // one does not hold up the threads that store packets, and it receives the pointer as
        // found, a null included.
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
    m_lastGPSPacket = nullptr;
    m_lambdaDelay = 0;
    m_cursor = -1;
    // Two separate marks for configuration blocks: m_sentConfigIndex is the block that setCursor
    // last sent to the static data manager, m_loadedConfigIndex the one in this history's own
    // image for decoding. They move independently, so both are reset.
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
        // The own lock spans the exchange and the clearing. It is recursive, so ownBuffer and Lock
        // can take it again. Lock comes after ownBuffer because it has to lock the mutex of the
        // buffer that ends up attached.
        std::lock_guard<std::recursive_mutex> own(m_lock);
        // A copy that shares the records keeps them: this history takes an empty buffer.
        ownBuffer();
        Lock lock(*this);
        m_logBuffer->clearbuffer();
        resetState();
    }
    // Observers hear -2 for an emptied log; notifyLength sends -1 together with the index of the
    // last record.
    notifyObservers(-2, 0);
}

void LogHistoryMgr::handOverRecords(QUORLogBuffer& into)
{
    {
        std::lock_guard<std::recursive_mutex> own(m_lock);
        // Records are handed over only when no copy reads the same buffer. Otherwise the copies
        // keep them and the caller's buffer stays as it was. After a swap the caller's former
        // content sits in this buffer until clear empties it.
        if (m_shared && m_shared.use_count() == 1)
        {
            Lock lock(*this);
            m_logBuffer->swap(into);
        }
    }
    clear();
}

bool LogHistoryMgr::loadFromFile(const wxString& path)
{
    purgeCache();
    if (m_rtDataMgr != nullptr)
        m_rtDataMgr->reset();
    // Also gives this history a buffer of its own, so that loading does not write into records a
    // copy still reads. Observers therefore hear of an empty log first, and of the new length only
    // after a successful load.
    clear();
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

// Takes over records that were read elsewhere by swapping buffers instead of copying packets.
// clear runs first, so the caller gets an emptied buffer back in exchange. A header without the
// log version entry gives 0.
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

void LogHistoryMgr::finishLoading(const wxString& path)
{
    {
        Lock lock(*this);
        // From here on addPacket no longer appends what it receives: a loaded log is not extended
        // by live packets.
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

// Reads count and time under the locks and notifies after releasing them. The number sent is the
// index of the last record, so a log of 10 records reports 9 and an empty one -1. The text is the
// time of the last record with two decimals.
void LogHistoryMgr::notifyLength()
{
    int count = 0;
    double last = -1.0;
    {
        Lock lock(*this);
        count = realtimeCount();
        last = recordTime(count - 1);
    }
    notifyObservers(-1, count - 1);
    notifyObserversText(wxString::Format("%.2f", last));
}

void LogHistoryMgr::notifyLoaded(bool ok)
{
    bool hasLog = false;
    {
        Lock lock(*this);
        hasLog = m_hasLog;
    }
    // A reported success is not enough: if the log was cleared in the meantime, m_hasLog is false
    // again and the observers are told that it is empty.
    if (ok && hasLog)
        notifyLength();
    else
        notifyObservers(-2, 0);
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
        m_ownStDataMgr.reset();
        // The manager goes before the input, because it was given the input as a raw pointer.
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
        // The dependencies are rebuilt from an empty graph, so that none from the earlier state of
        // the symbols stays in it.
        m_symbolMgr->m_graph.clear();
        MTConfigHelper::buildDependencies(*m_symbolMgr);
        m_configSymbols = m_symbolMgr->getSymbols();
        m_configSymbolsGeneration = m_symbolMgr->getGeneration();
    }
    // The first call creates the image. Later calls keep it and do not use the description, while
    // m_configSymbols has been renewed above.
    if (!m_configModel)
        m_configModel = std::make_unique<STDataModelSerial>(m_configSymbols, description);
    // The values just went: the next record loads its block again.
    m_loadedConfigIndex = -1;
}

// Recognises a changed symbol table by its generation number and takes the symbols again.
// Forgetting the loaded block makes decodeLocked read the configuration packets once more under
// the new definitions. Callers hold the locks.
bool LogHistoryMgr::retakeStaleConfigSymbolsLocked()
{
    if (m_symbolMgr == nullptr || m_symbolMgr->getGeneration() == m_configSymbolsGeneration)
        return false;
    m_configSymbols = m_symbolMgr->getSymbols();
    m_configSymbolsGeneration = m_symbolMgr->getGeneration();
    m_loadedConfigIndex = -1;
    return true;
}

// Copies the constants from the configuration image into m_values, the map that both converters
// were given. Of a symbol with several cells just cell (0, 0) is copied.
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

// Feeds the configuration packets that apply to a record into the image. The argument is a record
// index, not the index of a block. Marking the block as loaded is left to the caller: decodeLocked
// does it after updating the values, and replayKind drops the mark at its end.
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
    Lock lock(*this);
    if (m_logBuffer != nullptr)
        storeLiveLocked(packet);
}

// Returns the record index of the packet just stored, or -1 when it did not become a real-time
// record, which is seen by comparing the count before and after. Trimming shifts the indexes:
// position 1000 with 250 real-time records dropped comes back as 750.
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
    // Aims at three quarters of the limit, so that the next check does not have to trim again at
    // once. 10000 records that fill twice the limit give 10000 * 0.75 / 2 = 3750 to keep. The
    // product is formed in double because it could exceed the integer range.
    const int keep = static_cast<int>(static_cast<double>(realtime) * (kLiveBytes / 4 * 3) / static_cast<double>(held));
    const int packets = m_logBuffer->dropOldest(keep);
    const int dropped = realtime - realtimeCount();
    m_droppedRecords += packets;
    // Record indexes shift by the real-time records lost, not by the result of dropOldest, which
    // goes into a total of its own.
    m_droppedRealtime += dropped;
    // Everything that named a record by its index or held a packet of the old buffer.
    m_recordCache.clear();
    m_lastGPSPacket = nullptr;
    m_sentConfigIndex = -1;
    m_loadedConfigIndex = -1;
    m_distances.clear();
    m_distancesBuilt = false;
    // Cursor and play position follow their record down: 300 becomes 50 after 250 dropped records,
    // and one whose record is gone ends at 0. A cursor of -1 means that none is set and stays so.
    if (m_cursor >= 0)
        m_cursor = std::max(0, m_cursor - dropped);
    m_playIndex = std::max(0, m_playIndex - dropped);
    forgetScanState();
    Logger::logMessage(0, "LogHistoryMgr - live history bounded: %d records dropped, %d kept", packets,
                       m_logBuffer->getRecords(LHK_ALL));
    return dropped;
}

// Sorts a packet by type. Page packets go to the static data manager, real-time and offset window
// packets to the real-time manager followed by the derived values, and single values to the same
// manager without them; other types are ignored. For a live real-time packet the index found while
// storing replaces the one the caller passed.
void LogHistoryMgr::addPacket(const VORUPacket& packet, int index)
{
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
    if (type == kRealtimeType || type == kOffsetWindowType)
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
        // When the manager does not accept the packet, nothing is derived and no viewer is told.
        if (!m_rtDataMgr->onPacket(packet))
            return;
        // replayKind sets these two for each record and puts them back to -1 at its end. They are
        // written after onPacket, so they replace whatever decoding the packet left under the two
        // names.
        if (m_currentTime >= 0)
            values[kKeyTime] = m_currentTime;
        if (m_currentIndex >= 0)
            values[kKeyIndex] = m_currentIndex;
        // A replay names its record through the current index.
        computeDerivedValues(index < 0 && m_currentIndex >= 0 ? m_currentIndex : index, values);
        m_rtDataMgr->notifyViewers();
        return;
    }
    if (type == kSingleValueType)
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

// ---- Record decoding -------------------------------------------------------------------------------

void LogHistoryMgr::forgetScanState()
{
    // The remembered search of earlierRecord holds only as long as records keep their indexes and
    // times. Clearing, loading and trimming the buffer therefore all end up here.
    m_noEarlierFrom = -1;
    m_noEarlierTime = 0.0;
    m_noEarlierPackets = 0;
    m_noEarlierBuffer = nullptr;
}

DoubleHash LogHistoryMgr::withRecordKeys(const DoubleHash& requested)
{
    // A table the size of the keys, not the default hundred buckets: every record's map is a
    // copy of it.
    DoubleHash prepared(requested.size() + 10);
    for (const auto& entry : requested)
        prepared[entry.first] = entry.second;
    // Subscripting alone inserts a key that is not there yet. The ten spare places above leave
    // room for these two keys and the seven derived ones.
    for (const wxString* key : {&kKeyTime, &kKeyIndex})
        prepared[*key];
    for (const wxString* key : kDerivedKeys)
        prepared[*key];
    return prepared;
}

// The records of one range decoded one after the other into one map, which the decoder then
// knows, and handed out as copies of it. The map holds from the start every key that
// decoding sets, so that it never changes shape; before each record its values go back to
// those of the requested map, and a copy loses again what the record does not have.
class LogHistoryMgr::DecodePass
{
public:
    // Under the history's locks.
    DecodePass(LogHistoryMgr& history, const DoubleHash& requested)
        : m_history(history), m_requested(requested), m_scratch(withRecordKeys(requested))
    {
        // Pairs the address of each entry with the value it starts from: the requested one, or 0
        // for a key that withRecordKeys added. decodeScratch can then reset the whole map without
        // looking up a name.
        for (auto& entry : m_scratch)
        {
            const auto given = requested.find(entry.first);
            m_resets.emplace_back(&entry.second, given != requested.end() ? given->second : 0.0);
        }
        // The requested distance is remembered apart from the scratch map, so that settle can
        // bring it back whatever decoding left in that entry.
        const auto distance = requested.find(kKeyDistance);
        m_hasDistance = distance != requested.end();
        m_distance = m_hasDistance ? distance->second : 0.0;
        if (history.m_symbolMgr != nullptr)
            history.findReferring(m_scratch, m_referring);
        m_slots.time = &m_scratch[kKeyTime];
        m_slots.index = &m_scratch[kKeyIndex];
        for (size_t i = 0; i < 7; ++i)
            m_slots.derived[i] = &m_scratch[*kDerivedKeys[i]];
        const wxString* inputs[] = {&kKeyThrottle, &kKeyMap, &kKeyRpm};
        for (size_t i = 0; i < 3; ++i)
        {
            // An input that was not asked for gets no slot and is noted in m_missing. deriveLocked
            // then reads it by name, which inserts it, and forgetMissing removes it again before
            // the next record.
            const auto found = m_scratch.find(*inputs[i]);
            if (found != m_scratch.end())
                m_slots.inputs[i] = &found->second;
            else
                m_missing.push_back(inputs[i]);
        }
    }

    // Under the history's locks.
    std::unique_ptr<DoubleHash> decode(int index)
    {
        // There is no record to decode here, so decodeInto leaves the requested values as they are
        // and the caller gets a plain copy of them.
        if (index < 0 || index >= m_history.realtimeCount())
        {
            auto values = std::make_unique<DoubleHash>(m_requested);
            m_history.decodeInto(index, *values, 0, nullptr);
            return values;
        }
        const Decoded decoded = decodeScratch(index);
        auto values = std::make_unique<DoubleHash>(m_scratch);
        settle(decoded, *values);
        forgetMissing();
        return values;
    }

    // The record as decode gives it, in a map of the pass that the next call overwrites. As
    // long as the decoded map and what tidying leaves of it keep their shape, only the values
    // are copied, through the entries paired the first time.
    const DoubleHash& decodeShared(int index)
    {
        if (index < 0 || index >= m_history.realtimeCount())
        {
            m_shared = m_requested;
            m_history.decodeInto(index, m_shared, 0, nullptr);
            // The assignment above replaced the entries that m_sharedPairs points to. An empty
            // shape makes the next record build map and pairs again.
            m_sharedShape = {};
            return m_shared;
        }
        const Decoded decoded = decodeScratch(index);
        // The flags are the ones by which tidy and settle decide what to erase or add. Two records
        // with equal shapes therefore end up with the same keys.
        const Shape shape{m_scratch.stamp(), decoded.found, decoded.derived, decoded.gpsIndex >= 0,
                          decoded.distanceSet};
        // The stamp of m_shared is compared as well, because the pairs point into its entries and
        // not just into those of the scratch map.
        if (shape == m_sharedShape && m_shared.stamp() == m_sharedStamp)
        {
            for (const auto& pair : m_sharedPairs)
                *pair.first = *pair.second;
        }
        else
        {
            m_shared = m_scratch;
            settle(decoded, m_shared);
            // What is left is a part of the decoded map, but for a distance set here.
            const bool distanceGiven = !decoded.distanceSet && decoded.gpsIndex >= 0 && m_hasDistance;
            m_sharedPairs.clear();
            for (auto& entry : m_shared)
            {
                const bool given = distanceGiven && entry.first == kKeyDistance;
                m_sharedPairs.emplace_back(&entry.second, given ? &m_distance : &m_scratch.find(entry.first)->second);
            }
            m_sharedShape = shape;
            m_sharedStamp = m_shared.stamp();
        }
        forgetMissing();
        return m_shared;
    }

private:
    // What the map handed by decodeShared was made from.
    struct Shape
    {
        uint64_t stamp = 0;
        bool found = false;
        bool derived = false;
        bool hasGps = false;
        bool distanceSet = false;
        bool operator==(const Shape& other) const
        {
            return stamp == other.stamp && found == other.found && derived == other.derived &&
                   hasGps == other.hasGps && distanceSet == other.distanceSet;
        }
    };

    // The record decoded into the scratch map, its values first set back to the requested ones.
    Decoded decodeScratch(int index)
    {
        for (const auto& reset : m_resets)
            *reset.first = reset.second;
        return m_history.decodeLocked(index, m_scratch, 0, &m_referring, &m_slots);
    }

    // A copy of the scratch map made into what the record has: a record with a position but
    // without a distance of its own shows the requested one, or none.
    void settle(const Decoded& decoded, DoubleHash& values) const
    {
        tidy(decoded, values);
        if (!decoded.distanceSet && decoded.gpsIndex >= 0)
        {
            if (m_hasDistance)
                values[kKeyDistance] = m_distance;
            else
                values.erase(kKeyDistance);
        }
    }

    // A name the rates inserted must not be decoded into the next record as if asked for.
    void forgetMissing()
    {
        for (const wxString* name : m_missing)
            m_scratch.erase(*name);
    }

    LogHistoryMgr& m_history;
    // Held by reference: the requested map must outlive the pass. The values to reset to were
    // copied in the constructor, but records off the log and new shapes still depend on this map
    // or on entries made from it.
    const DoubleHash& m_requested;
    DoubleHash m_scratch;
    DoubleHash m_shared;
    Shape m_sharedShape;
    uint64_t m_sharedStamp = 0;
    // Each pair leads from an entry of m_shared to its source, which is an entry of m_scratch or,
    // for a distance put back by settle, m_distance.
    std::vector<std::pair<double*, const double*>> m_sharedPairs;
    std::vector<std::pair<double*, double>> m_resets;
    std::vector<const Symbol*> m_referring;
    RecordSlots m_slots;
    std::vector<const wxString*> m_missing;
    bool m_hasDistance = false;
    double m_distance = 0.0;
};

void LogHistoryMgr::tidy(const Decoded& decoded, DoubleHash& values)
{
    // A record that was not found leaves the map exactly as the caller filled it.
    if (!decoded.found)
        return;
    // Maps start as copies of the live values: a record without a base must not show the
    // live packet's rates as its own, nor one before the first position its distance.
    if (!decoded.derived)
        for (const wxString* key : kDerivedKeys)
            values.erase(*key);
    if (decoded.gpsIndex < 0)
        values.erase(kKeyDistance);
}

std::unique_ptr<LogHistoryMgr::DecodePass>
LogHistoryMgr::beginDecodePass(DoubleHash& requested, const std::function<bool(int)>& acceptCount)
{
    // The live value map serves as the list of wanted names. It is written into the caller's
    // variable, because the pass returned below keeps a reference to it; without a manager the
    // caller's own content is used.
    if (m_rtDataMgr != nullptr)
        requested = *m_rtDataMgr->getValueMap();
    Lock lock(*this);
    if (m_converter)
        m_converter->buildEvaluationOrder(&requested);
    // The caller judges the record count while the locks are still held. A refusal returns null,
    // and no pass is built.
    if (acceptCount && !acceptCount(realtimeCount()))
        return nullptr;
    // A screen of the graph is two thousand records: the names' places and the symbols
    // with offset references are found once for all of them.
    return std::make_unique<DecodePass>(*this, requested);
}

void LogHistoryMgr::getRecordRange(int first, int last, LogRecordMaps& out)
{
    DoubleHash requested;
    // A range that is upside down or has an end off the log is refused as a whole and leaves the
    // output unchanged: with 100 records, 90 to 100 gives nothing, while 90 to 99 gives ten maps.
    const std::unique_ptr<DecodePass> pass = beginDecodePass(
        requested, [&](int count) { return !(first >= count || last >= count || first < 0 || last < first); });
    if (!pass)
        return;
    const int64_t span = static_cast<int64_t>(last) - first + 1;
    out.reserve(out.size() + static_cast<size_t>(span));
    for (int i = first; i <= last; ++i)
    {
        {
            // Locked anew for each record, so that other threads get their turn during a long
            // range and observers are notified without the lock.
            Lock lock(*this);
            out.push_back(pass->decode(i));
        }
        // The third of four records reports 75. The product is formed in 64 bits because a count
        // above about 21 million times 100 no longer fits an int.
        notifyObservers(static_cast<int>((static_cast<int64_t>(i) - first + 1) * 100 / span));
    }
}

void LogHistoryMgr::getRecordsAt(const std::vector<int>& indexes, LogRecordMaps& out)
{
    DoubleHash requested;
    const std::unique_ptr<DecodePass> pass = beginDecodePass(requested, nullptr);
    out.reserve(out.size() + indexes.size());
    for (const int index : indexes)
    {
        Lock lock(*this);
        out.push_back(pass->decode(index));
    }
}

// Calls the visitor once for each index in the given order, repeated ones included. The map it
// receives is reused for the next index, so a visitor has to copy what it wants to keep.
void LogHistoryMgr::visitRecordsAt(const std::vector<int>& indexes,
                                   const std::function<void(const DoubleHash*)>& visit)
{
    DoubleHash requested;
    const std::unique_ptr<DecodePass> pass = beginDecodePass(requested, nullptr);
    for (const int index : indexes)
    {
        const DoubleHash* record = nullptr;
        {
            Lock lock(*this);
            record = &pass->decodeShared(index);
        }
        // The pass's map is the pass's alone: the reader needs no lock.
        visit(record);
    }
}

void LogHistoryMgr::decodeRecord(int index, DoubleHash& values)
{
    Lock lock(*this);
    decodeInto(index, values, 0, nullptr);
}

void LogHistoryMgr::decodeInto(int index, DoubleHash& values, int depth, const std::vector<const Symbol*>* referring)
{
    tidy(decodeLocked(index, values, depth, referring), values);
}

// Parses an expression once and keeps the result under its text. A redefined symbol with another
// expression thus gets an entry of its own. The result lives behind a unique_ptr, so the returned
// pointer stays good when deeper decoding adds further entries.
const LogHistoryMgr::OffsetNames* LogHistoryMgr::offsetVariables(const wxString& expression)
{
    auto& scan = m_offsetScans[expression];
    if (!scan)
    {
        RPNParser parser;
        scan = std::make_unique<OffsetNames>(parser.getPVariables(expression));
    }
    return scan.get();
}

// Collects the symbols whose expression contains a bracket, the sign of a reference to another
// record. Names without a symbol are passed over. Callers have checked that m_symbolMgr is set.
void LogHistoryMgr::findReferring(const DoubleHash& values, std::vector<const Symbol*>& referring) const
{
    for (const auto& entry : values)
    {
        const Symbol* symbol = m_symbolMgr->find(entry.first);
        if (symbol != nullptr && symbol->m_expr.find('[') != wxString::npos)
            referring.push_back(symbol);
    }
}

// Fills the map for one record in an order that matters: neighbours for offset references, then
// the configuration block, then position and record, and at the end the rates and the distance,
// which build on the decoded values. Callers hold the locks and pass the result to tidy, which
// erases what the record does not have. The last two arguments are shortcuts prepared by
// DecodePass; without them symbols and entries are looked up by name.
LogHistoryMgr::Decoded LogHistoryMgr::decodeLocked(int index, DoubleHash& values, int depth,
                                                   const std::vector<const Symbol*>* referring,
                                                   const RecordSlots* slots)
{
    Decoded decoded;
    if (m_logBuffer == nullptr)
    {
        Logger::logMessage(0, "Packet NULL!");
        return decoded;
    }
    if (!m_distancesBuilt)
        buildDistancesLocked();
    // Views: decoding a whole log leaves no packet object per record behind.
    std::optional<VORUPacket> record;
    // Before the offsets: a record off the log has no neighbours to decode either.
    if (!m_logBuffer->viewRawValue(index, QUORLogBuffer::KIND_REALTIME, record))
    {
        Logger::logMessage(0, "Packet NULL!");
        return decoded;
    }
    decoded.found = true;

    if (m_symbolMgr != nullptr && depth < kMaxOffsetDepth)
    {
        std::vector<const Symbol*> found;
        if (referring == nullptr)
        {
            findReferring(values, found);
            referring = &found;
        }
        for (const Symbol* symbol : *referring)
        {
            const OffsetNames* offsets = offsetVariables(symbol->m_expr);
            for (const auto& offset : *offsets)
            {
                // Offset 0 is the record being decoded right now; following it would recurse into
                // the same record until the depth limit.
                if (offset.first == 0)
                    continue;
                DoubleHash neighbour;
                for (const wxString& name : offset.second)
                    neighbour[name] = 0.0;
                // An offset of -1 for rpm makes record 50 decode record 49 one level deeper, and
                // the results are stored as "rpm[-1]" and "time[-1]". Null makes the neighbour
                // search its own names for references. A neighbour off the log leaves the zeros
                // set above.
                decodeInto(index + offset.first, neighbour, depth + 1, nullptr);
                for (const wxString& name : offset.second)
                    values[wxString::Format("%s[%d]", name, offset.first)] = neighbour[name];
                values[wxString::Format("time[%d]", offset.first)] = neighbour[kKeyTime];
            }
        }
    }

    // Stands after the neighbours, since decoding them may have loaded a different block into the
    // image.
    const int block = m_logBuffer->getLastConfigRecord(index);
    // Has to precede the comparison, because a changed symbol table sets m_loadedConfigIndex to -1
    // and so has the record's block loaded again.
    retakeStaleConfigSymbolsLocked();
    if (block != m_loadedConfigIndex)
    {
        loadConfigLocked(index);
        updateConfigValues();
        m_loadedConfigIndex = block;
    }

    std::optional<VORUPacket> gps;
    m_logBuffer->viewGpsRecord(index, decoded.gpsIndex, gps);
    if (slots != nullptr)
    {
        *slots->time = recordTime(index);
        *slots->index = index;
    }
    else
    {
        values[kKeyTime] = recordTime(index);
        values[kKeyIndex] = index;
    }
    if (m_converter)
    {
        // The position is decoded first, so that where both packets carry the same name the value
        // of the record itself remains.
        if (gps)
            m_converter->decodePacket(*gps, &values);
        m_converter->decodePacket(*record, &values);
    }
    // Comes after decoding, because the rates subtract the base values from this record's
    // throttle, map and rpm.
    decoded.derived = deriveLocked(index, values, slots);
    // m_distances has one entry per GPS packet, so the index of the position addresses it
    // directly. A position stored after the distances were built lies past the end and gives none.
    if (decoded.gpsIndex >= 0 && static_cast<size_t>(decoded.gpsIndex) < m_distances.size())
    {
        values[kKeyDistance] = m_distances[static_cast<size_t>(decoded.gpsIndex)];
        decoded.distanceSet = true;
    }
    return decoded;
}

void LogHistoryMgr::computeDerivedValues(int index, DoubleHash& values)
{
    Lock lock(*this);
    deriveLocked(index, values);
}

// Searches backwards from the given record for the nearest one whose time differs by at least
// kDerivedSpan, or returns -1. The absolute difference also accepts a record with a later time, as
// found where the clock was set back.
int LogHistoryMgr::earlierRecord(int index, double time)
{
    const int packets = m_logBuffer->getRecords(LHK_ALL);
    int stop = -1;
    // A log whose times stand still would be searched to its start for every record. Records
    // are only appended, so what was searched stays searched while the buffer grows (live).
    if (m_noEarlierFrom >= 0 && m_noEarlierTime == time && m_noEarlierBuffer == m_logBuffer &&
        packets >= m_noEarlierPackets)
    {
        if (index <= m_noEarlierFrom)
            return -1;
        stop = m_noEarlierFrom;
    }
    for (int k = index; k > stop; --k)
    {
        if (std::fabs(recordTime(k) - time) >= kDerivedSpan)
            return k;
    }
    // Notes that no record from 0 to index serves as a base for this time. If record 500 was
    // searched in vain and record 501 has the same time, the next call tests 501 alone.
    m_noEarlierFrom = index;
    m_noEarlierTime = time;
    m_noEarlierPackets = packets;
    m_noEarlierBuffer = m_logBuffer;
    return -1;
}

// Reads the three base values in the order throttle, map, rpm. On false the array may be partly
// filled, and the caller fills all three through the decoder when it has one.
bool LogHistoryMgr::directBase(const VORUPacket& packet, double base[3])
{
    // What the decoder would give for a plain channel of the real-time pages, read straight
    // from the frame; anything else goes through the decoder.
    if (m_symbolMgr == nullptr || packet.getType() != kRealtimeType || !isRecordedPage(packet.getPageIndex()))
        return false;
    // The choice of channels is worked out once for each generation of the symbol table, not for
    // each record.
    if (m_baseGeneration != m_symbolMgr->getGeneration())
    {
        // Pages 2 and 3 share the channels of page 1.
        const SymbolTable* page = m_symbolMgr->findById(1);
        const wxString* names[] = {&kKeyThrottle, &kKeyMap, &kKeyRpm};
        for (int i = 0; i < 3; ++i)
        {
            const Symbol* symbol = m_symbolMgr->find(*names[i]);
            const auto filed = page != nullptr ? page->find(*names[i]) : SymbolTable::const_iterator();
            m_baseChannels[i].symbol = symbol;
            // Read directly are symbols without an expression, with m_bitLo at -1 and m_order at
            // 0, that page 1 holds as the very same object. A name without a symbol also counts as
            // direct and gives 0.
            m_baseChannels[i].direct = symbol == nullptr ||
                                       (symbol->m_expr.empty() && symbol->m_bitLo == -1 && symbol->m_order == 0 &&
                                        page != nullptr && filed != page->end() && filed->second == symbol);
        }
        m_baseGeneration = m_symbolMgr->getGeneration();
    }
    // The header is subtracted only from a longer packet. Below its size the unsigned result would
    // wrap to a huge length and defeat the range check further down.
    const unsigned length = packet.getLength() > VORUPacket::REALTIME_HEADER_SIZE
                                ? packet.getLength() - VORUPacket::REALTIME_HEADER_SIZE
                                : 0u;
    const uint8_t* frame = packet.getPayload() + VORUPacket::REALTIME_HEADER_SIZE;
    for (int i = 0; i < 3; ++i)
    {
        base[i] = 0.0;
        const Symbol* symbol = m_baseChannels[i].symbol;
        if (!m_baseChannels[i].direct)
            return false;
        if (symbol == nullptr)
            continue;
        const int offset = symbol->getOffset();
        // The stored bytes must lie wholly inside the data after the header: 4 bytes at offset 10
        // need a length of 14 or more. Otherwise the decoder decides what the channel is worth.
        if (offset < 0 || symbol->m_sizeOf < 1 || symbol->m_sizeOf > 4 ||
            static_cast<unsigned>(offset + symbol->m_sizeOf) > length ||
            !RT2ViewerConverter::decodeStored(*symbol, frame + offset, base[i]))
            return false;
    }
    return true;
}

// Compares a record with an earlier one and writes the differences and rates into the map. Returns
// false without writing them when there is no earlier record far enough away in time; tidy then
// erases the entries left from elsewhere. Callers hold the locks.
bool LogHistoryMgr::deriveLocked(int index, DoubleHash& values, const RecordSlots* slots)
{
    if (m_logBuffer == nullptr)
        return false;
    if (index < 0)
    {
        // A replayed packet: the record at the read position.
        if (!m_fromFile)
            return false;
        // The buffer's cursor counts packets, so it is converted to a record index first.
        index = m_logBuffer->findRealtimePosition(m_logBuffer->getCursor(), 0);
        if (index < 0)
            return false;
    }
    else if (slots != nullptr)
    {
        *slots->index = index;
        *slots->time = recordTime(index);
    }
    else
    {
        values[kKeyIndex] = index;
        values[kKeyTime] = recordTime(index);
    }
    // On the replay path the time was not set above; it is the one the caller has already put into
    // the map.
    const double time = slots != nullptr ? *slots->time : values[kKeyTime];
    const int earlier = earlierRecord(index, time);
    if (earlier < 0)
        return false;
    // Throttle, map, rpm of the base record.
    double base[3] = {0.0, 0.0, 0.0};
    std::optional<VORUPacket> packet;
    if (m_logBuffer->viewRawValue(earlier, QUORLogBuffer::KIND_REALTIME, packet) && !directBase(*packet, base) &&
        m_derivedConverter)
    {
        // The full decoder runs when directBase gave up. It uses a converter and a map of its own,
        // so that the current record's values stay untouched. The three entries are zeroed first,
        // since a channel that this packet does not carry would otherwise keep the value of the
        // previous base.
        DoubleHash& decoded = m_derivedBase;
        decoded[kKeyThrottle] = 0.0;
        decoded[kKeyMap] = 0.0;
        decoded[kKeyRpm] = 0.0;
        m_derivedConverter->decodePacket(*packet, &decoded);
        base[0] = decoded[kKeyThrottle];
        base[1] = decoded[kKeyMap];
        base[2] = decoded[kKeyRpm];
    }
    const wxString* inputs[] = {&kKeyThrottle, &kKeyMap, &kKeyRpm};
    double now[3];
    for (size_t i = 0; i < 3; ++i)
        now[i] = slots != nullptr && slots->inputs[i] != nullptr ? *slots->inputs[i] : values[*inputs[i]];
    // The search above guarantees a difference of at least kDerivedSpan, which is what the
    // divisions below rely on. With rpm 3200 now, 3000 in the base record and a dt of 0.5 s, drpm
    // is 200 and calc_drpmdt 400 per second.
    const double dt = std::fabs(time - recordTime(earlier));
    // dt, drpm, dtps, dmap and the three rates.
    const double derived[7] = {dt,
                               now[2] - base[2],
                               now[0] - base[0],
                               now[1] - base[1],
                               (now[2] - base[2]) / dt,
                               (now[0] - base[0]) / dt,
                               (now[1] - base[1]) / dt};
    for (size_t i = 0; i < 7; ++i)
    {
        if (slots != nullptr)
            *slots->derived[i] = derived[i];
        else
            values[*kDerivedKeys[i]] = derived[i];
    }
    return true;
}

// ---- Cursor and playback ---------------------------------------------------------------------------

void LogHistoryMgr::setCursor(int index, bool notify)
{
    // Everything to be delivered is gathered in these locals under the locks and sent after their
    // release, so that managers and observers can call back into the history.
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
        // A block is sent when it differs from the one sent last, so moving within the range of
        // one block does not repeat its pages. -1 means that no block applies to the record.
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
        // The pages of a block go out between two marker packets whose single byte tells opening
        // from closing. The manager sees them as one set this way, and the order of the three
        // steps has to stay.
        uint8_t phase = kSetOpens;
        m_stDataMgr->processPacket(VORUPacket(0, kPageSetMarker, 1, &phase));
        for (const VORUPacket* packet : configuration)
            if (packet != nullptr)
                m_stDataMgr->processPacket(*packet);
        phase = kSetCloses;
        m_stDataMgr->processPacket(VORUPacket(0, kPageSetMarker, 1, &phase));
    }
    if (record == nullptr)
        return;

    if (m_rtDataMgr != nullptr)
    {
        DoubleHash& values = *m_rtDataMgr->getValueMap();
        if (isRecordPacket(*record))
        {
            m_rtDataMgr->onPacket(*record);
            if (hasDistance)
                values[kKeyDistance] = distance;
            computeDerivedValues(index, values);
        }
        // One position applies to several records and is delivered when the cursor reaches a
        // different one. The packets are compared by address, which is why clearing and trimming
        // the buffer reset m_lastGPSPacket: a new packet could lie at an old address.
        if (gps != nullptr && gps != m_lastGPSPacket)
        {
            m_rtDataMgr->onPacket(*gps);
            if (hasDistance)
                values[kKeyDistance] = distance;
            m_lastGPSPacket = gps;
        }
        m_rtDataMgr->pushValues();
    }
    if (notify)
    {
        notifyObservers(index, count);
        notifyObserversHistory(static_cast<int>(std::trunc(time)));
    }
    // Reached only when the index named a record; otherwise the method returned above and the old
    // cursor stays.
    std::lock_guard<std::recursive_mutex> own(m_lock);
    m_cursor = index;
}

void LogHistoryMgr::refresh()
{
    redeliverCurrent();
}

// Sends the record at the cursor to the managers again without notifying the history's observers.
// Its configuration block and position are not repeated if they were the last ones sent. With no
// cursor set nothing happens.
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

void LogHistoryMgr::notify(int value)
{
    int index = value;
    {
        Lock lock(*this);
        // For a live history the value is a percentage: 50 with 2000 records goes to record 1000.
        // For a loaded file it is the record index itself.
        if (!m_fromFile)
            index = static_cast<int>(static_cast<int64_t>(realtimeCount()) * value / 100);
    }
    setCursor(index, false);
}

// Returns the milliseconds to wait before the next packet and hands out the packet. For a recorded
// page this is the time step to the following record; other packets get one of the fixed pauses,
// and observers are not told about them.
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
        if (packet == nullptr || packet->getType() != kRealtimeType)
            return kPauseOtherRecordMs;
        if (!isRecordedPage(packet->getPageIndex()))
            return kPauseOtherFrameMs;
        record = m_logBuffer->findRealtimePosition(packetIndex, 0);
        if (record < 0)
            return kPauseOtherFrameMs;
        count = realtimeCount();
        time = recordTime(record);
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
        // Read before getNextPacket moves the cursor on, because the record search below needs the
        // position of the packet just handed out.
        const int position = m_logBuffer->getCursor();
        packet = m_logBuffer->getNextPacket();
        if (packet == nullptr)
            return kPauseOtherRecordMs;
        count = realtimeCount();
        // m_playIndex is the starting point for the record search. At the last record it returns
        // to 0, so that playback begun again from the start finds the early records.
        if (m_playIndex + 1 >= count)
            m_playIndex = 0;
        if (packet->getType() != kRealtimeType)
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

void LogHistoryMgr::replayKind(int kind)
{
    const bool realtime = kind == QUORLogBuffer::KIND_REALTIME;
    {
        Lock lock(*this);
        // Marks the log as loaded so that addPacket does not store the replayed packets. Otherwise
        // each one would be appended to the buffer being read and the loop would never reach its
        // end.
        m_fromFile = true;
    }
    int lastBlock = -1;
    for (int i = 0;; ++i)
    {
        const VORUPacket* record = nullptr;
        double time = -1.0;
        {
            Lock lock(*this);
            if (m_logBuffer == nullptr || i >= (realtime ? realtimeCount() : m_logBuffer->getRecords(kind)))
                break;
            // Records come in ascending order, so each block is loaded once, when its first record
            // is reached. A replay of positions loads none.
            const int block = realtime ? m_logBuffer->getLastConfigRecord(i) : -1;
            if (block >= 0 && block > lastBlock)
            {
                loadConfigLocked(i);
                updateConfigValues();
                lastBlock = block;
            }
            record = m_logBuffer->getRawValue(i, kind);
            time = recordTime(i);
        }
        if (record == nullptr)
            continue;
        m_currentIndex = i;
        m_currentTime = time;
        // The index -1 makes addPacket take the record from m_currentIndex and m_currentTime, set
        // just before.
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
    // Either output may be null: out receives one map per point, perPacketDistance one distance
    // per GPS packet. Without GPS packets neither is touched. Callers hold the locks.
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
        const size_t before = converter.getPointCount();
        m_logBuffer->viewRawValue(i, QUORLogBuffer::KIND_GPS, fix);
        converter.processPacket(fix ? &*fix : nullptr);
        if (converter.getPointCount() > before)
            pointPackets.push_back(m_logBuffer->getValue(i, QUORLogBuffer::KIND_GPS));
        pointsAfter.push_back(converter.getPointCount());
    }
    const std::vector<GPSPoint> points = converter.getPoints();
    // Each packet gets the distance of the last point made up to it. If the first and third of
    // three packets make a point, pointsAfter is 1, 1, 2 and the second repeats the distance of
    // the first. Packets before the first point get 0.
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
        // A point is assigned to the record just before the first real-time record that follows
        // its packet: a next record of 8 gives 7. When no record follows, the index is -2 and the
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
    // Set even when the log has no positions, so that it is not scanned again for each decoded
    // record. Loading, clearing and trimming reset the flag, and the next decoding or cursor move
    // rebuilds the distances.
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
        // An event is reported as the first record after its packet. Several packets ahead of the
        // same record give it once, and a packet after the last record gives none.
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
    // A marker closes its frame and belongs to no frame's packets. With markers at packets 4 and
    // 9, frame 0 has packets 0 to 3 and frame 1 has packets 5 to 8.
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
    // The indexes of a frame are consecutive, so reading on from the first one yields them all.
    // This moves the read position that playNextPacket also uses.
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

// ---- Filter pass -----------------------------------------------------------------------------------

int LogHistoryMgr::findRecordAtOffset(int index, int milliseconds)
{
    if (milliseconds == 0)
        return index;
    Lock lock(*this);
    const int count = realtimeCount();
    if (index < 0 || index >= count)
        return -1;
    // Times and distances in single precision: a record 100 ms on is found 300 ms on also
    // where the sum of the decimal times rounds past it.
    const float start = static_cast<float>(recordTime(index));
    const float target = static_cast<float>(recordTime(index) + milliseconds / 1000.0);
    // Starts as the distance of the given record itself, so that it can be the answer too. With
    // records at 10.0 and 10.25 s, an offset of 100 ms stays at the first (0.1 against 0.15) and
    // one of 200 ms goes to the second. A target past the last record gives -1.
    float best = std::fabs(target - start);
    if (milliseconds > 0)
    {
        for (int j = index + 1; j < count; ++j)
        {
            const float time = static_cast<float>(recordTime(j));
            const float distance = std::fabs(time - target);
            if (time >= target)
                return distance <= best ? j : j - 1;
            best = distance;
        }
        return -1;
    }
    for (int j = index - 1; j >= 0; --j)
    {
        const float time = static_cast<float>(recordTime(j));
        const float distance = std::fabs(time - target);
        // Mirrors the forward search. On equal distances both directions choose the later record.
        if (time <= target)
            return distance < best ? j : j + 1;
        best = distance;
    }
    return -1;
}

DoubleHash LogHistoryMgr::prepareFilter(int first)
{
    int cursor = -1;
    {
        Lock lock(*this);
        cursor = m_cursor;
    }
    // Delivers the first record, so that the live value map and the configuration match the start
    // of the range before the names are copied. The cursor is put back afterwards, since refresh
    // and redeliverCurrent work from it.
    setCursor(first, false);
    {
        Lock lock(*this);
        m_cursor = cursor;
    }
    DoubleHash requested;
    if (m_rtDataMgr != nullptr)
    {
        m_rtDataMgr->setViewersChanged();
        m_rtDataMgr->purgeViewers();
        requested = *m_rtDataMgr->getValueMap();
    }
    Logger::logMessage(0, "LogHistoryMgr::processFilter() -  requiredH.size() = %d",
                       static_cast<int>(requested.size()));
    Lock lock(*this);
    if (m_converter)
        m_converter->buildEvaluationOrder(&requested);
    return requested;
}

void LogHistoryMgr::processFilter(int first, int last)
{
    const DoubleHash requested = prepareFilter(first);
    runFilter(first, last, requested);
}

void LogHistoryMgr::runFilter(int first, int last, const DoubleHash& requested)
{
    notifyObservers(0);
    // A copy of the list: a filter registered or removed during the pass does not change it. The
    // pointers are not owned, so each filter has to live until the pass ends.
    const std::vector<LogFilter*> filters = m_filters;
    const int delay = m_lambdaDelay;
    // A negative start or an upside-down range gives 0. No record is decoded then, and observers
    // hear just 0 and 100.
    const int64_t span = first >= 0 && last >= first ? static_cast<int64_t>(last) - first + 1 : 0;
    // Records decoded ahead of the one being filtered, for the lambda of a later record; of
    // the records behind it only their "lambda" is kept.
    std::unique_ptr<DecodePass> pass;
    {
        Lock lock(*this);
        pass = std::make_unique<DecodePass>(*this, requested);
    }
    std::deque<std::unique_ptr<DoubleHash>> ahead;
    std::vector<double> lambdas(static_cast<size_t>(span));
    int decoded = first - 1;
    int percent = 0;
    bool stopped = false;

    const auto decodeNext = [&]() {
        if (stopped || decoded >= last || span == 0)
            return false;
        // Reading the stop request also uses it up, so it ends this pass and not the next one.
        // Records decoded ahead before the stop are still handed to the filters.
        if (m_stopFilter.exchange(false))
        {
            stopped = true;
            return false;
        }
        const int i = decoded + 1;
        std::unique_ptr<DoubleHash> values;
        {
            Lock lock(*this);
            values = pass->decode(i);
        }
        const auto lambda = values->find(kKeyLambda);
        lambdas[static_cast<size_t>(i - first)] = lambda != values->end() ? lambda->second : 0.0;
        ahead.push_back(std::move(values));
        decoded = i;
        const int now = static_cast<int>((static_cast<int64_t>(i) - first + 1) * 100 / span);
        // Observers are told when the whole percentage changes, not for each record.
        if (now != percent)
        {
            percent = now;
            notifyObservers(now);
        }
        return true;
    };

    DoubleHash copy;
    VariableDataDH source(&copy);
    RPNParser evaluator;
    evaluator.setVariableData(&source);
    for (int i = first; span > 0; ++i)
    {
        if (i > decoded && !decodeNext())
            break;
        int later = -1;
        if (delay != 0)
        {
            later = findRecordAtOffset(i, delay);
            // Decodes ahead until the record at the delay is available. With records 100 ms apart
            // and a delay of 300, filtering record 10 decodes up to 13. A target that was not
            // found or lies behind the range is not waited for.
            while (later > decoded && later <= last && decodeNext())
            {
            }
        }
        // The front of the queue is record i: decodeNext appends in ascending order, and each turn
        // takes one away.
        const std::unique_ptr<DoubleHash> record = std::move(ahead.front());
        ahead.pop_front();
        for (size_t f = 0; f < filters.size(); ++f)
        {
            LogFilter* filter = filters[f];
            // The last filter takes the record itself, which is dropped after it: one map
            // copy less per record.
            const bool lastFilter = f + 1 == filters.size();
            if (!lastFilter)
                copy = *record;
            DoubleHash& values = lastFilter ? *record : copy;
            // The evaluator reads its variables through source, so source has to point at this
            // filter's map before an expression is evaluated.
            source.setValues(&values);
            // Replaces the record's lambda with the one measured at the delay. Where the delayed
            // record lies outside the range or was not decoded, the record keeps its own value.
            if (later != -1 && later >= first && later <= last && later <= decoded)
                values[kKeyLambda] = lambdas[static_cast<size_t>(later - first)];
            computeDerivedValues(i, values);
            // An empty condition leaves 1.0 and counts as matched. A result of 0 or less does not
            // hold the record back: the filter still gets it, with false as the flag.
            double matched = 1.0;
            if (!filter->m_filterExpression.empty())
                matched = evaluator.calculateValue(filter->m_filterExpression);
            if (!filter->m_valueExpression.empty())
                values[kKeyExpressionValue] = evaluator.calculateValue(filter->m_valueExpression);
            filter->addRecord(values, matched > 0);
        }
    }
    notifyObservers(100);
}
