#include "formats/filereaders/FirmwareConfigData.h"

#include "foundation/common/FileHelper.h"
#include "foundation/common/LoggedLine.h"
#include "foundation/common/Logger.h"
#include "foundation/common/Math.h"
#include "foundation/common/StringHelper.h"
#include "foundation/config/Symbol.h"
#include "formats/expressions/VariableDataDH.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <utility>
#include <vector>

namespace
{
bool isMarkup(const wxString& lineEnd)
{
    return lineEnd.Contains("<");
}

wxString shown(const wxString& text, bool markup)
{
    return markup ? StringHelper::escapeHtml(text) : text;
}

// The cell's first two characters, both (or the only one) hexadecimal digits.
bool isHexCell(const wxString& cell)
{
    const wxString digits = cell.Left(2);
    if (digits.empty())
        return false;
    for (wxUniChar c : digits)
        if (!wxIsxdigit(c))
            return false;
    return true;
}

void logDroppedCells(const wxString& tableName, int row, size_t cells, const QuorMatrix<unsigned char>& table,
                     int line)
{
    size_t kept = 0;
    if (row >= 0 && static_cast<unsigned>(row) < table.getRows())
        kept = std::min<size_t>(cells, table.getColumns());
    if (kept == cells)
        return;
    Logger::logMessage(0, "FirmwareConfigData::addTableRow() in line:%d table %s row %d: %u cell(s) outside the %ux%u table dropped",
                       line, LoggedLine::part(tableName), row, static_cast<unsigned>(cells - kept), table.getColumns(),
                       table.getRows());
}

bool writeText(const wxString& path, const wxString& text, const char* function, int line)
{
    const wxScopedCharBuffer bytes = text.utf8_str();
    wxString reason;
    if (FileHelper::writeAtomically(path, bytes.data(), bytes.length(), &reason))
        return true;
    Logger::log(Logger::LEVEL_ERROR,
                wxString::Format("%s in line:%d cannot write %s: %s", function, line, path, reason));
    return false;
}
}

FirmwareConfigData::FirmwareConfigData(const wxString& configName) : name(configName)
{
}

FirmwareConfigData::~FirmwareConfigData()
{
    clear();
}

wxStringToStringHashMap FirmwareConfigData::getTrimmedHeader() const
{
    wxStringToStringHashMap header;
    for (const auto& entry : headerH)
    {
        wxString key = entry.first;
        wxString value = entry.second;
        header[key.Trim().Trim(false)] = value.Trim().Trim(false);
    }
    return header;
}

void FirmwareConfigData::clear()
{
    configLineCount = 0;
    headerH.clear();
    scalarValueH.clear();
    scalarLineH.clear();
    scalarNames.Clear();
    tableNames.Clear();
    name.clear();
    firmwareOptionH.clear();
    tableValueH.clear();
    version.clear();
    convertedTableH.clear();
    xBinNameH.clear();
    yBinNameH.clear();
    convertedSymbolH.clear();
    filteredScalarH.clear();
}

void FirmwareConfigData::setScalar(const wxString& scalarName, int32_t value, int lineIndex)
{
    if (scalarValueH.find(scalarName) == scalarValueH.end())
    {
        scalarNames.Add(scalarName);
        scalarLineH[scalarName] = lineIndex;
    }
    scalarValueH[scalarName] = value;
}

bool FirmwareConfigData::getScalar(const wxString& scalarName, int32_t& value) const
{
    const auto found = scalarValueH.find(scalarName);
    if (found == scalarValueH.end())
        return false;
    value = found->second;
    return true;
}

void FirmwareConfigData::removeScalar(const wxString& scalarName)
{
    if (scalarValueH.erase(scalarName) == 0)
        return;
    const int index = scalarNames.Index(scalarName, true);
    if (index != wxNOT_FOUND)
        scalarNames.RemoveAt(static_cast<size_t>(index));
}

void FirmwareConfigData::removeScalars(const FirmwareConfigData& other)
{
    // A copy: removing by this configuration itself changes the list being walked.
    const wxArrayString names = other.scalarNames;
    for (const wxString& scalarName : names)
        removeScalar(scalarName);
}

void FirmwareConfigData::filterScalar(const wxString& scalarName)
{
    removeScalar(scalarName);
    filteredScalarH.insert(scalarName);
}

void FirmwareConfigData::filterScalars(const FirmwareConfigData& filter)
{
    // The names first: filtering by this configuration itself empties the map being walked.
    std::vector<wxString> names;
    names.reserve(filter.scalarValueH.size());
    for (const auto& entry : filter.scalarValueH)
        names.push_back(entry.first);
    for (const wxString& name : names)
        filterScalar(name);
}

const FirmwareConfigData::ByteTable* FirmwareConfigData::getTable(const wxString& tableName) const
{
    const auto found = tableValueH.find(tableName);
    return found == tableValueH.end() ? nullptr : found->second.get();
}

void FirmwareConfigData::storeTable(const wxString& tableName, std::unique_ptr<ByteTable> table)
{
    tableNames.Add(tableName);
    tableValueH[tableName] = std::move(table);
}

void FirmwareConfigData::addTable(const wxString& tableName, const std::vector<unsigned char>& bytes,
                                  unsigned rows, unsigned columns)
{
    if (tableValueH.count(tableName) != 0)
        return;
    std::unique_ptr<ByteTable> table(new ByteTable(rows, columns, 0));
    const size_t count = std::min<size_t>(bytes.size(), table->getCount());
    for (size_t k = 0; k < count; ++k)
        table->setValue(static_cast<unsigned>(k), bytes[k]);
    storeTable(tableName, std::move(table));
}

void FirmwareConfigData::addTable(const wxString& tableName, const ByteTable& table)
{
    if (tableValueH.count(tableName) != 0)
        return;
    storeTable(tableName, std::unique_ptr<ByteTable>(new ByteTable(table)));
}

FirmwareConfigData::ByteTable* FirmwareConfigData::tableForRow(const wxString& tableName, int row,
                                                               size_t columns)
{
    ByteTable* table = nullptr;
    const auto found = tableValueH.find(tableName);
    if (found == tableValueH.end())
    {
        table = new ByteTable(1, static_cast<unsigned>(std::min<size_t>(columns, ByteTable::kMaxCount)), 0);
        storeTable(tableName, std::unique_ptr<ByteTable>(table));
    }
    else
        table = found->second.get();
    if (row < 0)
        return nullptr;
    // A row read after a higher one must not cut the rows below the higher one off.
    const unsigned wanted = static_cast<unsigned>(std::min(row, int(ByteTable::kMaxCount) - 1)) + 1;
    table->setSize(std::max(table->getRows(), wanted), table->getColumns());
    return table;
}

void FirmwareConfigData::addTableRow(const wxString& tableName, int row, const wxArrayString& cells)
{
    ByteTable* table = tableForRow(tableName, row, cells.size());
    if (table == nullptr)
    {
        logDroppedCells(tableName, row, cells.size(), *getTable(tableName), __LINE__);
        return;
    }
    for (size_t i = 0; i < cells.size(); ++i)
    {
        if (static_cast<unsigned>(row) >= table->getRows() || i >= table->getColumns())
            continue;
        if (!isHexCell(cells[i]))
            Logger::logMessage(0, "FirmwareConfigData::addTableRow() in line:%d table %s row %d cell %u: \"%s\" is not hexadecimal, stored as 00",
                               __LINE__, LoggedLine::part(tableName), row, static_cast<unsigned>(i), LoggedLine::part(cells[i]));
        table->setValue(static_cast<unsigned>(row), static_cast<unsigned>(i),
                        static_cast<unsigned char>(Math::hexToInt(cells[i].Left(2))));
    }
    logDroppedCells(tableName, row, cells.size(), *table, __LINE__);
}

void FirmwareConfigData::addTableRowDecimal(const wxString& tableName, int row, const wxArrayString& cells)
{
    ByteTable* table = tableForRow(tableName, row, cells.size());
    if (table == nullptr)
    {
        logDroppedCells(tableName, row, cells.size(), *getTable(tableName), __LINE__);
        return;
    }
    for (size_t i = 0; i < cells.size(); ++i)
        table->setValue(static_cast<unsigned>(row), static_cast<unsigned>(i),
                        static_cast<unsigned char>(readDecimal(cells[i]) & 0xFF));
    logDroppedCells(tableName, row, cells.size(), *table, __LINE__);
}

void FirmwareConfigData::removeTable(const wxString& tableName)
{
    if (tableValueH.erase(tableName) == 0)
        return;
    const int index = tableNames.Index(tableName, true);
    if (index != wxNOT_FOUND)
        tableNames.RemoveAt(static_cast<size_t>(index));
}

long FirmwareConfigData::readDecimal(const wxString& text)
{
    const wxScopedCharBuffer bytes = text.utf8_str();
    errno = 0;
    const long value = std::strtol(bytes.data(), nullptr, 10);
    return errno == ERANGE ? 0 : value;
}

bool FirmwareConfigData::is12x12() const
{
    const ByteTable* table = getTable("j");
    if (table == nullptr)
    {
        Logger::logMessage(0, "FirmwareConfigData::is12x12() - j table not found!");
        return true;
    }
    if (table->getColumns() == 12)
    {
        Logger::logMessage(0, "FirmwareConfigData::is12x12() - j table size 12x12!");
        return true;
    }
    return false;
}

bool FirmwareConfigData::isHighBoost() const
{
    int32_t value = 0;
    return !getScalar("kpa_conf", value) || value == 0x22;
}

const std::map<wxString, bool>& FirmwareConfigData::getFirmwareOptions()
{
    firmwareOptionH.clear();
    firmwareOptionH["12X12"] = is12x12();
    firmwareOptionH["HIGHBOOST"] = isHighBoost();
    return firmwareOptionH;
}

void FirmwareConfigData::setConvertedTable(const Symbol& symbol, const ByteTable& matrix)
{
    const wxString& tableName = symbol.m_name;
    convertedSymbolH[tableName].reset(new Symbol(symbol));
    std::unique_ptr<ByteTable>& stored = convertedTableH[tableName];
    stored.reset(new ByteTable(matrix));
    Logger::logMessage(0, "\tFirmwareConfigData::setConvertedTable(): " + tableName);
    ByteTable::dump(matrix);
    ByteTable::dump(*stored);
}

const FirmwareConfigData::ByteTable* FirmwareConfigData::getConvertedTable(const wxString& tableName) const
{
    const auto found = convertedTableH.find(tableName);
    return found == convertedTableH.end() ? nullptr : found->second.get();
}

void FirmwareConfigData::setXBinName(const wxString& tableName, const wxString& binName)
{
    xBinNameH[tableName] = binName;
}

void FirmwareConfigData::setYBinName(const wxString& tableName, const wxString& binName)
{
    yBinNameH[tableName] = binName;
}

wxString FirmwareConfigData::getXBinName(const wxString& tableName) const
{
    const auto found = xBinNameH.find(tableName);
    return found == xBinNameH.end() ? wxString() : found->second;
}

wxString FirmwareConfigData::getYBinName(const wxString& tableName) const
{
    const auto found = yBinNameH.find(tableName);
    return found == yBinNameH.end() ? wxString() : found->second;
}

void FirmwareConfigData::fillVariables(VariableDataDH& variables) const
{
    for (const auto& entry : scalarValueH)
        variables.setValue(entry.first, static_cast<double>(entry.second));
    for (const auto& entry : tableValueH)
    {
        const ByteTable& table = *entry.second;
        for (unsigned k = 0; k < table.getCount(); ++k)
            variables.setValue(entry.first + wxString::Format("[%d]", static_cast<int>(k)),
                               static_cast<double>(table.getValue(k)));
    }
}

wxString FirmwareConfigData::getScalarsInfo(const wxString& lineEnd, const wxString& indent) const
{
    const bool markup = isMarkup(lineEnd);
    wxString text = "FirmwareConfigData - Parsed scalar info" + lineEnd;
    text += wxString::Format("\t parse %d scalar", static_cast<int>(scalarNames.size())) + lineEnd;
    for (const wxString& scalarName : scalarNames)
    {
        const auto found = scalarValueH.find(scalarName);
        const int32_t value = found == scalarValueH.end() ? 0 : found->second;
        text += indent + shown(scalarName, markup) + "=" + wxString::Format("%02X", static_cast<unsigned>(value)) +
                lineEnd;
    }
    return text;
}

wxString FirmwareConfigData::getTablesInfo(const wxString& lineEnd, const wxString& indent) const
{
    const bool markup = isMarkup(lineEnd);
    wxArrayString sizes;
    getTableSizes(sizes);
    wxString text = "FirmwareConfigData - Parsed tables info" + lineEnd;
    for (const wxString& line : sizes)
        text += indent + shown(line, markup) + lineEnd;
    return text;
}

void FirmwareConfigData::getTableSizes(wxArrayString& lines) const
{
    for (const wxString& tableName : tableNames)
    {
        const ByteTable* table = getTable(tableName);
        if (table == nullptr)
            continue;
        lines.Add(tableName + wxString::Format(": %ux%u; size: %u", table->getColumns(), table->getRows(),
                                               table->getCount()));
    }
}

bool FirmwareConfigData::saveScalarsToFile(const wxString& path) const
{
    wxString text;
    for (const wxString& scalarName : scalarNames)
    {
        const auto found = scalarValueH.find(scalarName);
        const int32_t value = found == scalarValueH.end() ? 0 : found->second;
        text += scalarName + "=" + wxString::Format("%02X", static_cast<unsigned>(value)) + "\n";
    }
    return writeText(path, text, "FirmwareConfigData::saveScalarsToFile()", __LINE__);
}

bool FirmwareConfigData::saveTablesToFile(const wxString& path) const
{
    wxString text;
    for (const wxString& tableName : tableNames)
    {
        const ByteTable* table = getTable(tableName);
        if (table == nullptr)
            continue;
        for (unsigned row = 0; row < table->getRows(); ++row)
        {
            text += tableName + wxString::Format("[%X]=", row);
            for (unsigned column = 0; column < table->getColumns(); ++column)
            {
                if (column > 0)
                    text += ' ';
                text += wxString::Format("%02X", static_cast<unsigned>(table->getValue(row, column)));
            }
            text += "\n";
        }
    }
    return writeText(path, text, "FirmwareConfigData::saveTablesToFile()", __LINE__);
}

std::unique_ptr<FirmwareConfigDiff> FirmwareConfigData::compare(const FirmwareConfigData& other) const
{
    std::unique_ptr<FirmwareConfigDiff> diff(new FirmwareConfigDiff);
    for (const wxString& scalarName : scalarNames)
    {
        int32_t mine = 0;
        getScalar(scalarName, mine);
        int32_t theirs = 0;
        if (other.getScalar(scalarName, theirs))
        {
            // Whole values: 0x1FF and 0xFF differ although the ECU would get the same byte.
            if (mine != theirs)
                diff->differentScalars.Add(scalarName + ": " + name + wxString::Format(" %d != ", mine) + other.name +
                                           wxString::Format(" %d", theirs));
        }
        else if (other.isFiltered(scalarName))
            diff->filteredScalars.Add(scalarName);
        else
            diff->missingScalars.Add(scalarName);
    }
    for (const wxString& scalarName : other.scalarNames)
        if (!hasScalar(scalarName))
            diff->extraScalars.Add(scalarName);

    for (const wxString& tableName : tableNames)
    {
        const ByteTable* mine = getTable(tableName);
        const ByteTable* theirs = other.getTable(tableName);
        if (mine == nullptr)
            continue;
        if (theirs == nullptr)
        {
            diff->missingTables.Add(tableName);
            continue;
        }
        if (mine->getRows() != theirs->getRows() || mine->getColumns() != theirs->getColumns())
        {
            diff->differentTables.Add(tableName + wxString::Format(" [%2dx%2d] != [%2dx%2d]",
                                                                   static_cast<int>(mine->getRows()),
                                                                   static_cast<int>(mine->getColumns()),
                                                                   static_cast<int>(theirs->getRows()),
                                                                   static_cast<int>(theirs->getColumns())));
            continue;
        }
        for (unsigned k = 0; k < mine->getCount(); ++k)
        {
            const unsigned a = mine->getValue(k);
            const unsigned b = theirs->getValue(k);
            if (a != b)
                diff->differentTables.Add(tableName + wxString::Format("[%i]: ", static_cast<int>(k)) + name +
                                          wxString::Format(" %u != ", a) + other.name + wxString::Format(" %u", b));
        }
    }
    for (const wxString& tableName : other.tableNames)
        if (getTable(tableName) == nullptr)
            diff->extraTables.Add(tableName);
    return diff;
}

std::unique_ptr<FirmwareConfigDiff> FirmwareConfigData::checkSymbols(const SymbolTable& symbols) const
{
    using Entry = std::pair<wxString, const Symbol*>;
    std::unique_ptr<FirmwareConfigDiff> diff(new FirmwareConfigDiff);
    std::vector<Entry> placed;
    placed.reserve(symbols.size());
    for (const auto& entry : symbols)
        if (entry.second != nullptr)
            placed.emplace_back(entry.first, entry.second);
    // Ties broken by name so the lists come out the same on every run.
    std::sort(placed.begin(), placed.end(), [](const Entry& a, const Entry& b) {
        if (Symbol::isPlacedBefore(*a.second, *b.second))
            return true;
        if (Symbol::isPlacedBefore(*b.second, *a.second))
            return false;
        return a.first < b.first;
    });

    for (const Entry& entry : placed)
        if (entry.second->getTypeName() == "SCALAR" && !hasScalar(entry.first))
            diff->missingScalars.Add(entry.first);
    for (const wxString& scalarName : scalarNames)
        if (symbols.find(scalarName) == symbols.end())
            diff->extraScalars.Add(scalarName);
    for (const Entry& entry : placed)
        if (entry.second->m_order != 0 && getTable(entry.first) == nullptr)
            diff->missingTables.Add(entry.first);
    for (const wxString& tableName : tableNames)
        if (symbols.find(tableName) == symbols.end())
            diff->extraTables.Add(tableName);
    return diff;
}
