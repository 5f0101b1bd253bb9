#pragma once

#include <wx/string.h>

class STDataMgrBase;
class Symbol;
class SymbolMgr;

// Curve values from a configuration or MSQ file into the working image. A scratch image over
// the description's symbols is seeded with the curve's present values, the file is loaded over
// it, and the curve's cells are written back: what the file does not hold keeps its value, and
// nothing is committed. The x bins are left out when there are none (a made-up axis) and when
// they are the shared "rpmBinsSpark".
class CurveFileImport
{
public:
    // Whether the loader read the file; the cells are written back in either case.
    static bool apply(const wxString& path, SymbolMgr& symbols, STDataMgrBase& manager, const Symbol* ySymbol,
                      int yCount, const Symbol* xSymbol, int xCount);
    static bool importsXBins(const Symbol* xSymbol);

private:
    CurveFileImport() = delete;
};
