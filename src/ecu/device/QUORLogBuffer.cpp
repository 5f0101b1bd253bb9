/*
 * Packets enter through addPacket() or loadLogFromFile(), and both end in addRecord(), which
 * stores the record first and then enters its index in the list of its kind. Those index lists
 * only ever grow at the end, so the lookups in the second half can use binary search instead of
 * keeping links between records. Times are kept beside the records by real-time position, from
 * time marks where there are some and from frame counters otherwise. dropOldest() trims a live log
 * by building a second buffer and swapping it in, so its two add loops and its copied state must
 * cover whatever addRecord() derives from arriving packets.
 */
#include "ecu/device/QUORLogBuffer.h"

#include "foundation/common/Logger.h"
#include "foundation/common/ObserverBase.h"
#include "foundation/config/RawLogHelper.h"
#include "ecu/device/QuorLogReader.h"
#include "ecu/eculink/Voru.h"
#include "foundation/platform/MappedFile.h"

#include <wx/filefn.h>
#include <wx/filename.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

namespace
{
// The longest step between two successive fixes that acceptGpsFix() still accepts; exactly this
// distance passes.
constexpr double kMaxGpsStepMetres = 1000.0;
// Payload bytes 3 to 10 hold the two coordinates.
constexpr unsigned kGpsMinPayload = 11;
// Payload byte 3 is the frame counter.
constexpr unsigned kFrameCounterAt = 3;

// OFFSET_FRAME is a packet type, not a page number: addRecord() passes it in place of the page for
// packets of that type, so that they count as real time too.
bool isRealtimePage(int page)
{
    return page == 1 || page == 2 || page == 3 || page == Voru::OFFSET_FRAME;
}

// Hands the reader's block positions to the caller's progress function and keeps its answer;
// a stop ends the reading at that block, not at the next packet, which a long run of empty
// blocks would put off to the end of the file.
class ProgressRelay : public ObserverBase
{
public:
    // Both arguments are kept by reference, so the progress function and the reader must outlive
    // the calls to notify().
    ProgressRelay(const QUORLogBuffer::LoadProgress& progress, QuorLogReader& reader)
        : m_progress(progress), m_reader(reader)
    {
    }
    // Once the progress function has answered false, m_stopped stays set; loadLogFromFile() reads
    // it to tell a stopped reading from one that reached its end.
    void notify(int position, int length) override
    {
        if (m_progress(position, length))
            return;
        m_stopped = true;
        m_reader.stopReading();
    }
    bool stopped() const { return m_stopped; }

private:
    const QUORLogBuffer::LoadProgress& m_progress;
    QuorLogReader& m_reader;
    bool m_stopped = false;
};

// Needs four readable bytes. They are widened to unsigned before shifting, so a first byte of 0x80
// or more does not shift into a sign bit. 00 00 01 2C gives 300 and FF FF FF FE gives -2.
int32_t bigEndianInt32(const uint8_t* bytes)
{
    const uint32_t value = (static_cast<uint32_t>(bytes[0]) << 24) | (static_cast<uint32_t>(bytes[1]) << 16) |
                           (static_cast<uint32_t>(bytes[2]) << 8) | bytes[3];
    return static_cast<int32_t>(value);
}
}

QUORLogBuffer::QUORLogBuffer() = default;

QUORLogBuffer::~QUORLogBuffer()
{
    Logger::logMessage(0, "QUORLogBuffer dtor");
}

// Puts all reading state back to that of a new buffer, not just the records. Both previous
// coordinates at 0 mean "no fix yet" to acceptGpsFix(), and the cleared time base makes the next
// full time mark start a new count.
void QUORLogBuffer::clearbuffer()
{
    Logger::logMessage(0, "clearbuffer()");
    m_records.clear();
    m_kindLists.clear();
    m_pageLists.clear();
    m_typeLists.clear();
    m_times.clear();
    m_timeShift = 0.0;
    m_msTimes.clear();
    m_recordCounter = 0;
    m_cursor = 0;
    m_timeBase = 0;
    m_timeOffset = 0;
    m_timeBaseSet = false;
    m_previousLatitude = 0.0;
    m_previousLongitude = 0.0;
}

// Every data member has to be listed here. One left out would stay behind and describe the other
// buffer's records, for example a list of indexes into a store that has moved away. A new member
// needs a line here and in clearbuffer(), and a decision in dropOldest().
void QUORLogBuffer::swap(QUORLogBuffer& other) noexcept
{
    using std::swap;
    swap(m_previousLatitude, other.m_previousLatitude);
    swap(m_previousLongitude, other.m_previousLongitude);
    m_records.swap(other.m_records);
    swap(m_cursor, other.m_cursor);
    swap(m_recordCounter, other.m_recordCounter);
    swap(m_kindLists, other.m_kindLists);
    swap(m_pageLists, other.m_pageLists);
    swap(m_typeLists, other.m_typeLists);
    m_times.swap(other.m_times);
    swap(m_timeShift, other.m_timeShift);
    swap(m_msTimes, other.m_msTimes);
    swap(m_timeBase, other.m_timeBase);
    swap(m_timeOffset, other.m_timeOffset);
    swap(m_timeBaseSet, other.m_timeBaseSet);
}

// The kind's list is created on first use. Callers pass the index of the newest record, which
// keeps the list ascending, as the binary searches require.
int QUORLogBuffer::addToKind(int kind, int recordIndex)
{
    RecordIndexList& list = kindList(kind);
    list.push_back(recordIndex);
    return static_cast<int>(list.size()) - 1;
}

int QUORLogBuffer::addPacket(const VORUPacket& packet)
{
    return addRecord(packet, true);
}

// Keeps m_recordCounter equal to the number of stored records: the record is pushed at index
// m_recordCounter, and the counter moves on only when the record stays.
int QUORLogBuffer::addRecord(const VORUPacket& packet, bool arriving, int64_t fileOffset)
{
    const int recordIndex = m_recordCounter;
    // The sign is tested before the cast, since -1 as a size_t would be a huge offset. When the
    // store does not take the record in place, it is copied instead.
    if (fileOffset < 0 || !m_records.pushInPlace(packet, static_cast<size_t>(fileOffset)))
        m_records.push(packet);
    int result = 0;
    const int type = packet.getType();
    switch (type)
    {
    case Voru::TABLE_DATA:
    case Voru::CONFIG_1:
    case Voru::CONFIG_2:
        result = addToKind(KIND_CONFIG, recordIndex);
        if (type == Voru::TABLE_DATA)
        {
            // A table record with a negative page is still a configuration record, but in no page
            // list, so collectValues() does not find it.
            const int page = packet.getPageIndex();
            if (page >= 0)
                m_pageLists[page].push_back(recordIndex);
        }
        else
        {
            m_typeLists[type].push_back(recordIndex);
        }
        break;
    case Voru::PAGE_TRANSFER_STATE:
        result = addToKind(KIND_PAGE_STATE, recordIndex);
        break;
    case Voru::OFFSET_READING_START:
        result = addToKind(KIND_OFFSET_READING, recordIndex);
        break;
    case Voru::CLIENT_UPTIME:
        result = addToKind(KIND_TIME_MARK, recordIndex);
        // For a record taken over by dropOldest() this is skipped, because that method copies the
        // finished times itself; entering the mark again would add a second entry.
        if (arriving)
            enterTimeMark(packet);
        break;
    case Voru::REALTIME:
    case Voru::OFFSET_FRAME:
    {
        // An offset frame takes its own type as page, so it is real time whatever page index its
        // payload would give.
        const int page = type == Voru::OFFSET_FRAME ? static_cast<int>(Voru::OFFSET_FRAME) : packet.getPageIndex();
        if (isRealtimePage(page))
        {
            // Page 3 too: every real-time position has a time of its own.
            result = addToKind(KIND_REALTIME, recordIndex);
            enterInterpolatedTime(packet);
        }
        else if (page == Voru::GPS_PAGE && packet.getLength() < kGpsMinPayload)
        {
            // No position to read: kept, but in no kind.
            Logger::logMessage(0, L"QUORLogBuffer::addPacket() in line:%d GPS record %d of %d payload bytes has no position",
                               __LINE__, recordIndex, static_cast<int>(packet.getLength()));
        }
        else if (page == Voru::GPS_PAGE)
        {
            // The length test above must come first, as acceptGpsFix() reads payload bytes 3 to 10
            // without checking. Fixes carried over by dropOldest() skip the test: they passed it
            // once, and with records left out between them the distances would be different.
            if (arriving && !acceptGpsFix(packet))
            {
                // A refused fix is not stored and costs no record index.
                m_records.popBack();
                return 0;
            }
            result = addToKind(KIND_GPS, recordIndex);
        }
        else
        {
            result = addToKind(KIND_OTHER_PAGE, recordIndex);
        }
        break;
    }
    default:
        break;
    }
    ++m_recordCounter;
    return result;
}

// Builds the shortened log in a second buffer and swaps it in. With 10 real-time records and keep
// = 4, `first` is 6 and `cut` is that record's index, say 20. With 3 earlier records carried
// along, record 20 becomes record 3, and 17 is returned.
int QUORLogBuffer::dropOldest(int keep)
{
    const int realtime = getRecords(KIND_REALTIME);
    if (keep < 0 || keep >= realtime)
        return 0;
    const int first = realtime - keep;
    const int cut = realtimeRecordIndex(first);
    std::vector<int> carried;
    collectValueIndexes(first, carried);
    const int fix = gpsLink(first);
    if (fix >= 0)
        carried.push_back(getValue(fix, KIND_GPS));
    // The indexes come grouped by type and page, with the fix last. Adding them in that order
    // would change the order of arrival, on which all "last one before" lookups rest. All of them
    // lie before `cut`, so none is added twice.
    std::sort(carried.begin(), carried.end());

    QUORLogBuffer kept;
    std::optional<VORUPacket> view;
    for (int index : carried)
        if (viewPacket(index, view))
            kept.addRecord(*view, false);
    // Everything from the cut on is copied, of whatever kind, until viewPacket() answers false at
    // the end of the store. No file offset is passed, so records read in place from a mapped file
    // become copies in memory.
    for (int index = cut; viewPacket(index, view); ++index)
        kept.addRecord(*view, false);

    // addRecord() was called with arriving = false and has not set these. Without them the next
    // live fix would have no reference to be measured from, and the next time mark would start a
    // new count at 0.
    kept.m_previousLatitude = m_previousLatitude;
    kept.m_previousLongitude = m_previousLongitude;
    kept.m_timeBase = m_timeBase;
    kept.m_timeOffset = m_timeOffset;
    kept.m_timeBaseSet = m_timeBaseSet;
    // getTime() looks these up by real-time position, so the entries before position `first` go.
    if (m_msTimes.size() > static_cast<size_t>(first))
        kept.m_msTimes.assign(m_msTimes.begin() + first, m_msTimes.end());
    // The counter times start again from the first kept record: moved back to where they
    // were, matched at the last record, past the group that the cut may have split.
    if (m_times.size() == static_cast<size_t>(realtime) && kept.m_times.size() == static_cast<size_t>(keep) && keep > 0)
        kept.m_timeShift = m_times.at(static_cast<size_t>(realtime - 1)) + m_timeShift -
                           kept.m_times.at(static_cast<size_t>(keep - 1));
    // Worked out before the swap, while the cursor still belongs to the old numbering. With 17
    // dropped, a cursor at 25 moves to 8, and one at 10 goes to 0, the oldest record kept.
    const int dropped = cut - static_cast<int>(carried.size());
    kept.m_cursor = std::max(0, m_cursor - dropped);
    // From here `kept` holds the old records and frees them on return, so packet pointers obtained
    // earlier from getPacket() are no longer valid.
    swap(kept);
    return dropped;
}

// An estimate: vectors count with their capacity, not their size, and the map nodes themselves are
// left out.
size_t QUORLogBuffer::heldBytes() const
{
    size_t bytes = m_records.heldBytes() + m_msTimes.capacity() * sizeof(int32_t) + m_times.size() / 4;
    for (const auto& entry : m_kindLists)
        bytes += entry.second.heldBytes();
    for (const auto* lists : {&m_pageLists, &m_typeLists})
        for (const auto& entry : *lists)
            bytes += entry.second.capacity() * sizeof(int);
    return bytes;
}

// Turns the client's 32-bit count into milliseconds since the first mark and adds exactly one
// entry per mark. Marks of 5000, 5250 and 6000 enter 0, 250 and 1000.
void QUORLogBuffer::enterTimeMark(const VORUPacket& packet)
{
    // The time base is not touched here, so after a short first mark the next full one still sets
    // it.
    if (packet.getLength() < 4)
    {
        // Keeps the list in step with the marks; the count itself is unknown.
        Logger::logMessage(0, L"QUORLogBuffer::addPacket() in line:%d time mark of %d payload bytes: previous time kept",
                           __LINE__, static_cast<int>(packet.getLength()));
        m_msTimes.push_back(m_msTimes.empty() ? m_timeOffset : m_msTimes.back());
        return;
    }
    const uint32_t value = static_cast<uint32_t>(bigEndianInt32(packet.getPayload()));
    // Unsigned 32-bit arithmetic: the counts wrap instead of overflowing.
    uint32_t entered = 0;
    if (!m_timeBaseSet)
    {
        m_timeBaseSet = true;
        m_timeBase = static_cast<int32_t>(value);
        entered = static_cast<uint32_t>(m_timeOffset);
    }
    else if (value < static_cast<uint32_t>(m_timeBase))
    {
        // The client started again and counts from 0.
        const uint32_t last = m_msTimes.empty() ? 0u : static_cast<uint32_t>(m_msTimes.back());
        // The new count goes on from the last entered time. After an entry of 1000, a mark of 100
        // enters 1100 and becomes the base; a following mark of 400 then enters 400 - 100 + 1100 =
        // 1400.
        m_timeBase = static_cast<int32_t>(value);
        m_timeOffset = static_cast<int32_t>(value + last);
        entered = static_cast<uint32_t>(m_timeOffset);
    }
    else
    {
        entered = value - static_cast<uint32_t>(m_timeBase) + static_cast<uint32_t>(m_timeOffset);
    }
    m_msTimes.push_back(static_cast<int32_t>(entered));
}

// Adds one entry for each real-time record, also for those dropOldest() takes over. This keeps
// m_times as long as the real-time list, which dropOldest() checks before it works out the time
// shift.
void QUORLogBuffer::enterInterpolatedTime(const VORUPacket& packet)
{
    // A record too short for a counter counts as one more of the current group.
    const bool hasCounter = packet.getLength() > kFrameCounterAt;
    if (!hasCounter)
        Logger::logMessage(0, L"QUORLogBuffer::addPacket() in line:%d real-time record of %d payload bytes has no frame counter",
                           __LINE__, static_cast<int>(packet.getLength()));
    m_times.add(hasCounter ? packet.getPayload()[kFrameCounterAt] : m_times.lastCounter());
}

// The fraction is minutes / 100, so dividing by 60 and multiplying by 100 makes it a fraction of a
// degree. 48302500 is 48 degrees 30.25 minutes and gives about 48.504167. Working on the magnitude
// makes floor() cut towards zero for negative values too, and converting to double first lets even
// the smallest int32_t be negated.
double QUORLogBuffer::toDecimalDegrees(int32_t raw)
{
    const double magnitude = std::fabs(static_cast<double>(raw)) / 1000000.0;
    const double whole = std::floor(magnitude);
    const double degrees = whole + (magnitude - whole) / 60.0 * 100.0;
    return raw < 0 ? -degrees : degrees;
}

// Takes decimal degrees, so raw values must go through toDecimalDegrees() first. One degree of
// latitude comes to about 111291 m, which puts the limit of 1000 m near 0.009 degrees.
double QUORLogBuffer::haversineMetres(double latitude1, double longitude1, double latitude2, double longitude2)
{
    const double toRadians = 0.017453292519943295;
    const double phi1 = latitude1 * toRadians;
    const double phi2 = latitude2 * toRadians;
    const double halfDeltaPhi = std::sin((phi2 - phi1) / 2.0);
    const double halfDeltaLambda = std::sin((longitude2 - longitude1) * toRadians / 2.0);
    double h = halfDeltaPhi * halfDeltaPhi + std::cos(phi1) * std::cos(phi2) * halfDeltaLambda * halfDeltaLambda;
    // Rounding can push h slightly outside 0 to 1. The square root of a negative number would be
    // NaN, and as no comparison with NaN holds, acceptGpsFix() would refuse the fix.
    h = std::min(1.0, std::max(0.0, h));
    return 2.0 * std::atan2(std::sqrt(h), std::sqrt(1.0 - h)) * 6376.5 * 1000.0;
}

// Not a pure test: it moves the reference position, so it must be called once per arriving fix, in
// order. A fix refused as 0/0 or out of range leaves the reference alone.
bool QUORLogBuffer::acceptGpsFix(const VORUPacket& packet)
{
    const uint8_t* payload = packet.getPayload();
    const int32_t rawLatitude = bigEndianInt32(payload + 3);
    const int32_t rawLongitude = bigEndianInt32(payload + 7);
    // 0/0 is what a receiver without a fix sends; fixes near the equator or Greenwich count.
    if (rawLatitude == 0 && rawLongitude == 0)
        return false;
    // Dividing before std::abs() leaves whole degrees and keeps the smallest int32_t, which has no
    // positive counterpart, away from std::abs().
    if (std::abs(rawLatitude / 1000000) > 90 || std::abs(rawLongitude / 1000000) > 180)
        return false;
    const double latitude = toDecimalDegrees(rawLatitude);
    const double longitude = toDecimalDegrees(rawLongitude);
    bool accepted = true;
    // Both at 0 means there is no reference yet, so the first fix passes without a distance test.
    // A real reference cannot be 0/0, since that pair was refused above.
    if (m_previousLatitude != 0.0 || m_previousLongitude != 0.0)
        accepted = haversineMetres(m_previousLatitude, m_previousLongitude, latitude, longitude) <= kMaxGpsStepMetres;
    // A jump becomes the reference all the same, so the fixes after it are measured from it.
    m_previousLatitude = latitude;
    m_previousLongitude = longitude;
    return accepted;
}

// Works with a reader of its own and touches no buffer. The estimate is zeroed first, so it holds
// no old numbers when the answer is false.
bool QUORLogBuffer::estimateLoad(const wxString& fileName, LoadEstimate& estimate)
{
    // Blocks read to count their packets: a few kilobytes of a log of any size.
    constexpr int kSampleBlocks = 64;
    estimate = LoadEstimate();
    if (!wxFileExists(fileName))
        return false;
    QuorLogReader reader;
    reader.open(fileName);
    if (reader.ParseHeader() < 0)
        return false;
    const wxULongLong size = wxFileName::GetSize(fileName);
    // An unknown size is reported as 0 bytes and does not make the estimate fail.
    estimate.fileBytes = size == wxInvalidSize ? 0 : static_cast<uint64_t>(size.GetValue());
    estimate.records = std::max<int64_t>(reader.estimatePacketCount(kSampleBlocks), 0);
    return true;
}

// A missing file leaves the buffer as it was; from clearbuffer() on the old log is gone, whatever
// the outcome. `header` and `logVersion` are set once the header has been parsed, so a stopped
// reading has already changed them.
bool QUORLogBuffer::loadLogFromFile(const wxString& fileName, wxStringToStringHashMap& header, int& logVersion,
                                    const LoadProgress& progress)
{
    if (!wxFileExists(fileName))
    {
        Logger::logMessage(0, "QUORLogBuffer::loadLogFromFile - file doesnot exists" + fileName);
        return false;
    }
    clearbuffer();
    // Made before the reader, so it outlives the reader's list of observers.
    std::unique_ptr<ProgressRelay> relay;
    auto reader = std::make_unique<QuorLogReader>();
    if (progress)
    {
        relay = std::make_unique<ProgressRelay>(progress, *reader);
        reader->addObserver(relay.get());
    }
    reader->open(fileName);
    if (reader->ParseHeader() < 0)
    {
        Logger::logMessage(0, "QUORLogBuffer::loadLogFromFile - logreader->ParseHeader() failed");
        return false;
    }
    {
        // The mapping is handed to the store before the first packet is added, since the offsets
        // given to addRecord() refer to it. A failed mapping is only logged, and the load goes on.
        std::string why;
        std::shared_ptr<const MappedFile> file = MappedFile::open(std::string(fileName.fn_str()), why);
        const size_t blockSize = static_cast<size_t>(reader->getBlockSize());
        if (file == nullptr)
            Logger::logMessage(0, "QUORLogBuffer::loadLogFromFile - " + fileName + " read into memory: " + wxString(why));
        else if (reader->getVersion() >= 2)
            m_records.adoptFile(std::move(file), QuorLogReader::kHeaderSize, blockSize);
        else
            m_records.adoptRecordFile(std::move(file), QuorLogReader::kHeaderSize, blockSize,
                                      static_cast<size_t>(reader->getRecordLength()),
                                      static_cast<size_t>(reader->getGpsOffset()));
    }
    reader->seekToData();
    header = reader->getHeader();
    logVersion = QuorLogReader::toNumber(reader->getHeaderValue(RawLogHelper::kLogVersion));
    Logger::logMessage(0, "QUORLogBuffer::loadLogFromFile - packet reading started");
    VORUPacket packet;
    // Any result but OK ends the loop, and the packets added up to then stay.
    for (int result = reader->getNext(packet); result == QuorLogReader::OK; result = reader->getNext(packet))
    {
        // This version test must match the one that chose adoptFile() or adoptRecordFile() above,
        // because the offset has to be of the sort the store was set up for.
        const int64_t offset = reader->getVersion() >= 2 ? reader->getPacketOffset() : reader->getRecordOffset();
        addRecord(packet, true, offset);
        if (relay && relay->stopped())
            break;
    }
    // Tested again after the loop, because stopReading() can also make getNext() end it without
    // another packet.
    if (relay && relay->stopped())
    {
        Logger::logMessage(0, "QUORLogBuffer::loadLogFromFile - reading stopped after %d packets",
                           getRecords(KIND_ALL));
        reader.reset();
        // Half a log would be taken for the whole one.
        clearbuffer();
        return false;
    }
    Logger::logMessage(0, "QUORLogBuffer::loadLogFromFile - packet reading finished");
    shrinkIndexes();
    Logger::logMessage(0, "QUORLogBuffer::loadLogFromFile - %d packet added", getRecords(KIND_ALL));
    reader.reset();
    Logger::logMessage(0, "rt count=%d", getRecords(KIND_REALTIME));
    return true;
}

// Meant for the end of a load, when the lists have their final length. Adding packets afterwards
// still works, but makes them grow again.
void QUORLogBuffer::shrinkIndexes()
{
    // Grown by doubling while reading: up to half of each list was room never used.
    for (auto& entry : m_kindLists)
        entry.second.shrinkToFit();
    for (auto* lists : {&m_pageLists, &m_typeLists})
        for (auto& entry : *lists)
            entry.second.shrink_to_fit();
    m_times.shrinkToFit();
    m_msTimes.shrink_to_fit();
    m_records.shrinkToFit();
}

// Unlike kindList() this creates no entry, so it can be const; nullptr means that no record of the
// kind has come yet.
const RecordIndexList* QUORLogBuffer::findKindList(int kind) const
{
    const auto it = m_kindLists.find(kind);
    return it == m_kindLists.end() ? nullptr : &it->second;
}

// `kinds` is a bit mask: KIND_GPS | KIND_CONFIG with 3 fixes and 5 configuration records gives 8.
// KIND_ALL takes the size of the store instead of the sum, so it also counts records that are in
// no kind.
int QUORLogBuffer::getRecords(int kinds) const
{
    if (kinds == KIND_ALL)
        return static_cast<int>(m_records.size());
    static const int known[] = {KIND_REALTIME,   KIND_GPS,       KIND_CONFIG,    KIND_PAGE_STATE,
                                KIND_TIME_MARK, KIND_OFFSET_READING, KIND_OTHER_PAGE};
    int count = 0;
    for (int kind : known)
    {
        const RecordIndexList* list = (kinds & kind) ? findKindList(kind) : nullptr;
        if (list)
            count += static_cast<int>(list->size());
    }
    return count;
}

// The two sources are not mixed: as soon as one time mark has been entered, only the mark times
// answer, and a position beyond them gives -1 without falling back on the counters. An entry of
// 250 gives 0.25.
double QUORLogBuffer::getTime(int position) const
{
    if (!m_msTimes.empty())
    {
        if (position < 0 || static_cast<size_t>(position) >= m_msTimes.size())
            return -1.0;
        return m_msTimes[static_cast<size_t>(position)] / 1000.0;
    }
    if (position < 0 || static_cast<size_t>(position) >= m_times.size())
        return -1.0;
    return m_times.at(static_cast<size_t>(position)) + m_timeShift;
}

// After the last packet has been read the cursor equals the number of records, so the result is
// not always the index of a record.
int QUORLogBuffer::getCursor() const
{
    return m_records.empty() ? -1 : m_cursor;
}

// At the end the cursor stays where it is, so a packet added later is returned by the next call.
const VORUPacket* QUORLogBuffer::getNextPacket()
{
    const VORUPacket* packet = getCurrentPacket();
    if (packet)
        ++m_cursor;
    return packet;
}

// setCursor() stores any value unchecked; the range test in getPacket() turns a bad one into
// nullptr.
const VORUPacket* QUORLogBuffer::getCurrentPacket() const
{
    return getPacket(m_cursor);
}

const VORUPacket* QUORLogBuffer::getPacket(int recordIndex) const
{
    if (recordIndex < 0 || static_cast<size_t>(recordIndex) >= m_records.size())
        return nullptr;
    return &m_records[static_cast<size_t>(recordIndex)];
}

bool QUORLogBuffer::viewPacket(int recordIndex, std::optional<VORUPacket>& view) const
{
    // Emptied before the range test, so a caller that reuses one view in a loop does not keep the
    // previous packet after a false answer.
    view.reset();
    if (recordIndex < 0 || static_cast<size_t>(recordIndex) >= m_records.size())
        return false;
    m_records.view(static_cast<size_t>(recordIndex), view);
    return true;
}

namespace
{
// KIND_OTHER_PAGE and combined masks also end up as real time here, although getRecords() counts
// them as asked.
int lookupKind(int kind)
{
    switch (kind)
    {
    case QUORLogBuffer::KIND_GPS:
    case QUORLogBuffer::KIND_CONFIG:
    case QUORLogBuffer::KIND_PAGE_STATE:
    case QUORLogBuffer::KIND_TIME_MARK:
    case QUORLogBuffer::KIND_OFFSET_READING:
        return kind;
    default:
        return QUORLogBuffer::KIND_REALTIME;
    }
}
}

// Translates a position within a kind into a record index; -1 covers both an empty kind and a
// position out of range.
int QUORLogBuffer::getValue(int position, int kind) const
{
    const RecordIndexList* list = findKindList(lookupKind(kind));
    if (!list || position < 0 || static_cast<size_t>(position) >= list->size())
        return -1;
    return (*list)[static_cast<size_t>(position)];
}

const VORUPacket* QUORLogBuffer::getRawValue(int position, int kind) const
{
    const int recordIndex = getValue(position, kind);
    return recordIndex < 0 ? nullptr : getPacket(recordIndex);
}

bool QUORLogBuffer::viewRawValue(int position, int kind, std::optional<VORUPacket>& view) const
{
    // An index of -1 needs no test here: viewPacket() empties the view and answers false.
    return viewPacket(getValue(position, kind), view);
}

int QUORLogBuffer::realtimeRecordIndex(int position) const
{
    return getValue(position, KIND_REALTIME);
}

// Finds exact matches only. In a real-time list of 4, 7, 9, record 7 gives position 1 and record 8
// gives -1. A caller moving forward can pass its last position to shorten the search, but a record
// before that position is then not found.
int QUORLogBuffer::findRealtimePosition(int recordIndex, int firstPosition) const
{
    const RecordIndexList* list = findKindList(KIND_REALTIME);
    if (!list)
        return -1;
    const size_t first = firstPosition < 0 ? 0 : static_cast<size_t>(firstPosition);
    if (first >= list->size())
        return -1;
    // Record indices only grow along the list.
    const size_t at = list->lowerBound(first, recordIndex);
    return at < list->size() && (*list)[at] == recordIndex ? static_cast<int>(at) : -1;
}

// Takes the first real-time record at or after the given one: with a list of 4, 7, 9, both record
// 5 and record 7 give position 1. The result is -1 when none follows.
int QUORLogBuffer::findNextRealtimePosition(int recordIndex) const
{
    const RecordIndexList* list = findKindList(KIND_REALTIME);
    if (!list || recordIndex < 0 || static_cast<size_t>(recordIndex) >= m_records.size())
        return -1;
    const size_t at = list->lowerBound(0, recordIndex);
    return at == list->size() ? -1 : static_cast<int>(at);
}

int QUORLogBuffer::getLastConfigRecord(int realtimePosition) const
{
    const int realtimeIndex = realtimeRecordIndex(realtimePosition);
    if (realtimeIndex < 0)
        return -1;
    const RecordIndexList* list = findKindList(KIND_CONFIG);
    if (!list)
        return 0;
    // The number of configuration records up to the real-time one. For configuration records 2, 6,
    // 11 and real-time record 9 it is 2, so the entry before it, 6, is the result. A result of 0
    // may also be the true index of a configuration record that came first.
    const size_t after = list->upperBound(realtimeIndex);
    return after == 0 ? 0 : (*list)[after - 1];
}

// The number of earlier fixes less one. For fixes at 3, 8, 15, record 10 has two before it and
// gives position 1; record 2 has none, and 0 - 1 gives the -1 for "no fix".
int QUORLogBuffer::gpsLink(int realtimePosition) const
{
    const int recordIndex = realtimeRecordIndex(realtimePosition);
    const RecordIndexList* fixes = findKindList(KIND_GPS);
    if (recordIndex < 0 || fixes == nullptr)
        return -1;
    // The last fix accepted before the record. Found, not kept: a list of links would cost
    // 4 bytes a record of a big log, and both lists hold record indexes in arrival order.
    return static_cast<int>(fixes->lowerBound(0, recordIndex)) - 1;
}

const VORUPacket* QUORLogBuffer::getGpsRecord(int realtimePosition, int& gpsPosition) const
{
    const int link = gpsLink(realtimePosition);
    const VORUPacket* fix = link < 0 ? nullptr : getRawValue(link, KIND_GPS);
    gpsPosition = fix != nullptr ? link : -1;
    return fix;
}

bool QUORLogBuffer::viewGpsRecord(int realtimePosition, int& gpsPosition, std::optional<VORUPacket>& view) const
{
    const int link = gpsLink(realtimePosition);
    const bool found = link >= 0 && viewRawValue(link, KIND_GPS, view);
    // With no link viewRawValue() is not called, so the view has to be emptied here or it would
    // keep what the caller had in it.
    if (!found)
        view.reset();
    gpsPosition = found ? link : -1;
    return found;
}

// Appends to `values` without clearing it; a caller that reuses the vector must empty it first.
void QUORLogBuffer::collectValues(int realtimePosition, std::vector<const VORUPacket*>& values) const
{
    std::vector<int> indexes;
    collectValueIndexes(realtimePosition, indexes);
    for (int index : indexes)
        values.push_back(getPacket(index));
}

void QUORLogBuffer::collectValueIndexes(int realtimePosition, std::vector<int>& indexes) const
{
    const int realtimeIndex = realtimeRecordIndex(realtimePosition);
    if (realtimeIndex < 0)
        return;
    const auto collect = [&](const std::map<int, std::vector<int>>& lists) {
        for (const auto& entry : lists)
        {
            const std::vector<int>& list = entry.second;
            // Finds the first entry not before the real-time record, so the one ahead of it is the
            // last that came earlier. For a page stored at 2, 9, 14 and real-time record 10 that
            // is 9. A type or page with no earlier record adds nothing.
            const auto it = std::lower_bound(list.begin(), list.end(), realtimeIndex);
            if (it != list.begin())
                indexes.push_back(*(it - 1));
        }
    };
    collect(m_typeLists);
    collect(m_pageLists);
}
