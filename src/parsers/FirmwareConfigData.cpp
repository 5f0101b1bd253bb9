#include "parsers/FirmwareConfigData.h"

#include "common/Math.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

void FirmwareConfigData::setScalar(const wxString& name, int32_t value, int lineIndex)
{
    if (m_scalars.find(name) == m_scalars.end())
    {
        m_scalarOrder.Add(name);
        m_scalarLines[name] = lineIndex;
    }
    m_scalars[name] = value;
}

FirmwareConfigData::ByteTable* FirmwareConfigData::tableForRow(const wxString& tableName, int row,
                                                               size_t columns)
{
    std::unique_ptr<ByteTable>& table = m_tables[tableName];
    if (!table)
    {
        table.reset(new ByteTable(1, static_cast<unsigned>(columns), 0));
        m_tableOrder.Add(tableName);
    }
    if (row < 0)
        return nullptr;
    // A row read after a higher one must not cut the rows below the higher one off.
    const unsigned wanted = static_cast<unsigned>(std::min(row, int(ByteTable::kMaxCount) - 1)) + 1;
    table->setSize(std::max(table->getRows(), wanted), table->getColumns());
    return table.get();
}

void FirmwareConfigData::setTableRow(const wxString& tableName, int row, const wxArrayString& values)
{
    ByteTable* table = tableForRow(tableName, row, values.size());
    if (table == nullptr)
        return;
    for (size_t i = 0; i < values.size(); ++i)
        table->setValue(static_cast<unsigned>(row), static_cast<unsigned>(i),
                        static_cast<unsigned char>(Math::hexToInt(values[i].Left(2))));
}

void FirmwareConfigData::setTableRowDecimal(const wxString& tableName, int row,
                                            const wxArrayString& values)
{
    ByteTable* table = tableForRow(tableName, row, values.size());
    if (table == nullptr)
        return;
    for (size_t i = 0; i < values.size(); ++i)
        table->setValue(static_cast<unsigned>(row), static_cast<unsigned>(i),
                        static_cast<unsigned char>(readDecimal(values[i]) & 0xFF));
}

long FirmwareConfigData::readDecimal(const wxString& text)
{
    const wxScopedCharBuffer bytes = text.utf8_str();
    errno = 0;
    const long value = std::strtol(bytes.data(), nullptr, 10);
    return errno == ERANGE ? 0 : value;
}

void FirmwareConfigData::clear()
{
    m_header.clear();
    m_version.clear();
    m_scalars.clear();
    m_scalarLines.clear();
    m_scalarOrder.Clear();
    m_scalarLineCount = 0;
    m_tables.clear();
    m_tableOrder.Clear();
}

const FirmwareConfigData::ByteTable* FirmwareConfigData::getTable(const wxString& tableName) const
{
    const auto found = m_tables.find(tableName);
    return found == m_tables.end() ? nullptr : found->second.get();
}
