#pragma once

#include "foundation/common/QuorMatrix.h"

#include <wx/string.h>

#include <memory>

class FirmwareConfigLoader;
class MTConfigData;

// What a configuration or MSQ file gives one table of the description, read through the
// configuration-file loader for the connected ECU's firmware (when one is registered). The
// matrices are in a table editor control's order: the table's last row first.
class TableFileImport
{
public:
    // False when the file was refused: unreadable, or another device's.
    bool read = false;
    // Why it was refused, when the loader says (a damaged or ill-fitting MSQ file).
    wxString refusal;
    std::unique_ptr<QuorMatrix<double>> cells;
    std::unique_ptr<QuorMatrix<double>> rows;
    std::unique_ptr<QuorMatrix<double>> columns;

    // Reads the file for the symbols of those aliases. A column alias with "_" takes cells and
    // axes as the file has them; any other the file's cells re-sampled onto the shown axes (in
    // table order), and no axis. Writes nothing; a missing part stays null.
    static TableFileImport readFile(const wxString& path, const wxString& cellAlias, const wxString& rowAlias,
                                    const wxString& columnAlias, const QuorMatrix<double>* shownRows,
                                    const QuorMatrix<double>* shownColumns);
    // Reads the file into the scratch description, the loader aimed at the connected ECU's
    // firmware when one is registered. False when the file was refused.
    static bool parseInto(FirmwareConfigLoader& loader, MTConfigData& scratch, const wxString& path);
    // An axis in the other order: the last element first.
    static void reverseAxis(QuorMatrix<double>& axis);
};
