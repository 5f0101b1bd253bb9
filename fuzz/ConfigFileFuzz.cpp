#include "foundation/common/DirHelper.h"
#include "foundation/config/FirmwareInfo.h"
#include "foundation/config/RawLogHelper.h"
#include "foundation/config/SymbolTable.h"
#include "formats/filereaders/FirmwareConfigParser.h"
#include "formats/filereaders/FirmwareConfigData.h"
#include "formats/filereaders/FirmwareConfigDiff.h"

#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include <wx/filename.h>

namespace
{
wxString g_path;

// The header of a file about to be opened names its firmware's description: whatever the
// version text, the description found lies in one of the two description folders.
void checkDescriptionLookup(const FirmwareConfigData& header)
{
    FirmwareInfo identity;
    RawLogHelper::setFirmwareInfo(identity, header.getTrimmedHeader());
    const wxString found = identity.getHeaderFile();
    if (found.empty())
        return;
    if (!found.StartsWith(DirHelper::getDir(DirHelper::DIR_PROJECTS, true)) &&
        !found.StartsWith(DirHelper::getDir(DirHelper::DIR_FW_DESC, true)))
        __builtin_trap();
    // Dots inside a name ("1..3") stay in its folder; only a separator or a name that is
    // all dots could step out.
    const wxString version = identity.getVersionString();
    if (version.empty() || version.Contains("/") || version.Contains("\\") || version == "." || version == "..")
        __builtin_trap();
}

void checkTarget(const FirmwareConfigData& data)
{
    if (data.scalarNames.size() != data.scalarValueH.size() || data.scalarLineH.size() != data.scalarValueH.size())
        __builtin_trap();
    if (data.configLineCount < static_cast<int>(data.scalarValueH.size()))
        __builtin_trap();
    if (data.tableNames.size() != data.tableValueH.size())
        __builtin_trap();
    for (const auto& entry : data.tableValueH)
    {
        const FirmwareConfigData::ByteTable& table = *entry.second;
        if (table.getRows() < 1 || table.getRows() > 32 || table.getColumns() < 1 || table.getColumns() > 32)
            __builtin_trap();
    }
    // A configuration equals itself, and against no symbols every name is extra.
    if (!data.compare(data)->isEmpty())
        __builtin_trap();
    const std::unique_ptr<FirmwareConfigDiff> unknown = data.checkSymbols(SymbolTable());
    if (unknown->extraScalars.size() != data.scalarNames.size() || unknown->extraTables.size() != data.tableNames.size())
        __builtin_trap();
    if (data.getTablesInfoHtml().Contains("<script") || data.getScalarsInfoHtml().Contains("<script") ||
        unknown->getDetailsHtml().Contains("<script"))
        __builtin_trap();
}

// The check made before a file is opened: a verdict with its reason, the same from the file
// as from its bytes, a file over the limit refused unread, and a file it takes one from which
// the reader takes values.
void checkVerdict(const uint8_t* data, size_t size, const FirmwareConfigData& whole)
{
    // Small, so that inputs of the fuzzer's lengths reach the size limit too.
    const size_t limit = 2048;
    wxString problem;
    const bool taken = FirmwareConfigParser::checkText(std::string(reinterpret_cast<const char*>(data), size), problem);
    if (taken != problem.empty())
        __builtin_trap();
    wxString fileProblem;
    const bool fileTaken = FirmwareConfigParser::checkFile(g_path, fileProblem, limit);
    if (size <= limit ? (fileTaken != taken || fileProblem != problem)
                      : (fileTaken || !fileProblem.StartsWith("The file is too large")))
        __builtin_trap();
    if (taken && whole.scalarValueH.empty() && whole.tableValueH.empty())
        __builtin_trap();
}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    initFuzzEnvironment();
    g_path = fuzzTempPath("input.quorcfg");
    // One installed description, so that a matching version is found.
    DirHelper::init(fuzzTempPath("tree"));
    const wxString description = DirHelper::getDir(DirHelper::DIR_FW_DESC, true) + "firmware_1.2.31/global.h";
    DirHelper::makePath(wxFileName(description).GetPath());
    writeFuzzInput(description, reinterpret_cast<const uint8_t*>("#define X 1\n"), 12);
    return 0;
}

// The input is a whole configuration text file, read whole and by its header alone; what was
// read is compared with itself and listed as text and HTML, and the check before opening it
// agrees with what was read.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!writeFuzzInput(g_path, data, size))
        return 0;

    FirmwareConfigData whole;
    FirmwareConfigParser reader(whole);
    reader.parseFile(g_path, true);
    checkTarget(whole);
    checkVerdict(data, size, whole);

    FirmwareConfigData header;
    FirmwareConfigParser headerReader(header);
    headerReader.parseHeaderOnly(g_path);
    checkTarget(header);
    if (header.scalarValueH.size() > 1 || header.headerH.size() > whole.headerH.size())
        __builtin_trap();
    checkDescriptionLookup(header);
    return 0;
}
