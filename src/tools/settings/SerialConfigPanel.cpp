/*
 * Shows one text field for the ECU port's name with Ok and Cancel below it. The field is filled
 * from the shared serial settings at construction; Ok writes it back to them and to the program
 * settings file, and either button then ends the parent dialog with its own id.
 */
#include "tools/settings/SerialConfigPanel.h"

#include "foundation/common/Logger.h"
#include "foundation/config/ConfigFile.h"
#include "ecu/eculink/SerialConfig.h"
#include "ecu/eculink/SerialConfigMgr.h"
#include "ecu/eculink/SerialHelper.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

SerialConfigPanel::SerialConfigPanel(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER)
{
    // The order matters: loadValues writes into the field that createControls makes. Button clicks
    // travel up from the children, so one handler bound on the panel serves both.
    createControls();
    loadValues();
    Bind(wxEVT_BUTTON, &SerialConfigPanel::OnButton, this);
}

SerialConfigPanel::~SerialConfigPanel()
{
    Logger::logMessage(0, "SerialConfigPanel dtor");
}

void SerialConfigPanel::createControls()
{
    auto* box = new wxStaticBoxSizer(wxHORIZONTAL, this, "ECU");
    box->Add(new wxStaticText(box->GetStaticBox(), wxID_ANY, "Port"), 1, wxRIGHT, 5);
    m_portText = new wxTextCtrl(box->GetStaticBox(), wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0);
    box->Add(m_portText, 2, 0, 0);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* ok = new wxButton(this, ID_OK, "Ok");
    // Return in the port's field presses it.
    ok->SetDefault();
    buttons->Add(ok, 0, wxRIGHT, 5);
    buttons->Add(new wxButton(this, ID_CANCEL, "Cancel"), 0, 0, 0);

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(box, 0, wxEXPAND | wxALL, 5);
    column->Add(buttons, 0, wxEXPAND | wxALL, 5);
    SetSizer(column);
    // SerialConfigDialog reads this size to set its own, so it must be final when the constructor
    // returns.
    SetSize(GetBestSize());
}

void SerialConfigPanel::loadValues()
{
    SerialConfig* config = SerialHelper::getECUConfig();
    // Without settings or with an empty name the field offers COM1, which is stored only if the
    // user presses Ok.
    wxString name = config ? config->getPortName() : wxString();
    if (name.empty())
        name = "COM1";
    m_portText->SetValue(name);
}

void SerialConfigPanel::saveValues()
{
    SerialConfig* config = SerialHelper::getECUConfig();
    if (config == nullptr)
        return;
    // As typed: the port layer decides what the name stands for and refuses what is no
    // terminal when it opens the port.
    config->setPortName(m_portText->GetValue());
    SerialConfigMgr(getConfigFile(SETTINGS_PROGRAM), "/").save(config);
}

void SerialConfigPanel::OnButton(wxCommandEvent& event)
{
    Logger::logMessage(0, "SerialConfigPanel::OnButton()");
    const int id = event.GetId();
    if (id == ID_OK)
        saveValues();
    // The values are saved before the dialog ends. Under a parent that is no dialog, Ok still
    // saves but nothing closes.
    if (auto* dialog = wxDynamicCast(GetParent(), wxDialog))
        dialog->EndModal(id);
}
