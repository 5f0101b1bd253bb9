#pragma once

#include "foundation/config/FirmwareConfigItem.h"
#include "foundation/config/FirmwareInfo.h"
#include "foundation/config/FirmwareVersion.h"
#include "foundation/config/FwPath.h"
#include "foundation/config/PatchFileDesc.h"
#include "tools/firmware/PatchManagger.h"

#include <wx/panel.h>

#include <map>

class Project;
class wxBoxSizer;
class wxComboBox;
class wxGridBagSizer;
class wxStaticLine;

// The choice of an installed firmware build for upload or verify: device, version, table
// variant and, where the device takes them, a coolant and an air sensor patch.
class SimpleFwPanel : public wxPanel
{
public:
    enum
    {
        ID_FW_DEVICE = 1000,
        ID_FW_VERSION = 1001,
        ID_FW_TYPE = 1002,
        ID_FW_WEBTOOL = 1003
    };

    SimpleFwPanel(wxWindow* parent, const FirmwareInfo& device);
    ~SimpleFwPanel() override;

    // Builds the controls once and preselects from the project, when there is one.
    void CreateControls(const Project* project);
    void FillDlg(const Project* project);
    void SelectFromProject(const Project* project);
    // Builds the controls and preselects what the connected device runs.
    void SetDeviceInfo(const FirmwareInfo& device);
    void SelectTableVariant(const FirmwareInfo& device);
    // Selects an installed package by its device, version and table variant texts, as the
    // user would; false, with what could be selected of it, when it is not listed.
    bool SelectPackage(const wxString& device, const wxString& version, const wxString& type);
    void FillVersionCombo(const wxString& device, bool fillType);
    void FillTableCombo(FwPath* entry);
    // An empty text stands for the current choice and is replaced by it.
    FwPath* FindFirmware(wxString& device, wxString& version);
    // Replaces the list's records with the chosen folder, image and patches; leaves it as it
    // is when nothing is chosen.
    void GetFirmwareItems(FirmwareConfigItemList& items);
    void ScanFirmwareFolders();
    void LoadPatchFiles(const wxString& folder, const wxString& prefix, PatchFileList& files);
    wxString PatchSetName(const wxString& name) const;

    void OnComboSelected(wxCommandEvent& event);
    void OnWebTool(wxCommandEvent& event);
    void OnWebToolClosed(wxCloseEvent& event);

    wxComboBox* getDeviceCombo() const { return m_deviceCombo; }
    wxComboBox* getVersionCombo() const { return m_versionCombo; }
    wxComboBox* getTypeCombo() const { return m_typeCombo; }
    const FwPathHash& getCatalogue() const { return m_catalogue; }
    PatchManagger& getAirPatches() { return m_airPatches; }
    PatchManagger& getCoolantPatches() { return m_coolantPatches; }
    const PatchFileList& getAirPatchFiles() const { return m_airPatchFiles; }
    const PatchFileList& getCoolantPatchFiles() const { return m_coolantPatchFiles; }
    // Whether the sensor patch section is shown.
    bool isPatchGridShown() const;
    // The lists measured again, as GTK draws them once on the screen, and the panel laid out
    // for them.
    void fitLists();

private:
    // Lists the firmware folders into the catalogue, leaving the device list alone.
    void scanCatalogue();
    // The last entry of the device whose version text is the text.
    FwPath* entryByText(const wxString& device, const wxString& version) const;
    bool atLeast(const FirmwareVersion& version, const wxString& feature);
    void fitPanel();

    FirmwareInfo m_device;
    wxComboBox* m_deviceCombo = nullptr;
    wxComboBox* m_versionCombo = nullptr;
    wxComboBox* m_typeCombo = nullptr;
    FwPathHash m_catalogue;
    PatchFileList m_airPatchFiles;
    PatchFileList m_coolantPatchFiles;
    wxGridBagSizer* m_patchGrid = nullptr;
    PatchManagger m_airPatches;
    PatchManagger m_coolantPatches;
    std::map<wxString, FirmwareVersion> m_minVersions;
    wxBoxSizer* m_mainSizer = nullptr;
    wxStaticLine* m_patchLine = nullptr;
    // Set once SetDeviceInfo has narrowed the device list to the connected device.
    bool m_deviceListNarrowed = false;

    wxDECLARE_EVENT_TABLE();
};
