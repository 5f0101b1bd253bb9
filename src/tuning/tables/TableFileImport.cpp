/*
 * Fetches one table and its two axes from a configuration file by way of a scratch description.
 * readFile has parseInto fill the scratch, lets the loader calculate the tables, then picks a path
 * by the column alias: cells and axes as the file has them, or only cells re-sampled onto the
 * shown axes. On both paths the cells are mirrored last, for the editor's row order.
 */
#include "tuning/tables/TableFileImport.h"

#include "foundation/common/Logger.h"
#include "foundation/common/QuorContextHelper.h"
#include "foundation/common/TableFunctions.h"
#include "foundation/config/FirmwareInfo.h"
#include "formats/description/MTConfigData.h"
#include "ecudata/staticdata/FirmwareConfigLoader.h"

#include <wx/arrstr.h>

bool TableFileImport::parseInto(FirmwareConfigLoader& loader, MTConfigData& scratch, const wxString& path)
{
    if (auto* target = dynamic_cast<FirmwareInfo*>(QuorContextHelper::getObject("FirmwareInfo")))
    {
        Logger::logMessage(0, "TableEditor::importFromFile() setDestinationFwInfo");
        loader.setDestinationFwInfo(target);
    }
    loader.setConfigData(&scratch);
    wxArrayString paths;
    paths.push_back(path);
    return loader.parse(paths);
}

void TableFileImport::reverseAxis(QuorMatrix<double>& axis)
{
    const unsigned count = axis.getCount();
    // Stops at the middle: of 5 values, 0 and 4, then 1 and 3 change places and 2 stays. With no
    // value or one, nothing moves.
    for (unsigned i = 0; i < count / 2; ++i)
    {
        const double first = axis.getValue(i);
        axis.setValue(i, axis.getValue(count - 1 - i));
        axis.setValue(count - 1 - i, first);
    }
}

TableFileImport TableFileImport::readFile(const wxString& path, const wxString& cellAlias, const wxString& rowAlias,
                                          const wxString& columnAlias, const QuorMatrix<double>* shownRows,
                                          const QuorMatrix<double>* shownColumns)
{
    TableFileImport imported;
    // Declared before the loader, which is given its address, so that it is destroyed after it.
    MTConfigData scratch;
    FirmwareConfigLoader loader;
    // A refused file (unreadable, another device's) must not leave its tables in the image.
    imported.read = parseInto(loader, scratch, path);
    if (!imported.read)
    {
        imported.refusal = loader.getRefusal();
        return imported;
    }
    loader.calculateTables();
    std::unique_ptr<QuorMatrix<double>> cells{loader.getPhysicalTable(cellAlias)};
    std::unique_ptr<QuorMatrix<double>> rows{loader.getPhysicalTable(rowAlias)};
    std::unique_ptr<QuorMatrix<double>> columns{loader.getPhysicalTable(columnAlias)};

    // A column axis of the table's own ("j_r") is in the file with the cells; a shared one
    // ("r") belongs to other tables too, so only the cells come, re-sampled.
    if (columnAlias.Find('_') != wxNOT_FOUND)
    {
        if (cells)
        {
            cells->mirror(0);
            dumpMatrix(*cells);
        }
        // The row axis turns with the cells, or each row would stand beside another row's axis
        // value; the columns keep their order.
        if (rows)
            reverseAxis(*rows);
        imported.cells = std::move(cells);
        imported.rows = std::move(rows);
        imported.columns = std::move(columns);
        return imported;
    }
    // A missing part returns with read true and no matrices, so read alone does not tell that
    // cells arrived.
    if (!cells || !rows || !columns || shownRows == nullptr || shownColumns == nullptr)
        return imported;
    dumpMatrix(*shownRows);
    dumpMatrix(*shownColumns);
    if (!remapTable(*columns, *rows, *shownColumns, *shownRows, *cells))
        return imported;
    // The remap above needs cells and axes all in table order, so the mirroring waits until it is
    // done.
    cells->mirror(0);
    imported.cells = std::move(cells);
    return imported;
}
