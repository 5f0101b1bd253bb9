// LogHistoryMgr, split by concern: record decoding, decode passes over ranges, derived channels and the filter pass.
#include "ecudata/realtime/LogHistoryMgr.h"

#include "foundation/common/Logger.h"
#include "foundation/config/Symbol.h"
#include "foundation/config/SymbolMgr.h"
#include "ecu/device/QUORLogBuffer.h"
#include "ecu/eculink/VORUPacket.h"
#include "ecu/eculink/Voru.h"
#include "formats/expressions/RPNParser.h"
#include "formats/expressions/VariableDataDH.h"
#include "ecudata/realtime/LogFilter.h"
#include "ecudata/realtime/RT2ViewerConverter.h"
#include "ecudata/realtime/RTDataMgrFacade.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

namespace
{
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
const wxString* const kDerivedKeys[] = {&kKeyDt,      &kKeyDrpm,    &kKeyDtps,   &kKeyDmap,
                                        &kKeyRpmRate, &kKeyTpsRate, &kKeyMapRate};
// Offset references within offset references: a calculated value that refers to itself at an
// earlier record would otherwise walk the whole log on the stack.
constexpr int kMaxOffsetDepth = 8;
}

// ---- Record decoding -------------------------------------------------------------------------------

void LogHistoryMgr::forgetScanState()
{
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
        for (auto& entry : m_scratch)
        {
            const auto given = requested.find(entry.first);
            m_resets.emplace_back(&entry.second, given != requested.end() ? given->second : 0.0);
        }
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
            m_sharedShape = {};
            return m_shared;
        }
        const Decoded decoded = decodeScratch(index);
        const Shape shape{m_scratch.stamp(), decoded.found, decoded.derived, decoded.gpsIndex >= 0,
                          decoded.distanceSet};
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
    const DoubleHash& m_requested;
    DoubleHash m_scratch;
    DoubleHash m_shared;
    Shape m_sharedShape;
    uint64_t m_sharedStamp = 0;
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
    if (m_rtDataMgr != nullptr)
        requested = *m_rtDataMgr->getValueMap();
    Lock lock(*this);
    if (m_converter)
        m_converter->buildEvaluationOrder(&requested);
    if (acceptCount && !acceptCount(realtimeCount()))
        return nullptr;
    // A screen of the graph is two thousand records: the names' places and the symbols
    // with offset references are found once for all of them.
    return std::make_unique<DecodePass>(*this, requested);
}

void LogHistoryMgr::getRecordRange(int first, int last, LogRecordMaps& out)
{
    DoubleHash requested;
    const std::unique_ptr<DecodePass> pass = beginDecodePass(
        requested, [&](int count) { return !(first >= count || last >= count || first < 0 || last < first); });
    if (!pass)
        return;
    const int64_t span = static_cast<int64_t>(last) - first + 1;
    out.reserve(out.size() + static_cast<size_t>(span));
    for (int i = first; i <= last; ++i)
    {
        {
            Lock lock(*this);
            out.push_back(pass->decode(i));
        }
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

void LogHistoryMgr::findReferring(const DoubleHash& values, std::vector<const Symbol*>& referring) const
{
    for (const auto& entry : values)
    {
        const Symbol* symbol = m_symbolMgr->find(entry.first);
        if (symbol != nullptr && symbol->m_expr.find('[') != wxString::npos)
            referring.push_back(symbol);
    }
}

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
                if (offset.first == 0)
                    continue;
                DoubleHash neighbour;
                for (const wxString& name : offset.second)
                    neighbour[name] = 0.0;
                decodeInto(index + offset.first, neighbour, depth + 1, nullptr);
                for (const wxString& name : offset.second)
                    values[wxString::Format("%s[%d]", name, offset.first)] = neighbour[name];
                values[wxString::Format("time[%d]", offset.first)] = neighbour[kKeyTime];
            }
        }
    }

    const int block = m_logBuffer->getLastConfigRecord(index);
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
        if (gps)
            m_converter->decodePacket(*gps, &values);
        m_converter->decodePacket(*record, &values);
    }
    decoded.derived = deriveLocked(index, values, slots);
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
    m_noEarlierFrom = index;
    m_noEarlierTime = time;
    m_noEarlierPackets = packets;
    m_noEarlierBuffer = m_logBuffer;
    return -1;
}

bool LogHistoryMgr::directBase(const VORUPacket& packet, double base[3])
{
    // What the decoder would give for a plain channel of the real-time pages, read straight
    // from the frame; anything else goes through the decoder.
    if (m_symbolMgr == nullptr || packet.getType() != Voru::REALTIME || !isRecordedPage(packet.getPageIndex()))
        return false;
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
            m_baseChannels[i].direct = symbol == nullptr ||
                                       (symbol->m_expr.empty() && symbol->m_bitLo == -1 && symbol->m_order == 0 &&
                                        page != nullptr && filed != page->end() && filed->second == symbol);
        }
        m_baseGeneration = m_symbolMgr->getGeneration();
    }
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
        if (offset < 0 || symbol->m_sizeOf < 1 || symbol->m_sizeOf > 4 ||
            static_cast<unsigned>(offset + symbol->m_sizeOf) > length ||
            !RT2ViewerConverter::decodeStored(*symbol, frame + offset, base[i]))
            return false;
    }
    return true;
}

bool LogHistoryMgr::deriveLocked(int index, DoubleHash& values, const RecordSlots* slots)
{
    if (m_logBuffer == nullptr)
        return false;
    if (index < 0)
    {
        // A replayed packet: the record at the read position.
        if (!m_fromFile)
            return false;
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
    const std::vector<LogFilter*> filters = m_filters;
    const int delay = m_lambdaDelay;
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
            while (later > decoded && later <= last && decodeNext())
            {
            }
        }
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
            source.setValues(&values);
            if (later != -1 && later >= first && later <= last && later <= decoded)
                values[kKeyLambda] = lambdas[static_cast<size_t>(later - first)];
            computeDerivedValues(i, values);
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
