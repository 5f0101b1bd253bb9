#include "tools/firmware/SimpleFwDlg.h"

#include "toolkit/bitmapcanvas/ScreenFit.h"
#include "tools/firmware/SimpleFwPanel.h"

#include <wx/sizer.h>

#include <algorithm>

SimpleFwDlg::SimpleFwDlg(wxWindow* parent, bool upload, const FirmwareInfo& device)
    : wxDialog(parent, wxID_ANY, upload ? "Firmware upload" : "Firmware verify")
{
    build(device);
}

SimpleFwDlg::SimpleFwDlg(wxWindow* parent, const wxString& title, const FirmwareInfo& device)
    : wxDialog(parent, wxID_ANY, title)
{
    build(device);
}

SimpleFwDlg::~SimpleFwDlg() = default;

void SimpleFwDlg::build(const FirmwareInfo& device)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);
    m_panel = new SimpleFwPanel(this, device);
    sizer->Add(m_panel, 0, 0, 0);
    sizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    Bind(wxEVT_SHOW, &SimpleFwDlg::OnShow, this);
}

void SimpleFwDlg::OnShow(wxShowEvent& event)
{
    event.Skip();
    if (event.IsShown())
        CallAfter(&SimpleFwDlg::fitToContent);
}

void SimpleFwDlg::fitToContent()
{
    m_panel->fitLists();
    GetSizer()->SetSizeHints(this);
    const wxSize need = GetSizer()->ComputeFittingWindowSize(this);
    const wxSize size = GetSize();
    if (size.x < need.x || size.y < need.y)
        SetSize(std::max(size.x, need.x), std::max(size.y, need.y));
    Layout();
    ScreenFit::keepOnScreen(this);
}

void SimpleFwDlg::FillDlg(const Project* project)
{
    m_panel->CreateControls(project);
    GetSizer()->Fit(this);
    GetSizer()->SetSizeHints(this);
}

void SimpleFwDlg::setDeviceInfo(const FirmwareInfo& device)
{
    m_panel->SetDeviceInfo(device);
    GetSizer()->Fit(this);
    GetSizer()->SetSizeHints(this);
}

void SimpleFwDlg::getFirmwareItems(FirmwareConfigItemList& items)
{
    m_panel->GetFirmwareItems(items);
}

FwPath* SimpleFwDlg::findFirmware(wxString device, wxString version)
{
    return m_panel->FindFirmware(device, version);
}
