#include "tools/configtransfer/FirmwareConfigCreator.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/Logger.h"
#include "foundation/common/UserLog.h"
#include "foundation/config/FirmwareInfo.h"
#include "foundation/config/Symbol.h"
#include "formats/description/ConfigCriteriaData.h"
#include "formats/filereaders/FirmwareConfigParser.h"
#include "formats/description/MTConfigData.h"
#include "formats/description/MTConfigHelper.h"
#include "ecu/eculink/ECUInfo.h"
#include "formats/expressions/VariableDataDH.h"
#include "formats/filereaders/FirmwareConfigDiff.h"
#include "shell/gui/QuorMsgListCtrl.h"
#include "ecudata/staticdata/ConfigReplacerMgr.h"
#include "ecudata/staticdata/ConfigValidatorMgr.h"
#include "ecudata/staticdata/FirmwareConfigLoader.h"
#include "ecudata/staticdata/MenuLinkHelper.h"
#include "ecudata/staticdata/STDataIOQuorCfg.h"

#include <wx/filefn.h>
#include <wx/msgdlg.h>

namespace
{
const char* const kProtectionKeys[] = {"prohibit_config", "prohibit_h", "prohibit_l"};

wxString defaultConfigsDir()
{
    return DirHelper::getDir(DirHelper::DIR_DEFAULT_FW_CONFIGS, true);
}

void report(const wxString& text)
{
    Logger::logMessage(0, "%s", "FirmwareConfigCreator::loadDefaultConfig() " + text);
    UserLog::log(UserLog::KIND_ERROR, text);
}
} // namespace

FirmwareConfigCreator::FirmwareConfigCreator(UserDialogManager* dialogs, FirmwareInfo* device)
    : m_deviceData("ECU"),
      m_image(std::make_unique<STDataModelSerial>(m_imageSymbols, nullptr)),
      m_device(device),
      m_dialogs(dialogs),
      m_loader(std::make_unique<FirmwareConfigLoader>())
{
}

FirmwareConfigCreator::~FirmwareConfigCreator()
{
    m_image.reset();
    for (auto& entry : m_imageSymbols)
        delete entry.second;
}

void FirmwareConfigCreator::reset()
{
    // The run it belongs to is over.
    showMessages();
    for (auto& entry : m_imageSymbols)
        delete entry.second;
    m_imageSymbols.clear();
    m_loader->getFirmwareConfigData().clear();
    m_deviceData.clear();
    m_image->reset();
    m_diff.clear();
    m_tableSizes.clear();
    m_report.clear();
    m_defaultConfigLoaded = false;
    m_calibrationsWritten = false;
}

const SymbolTable& FirmwareConfigCreator::getDeviceSymbols() const
{
    return m_loader->getSymbolMap();
}

bool FirmwareConfigCreator::isHeaderMissing() const
{
    return m_loader->isHeaderMissing();
}

const wxString& FirmwareConfigCreator::getRefusal() const
{
    return m_loader->getRefusal();
}

FirmwareConfigData& FirmwareConfigCreator::getLoadedConfig()
{
    return m_loader->getFirmwareConfigData();
}

FirmwareConfigDiff FirmwareConfigCreator::getDiff() const
{
    return m_diff;
}

FirmwareInfo FirmwareConfigCreator::getFirmwareInfo() const
{
    return m_loader->getFirmwareInfo();
}

bool FirmwareConfigCreator::parse(const wxArrayString& files)
{
    if (m_device)
        m_loader->setDestinationFwInfo(m_device);
    return m_loader->parse(files);
}

bool FirmwareConfigCreator::create(const wxArrayString& files, Purpose purpose)
{
    m_purpose = purpose;
    if (!parse(files))
        return false;
    switch (m_device ? m_device->getDevice() : -1)
    {
    case ECUInfo::DEVICE_K5:
        return validateK5Config();
    case ECUInfo::DEVICE_ORBEL:
        return validateOrbelConfig();
    default:
        return false;
    }
}

std::unique_ptr<FirmwareConfigDiff> FirmwareConfigCreator::beginRoad()
{
    FirmwareConfigData& config = getLoadedConfig();
    std::unique_ptr<FirmwareConfigDiff> check = config.checkSymbols(m_loader->getSymbolMap());
    m_diff = *check;
    return check;
}

QuorMsgListCtrl* FirmwareConfigCreator::showReplacements(ConfigCriteriaData& rules, const FirmwareConfigDiff& check,
                                                        wxArrayString& missing)
{
    MTConfigData* description = MTConfigData::getGlobal();
    if (description)
        for (const wxString& name : m_diff.missingScalars)
            m_report += MenuLinkHelper::show(*description, name);
    // Shown once the operation's boxes are answered: a window that comes up with them
    // (a window manager maps a new frame late) covered the modal box the user has to answer.
    showMessages();
    auto* window = new QuorMsgListCtrl(m_dialogs, nullptr, wxID_ANY, "Quor Messages");
    m_messages = window;
    ConfigReplacerMgr replacer(&rules);
    replacer.addViewer(window);
    replacer.show(getLoadedConfig(), check, missing);
    return window;
}

void FirmwareConfigCreator::validate(ConfigCriteriaData& rules, QuorMsgListCtrl* window)
{
    // What will be loaded, not what the file said: replacements, filters, defaults and
    // safety keys included.
    VariableDataDH snapshot;
    fillVariables(snapshot, getLoadedConfig());
    ConfigValidatorMgr validator(&rules, MTConfigData::getGlobal());
    validator.addViewer(window);
    validator.show(snapshot);
}

void FirmwareConfigCreator::dropProtectionKeys()
{
    FirmwareConfigData& config = getLoadedConfig();
    for (const char* key : kProtectionKeys)
    {
        if (!config.hasScalar(key))
            continue;
        Logger::logMessage(0, "%s", wxString("FirmwareConfigCreator::dropProtectionKeys() not the device's file: ") + key);
        config.removeScalar(key);
    }
}

bool FirmwareConfigCreator::validateK5Config()
{
    ConfigCriteriaData rules;
    rules.load("ConfigCriteria.xml");
    std::unique_ptr<FirmwareConfigDiff> check = beginRoad();
    FirmwareConfigData& config = getLoadedConfig();
    config.getTableSizes(m_tableSizes);
    const bool result = check->getSummary().empty();
    wxArrayString missing = m_diff.missingScalars;
    QuorMsgListCtrl* window = showReplacements(rules, *check, missing);

    const wxString k5Filter = defaultConfigsDir() + "k5_configfilter.quorcfg";
    Logger::logMessage(0, "%s", "FirmwareConfigCreator::validateK5Config() filter file: " + k5Filter);
    filter(k5Filter);

    // Calibration and protection keys only from a file proven to be this device's own,
    // partial files included.
    m_calibrationsWritten = !m_loader->isAlienConfig();
    if (!m_calibrationsWritten)
    {
        const wxString calibrations = defaultConfigsDir() + "calibrations.quorcfg";
        Logger::logMessage(0, "%s", "FirmwareConfigCreator::validateK5Config() calibrations file: " + calibrations);
        filter(calibrations);
        dropProtectionKeys();
    }

    if (isPartial())
    {
        Logger::logMessage(0, "FirmwareConfigCreator::validateK5Config() cfg is PARTIAL!");
        UserLog::log(UserLog::KIND_ERROR, "Detected: partial config!");
    }
    else
    {
        Logger::logMessage(0, "FirmwareConfigCreator::validateK5Config() cfg is FULL!");
        UserLog::log(UserLog::KIND_ERROR, "Detected: full config!");
        loadDefaultConfig(missing, m_diff.missingTables);
        if (m_purpose == FOR_UPLOAD)
            safetyConfigSetup();
        else
            leaveOutSafetyKeys();
    }
    validate(rules, window);
    return result;
}

bool FirmwareConfigCreator::validateOrbelConfig()
{
    ConfigCriteriaData rules;
    rules.load("Orbel-ConfigCriteria.xml");
    std::unique_ptr<FirmwareConfigDiff> check = beginRoad();
    wxArrayString missing = m_diff.missingScalars;
    QuorMsgListCtrl* window = showReplacements(rules, *check, missing);
    loadDefaultConfig(missing, m_diff.missingTables);
    validate(rules, window);
    return true;
}

bool FirmwareConfigCreator::isPartial() const
{
    // The lines read against the count of the firmware's own settings: the fixed count of 230
    // called every complete file of a firmware with fewer settings partial.
    int described = 0;
    for (const auto& entry : getDeviceSymbols())
        if (entry.second != nullptr && entry.second->getTypeName() == "SCALAR")
            ++described;
    return described == 0 || m_loader->getFirmwareConfigData().getConfigLineCount() < described;
}

void FirmwareConfigCreator::showMessages()
{
    // The run is over and the user goes on where they were: a window that came forward now,
    // late as a window manager maps it, took the next click on the main window's menu bar.
    if (m_messages)
        m_messages->showQuietly();
}

void FirmwareConfigCreator::filter(const wxString& path)
{
    if (!wxFileExists(path))
    {
        Logger::logMessage(0, "%s", "FirmwareConfigCreator::filter file NOT FOUND: " + path);
        return;
    }
    Logger::logMessage(0, "%s", "FirmwareConfigCreator::filter file: " + path);
    FirmwareConfigData keys{wxString()};
    FirmwareConfigParser parser(keys);
    parser.parseFile(path, true);
    getLoadedConfig().filterScalars(keys);
}

void FirmwareConfigCreator::loadDefaultConfig(const wxArrayString& missingScalars, const wxArrayString& missingTables)
{
    if (missingScalars.empty() && missingTables.empty())
        return;
    const wxString path = MTConfigHelper::getDefaultConfigFile();
    if (path.empty())
    {
        Logger::logMessage(0, "FirmwareConfigCreator::loadDefaultConfig() default config NOT FOUND!");
        return;
    }
    Logger::logMessage(0, "%s", "FirmwareConfigCreator::loadDefaultConfig() File: " + path);
    const int count = static_cast<int>(missingTables.size() + missingScalars.size());
    const int answer = wxMessageBox(
        wxString::Format("%d missing symbols have been found.\nUse default config to load missing symbols?", count),
        "Config upload", wxYES_NO, nullptr);
    // Only an explicit Yes loads the defaults; closing the box declines.
    m_defaultConfigLoaded = answer == wxYES;
    if (!m_defaultConfigLoaded)
        return;
    Logger::logMessage(0, "%s", "FirmwareConfigCreator::loadDefaultConfig() defaultConfigFile found: " + path);
    UserLog::log(UserLog::KIND_ERROR, "Default config file: " + path);

    FirmwareConfigData defaults{wxString()};
    FirmwareConfigParser parser(defaults);
    parser.parseFile(path, true);
    FirmwareConfigData& config = getLoadedConfig();
    for (const wxString& name : missingScalars)
    {
        int32_t value = 0;
        if (!defaults.getScalar(name, value))
            continue;
        config.setScalar(name, value, -1);
        report("Loaded Default key: " + name + wxString::Format(" value: %i", static_cast<int>(value)));
    }
    if (missingTables.empty())
        return;
    Logger::logMessage(0, "FirmwareConfigCreator::loadDefaultConfig() missing tables: %i",
                       static_cast<int>(missingTables.size()));
    for (const wxString& name : missingTables)
    {
        const auto* table = defaults.getTable(name);
        if (table)
        {
            config.addTable(name, *table);
            report("Loaded default table: " + name);
        }
        else
            report("NOT FOUND default table: " + name);
    }
}

void FirmwareConfigCreator::safetyConfigSetup()
{
    FirmwareConfigData& config = getLoadedConfig();
    int32_t prohibit = 0;
    if (!config.getScalar("prohibit_config", prohibit))
        return;
    const int iButton = (prohibit & 0x80) ? 1 : 0;
    Logger::logMessage(0, "FirmwareConfigCreator::safetyConfigSetup() prohibit_conf=%d , isIbutton=%d",
                       static_cast<int>(prohibit), iButton);
    if (iButton)
        return;
    Logger::logMessage(0, "void FirmwareConfigCreator::safetyConfigSetup() in line:%d ", __LINE__);
    uint32_t packed = 0;
    if (m_device)
        m_device->getPackedVersion(packed);
    config.setScalar("prohibit_h", static_cast<int32_t>((packed >> 8) & 0xFF), -1);
    config.setScalar("prohibit_l", static_cast<int32_t>(packed & 0xFF), -1);
}

void FirmwareConfigCreator::leaveOutSafetyKeys()
{
    FirmwareConfigData& config = getLoadedConfig();
    int32_t prohibit = 0;
    if (!config.getScalar("prohibit_config", prohibit) || (prohibit & 0x80))
        return;
    // An upload takes these two from the connected device, not from the file: the file has no
    // value of its own for them to compare, and the device's version put in their place would
    // differ from whatever an earlier upload, or the factory, left in the ECU.
    Logger::logMessage(0, "FirmwareConfigCreator::leaveOutSafetyKeys() prohibit_h and prohibit_l are not compared");
    config.filterScalar("prohibit_h");
    config.filterScalar("prohibit_l");
}

void FirmwareConfigCreator::filterByKeys(const std::set<wxString>& keys, wxArrayString& missing)
{
    FirmwareConfigData& config = getLoadedConfig();
    for (const wxString& name : wxArrayString(config.scalarNames))
        if (!keys.count(name))
            config.removeScalar(name);
    for (const wxString& name : wxArrayString(config.tableNames))
        if (!keys.count(name))
            config.removeTable(name);
    for (const wxString& key : keys)
        if (!config.hasScalar(key) && !config.getTable(key))
            missing.Add(key);
}

bool FirmwareConfigCreator::load()
{
    return m_loader->load(m_image.get());
}

std::unique_ptr<FirmwareConfigDiff> FirmwareConfigCreator::compareWithModel(STDataModelBase& image)
{
    MTConfigData* description = MTConfigData::getGlobal();
    if (description)
        STDataIOQuorCfg(image).fillConfigData(m_deviceData, description->getSymbolMgr(),
                                              description->useRawLambdaTable());
    return m_deviceData.compare(getLoadedConfig());
}

void FirmwareConfigCreator::fillVariables(VariableDataDH& variables, const FirmwareConfigData& config)
{
    config.fillVariables(variables);
}
