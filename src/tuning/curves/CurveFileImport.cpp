/*
 * Copies one curve's cells from a file by way of a temporary image, so other values in the file
 * never reach the manager. The order seed, load, write back is what preserves cells the file
 * lacks.
 */
#include "tuning/curves/CurveFileImport.h"

#include "foundation/config/Symbol.h"
#include "foundation/config/SymbolMgr.h"
#include "formats/description/MTConfigData.h"
#include "ecudata/staticdata/FirmwareConfigLoader.h"
#include "ecudata/staticdata/STDataMgrBase.h"
#include "ecudata/staticdata/STDataModelSerial.h"
#include "tuning/tables/TableFileImport.h"

#include <algorithm>

bool CurveFileImport::importsXBins(const Symbol* xSymbol)
{
    // The null test must come first, as a made-up axis passes no symbol.
    return xSymbol != nullptr && xSymbol->m_name != "rpmBinsSpark";
}

bool CurveFileImport::apply(const wxString& path, SymbolMgr& symbols, STDataMgrBase& manager, const Symbol* ySymbol,
                            int yCount, const Symbol* xSymbol, int xCount)
{
    MTConfigData scratchDescription;
    FirmwareConfigLoader loader;
    const bool read = TableFileImport::parseInto(loader, scratchDescription, path);

    const MTConfigData* global = MTConfigData::getGlobal();
    STDataModelSerial scratch(symbols.getSymbols(), global != nullptr ? &global->m_voruDescriptor : nullptr);
    const bool withX = importsXBins(xSymbol);
    // A missing symbol or negative count gives zero cells, so the loops below never dereference a
    // null symbol.
    const int yCells = ySymbol != nullptr ? std::max(0, yCount) : 0;
    const int xCells = withX ? std::max(0, xCount) : 0;
    for (int i = 0; i < yCells; ++i)
        scratch.setCellValue(*ySymbol, 0, i, double(manager.getValue(*ySymbol, 0, i)));
    for (int i = 0; i < xCells; ++i)
        scratch.setCellValue(*xSymbol, 0, i, double(manager.getValue(*xSymbol, 0, i)));

    // Must follow the seeding, or the present values would overwrite those from the file.
    loader.load(&scratch);

    for (int i = 0; i < yCells; ++i)
        manager.setValue(*ySymbol, 0, i, scratch.getCellValue(ySymbol->m_name, 0, i));
    for (int i = 0; i < xCells; ++i)
        manager.setValue(*xSymbol, 0, i, scratch.getCellValue(*xSymbol, 0, i));
    return read;
}
