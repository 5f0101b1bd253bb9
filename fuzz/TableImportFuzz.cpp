// A file of any bytes imported into a table editor's table, both ways: over axes of the
// table's own (cells and axes taken as the file has them) and over shared axes (the file's
// cells re-sampled onto the shown axes). The first byte chooses: even, the rest is a
// configuration text; odd, an MSQ file. Nothing handed back may be larger than a table holds,
// re-sampled cells have the shown axes' shape, and a second read gives the same result.
#include "foundation/common/DirHelper.h"
#include "foundation/common/QuorContext.h"
#include "foundation/common/QuorContextHelper.h"
#include "foundation/common/QuorMatrix.h"
#include "foundation/config/FirmwareInfo.h"
#include "tuning/tables/TableFileImport.h"

#include "FuzzSupport.h"

#include <wx/filename.h>

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace
{
// An 8 x 8 table over axes of its own, one over the shared axes, as the description's aliases
// name them.
const char kTableImportIni[] = "[Constants]\n"
                               "page = 1\n"
                               "ownRpm = array, U08, 0, [8], \"rpm\", 100, 0, 0, 25500, 0\n"
                               "ownLoad = array, U08, 8, [8], \"kPa\", 1, 0, 0, 255, 0\n"
                               "rpm = array, U08, 16, [8], \"rpm\", 100, 0, 0, 25500, 0\n"
                               "load = array, U08, 24, [8], \"kPa\", 1, 0, 0, 255, 0\n"
                               "fuel = array, U08, 32, [8x8], \"%\", 0.5, 0, 0, 255, 1\n"
                               "spark = array, U08, 96, [8x8], \"deg\", 1, -10, -10, 245, 0\n"
                               "[SymbolAlias]\n"
                               "fuel = j\n"
                               "ownRpm = j_r\n"
                               "ownLoad = j_k\n"
                               "spark = n\n"
                               "rpm = r\n"
                               "load = k\n";

wxString g_text;
wxString g_msq;
QuorMatrix<double> g_shownRows(1, 8, 0.0);
QuorMatrix<double> g_shownColumns(1, 8, 0.0);

bool sameMatrix(const QuorMatrix<double>* a, const QuorMatrix<double>* b)
{
    if (a == nullptr || b == nullptr)
        return a == b;
    if (a->getRows() != b->getRows() || a->getColumns() != b->getColumns())
        return false;
    for (unsigned i = 0; i < a->getCount(); ++i)
    {
        const double x = a->getValue(i);
        const double y = b->getValue(i);
        if (!(x == y || (std::isnan(x) && std::isnan(y))))
            return false;
    }
    return true;
}

bool sameImport(const TableFileImport& a, const TableFileImport& b)
{
    return a.read == b.read && sameMatrix(a.cells.get(), b.cells.get()) && sameMatrix(a.rows.get(), b.rows.get()) &&
           sameMatrix(a.columns.get(), b.columns.get());
}

bool fits(const QuorMatrix<double>* m)
{
    return m == nullptr || (m->getRows() <= QuorMatrix<double>::kMaxCount &&
                            m->getColumns() <= QuorMatrix<double>::kMaxCount);
}

void importBothWays(const wxString& path)
{
    const auto own = [&] { return TableFileImport::readFile(path, "j", "j_k", "j_r", &g_shownRows, &g_shownColumns); };
    const auto shared = [&] { return TableFileImport::readFile(path, "n", "k", "r", &g_shownRows, &g_shownColumns); };
    const TableFileImport direct = own();
    fuzzCheck(fits(direct.cells.get()) && fits(direct.rows.get()) && fits(direct.columns.get()));

    const TableFileImport resampled = shared();
    fuzzCheck(!resampled.rows && !resampled.columns);
    if (resampled.cells)
        fuzzCheck(resampled.cells->getRows() == g_shownRows.getCount() &&
                  resampled.cells->getColumns() == g_shownColumns.getCount());
    fuzzCheck(sameImport(resampled, shared()));
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    initQuietFuzzEnvironment();
    QuorContext::createInstance();
    const wxString root = fuzzTempPath("tree");
    DirHelper::makePath(root);
    DirHelper::init(root);
    const wxString ini = DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "quorTune-k5-1.2.3.ini";
    DirHelper::makePath(wxFileName(ini).GetPath());
    writeFuzzInput(ini, reinterpret_cast<const uint8_t*>(kTableImportIni), sizeof kTableImportIni - 1);
    // The connected ECU's firmware: without it an MSQ file has no description to be read for.
    auto* target = new FirmwareInfo;
    target->setVersionString("1.2.3");
    target->setSerialNumber("v1.2_0042");
    QuorContextHelper::setObject("FirmwareInfo", target);
    g_text = fuzzTempPath("import.quorcfg");
    g_msq = fuzzTempPath("import.msq");
    for (unsigned i = 0; i < 8; ++i)
    {
        g_shownRows.setValue(i, 20.0 + 15 * i);
        g_shownColumns.setValue(i, 800.0 + 900 * i);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // Each read parses the description again: one file kind a run keeps the runs short.
    const wxString& path = (data[0] & 1) == 0 ? g_text : g_msq;
    if (writeFuzzInput(path, data + 1, size - 1))
        importBothWays(path);
    return 0;
}
