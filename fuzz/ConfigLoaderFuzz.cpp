// Reads arbitrary bytes as a firmware C header and a configuration file (text or MSQ, by the
// first byte), then loads the file for that firmware into a configuration image: the load
// repeats byte for byte, and only the description's tables are converted.
#include "foundation/common/DirHelper.h"
#include "foundation/config/FirmwareInfo.h"
#include "foundation/config/Symbol.h"
#include "formats/description/MTConfigData.h"
#include "formats/filereaders/FirmwareConfigData.h"
#include "ecudata/staticdata/FirmwareConfigLoader.h"
#include "ecudata/staticdata/STDataModelSerial.h"

#include "FuzzSupport.h"

#include <wx/arrstr.h>
#include <wx/filename.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace
{
// The three paths are set once at start-up; each input then overwrites the header and one of the
// two configuration files.
wxString g_header;
wxString g_text;
wxString g_msq;
// Built once and shared by all inputs, so a table can only be missing from it if it was not added
// at start-up.
MTConfigData* g_description = nullptr;

void addArray(const char* name, int columns, int rows, int page, int offset)
{
    g_description->addSymbol(Symbol::newArray(name, columns, rows, page, offset));
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    initQuietFuzzEnvironment();
    const wxString root = fuzzTempPath("tree");
    DirHelper::makePath(root);
    DirHelper::init(root);
    // The folder name carries version 1.2.3, the same one the destination firmware is given for
    // each input.
    g_header = DirHelper::getDir(DirHelper::DIR_FW_DESC, true) + "firmware_1.2.3/global.h";
    DirHelper::makePath(wxFileName(g_header).GetPath());
    g_text = fuzzTempPath("input.quorcfg");
    g_msq = fuzzTempPath("input.msq");
    g_description = new MTConfigData;
    // Offsets count one byte per cell: j takes 12 * 12 = 144 bytes, so j_r starts at 144 and j_k
    // at 144 + 12 = 156.
    addArray("j", 12, 12, 5, 0);
    addArray("j_r", 12, 1, 5, 144);
    addArray("j_k", 12, 1, 5, 156);
    addArray("l", 8, 8, 9, 0);
    addArray("l_r", 8, 1, 9, 64);
    addArray("l_k", 8, 1, 9, 72);
    addArray("b", 8, 8, 9, 100);
    addArray("b_r", 8, 1, 9, 164);
    addArray("n", 12, 1, 16, 0);
    addArray("n_r", 12, 1, 16, 12);
    addArray("x1", 5, 5, 16, 40);
    addArray("r", 12, 1, 16, 80);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // An odd first byte selects MSQ, an even one text.
    const bool msq = (data[0] & 1) != 0;
    const uint8_t* rest = data + 1;
    const size_t restSize = size - 1;
    const void* nul = std::memchr(rest, 0, restSize);
    // The first NUL ends the header and belongs to neither part: "ab", NUL, "cd" gives headerSize
    // 2 and fileOffset 3, so the file is "cd". Without a NUL the header takes everything and the
    // file is empty.
    const size_t headerSize = nul ? static_cast<size_t>(static_cast<const uint8_t*>(nul) - rest) : restSize;
    const size_t fileOffset = nul ? headerSize + 1 : restSize;
    const wxString& path = msq ? g_msq : g_text;
    // Both writes must succeed, or the loader would read a file left by an earlier input.
    if (!writeFuzzInput(g_header, rest, headerSize) || !writeFuzzInput(path, rest + fileOffset, restSize - fileOffset))
        return 0;

    FirmwareInfo dest;
    dest.setVersionString("1.2.3");
    dest.setSerialNumber("v1.2_0042");
    FirmwareConfigLoader loader;
    loader.setDestinationFwInfo(&dest);
    loader.setConfigData(g_description);
    wxArrayString paths;
    paths.push_back(path);
    if (!msq)
        (void)FirmwareConfigLoader::checkWholeConfig(path);
    if (!loader.parse(paths))
        return 0;
    loader.isAlienConfig();
    loader.importIniSymbols();

    SymbolTable none;
    // Both images start out equal, so any later difference comes from the loading.
    STDataModelSerial first(none, nullptr);
    STDataModelSerial second(none, nullptr);
    loader.load(&first);
    // The same loader is used again, so state left behind by the first load would show up as a
    // difference.
    loader.load(&second);
    for (int page = 0; page < first.getPageCount(); ++page)
    {
        const uint8_t* a = first.getPage(page);
        const uint8_t* b = second.getPage(page);
        // A page must be absent from both images or from neither; only then are its 512 bytes
        // compared.
        fuzzCheck((a == nullptr) == (b == nullptr));
        if (a && b)
            fuzzCheck(std::memcmp(a, b, 512) == 0);
        fuzzCheck(first.isPageChanged(page) == second.isPageChanged(page));
    }
    const FirmwareConfigData& config = loader.getFirmwareConfigData();
    for (const auto& entry : config.getConvertedTables())
    {
        fuzzCheck(config.getConvertedSymbols().count(entry.first) == 1);
        fuzzCheck(g_description->getSymbol(entry.first) != nullptr);
        // Names with an underscore, such as j_r, are skipped; j or x1 must yield a physical table
        // with as many cells as the converted one.
        if (entry.first.Find('_') == wxNOT_FOUND)
        {
            // The caller owns the returned matrix, hence the unique_ptr.
            const std::unique_ptr<QuorMatrix<double>> physical(loader.getPhysicalTable(entry.first));
            fuzzCheck(physical && physical->getCount() == entry.second->getCount());
        }
    }
    return 0;
}
