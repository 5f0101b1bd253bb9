/*
 * Keeps the image in one block of bytes and translates between those bytes, raw integers and
 * physical values. Edits and ECU answers both pass through setByte, which alone adds or removes
 * single change marks. Value reads go down from the symbol's kind to getRawData, while value
 * writes are converted, rounded and limited before they reach setByte. Sending and requesting walk
 * the marks but leave them set; a mark goes when processPacket stores the ECU's answer, or on
 * reset. Calculated symbols make the evaluator call back into this model for the names they use.
 */
#include "ecudata/staticdata/STDataModelSerial.h"

#include "foundation/common/Logger.h"
#include "foundation/config/Symbol.h"
#include "formats/description/VORUDescriptor.h"
#include "ecu/eculink/VORUPacket.h"
#include "ecu/eculink/Voru.h"
#include "ecudata/staticdata/STDataIOBase.h"
#include "ecudata/staticdata/SymbolCells.h"

#include <wx/intl.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
// Calculated values that name one another in a circle would otherwise recurse until the
// stack runs out.
constexpr int kMaxCalculationDepth = 32;

// The offset is 64 bits wide so that callers can add a cell index to a symbol's offset without
// overflow and test the sum here before narrowing it.
bool inPage(int64_t offset)
{
    return offset >= 0 && offset < STDataModelSerial::kPageSize;
}

// One expression is enough to send both directions through the evaluator instead of scale and
// translate.
bool hasConversion(const Symbol& symbol)
{
    return !symbol.m_fromRaw.empty() || !symbol.m_toRaw.empty();
}

// 2^n - 1 for a field of bitLo..bitHi; 0 for a range the 32-bit word cannot hold.
uint32_t fieldMask(const Symbol& symbol)
{
    // Both ends belong to the field: bits 2..4 have width 3 and give the mask 7.
    const int width = symbol.m_bitHi - symbol.m_bitLo + 1;
    if (symbol.m_bitLo < 0 || symbol.m_bitLo > 31 || width <= 0)
        return 0;
    // The shift is done in 64 bits because a full 32-bit field shifts by 32, which is undefined
    // for a 32-bit operand.
    return static_cast<uint32_t>((uint64_t(1) << std::min(width, 32)) - 1);
}

// The stored integer of a scalar write: negatives 0, above the size's range its maximum,
// halves up.
uint32_t clampToStored(double d, int size)
{
    // NaN compares false with every number, so it would pass both limits and reach an integer cast
    // that is undefined for it.
    if (std::isnan(d) || d < 0)
        d = 0;
    // One byte gives 255, two bytes 65535.
    const double max = std::ldexp(1.0, 8 * size) - 1;
    // The limit is tested on the rounded number: for one byte 255.4 still rounds to 255, while
    // 255.5 would round to 256 and is cut to 255.
    if (std::floor(d + 0.5) > max)
        d = max;
    return static_cast<uint32_t>(static_cast<int64_t>(d + 0.5));
}
}

STDataModelSerial::STDataModelSerial(const SymbolTable& symbols, const VORUDescriptor* descriptor)
    : m_symbols(symbols), m_descriptor(descriptor), m_store(new uint8_t[kPageCount * kPageSize])
{
    // The array comes uninitialised from new, and reads before the first page answer must give 0.
    std::memset(m_store.get(), 0, kPageCount * kPageSize);
    // The evaluator is tied once to this object's own variables; toPhysical and toRaw only replace
    // x before each calculation.
    m_conversion.setVariableData(&m_conversionVariables);
}

STDataModelSerial::~STDataModelSerial() = default;

const Symbol* STDataModelSerial::findSymbol(const wxString& name) const
{
    const auto found = m_symbols.find(name);
    return found == m_symbols.end() ? nullptr : found->second;
}

// Bytes outside the image are dropped without a message. A page is in m_changedPages exactly when
// its offset set is not empty, so both must be updated together.
void STDataModelSerial::setByte(uint8_t value, int page, int offset, int source)
{
    if (!isValidPage(page) || !inPage(offset))
        return;
    uint8_t& stored = m_store[page * kPageSize + offset];
    switch (source)
    {
    // An equal value returns early but leaves an existing mark. A mark means "not yet confirmed by
    // the ECU", not "differs from before": a byte edited from 10 to 20 and back to 10 stays
    // marked.
    case USER:
        if (stored == value)
            return;
        // fall through
    case USER_FORCE_WRITE:
        stored = value;
        m_changedPages.insert(page);
        m_changedOffsets[page].insert(offset);
        return;
    case ECU:
        stored = value;
        // The page leaves the list with its last offset. With offsets 5 and 9 marked, an answer
        // for 5 keeps the page listed and the answer for 9 removes it.
        if (m_changedPages.count(page) != 0)
        {
            m_changedOffsets[page].erase(offset);
            if (m_changedOffsets[page].empty())
                m_changedPages.erase(page);
        }
        return;
    default:
        return;
    }
}

// Writes just the byte at the symbol's offset, even for a wider symbol, and does nothing for an
// unknown name.
void STDataModelSerial::setRawByName(const wxString& name, uint8_t value)
{
    if (const Symbol* symbol = findSymbol(name))
        setByte(value, symbol->m_pageNo, symbol->getOffset(), USER);
}

void STDataModelSerial::setBytes(const Symbol& symbol, const QuorMatrix<unsigned char>& bytes)
{
    // The matrix is laid out in its linear order from the symbol's offset on. Bytes beyond the
    // page end are dropped rather than carried into the next page, and the forced source marks
    // bytes that already had the same value, so loaded data is sent whole.
    for (unsigned i = 0; i < bytes.getCount(); ++i)
    {
        const int64_t offset = int64_t(symbol.getOffset()) + i;
        if (inPage(offset))
            setByte(bytes.getValue(i), symbol.m_pageNo, static_cast<int>(offset), USER_FORCE_WRITE);
    }
}

// A bad address gives 0, which the caller cannot tell from a stored 0; only the log shows the
// difference.
uint8_t STDataModelSerial::getRawData(int page, int offset)
{
    if (!isValidPage(page))
    {
        Logger::logMessage(0, "-----STDataModelSerial::getRawData() - invalid page ( %d )", page);
        return 0;
    }
    if (!inPage(offset))
    {
        Logger::logMessage(0, "-----STDataModelSerial::getRawData() - invalid offset ( %d )", offset);
        return 0;
    }
    return m_store[page * kPageSize + offset];
}

uint8_t STDataModelSerial::rawAt(int page, int64_t offset)
{
    // Limiting instead of plain casting keeps a bad offset bad: 2^32 + 5 could otherwise wrap to 5
    // and read a real byte.
    return getRawData(page, static_cast<int>(std::min<int64_t>(std::max<int64_t>(offset, INT32_MIN), INT32_MAX)));
}

uint8_t STDataModelSerial::getRawByName(const wxString& name)
{
    const Symbol* symbol = findSymbol(name);
    return symbol ? getRaw(*symbol) : 0;
}

uint8_t STDataModelSerial::getRaw(const Symbol& symbol)
{
    return getRawData(symbol.m_pageNo, symbol.getOffset());
}

// The store is allocated once, so the pointer holds as long as the model does.
uint8_t* STDataModelSerial::getPage(int page)
{
    return isValidPage(page) ? m_store.get() + page * kPageSize : nullptr;
}

void STDataModelSerial::processPacket(const VORUPacket& packet, const STDataPageOffsets* protectedBytes)
{
    if (m_descriptor == nullptr)
        return;
    const int type = packet.getType();
    const int length = packet.getLength();
    // The size counts four bytes besides the payload. Checking it here lets the code below read up
    // to length without running past the packet.
    if (packet.getSize() < 4u + unsigned(length))
    {
        Logger::logMessage(0, "STDataModelSerial::processPacket() - packet of type %d shorter than its length %d",
                           type, length);
        return;
    }
    const uint8_t* payload = packet.getPayload();
    // A null map protects nothing.
    const auto isProtected = [protectedBytes](int page, int64_t offset) {
        if (protectedBytes == nullptr)
            return false;
        const auto found = protectedBytes->find(page);
        return found != protectedBytes->end() && found->second.count(static_cast<int>(offset)) != 0;
    };
    // Each byte is judged alone, so a block running over the page end still delivers its leading
    // part. A protected byte keeps its value and its mark.
    const auto writeFrom = [&](int page, int64_t start, const uint8_t* bytes, int count) {
        for (int j = 0; j < count; ++j)
        {
            const int64_t offset = start + j;
            if (inPage(offset) && !isProtected(page, offset))
                setByte(bytes[j], page, static_cast<int>(offset), ECU);
        }
    };

    switch (type)
    {
    case VORUDescriptor::VORU_GET_TABLEDATA:
    {
        // The first payload byte is the table id, so a length of 1 carries no data.
        if (length <= 1)
        {
            Logger::logMessage(0, "STDataModelSerial::processPacket() - table packet without data (length %d)",
                               length);
            return;
        }
        const int id = payload[0];
        const int start = m_descriptor->getTableOffset(type, id);
        if (start == -1)
            return;
        // One table can belong to several pages, and each gets the same bytes. With start 16 and
        // length 9, eight bytes go to offsets 16 to 23.
        for (const int page : m_descriptor->getTablePages(type, id))
            writeFrom(page, start, payload + 1, length - 1);
        return;
    }
    case VORUDescriptor::VORU_GET_CONFIG_1:
    case VORUDescriptor::VORU_GET_CONFIG_2:
        if (length == 0)
            return;
        // These packets carry no table id; the type serves as the id and the data starts at offset
        // 0.
        for (const int page : m_descriptor->getTablePages(type, type))
            writeFrom(page, 0, payload, length);
        return;
    case Voru::RAW_PAGE_1:
        // Two leading bytes that are no page data.
        if (length < 2)
        {
            Logger::logMessage(0, "STDataModelSerial::processPacket() - packet of type 63 too short (length %d)",
                               length);
            return;
        }
        // A length of 514 fills page 1 exactly, with i running from 0 to 511; setByte drops
        // anything longer.
        for (int i = 0; i + 2 < length; ++i)
            setByte(payload[2 + i], 1, i, ECU);
        return;
    default:
        return;
    }
}

bool STDataModelSerial::writeChangedBytes(STDataIOBase& io)
{
    bool allTaken = true;
    for (const int page : m_changedPages)
        for (const int offset : m_changedOffsets[page])
            allTaken = io.writeByte(page, offset, getRawData(page, offset)) && allTaken;
    return allTaken;
}

// Asks once per page, however many of its bytes are marked. The answers clear the marks when they
// come in through processPacket.
void STDataModelSerial::requestChangedPages(STDataIOBase& io)
{
    for (const int page : m_changedPages)
        io.readPage(page);
}

bool STDataModelSerial::isPageChanged(int page) const
{
    return m_changedPages.count(page) != 0;
}

bool STDataModelSerial::isOffsetChanged(int page, int offset) const
{
    // The page test must come first because it guards the array index.
    return isValidPage(page) && m_changedOffsets[page].count(offset) != 0;
}

bool STDataModelSerial::isValidPage(int page) const
{
    // The cast turns a negative page into a very large number, so one comparison covers both ends.
    return static_cast<unsigned>(page) < static_cast<unsigned>(kPageCount);
}

int STDataModelSerial::getPageCount() const
{
    return kPageCount;
}

int STDataModelSerial::getPageSize(int /*page*/) const
{
    return kPageSize;
}

// Bytes and marks go together: a mark left behind would send a zero to the ECU as if the user had
// entered it.
void STDataModelSerial::reset()
{
    m_changedPages.clear();
    std::memset(m_store.get(), 0, kPageCount * kPageSize);
    for (std::set<int>& offsets : m_changedOffsets)
        offsets.clear();
}

// Copies bytes only, so the target's marks stay as they were and may then sit on bytes that have
// new values. Copying a model onto itself is skipped because memcpy does not allow overlapping
// ranges.
void STDataModelSerial::copyPageTo(int page, STDataModelBase& other)
{
    uint8_t* target = other.getPage(page);
    const uint8_t* source = getPage(page);
    if (target == nullptr || source == nullptr || target == source)
        return;
    std::memcpy(target, source, kPageSize);
}

void STDataModelSerial::copyTo(STDataModelBase& other)
{
    for (int page = 0; page < kPageCount; ++page)
        copyPageTo(page, other);
}

int STDataModelSerial::countChangedBytes() const
{
    // Counts bytes, not values: changing a two-byte 0x0102 to 0x0103 adds one, changing it to
    // 0x0203 adds two.
    int count = 0;
    for (int page = 1; page < getPageCount(); ++page)
        if (isValidPage(page) && isPageChanged(page))
            count += static_cast<int>(m_changedOffsets[page].size());
    return count;
}

bool STDataModelSerial::commitCell(const Symbol& symbol, STDataIOBase& io, int row, int column)
{
    // A calculated value has no bytes of its own: nothing to send, nothing refused.
    if (symbolKind(symbol) == SymbolKind::CALCULATED)
        return true;
    if (!isValidPage(symbol.m_pageNo))
        return false;
    // The cell's bytes are sent as stored, whether marked or not, and their marks stay. A byte
    // outside the page makes the result false, but the remaining bytes are still offered.
    bool allTaken = true;
    for (const int64_t offset : cellByteOffsets(symbol, row, column))
    {
        if (!inPage(offset))
        {
            Logger::logMessage(0, "STDataModelSerial::commitCell() - %s: offset %lld outside its page", symbol.m_name,
                               static_cast<long long>(offset));
            allTaken = false;
            continue;
        }
        const int at = static_cast<int>(offset);
        allTaken = io.writeByte(symbol.m_pageNo, at, getRawData(symbol.m_pageNo, at)) && allTaken;
    }
    return allTaken;
}

// ---- values by symbol

uint32_t STDataModelSerial::readRawScalar(const Symbol& symbol)
{
    // Stored bytes 0x12 and 0x34 give 0x1234, or 4660. A byte beyond the page end counts as 0.
    uint32_t raw = 0;
    for (int i = 0; i < storedSize(symbol); ++i)
    {
        const int64_t offset = int64_t(symbol.getOffset()) + i;
        raw = (raw << 8) | rawAt(symbol.m_pageNo, offset);
    }
    return raw;
}

void STDataModelSerial::writeRawScalar(const Symbol& symbol, uint32_t raw)
{
    const int size = storedSize(symbol);
    for (int i = 0; i < size; ++i)
    {
        const int64_t offset = int64_t(symbol.getOffset()) + i;
        // The highest byte goes first: for two bytes and 0x1234, i = 0 shifts by 8 and writes
        // 0x12, then i = 1 writes 0x34. Being a USER write, it marks just the bytes that differ.
        const uint8_t byte = static_cast<uint8_t>(raw >> (8 * (size - 1 - i)));
        if (inPage(offset))
            setByte(byte, symbol.m_pageNo, static_cast<int>(offset), USER);
    }
}

double STDataModelSerial::toPhysical(const Symbol& symbol, double raw)
{
    if (hasConversion(symbol))
    {
        // The same variable set serves both directions, so x must be set right before each
        // calculation.
        m_conversionVariables.setValue("x", raw);
        return m_conversion.calculateValue(symbol.m_fromRaw);
    }
    return symbol.rawToValue(raw);
}

double STDataModelSerial::toRaw(const Symbol& symbol, double value)
{
    if (hasConversion(symbol))
    {
        m_conversionVariables.setValue("x", value);
        return m_conversion.calculateValue(symbol.m_toRaw);
    }
    return symbol.valueToRaw(value);
}

uint32_t STDataModelSerial::getBitValue(const Symbol& symbol)
{
    const uint32_t mask = fieldMask(symbol);
    if (mask == 0)
        return 0;
    // With bits 2..4 and the word 0x14, shifting by 2 gives 5 and the mask 7 keeps it.
    return (readRawScalar(symbol) >> symbol.m_bitLo) & mask;
}

double STDataModelSerial::evaluateCalculated(const Symbol& symbol)
{
    // The evaluator asks this model for each name through getValue, which comes back here when
    // that name is calculated too. The 33rd nested call answers 0, which ends a circle.
    if (m_calculationDepth >= kMaxCalculationDepth)
    {
        Logger::logMessage(0, "STDataModelSerial - %s: calculated values refer to each other in a circle",
                           symbol.m_name);
        return 0;
    }
    // The increment and decrement must stay paired; a return between them would use up a level for
    // good.
    ++m_calculationDepth;
    // Each level has its own evaluator, so a nested calculation cannot disturb the one waiting for
    // it.
    RPNParser evaluator;
    evaluator.setVariableData(this);
    const double value = evaluator.calculateValue(symbol.m_expr);
    --m_calculationDepth;
    return value;
}

double STDataModelSerial::getValue(const Symbol& symbol, int cellIndex)
{
    const SymbolKind kind = symbolKind(symbol);
    // Calculated symbols come before the page test because they have no bytes and their page
    // number means nothing.
    if (kind == SymbolKind::CALCULATED)
        return evaluateCalculated(symbol);
    if (!isValidPage(symbol.m_pageNo))
        return 0;
    switch (kind)
    {
    case SymbolKind::ARRAY:
    {
        // Array cells are one byte each, so the cell index is also the byte distance. The other
        // kinds ignore the index.
        const int64_t offset = int64_t(symbol.getOffset()) + cellIndex;
        return toPhysical(symbol, rawAt(symbol.m_pageNo, offset));
    }
    case SymbolKind::BIT:
        return getBitValue(symbol);
    case SymbolKind::SCALAR:
        return toPhysical(symbol, readRawScalar(symbol));
    case SymbolKind::CALCULATED:
        break;
    }
    return 0;
}

double STDataModelSerial::getValue(const wxString& name, int cellIndex)
{
    const Symbol* symbol = findSymbol(name);
    return symbol ? getValue(*symbol, cellIndex) : 0;
}

double STDataModelSerial::getCellValue(const Symbol& symbol, int row, int column)
{
    const int64_t index = cellIndexOf(symbol, row, column);
    // Far outside every page, so it reads as an invalid offset.
    constexpr int kOutside = 1 << 20;
    return getValue(symbol, index >= -kOutside && index <= kOutside ? static_cast<int>(index) : kOutside);
}

double STDataModelSerial::getCellValue(const wxString& name, int row, int column)
{
    const Symbol* symbol = findSymbol(name);
    return symbol ? getCellValue(*symbol, row, column) : -1e8;
}

// This is the evaluator's way into the model. False means there is no single number for the name:
// it is unknown or an array.
bool STDataModelSerial::getValue(const wxString& name, double& value, IntSet* /*offsets*/)
{
    const Symbol* symbol = findSymbol(name);
    if (symbol == nullptr)
        return false;
    switch (symbolKind(*symbol))
    {
    case SymbolKind::ARRAY:
        return false;
    case SymbolKind::BIT:
        value = getBitValue(*symbol);
        return true;
    case SymbolKind::CALCULATED:
        value = evaluateCalculated(*symbol);
        return true;
    case SymbolKind::SCALAR:
        // Scale and translate only: the evaluator works with the description's own units.
        value = symbol->rawToValue(double(readRawScalar(*symbol)));
        return true;
    }
    return false;
}

bool STDataModelSerial::getValue(const wxString& name, QuorMatrix<double>& table)
{
    const Symbol* symbol = findSymbol(name);
    if (symbol == nullptr)
        return false;
    // Any other kind returns true and leaves the table as it was, so true alone does not mean the
    // table was filled.
    if (symbolKind(*symbol) != SymbolKind::ARRAY)
        return true;
    // The shape holds columns first: {16, 8} is a table of 8 rows and 16 columns.
    const int columns = symbol->m_shape[0];
    const int rows = symbol->m_shape[1];
    table.setSize(static_cast<unsigned>(std::max(rows, 0)), static_cast<unsigned>(std::max(columns, 0)));
    // Cells beyond the matrix's 32 x 32 would be dropped anyway.
    const int maxCount = static_cast<int>(QuorMatrix<double>::kMaxCount);
    for (int row = 0; row < std::min(rows, maxCount); ++row)
        for (int column = 0; column < std::min(columns, maxCount); ++column)
            table.setValue(static_cast<unsigned>(row), static_cast<unsigned>(column),
                           getCellValue(*symbol, row, column));
    return true;
}

// Row and column matter for arrays alone. Scalars and arrays convert the physical value first,
// while bit fields take the number as it is.
void STDataModelSerial::setCellValue(const Symbol& symbol, int row, int column, double value)
{
    switch (symbolKind(symbol))
    {
    case SymbolKind::ARRAY:
        writeArrayCell(symbol, row, column, value);
        return;
    case SymbolKind::SCALAR:
        writeScalar(symbol, toRaw(symbol, value));
        return;
    case SymbolKind::BIT:
        writeBits(symbol, value);
        return;
    case SymbolKind::CALCULATED:
        writeBack(symbol, value);
        return;
    }
}

void STDataModelSerial::writeScalar(const Symbol& symbol, double raw)
{
    // The limit follows the stored size: a raw 300.2 becomes 255 in one byte and 300 in two.
    writeRawScalar(symbol, clampToStored(raw, storedSize(symbol)));
}

void STDataModelSerial::writeArrayCell(const Symbol& symbol, int row, int column, double value)
{
    double d = toRaw(symbol, value);
    if (std::isnan(d))
        d = 0;
    // The limits look at the rounded-up number: 255.2 counts as 256 and is cut to 255, while -0.3
    // counts as 0, passes, and becomes 0 after the half is added below.
    if (std::ceil(d) > 255)
        d = 255;
    else if (std::ceil(d) < 0)
        d = 0;
    double o = d + 0.5;
    if (std::floor(o) > 255)
        o = 255;
    const uint8_t raw = static_cast<uint8_t>(static_cast<int>(o) & 0xFF);
    // A cell beyond the page is dropped, not wrapped to another address.
    const int64_t offset = int64_t(symbol.getOffset()) + cellIndexOf(symbol, row, column);
    if (inPage(offset))
        setByte(raw, symbol.m_pageNo, static_cast<int>(offset), USER);
}

void STDataModelSerial::writeBits(const Symbol& symbol, double value)
{
    const uint32_t mask = fieldMask(symbol);
    if (mask == 0)
        return;
    // Halves go up, so 2.5 becomes 3. Truncation works towards zero, so anything above -1.5 and
    // below 0.5 becomes 0.
    const double cut = std::trunc(value + 0.5);
    uint32_t k;
    // Negative and out-of-range numbers set the whole field, as a negative int does when
    // compared unsigned.
    if (std::isnan(cut))
        k = 0;
    else if (cut < 0 || cut > double(mask))
        k = mask;
    else
        k = static_cast<uint32_t>(cut);
    uint32_t word = readRawScalar(symbol);
    // Other fields share the word, so just this field's bits are replaced. With the word 0xFF,
    // bits 2..4 and k = 5, clearing gives 0xE3 and adding 0x14 gives 0xF7.
    word = (word & ~(mask << symbol.m_bitLo)) | (k << symbol.m_bitLo);
    writeRawScalar(symbol, word);
}

// Setting a calculated value means changing the symbol it depends on: m_extra1 is evaluated with
// the new value under this symbol's own name, and the result is stored in the symbol named by
// m_extra2. If either is empty the write has no effect.
void STDataModelSerial::writeBack(const Symbol& symbol, double value)
{
    const wxString& expression = symbol.m_extra1;
    const wxString& targetName = symbol.m_extra2;
    if (expression.empty() || targetName.empty())
        return;
    VariableDataDH variables;
    RPNParser scanner;
    for (const wxString& name : scanner.calculate(expression))
    {
        // The symbol's own name gets the new value after the loop; reading it here would evaluate
        // the old one for nothing.
        if (name == symbol.m_name)
            continue;
        double current = 0;
        // A name without a single number, such as an array or an unknown one, takes part as 0.
        if (!getValue(name, current))
            current = 0;
        variables.setValue(name, current);
    }
    variables.setValue(symbol.m_name, value);
    RPNParser evaluator;
    evaluator.setVariableData(&variables);
    const double result = evaluator.calculateValue(expression);
    const Symbol* target = findSymbol(targetName);
    if (target == nullptr)
        return;
    // Uses scale and translate directly, matching the units in which getValue hands scalars to the
    // evaluator.
    writeScalar(*target, target->valueToRaw(result));
}

uint8_t STDataModelSerial::getRawModelData(const Symbol& symbol, int row, int column)
{
    // Raw access works on one byte, so wider symbols are refused instead of being cut to a part of
    // their value.
    if (symbol.m_sizeOf != 1)
    {
        Logger::logMessage(0, wxString("STDataModelSerial::getRawModelData() - %s") + _(" size != 1 (%u)"),
                           symbol.m_name, static_cast<unsigned>(symbol.m_sizeOf));
        return 0;
    }
    const SymbolKind kind = symbolKind(symbol);
    // Bit fields and calculated symbols have no byte of their own to show.
    if ((kind != SymbolKind::ARRAY && kind != SymbolKind::SCALAR) || !isValidPage(symbol.m_pageNo))
        return 0;
    const int64_t offset = int64_t(symbol.getOffset()) + cellIndexOf(symbol, row, column);
    return rawAt(symbol.m_pageNo, offset);
}

void STDataModelSerial::setRawModelData(const Symbol& symbol, int row, int column, uint8_t value)
{
    if (symbol.m_sizeOf != 1)
    {
        Logger::logMessage(0, wxString("STDataModelSerial::setRawModelData() - %s") + _(" size != 1 (%u)"),
                           symbol.m_name, static_cast<unsigned>(symbol.m_sizeOf));
        return;
    }
    const SymbolKind kind = symbolKind(symbol);
    if ((kind != SymbolKind::ARRAY && kind != SymbolKind::SCALAR) || !isValidPage(symbol.m_pageNo))
        return;
    const int64_t offset = int64_t(symbol.getOffset()) + cellIndexOf(symbol, row, column);
    // The byte is stored without conversion or limit, but as a user edit, so it is marked when it
    // differs.
    if (inPage(offset))
        setByte(value, symbol.m_pageNo, static_cast<int>(offset), USER);
}
