#pragma once

#include "foundation/common/QuorMatrix.h"
#include "foundation/config/SymbolTable.h"
#include "formats/filereaders/FirmwareConfigDiff.h"

#include <wx/arrstr.h>
#include <wx/hashmap.h>
#include <wx/string.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

class Symbol;
class VariableDataDH;

// One configuration as read from a file, an MSQ file or the configuration image: its header,
// version, scalar values by name with the line that first named them, byte tables of at most
// 32 by 32 cells, and the tables converted for the connected firmware. Everything is keyed by
// name; pages and offsets are the users' business. Reading several files into one object
// adds them up.
class FirmwareConfigData
{
public:
    using ByteTable = QuorMatrix<unsigned char>;
    using TableMap = std::map<wxString, std::unique_ptr<ByteTable>>;
    using SymbolMap = std::map<wxString, std::unique_ptr<Symbol>>;

    explicit FirmwareConfigData(const wxString& configName = wxString());
    FirmwareConfigData(const FirmwareConfigData&) = delete;
    FirmwareConfigData& operator=(const FirmwareConfigData&) = delete;
    virtual ~FirmwareConfigData();

    // Back to empty for another reading, the header included: a header left over from an
    // earlier file would give the next file another device's serial number or version.
    void clear();

    int getConfigLineCount() const { return configLineCount; }
    std::map<wxString, wxString>& getHeader() { return headerH; }
    const std::map<wxString, wxString>& getHeader() const { return headerH; }
    // The header with its keys and values stripped of surrounding blanks ("# Version: x" has
    // one after the colon), as the firmware identity is read from it.
    wxStringToStringHashMap getTrimmedHeader() const;
    const wxString& getFirmwareVersion() const { return version; }
    const wxString& getName() const { return name; }
    const TableMap& getConvertedTables() const { return convertedTableH; }
    const SymbolMap& getConvertedSymbols() const { return convertedSymbolH; }
    // At most 229 scalar lines read: only part of a configuration.
    bool isPartial() const { return configLineCount < 230; }

    // The first call for a name fixes its place and line; later ones change its value.
    void setScalar(const wxString& scalarName, int32_t value, int lineIndex);
    bool getScalar(const wxString& scalarName, int32_t& value) const;
    bool hasScalar(const wxString& scalarName) const { return scalarValueH.count(scalarName) != 0; }
    void removeScalar(const wxString& scalarName);
    void removeScalars(const FirmwareConfigData& other);
    // Also for a name this configuration never held: the comparison then knows it was meant.
    void filterScalar(const wxString& scalarName);
    // The filter's scalar names; its tables are ignored.
    void filterScalars(const FirmwareConfigData& filter);
    bool isFiltered(const wxString& scalarName) const { return filteredScalarH.count(scalarName) != 0; }

    // Null when there is no such table; the object keeps it.
    const ByteTable* getTable(const wxString& tableName) const;
    // A name already held keeps its first table. Cell k is byte k of the bytes; cells the
    // bytes do not reach stay 0, bytes beyond the (clamped) table are dropped.
    void addTable(const wxString& tableName, const std::vector<unsigned char>& bytes, unsigned rows,
                  unsigned columns);
    void addTable(const wxString& tableName, const ByteTable& table);
    // Makes the table on its first row, as wide as that row (1 to 32 cells). The row count
    // grows to cover the row and never shrinks, so an out-of-order row loses no rows; each
    // cell is the hexadecimal number of its first two characters (a cell that is not one is
    // logged and stored as 0); cells and rows beyond the table are dropped.
    void addTableRow(const wxString& tableName, int row, const wxArrayString& cells);
    // The same with each cell read as a decimal number (leading blanks skipped, up to the
    // first non-digit) and cut to 8 bits.
    void addTableRowDecimal(const wxString& tableName, int row, const wxArrayString& cells);
    void removeTable(const wxString& tableName);

    // Whether the main tables are 12 x 12; also when there is no "j" table to tell.
    bool is12x12() const;
    bool isHighBoost() const;
    const std::map<wxString, bool>& getFirmwareOptions();

    // A copy of the symbol and of the matrix under the symbol's name, replacing an earlier one.
    void setConvertedTable(const Symbol& symbol, const ByteTable& matrix);
    const ByteTable* getConvertedTable(const wxString& tableName) const;
    void setXBinName(const wxString& tableName, const wxString& binName);
    void setYBinName(const wxString& tableName, const wxString& binName);
    wxString getXBinName(const wxString& tableName) const;
    wxString getYBinName(const wxString& tableName) const;

    // Every scalar under its name and every table cell as name[k], k row-major.
    void fillVariables(VariableDataDH& variables) const;

    // With a markup line end ("<br>") the names are HTML-escaped, so a file's key names show
    // as text in the HTML views.
    wxString getScalarsInfo(const wxString& lineEnd, const wxString& indent) const;
    wxString getScalarsInfo() const { return getScalarsInfo("\n", "\t"); }
    wxString getScalarsInfoHtml() const { return getScalarsInfo("<br>", "&nbsp;&nbsp;&nbsp;&nbsp;"); }
    wxString getTablesInfo(const wxString& lineEnd, const wxString& indent) const;
    wxString getTablesInfo() const { return getTablesInfo("\n", "\t"); }
    wxString getTablesInfoHtml() const { return getTablesInfo("<br>", "&nbsp;&nbsp;&nbsp;&nbsp;"); }
    void getTableSizes(wxArrayString& lines) const;
    // Written whole through a temporary file or not at all; false (and logged) when not.
    bool saveScalarsToFile(const wxString& path) const;
    bool saveTablesToFile(const wxString& path) const;

    // This configuration is the reference, the other the candidate; neither changes.
    std::unique_ptr<FirmwareConfigDiff> compare(const FirmwareConfigData& other) const;
    // This configuration against the description's symbols by name.
    std::unique_ptr<FirmwareConfigDiff> checkSymbols(const SymbolTable& symbols) const;

    // Leading blanks skipped, an optional sign, digits up to the first other character;
    // no digits give 0.
    static long readDecimal(const wxString& text);

    // Scalar lines the text reader stored, repeated names included.
    int32_t configLineCount = 0;
    std::map<wxString, wxString> headerH;
    // Whole values as written (up to eight hex digits); writers of the ECU take the low byte.
    std::map<wxString, int32_t> scalarValueH;
    std::map<wxString, int32_t> scalarLineH;
    wxArrayString scalarNames;
    wxArrayString tableNames;
    // "ECU" for the copy of the ECU's image, empty for files.
    wxString name;
    std::map<wxString, bool> firmwareOptionH;
    TableMap tableValueH;
    wxString version;
    TableMap convertedTableH;
    std::map<wxString, wxString> xBinNameH;
    std::map<wxString, wxString> yBinNameH;
    SymbolMap convertedSymbolH;
    std::set<wxString> filteredScalarH;

private:
    // The table of a row about to be written, made and grown as addTableRow describes; null
    // for a negative row.
    ByteTable* tableForRow(const wxString& tableName, int row, size_t columns);
    void storeTable(const wxString& tableName, std::unique_ptr<ByteTable> table);
};
