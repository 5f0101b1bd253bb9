#pragma once

#include "foundation/config/SymbolTable.h"
#include "formats/filereaders/FirmwareConfigData.h"
#include "formats/filereaders/FirmwareConfigDiff.h"
#include "ecudata/staticdata/STDataModelSerial.h"

#include <wx/arrstr.h>
#include <wx/string.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <memory>
#include <set>

class ConfigCriteriaData;
class FirmwareConfigLoader;
class FirmwareInfo;
class QuorMsgListCtrl;
class UserDialogManager;
class VariableDataDH;

// Turns configuration files into the configuration that goes to the connected device:
// parsed for the device, completed by rules and from the firmware's default file, filtered,
// given the device's safety keys for an upload, validated, then loaded into an image of its own.
class FirmwareConfigCreator
{
public:
    // Neither is owned.
    FirmwareConfigCreator(UserDialogManager* dialogs, FirmwareInfo* device);
    FirmwareConfigCreator(const FirmwareConfigCreator&) = delete;
    FirmwareConfigCreator& operator=(const FirmwareConfigCreator&) = delete;
    ~FirmwareConfigCreator();

    // What the configuration is made for. A verify compares the file with what the ECU
    // holds, so nothing of the device's own may be written into it: the safety keys an
    // upload would set are left out of the comparison.
    enum Purpose
    {
        FOR_UPLOAD,
        FOR_VERIFY
    };

    void reset();
    // True when the files match the firmware's symbols exactly (before any completion).
    bool create(const wxArrayString& files, Purpose purpose = FOR_UPLOAD);
    bool parse(const wxArrayString& files);
    // Keeps only the named keys; the keys then in neither list go to missing.
    void filterByKeys(const std::set<wxString>& keys, wxArrayString& missing);
    bool load();
    std::unique_ptr<FirmwareConfigDiff> compareWithModel(STDataModelBase& image);
    FirmwareInfo getFirmwareInfo() const;

    bool validateK5Config();
    bool validateOrbelConfig();
    void filter(const wxString& path);
    void loadDefaultConfig(const wxArrayString& missingScalars, const wxArrayString& missingTables);
    void safetyConfigSetup();
    static void fillVariables(VariableDataDH& variables, const FirmwareConfigData& config);

    UserDialogManager* getDialogs() const { return m_dialogs; }
    const wxString& getReport() const { return m_report; }
    const wxArrayString& getTableSizes() const { return m_tableSizes; }
    // The seven lists of the last symbol check.
    FirmwareConfigDiff getDiff() const;
    FirmwareConfigData& getLoadedConfig();
    bool isDefaultConfigLoaded() const { return m_defaultConfigLoaded; }
    // Partial when the files read fewer setting lines than the connected firmware describes
    // settings; false only after a create.
    bool isPartial() const;
    // Shows the message window of the last create, once its operation asks nothing more.
    void showMessages();
    // Whether the last K5 creation kept the file's calibration data (the file is this
    // device's own); false before a creation and for every other device.
    bool writesCalibrationData() const { return m_calibrationsWritten; }
    // The last parse found no firmware header, so no scalar can be loaded.
    bool isHeaderMissing() const;
    // Why the files of the last create were not taken (a damaged MSQ file); empty otherwise.
    const wxString& getRefusal() const;
    STDataModelSerial& getImage() { return *m_image; }
    // The connected firmware's symbols, by which the files are loaded.
    const SymbolTable& getDeviceSymbols() const;

private:
    // The symbol check; both roads begin so.
    std::unique_ptr<FirmwareConfigDiff> beginRoad();
    // The report links, a new message window and the replacements shown in it; `missing`
    // keeps what no replacement covered. Both roads go on so.
    QuorMsgListCtrl* showReplacements(ConfigCriteriaData& rules, const FirmwareConfigDiff& check,
                                      wxArrayString& missing);
    void validate(ConfigCriteriaData& rules, QuorMsgListCtrl* window);
    // Keys that only the device's own files may set.
    void dropProtectionKeys();
    // For a verify: the safety keys an upload would take from the device are not compared.
    void leaveOutSafetyKeys();

    wxString m_report;
    wxArrayString m_tableSizes;
    // The last symbol check's findings.
    FirmwareConfigDiff m_diff;
    FirmwareConfigData m_deviceData;
    SymbolTable m_imageSymbols;
    std::unique_ptr<STDataModelSerial> m_image;
    FirmwareInfo* m_device;
    UserDialogManager* m_dialogs;
    std::unique_ptr<FirmwareConfigLoader> m_loader;
    bool m_defaultConfigLoaded = false;
    bool m_calibrationsWritten = false;
    Purpose m_purpose = FOR_UPLOAD;
    // Made by create, shown by showMessages; the user closes it.
    wxWeakRef<QuorMsgListCtrl> m_messages;
};
