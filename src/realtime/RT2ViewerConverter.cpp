/*
 * Turns a packet into named values. decodePacket checks the length and picks the layout, the raw
 * bytes are scaled into the full map, the levels left by buildEvaluationOrder are evaluated, and
 * only then does the requested map get its values. Decoding does not build the levels itself, so
 * buildEvaluationOrder must run again when the requested names change. The full map outlives the
 * packet, so an expression may combine values from different pages, each as last decoded.
 */
#include "realtime/RT2ViewerConverter.h"

#include "comm/VORUPacket.h"
#include "common/Graph.h"
#include "common/Logger.h"
#include "common/Math.h"
#include "config/Symbol.h"
#include "config/SymbolMgr.h"
#include "parsers/RPNParser.h"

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

// A description that does not fit its frames would log once per symbol and frame otherwise.
std::atomic<bool> g_outOfBoundsReported{false};

// The record a page's frames belong to; 2 and 3 share the symbols of 1.
int recordOf(int pageId)
{
    return pageId == 2 || pageId == 3 ? 1 : pageId;
}

// Called for every name of every frame: the length rules out nearly all names at once.
bool isTimeName(const wxString& name)
{
    return name.length() == kTimeName.length() && name == kTimeName;
}

// The value of such a symbol is simply its slot in the full map. A nonzero order marks an array,
// which has no single value.
bool isPlain(const Symbol& symbol)
{
    return symbol.m_expr.empty() && symbol.m_bitLo == -1 && symbol.m_order == 0;
}

bool isBitField(const Symbol& symbol)
{
    return symbol.m_bitLo != -1;
}

// Big-endian; 4-byte values are two's complement whatever the symbol says, shorter ones
// only when the symbol is signed.
int64_t storedValue(const uint8_t* bytes, const Symbol& symbol)
{
    const int size = symbol.m_sizeOf;
    const uint32_t raw = Math::getBigEndian(bytes, size);
    if (size == 4)
        return static_cast<int32_t>(raw);
    if (!symbol.m_signed)
        return raw;
    // Flipping the sign bit and subtracting its weight extends the sign: for one byte 0xFE, 254 ^
    // 128 is 126, and 126 - 128 gives -2, while 0x05 becomes 133 - 128 = 5.
    const int64_t sign = int64_t(1) << (size * 8 - 1);
    return (int64_t(raw) ^ sign) - sign;
}
}

// Members are initialised in the order of their declaration, so m_fullValues is already set when
// m_variables takes it.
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
    // The evaluator holds a pointer to m_variables, which reads the full map, so it goes before
    // the map does.
    m_evaluator.reset();
    if (m_ownsFullValues)
        delete m_fullValues;
}

bool RT2ViewerConverter::decodePacket(const VORUPacket& packet, DoubleHash* requested)
{
    const int type = packet.getType();
    if (type != TYPE_REALTIME && type != TYPE_OFFSET_WINDOW && type != TYPE_SINGLE_VALUE)
        return false;
    // Four bytes precede the payload and two more are not part of it: a size of 40 holds 34. A
    // size below 6 gives 0, since the subtraction would wrap around. The smaller of the stated and
    // the held length counts, so an overstated length does not lead past the data.
    const size_t held = packet.getSize() >= 6 ? packet.getSize() - 6 : 0;
    const unsigned length = static_cast<unsigned>(std::min<size_t>(packet.getLength(), held));
    const uint8_t* payload = packet.getData() + 4;
    const unsigned needed = type == TYPE_REALTIME ? kHeaderSize
                            : type == TYPE_OFFSET_WINDOW ? kWindowBaseSize
                                                         : kSingleValueSize;
    if (length < needed)
    {
        Logger::logMessage(0, "%s in line:%d frame of type %d refused: %u payload bytes, at least %u needed",
                           __PRETTY_FUNCTION__, __LINE__, type, length, needed);
        return false;
    }

    if (type == TYPE_REALTIME)
    {
        // The page number is the third payload byte in every real-time frame. Only for pages 1 to
        // 3 do symbol offsets count from behind the header; for the others they count from the
        // first payload byte.
        const int page = payload[2];
        if (page >= kFirstHeaderPage && page <= kLastHeaderPage)
            decodeData(payload + kHeaderSize, static_cast<uint8_t>(length - kHeaderSize), requested, page);
        else
            decodeData(payload, static_cast<uint8_t>(length), requested, page);
    }
    else if (type == TYPE_OFFSET_WINDOW)
    {
        // Must be set before decodeData, because placeInBlock subtracts it from the symbol offsets
        // of this page.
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
    // Expressions may use array elements and the record time, which only others write.
    for (const auto& entry : *requested)
    {
        if (isTimeName(entry.first) || entry.first.find('[') != wxString::npos)
            (*m_fullValues)[entry.first] = entry.second;
    }
    fillScalarValues(pageId);
    evaluateCalculated();
    evaluateRequested(requested);
    // The block belongs to the caller's packet.
    m_data = nullptr;
    m_dataLength = 0;
}

int RT2ViewerConverter::placeInBlock(const Symbol& symbol, int pageId) const
{
    // Wide and signed, so that taking off an unsigned 32-bit base can give a negative offset
    // instead of a huge one.
    int64_t offset = symbol.getOffset();
    if (pageId == OFFSET_WINDOW_PAGE)
    {
        // With a base of 1000, a symbol at 1010 lies at 10 in the block, while one at 990 or 1032
        // is outside the window. That is normal as the window moves, so it is not reported.
        offset -= m_windowBase;
        if (offset < 0 || offset >= OFFSET_WINDOW_SIZE)
            return -1;
    }
    const int size = symbol.m_sizeOf;
    // The whole value must fit, not just its first byte: offset 30 with size 4 needs 34 bytes and
    // is refused in a block of 32. The callers read the bytes without a further check.
    if (offset < 0 || size < 1 || size > 4 || offset + size > m_dataLength)
    {
        reportOutOfBounds(symbol, static_cast<int>(std::clamp<int64_t>(offset, INT32_MIN, INT32_MAX)));
        return -1;
    }
    return static_cast<int>(offset);
}

void RT2ViewerConverter::reportOutOfBounds(const Symbol& symbol, int offset) const
{
    // exchange returns the former value, so only the first caller logs. The flag is shared by all
    // converters and reset() does not clear it.
    if (g_outOfBoundsReported.exchange(true))
        return;
    Logger::logMessage(0, "RTDataRawInputBase::fillScalarValues() (OFFSET out of bounds) o:%i (%i) name:%s", offset,
                       int(m_dataLength), symbol.m_name);
}

void RT2ViewerConverter::fillScalarValues(int pageId)
{
    // The block is set only while decodeData runs; a call at another time changes nothing.
    if (m_symbols == nullptr || m_data == nullptr)
        return;
    const SymbolTable* group = m_symbols->findById(pageId);
    if (group != nullptr)
    {
        for (const auto& entry : *group)
        {
            const Symbol* symbol = entry.second;
            if (symbol == nullptr || isTimeName(symbol->m_name))
                continue;
            const int offset = placeInBlock(*symbol, pageId);
            if (offset < 0)
                continue;
            // Translate comes before scale: raw 100 with a translate of -40 and a scale of 0.5
            // gives 30.
            const double raw = static_cast<double>(storedValue(m_data + offset, *symbol));
            (*m_fullValues)[symbol->m_name] = (raw + symbol->m_trans) * symbol->m_scale;
        }
    }
    // Also needed when the page has no group, since bit fields are looked up in a table of their
    // own.
    fillBitFields(pageId);
}

// Bit fields are filed apart from the page's scalars; they get the value of their bits, as
// everywhere else in the program, not that of their whole storage bytes.
void RT2ViewerConverter::fillBitFields(int pageId)
{
    // Both sides are mapped, so a frame of page 2 or 3 also updates the bit fields filed under
    // record 1.
    const int record = recordOf(pageId);
    for (const auto& entry : m_symbols->getBitSymbols())
    {
        const Symbol* symbol = entry.second;
        if (symbol == nullptr || symbol->m_isConst || recordOf(symbol->m_recordId) != record ||
            isTimeName(symbol->m_name))
            continue;
        const int width = symbol->m_bitHi - symbol->m_bitLo + 1;
        // Keeps the shift below 32 and the field within 32 bits, as shifting a 32-bit value by 32
        // or more is undefined.
        if (symbol->m_bitLo < 0 || symbol->m_bitLo > 31 || width < 1 || symbol->m_bitLo + width > 32)
            continue;
        const int offset = placeInBlock(*symbol, pageId);
        if (offset < 0)
            continue;
        // Bits 2 to 4 have width 3 and mask 7: raw 22 (binary 10110) shifted right by 2 is 5, and
        // 5 & 7 stays 5 before the bit offset is added.
        const uint32_t raw = Math::getBigEndian(m_data + offset, symbol->m_sizeOf);
        const uint32_t mask = width == 32 ? 0xFFFFFFFFu : (1u << width) - 1u;
        (*m_fullValues)[symbol->m_name] = double((raw >> symbol->m_bitLo) & mask) + symbol->m_bitOfs;
    }
}

void RT2ViewerConverter::buildEvaluationOrder(DoubleHash* requested)
{
    GraphNodeSet calculated;
    if (m_symbols != nullptr)
    {
        // Runs before every packet: the smaller side is walked and looked up in the other.
        // Only expressions have inputs, so both walks find the same symbols.
        const SymbolTable& expressions = m_symbols->getExprSymbols();
        if (expressions.size() < requested->size())
        {
            for (const auto& entry : expressions)
            {
                Symbol* symbol = entry.second;
                // The last test drops an expression whose name the general lookup resolves to a
                // different symbol; the other walk would not find it either.
                if (symbol != nullptr && symbol->hasDependencies() && requested->find(entry.first) != requested->end() &&
                    m_symbols->find(entry.first) == symbol)
                    calculated.insert(symbol);
            }
        }
        else
        {
            for (const auto& entry : *requested)
            {
                Symbol* symbol = m_symbols->find(entry.first);
                if (symbol != nullptr && symbol->hasDependencies())
                    calculated.insert(symbol);
            }
        }
    }
    if (calculated.empty())
        m_levels.clear();
    else
        m_levels = Graph::collectByLevel(calculated);
    // The same symbols in one flat set, so that evaluateRequested can test membership without
    // searching level by level.
    m_leveled.clear();
    for (const GraphNodeSet& level : m_levels)
        m_leveled.insert(level.begin(), level.end());
}

void RT2ViewerConverter::reset()
{
    // The map is emptied, not replaced, so m_variables and whoever holds getFullMap() keep a valid
    // pointer. The levels and the window base stay as they are.
    m_fullValues->clear();
    // A new evaluator has no compiled texts and no cached names.
    m_evaluator.reset(new RPNParser);
    m_evaluator->setVariableData(&m_variables);
}

void RT2ViewerConverter::evaluateCalculated()
{
    for (const GraphNodeSet& level : m_levels)
    {
        for (GraphNode* node : level)
        {
            // The levels hold graph nodes, and a node that is not a symbol has nothing to
            // evaluate.
            const auto* symbol = dynamic_cast<const Symbol*>(node);
            if (symbol == nullptr || isTimeName(symbol->m_name))
                continue;
            double& slot = (*m_fullValues)[symbol->m_name];
            double value = 0.0;
            if (symbolValue(*symbol, symbol->m_name, value))
                slot = value;
        }
    }
}

void RT2ViewerConverter::evaluateRequested(DoubleHash* requested)
{
    for (auto& entry : *requested)
    {
        if (isTimeName(entry.first))
            continue;
        // Names without a symbol keep the value they have in the requested map.
        Symbol* symbol = m_symbols != nullptr ? m_symbols->find(entry.first) : nullptr;
        if (symbol == nullptr)
            continue;
        // A calculated value of the levels was just evaluated from the same inputs.
        if (!m_leveled.empty() && m_leveled.count(symbol) != 0)
        {
            entry.second = (*m_fullValues)[entry.first];
            continue;
        }
        double value = 0.0;
        if (symbolValue(*symbol, entry.first, value))
            entry.second = value;
    }
}

// Reads the full map as it stands and evaluates an expression anew, so the result is as old as the
// last frames that carried its inputs. On false, `value` is left untouched.
bool RT2ViewerConverter::getSymbolValue(const wxString& name, double& value)
{
    if (m_symbols == nullptr)
        return false;
    const Symbol* symbol = m_symbols->find(name);
    return symbol != nullptr && symbolValue(*symbol, name, value);
}

bool RT2ViewerConverter::symbolValue(const Symbol& symbol, const wxString& name, double& value)
{
    if (isPlain(symbol))
    {
        // An absent name is entered, so expressions see 0 rather than fail.
        value = (*m_fullValues)[name];
        return true;
    }
    if (symbol.m_expr.empty())
    {
        if (!isBitField(symbol))
            return false;
        // Looked up without entering it, unlike a plain name, so that a bit field not decoded so
        // far is reported as missing and not as 0.
        const auto found = m_fullValues->find(name);
        if (found == m_fullValues->end())
            return false;
        value = found->second;
        return true;
    }
    // Reached by every symbol with an expression, bit fields and arrays included.
    value = m_evaluator->calculateValue(symbol.m_expr);
    return true;
}

// Needs three readable bytes, which decodePacket has checked. The payload 12, 1, 44 gives raw 1 *
// 256 + 44 = 300 to every symbol at offset 12, whatever its page; the symbol's size and sign play
// no part here.
void RT2ViewerConverter::decodeSingleValues(const uint8_t* payload, DoubleHash* requested)
{
    if (m_symbols != nullptr)
    {
        const int offset = payload[0];
        const double raw = payload[1] * 256.0 + payload[2];
        for (const auto& entry : m_symbols->getSymbols())
        {
            const Symbol* symbol = entry.second;
            // The same order of translate and scale as in the page frames.
            if (symbol != nullptr && symbol->getOffset() == offset)
                (*m_fullValues)[symbol->m_name] = (raw + symbol->m_trans) * symbol->m_scale;
        }
    }
    evaluateCalculated();
    evaluateRequested(requested);
}

void RT2ViewerConverter::printViewerModell()
{
    Logger::logMessage(0, "RT2ViewerConverter::printViewerModell() size: %d", static_cast<int>(m_fullValues->size()));
    for (const auto& entry : *m_fullValues)
        Logger::logMessage(0, "RT2ViewerConverter::printViewerModell(): %s=%f", entry.first, entry.second);
}
