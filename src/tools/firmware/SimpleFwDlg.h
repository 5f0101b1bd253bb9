#pragma once

#include "foundation/config/FirmwareConfigItem.h"

#include <wx/dialog.h>

class FirmwareInfo;
class FwPath;
class Project;
class SimpleFwPanel;

// The modal firmware choice for upload and verify. The caller fills it once (FillDlg or
// setDeviceInfo), runs it and on OK takes the chosen files as records of its own.
class SimpleFwDlg : public wxDialog
{
public:
    SimpleFwDlg(wxWindow* parent, bool upload, const FirmwareInfo& device);
    SimpleFwDlg(wxWindow* parent, const wxString& title, const FirmwareInfo& device);
    // A literal title would otherwise turn into the upload flag.
    SimpleFwDlg(wxWindow* parent, const char* title, const FirmwareInfo& device)
        : SimpleFwDlg(parent, wxString(title), device)
    {
    }
    SimpleFwDlg(wxWindow* parent, const wchar_t* title, const FirmwareInfo& device)
        : SimpleFwDlg(parent, wxString(title), device)
    {
    }
    ~SimpleFwDlg() override;

    void FillDlg(const Project* project);
    void setDeviceInfo(const FirmwareInfo& device);
    void getFirmwareItems(FirmwareConfigItemList& items);
    FwPath* findFirmware(wxString device, wxString version);

    SimpleFwPanel* getPanel() const { return m_panel; }

private:
    void build(const FirmwareInfo& device);
    // Once on the screen: the lists' widths as GTK draws them, the dialog fitted to them.
    void OnShow(wxShowEvent& event);
    void fitToContent();

    SimpleFwPanel* m_panel = nullptr;
};
