// A file of any bytes imported into a curve's cells, as the curve editor's Import does: the
// first byte chooses a configuration text (even) or an MSQ file (odd). The ECU mirror never
// changes, the shared "rpmBinsSpark" bins never change, no cell becomes a NaN, and importing
// the same file again changes nothing more.
#include "foundation/common/DirHelper.h"
#include "foundation/common/QuorContext.h"
#include "foundation/common/QuorContextHelper.h"
#include "foundation/config/FirmwareInfo.h"
#include "foundation/config/Symbol.h"
#include "tuning/curves/CurveFileImport.h"
#include "formats/description/K5iniParser.h"
#include "formats/description/MTConfigData.h"
#include "ecudata/staticdata/STDataMgrFacade.h"
#include "ecudata/staticdata/STDataModelSerial.h"

#include "FuzzSupport.h"

#include <wx/filename.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace
{
// The arrays lie back to back on one page: cltBins at bytes 0 to 7, warmup at 8 to 15,
// rpmBinsSpark at 16 to 21 and sparkAdvance at 22 to 27. The names and lengths must stay in step
// with reset() and importTwice(), which look the symbols up without a null check and pass the
// lengths 8 and 6 as literals.
const char kCurveImportIni[] = "[Constants]\n"
                               "page = 1\n"
                               "cltBins = array, U08, 0, [8], \"C\", 1, -40, -40, 150, 0\n"
                               "warmup = array, U08, 8, [8], \"%\", 1, 0, 100, 250, 0\n"
                               "rpmBinsSpark = array, U08, 16, [6], \"rpm\", 100, 0, 0, 25500, 0\n"
                               "sparkAdvance = array, U08, 22, [6], \"deg\", 0.5, -10, -10, 60, 1\n"
                               "[SymbolAlias]\n"
                               "cltBins = t\n"
                               "warmup = w\n"
                               "rpmBinsSpark = s_r\n"
                               "sparkAdvance = s\n";

// The models are built from the description's symbol table and the manager is given plain pointers
// to them, so all four are kept together.
struct CurveImage
{
    MTConfigData description;
    std::unique_ptr<STDataModelSerial> working;
    std::unique_ptr<STDataModelSerial> mirror;
    STDataMgrFacade manager;
};

// Built once at start-up and reused for every input; reset() takes the place of a new image.
CurveImage* g_image = nullptr;
wxString g_text;
wxString g_msq;

// A snapshot by value for exact comparison. A NaN cell would make two snapshots differ even if
// nothing had changed, since NaN is not equal to itself.
std::vector<double> cells(STDataModelBase& model, const Symbol& symbol)
{
    std::vector<double> out;
    for (int i = 0; i < symbol.m_shape[0]; ++i)
        out.push_back(model.getCellValue(symbol, 0, i));
    return out;
}

void reset(CurveImage& image)
{
    const char* names[] = {"cltBins", "warmup", "rpmBinsSpark", "sparkAdvance"};
    for (const char* name : names)
    {
        const Symbol& symbol = *image.description.getSymbol(name);
        for (int i = 0; i < symbol.m_shape[0]; ++i)
        {
            // Each cell steps up by a tenth of the symbol's range. With bounds of -40 and 150,
            // cell 0 gets -40 and cell 7 gets -40 + 190 * 7 / 10 = 93, so even the longest array
            // stays inside its range.
            const double v = symbol.m_lo + (symbol.m_hi - symbol.m_lo) * i / 10.0;
            image.working->setCellValue(symbol, 0, i, v);
            image.mirror->setCellValue(symbol, 0, i, v);
        }
    }
}

void importTwice(const wxString& path)
{
    CurveImage& image = *g_image;
    // Cells changed by the previous input must not carry over, or a failure would depend on the
    // order of inputs.
    reset(image);
    const Symbol& clt = *image.description.getSymbol("cltBins");
    const Symbol& warmup = *image.description.getSymbol("warmup");
    const Symbol& sparkBins = *image.description.getSymbol("rpmBinsSpark");
    const Symbol& spark = *image.description.getSymbol("sparkAdvance");
    const std::vector<double> mirrorBefore = cells(*image.mirror, warmup);
    const std::vector<double> sparkBinsBefore = cells(*image.working, sparkBins);
    SymbolMgr& symbols = image.description.getSymbolMgr();

    CurveFileImport::apply(path, symbols, image.manager, &warmup, 8, &clt, 8);
    CurveFileImport::apply(path, symbols, image.manager, &spark, 6, &sparkBins, 6);
    fuzzCheck(cells(*image.mirror, warmup) == mirrorBefore);
    fuzzCheck(cells(*image.working, sparkBins) == sparkBinsBefore);
    // Taken after both imports, so the repeat below is compared with the state they left.
    const std::vector<double> first = cells(*image.working, warmup);
    for (double v : first)
        fuzzCheck(!std::isnan(v));

    // There is no reset before this import: it starts from the cells already imported, and any
    // further change to warmup fails the check.
    CurveFileImport::apply(path, symbols, image.manager, &warmup, 8, &clt, 8);
    fuzzCheck(cells(*image.working, warmup) == first);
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
    // The size less one leaves the string's closing zero byte out of the file.
    writeFuzzInput(ini, reinterpret_cast<const uint8_t*>(kCurveImportIni), sizeof kCurveImportIni - 1);
    // The connected ECU's firmware: without it an MSQ file has no description to be read for.
    auto* target = new FirmwareInfo;
    target->setVersionString("1.2.3");
    target->setSerialNumber("v1.2_0042");
    QuorContextHelper::setObject("FirmwareInfo", target);

    g_image = new CurveImage;
    K5iniParser reader(&g_image->description, nullptr);
    // The parse has to come before the models are made, as they are constructed from the symbols
    // it fills in.
    reader.parseFile(ini, true);
    const SymbolTable& table = g_image->description.getSymbolMgr().getSymbols();
    g_image->working = std::make_unique<STDataModelSerial>(table, nullptr);
    g_image->mirror = std::make_unique<STDataModelSerial>(table, nullptr);
    g_image->manager.setWorkingModel(g_image->working.get());
    g_image->manager.setEcuModel(g_image->mirror.get());
    g_image->manager.setOnline(false);
    g_text = fuzzTempPath("import.quorcfg");
    g_msq = fuzzTempPath("import.msq");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const wxString& path = (data[0] & 1) == 0 ? g_text : g_msq;
    // A one-byte input gives an empty file. If the write fails nothing is imported, so an earlier
    // input's file is not taken for this one.
    if (writeFuzzInput(path, data + 1, size - 1))
        importTwice(path);
    return 0;
}
