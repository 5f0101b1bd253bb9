#include "ecudata/realtime/RT2ViewerConverter.h"

#include "foundation/common/DoubleHashSlot.h"
#include "foundation/common/Graph.h"
#include "foundation/common/LiveValue.h"
#include "foundation/common/Logger.h"
#include "foundation/common/Math.h"
#include "foundation/config/Symbol.h"
#include "foundation/config/SymbolMgr.h"
#include "ecu/device/VORU2GPSConverter.h"
#include "ecu/eculink/VORUPacket.h"
#include "ecu/eculink/Voru.h"
#include "formats/expressions/RPNParser.h"
#include "ecudata/realtime/RTDataMgrBase.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace
{
const wxString kTimeName = "time";
// Page frames of these pages start with three header bytes.
const int kFirstHeaderPage = 1;
const int kLastHeaderPage = 3;
const unsigned kHeaderSize = 3;
const unsigned kWindowBaseSize = 4;
const unsigned kSingleValueSize = 3;
// Deeper than any description's chain of calculated values; a loop among them ends here.
const int kMaxExpressionDepth = 32;

// A description that does not fit its frames would log once per symbol and frame otherwise.
std::atomic<bool> g_outOfBoundsReported{false};

// Called for every name of every frame.
bool isTimeName(const wxString& name)
{
    return DoubleHashSlot::sameName(name, kTimeName);
}

bool isPlain(const Symbol& symbol)
{
    return symbol.m_expr.empty() && symbol.m_bitLo == -1 && symbol.m_order == 0;
}

bool isBitField(const Symbol& symbol)
{
    return symbol.m_bitLo != -1;
}

// The record id of the description's Constants entries.
const int kSettingRecord = Voru::TABLE_DATA;

// A setting of the configuration pages, which the configuration viewers put into the full map
// once its page is read; never a channel of the frames.
bool isStoredSetting(const Symbol& symbol)
{
    return symbol.m_isConst && symbol.m_recordId == kSettingRecord && symbol.m_expr.empty();
}

// 4-byte values are two's complement whatever the symbol says, shorter ones only when the
// symbol is signed.
int64_t signedRaw(uint32_t raw, const Symbol& symbol)
{
    const int size = symbol.m_sizeOf;
    if (size == 4)
        return static_cast<int32_t>(raw);
    if (!symbol.m_signed)
        return raw;
    const int64_t sign = int64_t(1) << (size * 8 - 1);
    return (int64_t(raw) ^ sign) - sign;
}
}

RT2ViewerConverter::SymbolSlot RT2ViewerConverter::slotOf(Symbol* symbol)
{
    SymbolSlot slot{symbol, nullptr};
    slot.time = isTimeName(symbol->m_name);
    return slot;
}

RT2ViewerConverter::RT2ViewerConverter(SymbolMgr* symbols, DoubleHash* fullValues)
    : m_symbols(symbols),
      m_fullValues(fullValues != nullptr ? fullValues : new DoubleHash),
      m_variables(m_fullValues),
      m_evaluator(new RPNParser),
      m_ownsFullValues(fullValues == nullptr)
{
    m_evaluator->setVariableData(&m_variables);
}

RT2ViewerConverter::~RT2ViewerConverter()
{
    m_evaluator.reset();
    if (m_ownsFullValues)
        delete m_fullValues;
}

bool RT2ViewerConverter::decodePacket(const VORUPacket& packet, DoubleHash* requested)
{
    const int type = packet.getType();
    if (type != Voru::REALTIME && type != Voru::OFFSET_FRAME && type != Voru::AIM_CHANNEL)
        return false;
    const size_t held = packet.getSize() >= 6 ? packet.getSize() - 6 : 0;
    const unsigned length = static_cast<unsigned>(std::min<size_t>(packet.getLength(), held));
    const uint8_t* payload = packet.getData() + 4;
    const unsigned needed = type == Voru::REALTIME ? kHeaderSize
                            : type == Voru::OFFSET_FRAME ? kWindowBaseSize
                                                         : kSingleValueSize;
    if (length < needed)
    {
        Logger::logMessage(0, "%s in line:%d frame of type %d refused: %u payload bytes, at least %u needed",
                           __PRETTY_FUNCTION__, __LINE__, type, length, needed);
        return false;
    }

    if (type == Voru::REALTIME)
    {
        const int page = payload[2];
        if (page >= kFirstHeaderPage && page <= kLastHeaderPage)
            decodeData(payload + kHeaderSize, static_cast<uint8_t>(length - kHeaderSize), requested, page);
        else
            decodeData(payload, static_cast<uint8_t>(length), requested, page);
    }
    else if (type == Voru::OFFSET_FRAME)
    {
        m_windowBase = Math::getBigEndian(payload, kWindowBaseSize);
        decodeData(payload + kWindowBaseSize, static_cast<uint8_t>(length - kWindowBaseSize), requested,
                   OFFSET_WINDOW_PAGE);
    }
    else
        decodeSingleValues(payload, requested);
    return true;
}

void RT2ViewerConverter::decodeData(const uint8_t* data, uint8_t length, DoubleHash* requested, int pageId)
{
    m_data = data;
    m_dataLength = length;
    syncForDecode(requested);
    // Expressions may use array elements and the record time, which only others write.
    for (const size_t index : m_copiedIn)
    {
        RequestedSlot& slot = m_requested[index];
        *fullEntry(slot.full, slot.name) = *slot.value;
    }
    fillPage(pageId);
    evaluateLevels();
    fillRequested();
    settleFullMap();
    // The block belongs to the caller's packet.
    m_data = nullptr;
    m_dataLength = 0;
}

int RT2ViewerConverter::placeInBlock(const Symbol& symbol, int pageId) const
{
    int64_t offset = symbol.getOffset();
    if (pageId == OFFSET_WINDOW_PAGE)
    {
        offset -= m_windowBase;
        if (offset < 0 || offset >= OFFSET_WINDOW_SIZE)
            return -1;
    }
    const int size = symbol.m_sizeOf;
    if (offset < 0 || size < 1 || size > 4 || offset + size > m_dataLength)
    {
        reportOutOfBounds(symbol, static_cast<int>(std::clamp<int64_t>(offset, INT32_MIN, INT32_MAX)));
        return -1;
    }
    return static_cast<int>(offset);
}

void RT2ViewerConverter::reportOutOfBounds(const Symbol& symbol, int offset) const
{
    if (g_outOfBoundsReported.exchange(true))
        return;
    Logger::logMessage(0, "RTDataRawInputBase::fillScalarValues() (OFFSET out of bounds) o:%i (%i) name:%s", offset,
                       int(m_dataLength), symbol.m_name);
}

void RT2ViewerConverter::fillScalarValues(int pageId)
{
    syncSymbols();
    syncFullMap();
    fillPage(pageId);
    settleFullMap();
}

void RT2ViewerConverter::fillPage(int pageId)
{
    if (m_symbols == nullptr || m_data == nullptr)
        return;
    PagePlan& plan = pagePlan(pageId);
    const bool window = pageId == OFFSET_WINDOW_PAGE;
    for (SymbolSlot& slot : plan.scalars)
    {
        if (slot.time)
            continue;
        const Symbol& symbol = *slot.symbol;
        // The usual channel, a whole number of bytes inside a page frame, decoded here; the
        // rest takes the general road.
        const int size = symbol.m_sizeOf;
        const int at = symbol.getOffset();
        if (!window && symbol.m_bitLo == -1 && size >= 1 && size <= 4 && at >= 0 && int64_t(at) + size <= m_dataLength)
        {
            const uint32_t raw = Math::getBigEndian(m_data + at, size);
            const double number = raw == 0 ? 0.0 : static_cast<double>(signedRaw(raw, symbol));
            *fullEntry(slot.full, symbol.m_name) = symbol.rawToValue(number);
            continue;
        }
        const int offset = placeInBlock(symbol, pageId);
        double value = 0.0;
        if (offset >= 0 && decodeStored(symbol, m_data + offset, value))
            *fullEntry(slot.full, symbol.m_name) = value;
    }
    const bool bits = fillBitFields(plan, pageId);
    // A frame the description gives no channel of (a GPS packet before the description was
    // read) decodes nothing: its record is not live, or what is calculated from its channels
    // would be computed from entries no frame ever wrote.
    if (!plan.scalars.empty() || bits)
        m_liveRecords |= plan.record;
}

// Bit fields are filed apart from the page's scalars; they get the value of their bits, as
// everywhere else in the program, not that of their whole storage bytes.
bool RT2ViewerConverter::fillBitFields(PagePlan& plan, int pageId)
{
    const int record = SymbolMgr::recordOf(pageId);
    bool any = false;
    for (SymbolSlot& slot : plan.bits)
    {
        const Symbol& symbol = *slot.symbol;
        if (slot.time || symbol.m_isConst || SymbolMgr::recordOf(symbol.m_recordId) != record)
            continue;
        any = true;
        const int offset = placeInBlock(symbol, pageId);
        double value = 0.0;
        if (offset >= 0 && decodeStored(symbol, m_data + offset, value))
            *fullEntry(slot.full, symbol.m_name) = value;
    }
    return any;
}

bool RT2ViewerConverter::decodeStored(const Symbol& symbol, const uint8_t* bytes, double& value)
{
    const int size = symbol.m_sizeOf;
    const uint32_t raw = bytes != nullptr && size >= 1 && size <= 4 ? Math::getBigEndian(bytes, size) : 0;
    if (isBitField(symbol))
    {
        const int width = symbol.m_bitHi - symbol.m_bitLo + 1;
        if (symbol.m_bitLo < 0 || symbol.m_bitLo > 31 || width < 1 || symbol.m_bitLo + width > 32)
            return false;
        const uint32_t mask = width == 32 ? 0xFFFFFFFFu : (1u << width) - 1u;
        value = double((raw >> symbol.m_bitLo) & mask) + symbol.m_bitOfs;
        return true;
    }
    const double number = raw == 0 ? 0.0 : static_cast<double>(signedRaw(raw, symbol));
    value = symbol.rawToValue(number);
    return true;
}

RT2ViewerConverter::PagePlan& RT2ViewerConverter::pagePlan(int pageId)
{
    const auto found = m_pagePlans.find(pageId);
    if (found != m_pagePlans.end())
        return found->second;
    PagePlan& plan = m_pagePlans[pageId];
    plan.record = recordBit(SymbolMgr::recordOf(pageId));
    if (const SymbolTable* group = m_symbols->findById(pageId))
    {
        plan.scalars.reserve(group->size());
        for (const auto& entry : *group)
        {
            if (entry.second != nullptr)
                plan.scalars.push_back(slotOf(entry.second));
        }
    }
    // Which bit fields belong to the frame is decided per frame, from the symbols as they are.
    plan.bits.reserve(m_symbols->getBitSymbols().size());
    for (const auto& entry : m_symbols->getBitSymbols())
    {
        if (entry.second != nullptr)
            plan.bits.push_back(slotOf(entry.second));
    }
    return plan;
}

void RT2ViewerConverter::buildEvaluationOrder(DoubleHash* requested)
{
    syncSymbols();
    syncRequested(requested);
    // Runs before every packet: the levels stand while the description and the requested
    // names do.
    if (m_levelsTaken && m_levelsGeneration == m_generation && m_levelsRequestedStamp == m_requestedStamp)
        return;
    orderCalculated();
}

bool RT2ViewerConverter::decodePacketInOrder(const VORUPacket& packet, DoubleHash* requested)
{
    buildEvaluationOrder(requested);
    // Nothing runs between the two that could change the map.
    struct Checked
    {
        bool& flag;
        ~Checked() { flag = false; }
    } checked{m_requestedChecked = true};
    return decodePacket(packet, requested);
}

void RT2ViewerConverter::orderCalculated()
{
    GraphNodeSet calculated;
    for (const RequestedSlot& slot : m_requested)
    {
        if (slot.symbol != nullptr && slot.symbol->hasDependencies())
            calculated.insert(slot.symbol);
    }
    if (calculated.empty())
        m_levels.clear();
    else
        m_levels = Graph::collectByLevel(calculated);
    m_leveled.clear();
    m_levelSlots.clear();
    for (const GraphNodeSet& level : m_levels)
    {
        m_leveled.insert(level.begin(), level.end());
        std::vector<SymbolSlot>& slots = m_levelSlots.emplace_back();
        for (GraphNode* node : level)
        {
            if (auto* symbol = dynamic_cast<Symbol*>(node))
            {
                slots.push_back(slotOf(symbol));
                slots.back().sources = sourcesOf(*symbol);
            }
        }
    }
    m_levelsTaken = true;
    m_levelsGeneration = m_generation;
    m_levelsRequestedStamp = m_requestedStamp;
    ++m_levelsStamp;
}

void RT2ViewerConverter::reset()
{
    m_liveRecords = 0;
    m_fullValues->clear();
    forgetFullEntries();
    // A new evaluator has no compiled texts and no cached names.
    m_evaluator.reset(new RPNParser);
    m_evaluator->setVariableData(&m_variables);
}

void RT2ViewerConverter::evaluateCalculated()
{
    syncSymbols();
    syncFullMap();
    evaluateLevels();
    settleFullMap();
}

void RT2ViewerConverter::evaluateLevels()
{
    for (std::vector<SymbolSlot>& level : m_levelSlots)
    {
        for (SymbolSlot& slot : level)
        {
            if (slot.time)
                continue;
            const Symbol& symbol = *slot.symbol;
            double* entry = fullEntry(slot.full, symbol.m_name);
            // Computed from a channel that is not live it would be a made-up reading.
            if (notLive(slot.sources))
            {
                *entry = LiveValue::kNone;
                continue;
            }
            double value = 0.0;
            if (symbolValue(symbol, symbol.m_name, slot.full, slot.compiled, value))
                *entry = value;
        }
    }
}

void RT2ViewerConverter::evaluateRequested(DoubleHash* requested)
{
    syncSymbols();
    syncRequested(requested);
    syncFullMap();
    fillRequested();
    settleFullMap();
}

void RT2ViewerConverter::fillRequested()
{
    if (m_leveledStamp != m_levelsStamp)
    {
        for (RequestedSlot& slot : m_requested)
            slot.leveled = slot.symbol != nullptr && m_leveled.count(slot.symbol) != 0;
        m_leveledStamp = m_levelsStamp;
    }
    for (RequestedSlot& slot : m_requested)
    {
        if (slot.time || slot.symbol == nullptr)
            continue;
        // A frame of another source (the GPS receiver's) brings nothing of this value: a
        // channel not decoded since its link went, or one never decoded, has no value rather
        // than its last one or a 0 entered for it.
        if (notLive(slot.sources))
        {
            *slot.value = LiveValue::kNone;
            continue;
        }
        // A calculated value of the levels was just evaluated from the same inputs, and a
        // plain channel was just decoded: either is a copy of its full-map entry.
        if (slot.leveled || (slot.full != nullptr && isPlain(*slot.symbol)))
        {
            *slot.value = *fullEntry(slot.full, slot.name);
            continue;
        }
        double value = 0.0;
        if (symbolValue(*slot.symbol, slot.name, slot.full, slot.compiled, value))
            *slot.value = value;
    }
}

bool RT2ViewerConverter::getSymbolValue(const wxString& name, double& value)
{
    if (m_symbols == nullptr)
        return false;
    const Symbol* symbol = m_symbols->find(name);
    double* full = nullptr;
    RPNParser::Compiled compiled;
    return symbol != nullptr && symbolValue(*symbol, name, full, compiled, value);
}

bool RT2ViewerConverter::symbolValue(const Symbol& symbol, const wxString& name, double*& full,
                                     RPNParser::Compiled& compiled, double& value)
{
    if (isPlain(symbol))
    {
        // A setting the pages have not brought yet has no value; entered as 0 it would pass
        // for one read.
        if (full == nullptr && isStoredSetting(symbol))
        {
            const auto found = m_fullValues->find(name);
            if (found == m_fullValues->end())
            {
                value = LiveValue::kNone;
                return true;
            }
            full = &found->second;
        }
        // An absent name is entered, so expressions see 0 rather than fail.
        value = *fullEntry(full, name);
        return true;
    }
    if (symbol.m_expr.empty())
    {
        if (!isBitField(symbol))
            return false;
        if (full == nullptr)
        {
            const auto found = m_fullValues->find(name);
            if (found == m_fullValues->end())
                return false;
            value = found->second;
            full = &found->second;
            return true;
        }
        value = *full;
        return true;
    }
    // Computed from a setting (lambda from the stoichiometric ratio): no value until the pages
    // holding the setting were read, rather than one made with 0 for it.
    if (!settingsRead(symbol))
    {
        value = LiveValue::kNone;
        return true;
    }
    // 0 on failure, as everywhere else.
    value = 0.0;
    double result = 0.0;
    if (m_evaluator->calculate(symbol.m_expr, compiled, result))
        value = result;
    return true;
}

bool RT2ViewerConverter::settingsRead(const Symbol& symbol)
{
    auto found = m_settingInputs.find(&symbol);
    if (found == m_settingInputs.end())
    {
        std::vector<wxString> settings;
        if (m_symbols != nullptr)
        {
            RPNParser names;
            for (const wxString& variable : names.calculate(symbol.m_expr))
            {
                const int bracket = variable.Find('[');
                const Symbol* used = m_symbols->find(bracket == wxNOT_FOUND ? variable : variable.Left(bracket));
                if (used != nullptr && isStoredSetting(*used))
                    settings.push_back(variable);
            }
        }
        found = m_settingInputs.emplace(&symbol, std::move(settings)).first;
    }
    for (const wxString& name : found->second)
    {
        if (m_fullValues->find(name) == m_fullValues->end())
            return false;
    }
    return true;
}

void RT2ViewerConverter::decodeSingleValues(const uint8_t* payload, DoubleHash* requested)
{
    syncForDecode(requested);
    if (m_symbols != nullptr)
    {
        m_liveRecords |= recordBit(Voru::AIM_CHANNEL);
        const int offset = payload[0];
        const double raw = payload[1] * 256.0 + payload[2];
        for (const auto& entry : m_symbols->getSymbols())
        {
            const Symbol* symbol = entry.second;
            // The channel id is an offset only among the AiM channels: a constant or a page
            // channel at the same offset is another value. The same order of translate and
            // scale as in the page frames.
            if (symbol != nullptr && symbol->m_recordId == Voru::AIM_CHANNEL && symbol->getOffset() == offset)
                (*m_fullValues)[symbol->m_name] = symbol->rawToValue(raw);
        }
    }
    evaluateLevels();
    fillRequested();
    settleFullMap();
}

void RT2ViewerConverter::syncSymbols()
{
    const uint64_t generation = m_symbols != nullptr ? m_symbols->getGeneration() : 0;
    if (m_symbolsTaken && generation == m_generation)
        return;
    m_symbolsTaken = true;
    m_generation = generation;
    m_pagePlans.clear();
    m_settingInputs.clear();
    m_calculatedSources.clear();
    m_requested.clear();
    m_copiedIn.clear();
    m_requestedMap = nullptr;
    ++m_requestedStamp;
    // The levels point at symbols too; whoever decodes next builds them again.
    if (m_levelsGeneration != generation)
    {
        m_levels.clear();
        m_leveled.clear();
        m_levelSlots.clear();
        ++m_levelsStamp;
    }
}

void RT2ViewerConverter::syncRequested(DoubleHash* requested)
{
    if (requested == m_requestedMap && requested->stamp() == m_requestedMapStamp)
        return;
    m_requestedMap = requested;
    m_requestedMapStamp = requested->stamp();
    m_requested.clear();
    m_copiedIn.clear();
    m_requested.reserve(requested->size());
    for (auto& entry : *requested)
    {
        const bool time = isTimeName(entry.first);
        Symbol* symbol = m_symbols != nullptr ? m_symbols->find(entry.first) : nullptr;
        m_requested.push_back(RequestedSlot{&entry.second, entry.first, symbol, nullptr, time,
                                            time || entry.first.find('[') != wxString::npos,
                                            symbol != nullptr && m_leveled.count(symbol) != 0});
        if (symbol != nullptr && !time)
            m_requested.back().sources = sourcesOf(*symbol);
        if (m_requested.back().copyIn)
            m_copiedIn.push_back(m_requested.size() - 1);
    }
    m_leveledStamp = m_levelsStamp;
    ++m_requestedStamp;
}

void RT2ViewerConverter::syncForDecode(DoubleHash* requested)
{
    syncSymbols();
    if (!m_requestedChecked)
        syncRequested(requested);
    syncFullMap();
    // Levels made before the description changed are rebuilt, not evaluated.
    if (m_levelsTaken && m_levelsGeneration != m_generation)
        orderCalculated();
}

void RT2ViewerConverter::syncFullMap()
{
    // Others may have emptied or refilled the map: every entry is looked up again.
    if (!m_fullEntriesValid || m_fullValues->stamp() != m_fullMapStamp)
        forgetFullEntries();
}

void RT2ViewerConverter::settleFullMap()
{
    // The entries taken during the frame stand until the map next gains or loses a key.
    m_fullMapStamp = m_fullValues->stamp();
    m_fullEntriesValid = true;
}

void RT2ViewerConverter::forgetFullEntries()
{
    for (auto& page : m_pagePlans)
    {
        for (SymbolSlot& slot : page.second.scalars)
            slot.full = nullptr;
        for (SymbolSlot& slot : page.second.bits)
            slot.full = nullptr;
    }
    for (std::vector<SymbolSlot>& level : m_levelSlots)
    {
        for (SymbolSlot& slot : level)
            slot.full = nullptr;
    }
    for (RequestedSlot& slot : m_requested)
        slot.full = nullptr;
    m_fullEntriesValid = false;
}

uint64_t RT2ViewerConverter::recordBit(int record)
{
    const auto found = std::find(m_recordBits.begin(), m_recordBits.end(), record);
    if (found != m_recordBits.end())
        return uint64_t(1) << std::min<std::ptrdiff_t>(found - m_recordBits.begin(), 63);
    m_recordBits.push_back(record);
    return uint64_t(1) << std::min<size_t>(m_recordBits.size() - 1, 63);
}

uint64_t RT2ViewerConverter::sourcesOf(const Symbol& symbol, int depth)
{
    if (symbol.m_isConst || isTimeName(symbol.m_name))
        return 0;
    if (symbol.m_expr.empty())
    {
        // A channel no frame carries (no record) is left as it is.
        if (symbol.m_order != 0 || symbol.m_recordId < 0)
            return 0;
        return recordBit(SymbolMgr::recordOf(symbol.m_recordId));
    }
    const auto found = m_calculatedSources.find(&symbol);
    if (found != m_calculatedSources.end())
        return found->second;
    uint64_t sources = 0;
    if (m_symbols != nullptr && depth < kMaxExpressionDepth)
    {
        RPNParser names;
        for (const wxString& variable : names.calculate(symbol.m_expr))
        {
            const int bracket = variable.Find('[');
            const Symbol* used = m_symbols->find(bracket == wxNOT_FOUND ? variable : variable.Left(bracket));
            if (used != nullptr && used != &symbol)
                sources |= sourcesOf(*used, depth + 1);
        }
    }
    m_calculatedSources.emplace(&symbol, sources);
    return sources;
}

void RT2ViewerConverter::withdraw(int sources, DoubleHash* requested)
{
    // The plans and slots point at symbols: only while the table stands.
    syncSymbols();
    const uint64_t gps = recordBit(Voru::GPS_PAGE);
    uint64_t gone = 0;
    if ((sources & RTDataMgrBase::SOURCE_ECU) != 0)
        gone |= ~gps;
    if ((sources & RTDataMgrBase::SOURCE_GPS) != 0)
        gone |= gps;
    m_liveRecords &= ~gone;
    // Whoever reads the full map finds no old reading either.
    for (auto& page : m_pagePlans)
    {
        for (const std::vector<SymbolSlot>* slots : {&page.second.scalars, &page.second.bits})
        {
            for (const SymbolSlot& slot : *slots)
            {
                if (slot.time || (sourcesOf(*slot.symbol) & gone) == 0)
                    continue;
                const auto entry = m_fullValues->find(slot.symbol->m_name);
                if (entry != m_fullValues->end())
                    entry->second = LiveValue::kNone;
            }
        }
    }
    for (std::vector<SymbolSlot>& level : m_levelSlots)
    {
        for (SymbolSlot& slot : level)
        {
            if (!slot.time && (slot.sources & gone) != 0)
            {
                const auto entry = m_fullValues->find(slot.symbol->m_name);
                if (entry != m_fullValues->end())
                    entry->second = LiveValue::kNone;
            }
        }
    }
    if (requested == nullptr)
        return;
    syncRequested(requested);
    const bool ecu = (sources & RTDataMgrBase::SOURCE_ECU) != 0;
    for (RequestedSlot& slot : m_requested)
    {
        if ((slot.sources & gone) != 0 || (slot.sources == 0 && ecu))
            *slot.value = LiveValue::kNone;
    }
}

double* RT2ViewerConverter::fullEntry(double*& full, const wxString& name)
{
    if (full != nullptr)
        return full;
    full = &(*m_fullValues)[name];
    return full;
}

void RT2ViewerConverter::printViewerModell()
{
    Logger::logMessage(0, "RT2ViewerConverter::printViewerModell() size: %d", static_cast<int>(m_fullValues->size()));
    for (const auto& entry : *m_fullValues)
        Logger::logMessage(0, "RT2ViewerConverter::printViewerModell(): %s=%f", entry.first, entry.second);
}
