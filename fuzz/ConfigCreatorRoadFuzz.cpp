// Reads arbitrary bytes as a rule file and a configuration text (split at the first NUL)
// and runs them along the creator's road without its windows: the symbol check, the
// replacement of missing keys, a filter, and the validation of what would be loaded.
#include "foundation/config/Symbol.h"
#include "foundation/config/SymbolTable.h"
#include "formats/description/ConfigCriteriaData.h"
#include "formats/filereaders/FirmwareConfigParser.h"
#include "formats/description/MTConfigData.h"
#include "formats/expressions/VariableDataDH.h"
#include "formats/filereaders/FirmwareConfigData.h"
#include "formats/filereaders/FirmwareConfigDiff.h"
#include "ecudata/staticdata/ConfigReplacerMgr.h"
#include "ecudata/staticdata/ConfigValidatorMgr.h"

#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace
{
wxString g_rulesPath;
wxString g_configPath;
SymbolTable* g_symbols = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    initQuietFuzzEnvironment();
    g_rulesPath = fuzzTempPath("ConfigCriteria.xml");
    g_configPath = fuzzTempPath("upload.quorcfg");
    // The firmware's settings: a few scalars and one table.
    g_symbols = new SymbolTable;
    for (const char* name : {"a", "b", "c", "prohibit_config", "prohibit_h", "prohibit_l"})
        (*g_symbols)[name] = Symbol::newConstant(name, 5, static_cast<int>(g_symbols->size()));
    (*g_symbols)["t"] = Symbol::newArray("t", 4, 3, 9, 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const void* nul = std::memchr(data, 0, size);
    const size_t split = nul ? static_cast<size_t>(static_cast<const uint8_t*>(nul) - data) : size;
    if (!writeFuzzInput(g_rulesPath, data, split))
        return 0;
    const size_t rest = split < size ? split + 1 : size;
    if (!writeFuzzInput(g_configPath, data + rest, size - rest))
        return 0;

    ConfigCriteriaData rules;
    rules.loadFile(g_rulesPath);
    FirmwareConfigData config{wxString()};
    FirmwareConfigParser(config).parseFile(g_configPath, true);

    std::unique_ptr<FirmwareConfigDiff> check = config.checkSymbols(*g_symbols);
    fuzzCheck(check != nullptr);
    wxArrayString missing = check->missingScalars;
    ConfigReplacerMgr replacer(&rules);
    replacer.show(config, *check, missing);
    fuzzCheck(missing.size() <= check->missingScalars.size());
    // Every filled key holds a byte.
    for (const wxString& key : check->missingScalars)
    {
        if (missing.Index(key) != wxNOT_FOUND)
            continue;
        int32_t value = -1;
        fuzzCheck(config.getScalar(key, value) && value >= 0 && value <= 255);
    }

    // The file filtered by itself keeps no scalar and loses no table.
    FirmwareConfigData copy{wxString()};
    FirmwareConfigParser(copy).parseFile(g_configPath, true);
    const size_t tables = copy.tableNames.size();
    copy.filterScalars(copy);
    fuzzCheck(tables == copy.tableNames.size());

    VariableDataDH snapshot;
    config.fillVariables(snapshot);
    MTConfigData description;
    ConfigValidatorMgr validator(&rules, &description);
    validator.show(snapshot);
    fuzzCheck(validator.getPassedCount() >= 0 && validator.getWarningCount() >= 0 && validator.getErrorCount() >= 0);
    const int state = validator.getButtonState();
    fuzzCheck(state >= 1 && state <= 5);
    return 0;
}
