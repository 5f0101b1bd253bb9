#include "tools/gaugedesign/NewGaugeDescriptorDialog.h"

#include "toolkit/bitmapcanvas/ProgramIcon.h"
#include "foundation/config/Symbol.h"
#include "foundation/config/SymbolMgr.h"
#include "formats/description/MTConfigData.h"
#include "shell/gui/HelpHelper.h"
#include "viewers/widgets/GaugeDescManager.h"

#include <wx/accel.h>
#include <wx/arrstr.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <set>
#include <vector>

const char* const NewGaugeDescriptorDialog::kHelpTopic = "Add new symbol descriptor";

NewGaugeDescriptorDialog::NewGaugeDescriptorDialog(wxWindow* parent, GaugeDescManager* manager)
    : wxFrame(parent, wxID_ANY, "Create symbol descriptor")
    , m_manager(manager)
{
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    ClearBackground();
    ProgramIcon::apply(this);

    m_symbols = new wxComboBox(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr,
                               wxCB_SORT | wxCB_READONLY);
    m_filter = new wxCheckBox(this, ID_FILTER, "Symbols without descriptor.");
    m_groups = new wxComboBox(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr,
                              wxCB_SORT | wxCB_READONLY);
    m_types = new wxComboBox(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr, wxCB_SORT);
    m_title = new wxTextCtrl(this, wxID_ANY, wxString());

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(15, 15);
    const auto step = [&](const char* label, wxWindow* box) {
        column->Add(new wxStaticText(this, wxID_ANY, label), 0, wxLEFT | wxRIGHT, 5);
        column->Add(box, 0, wxEXPAND | wxALL, 5);
    };
    step("1. Available symbols:", m_symbols);
    column->Add(m_filter, 0, wxLEFT | wxRIGHT | wxBOTTOM, 5);
    column->Add(10, 10);
    step("2. Select a symbol group:", m_groups);
    column->Add(10, 10);
    step("3. Gauge Descriptor types:", m_types);
    column->Add(10, 10);
    step("4. Symbol title:", m_title);
    column->Add(15, 15);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, ID_CREATE, "Create"), 0, wxALL, 5);
    buttons->Add(new wxButton(this, ID_CLOSE, "Close"), 0, wxALL, 5);
    column->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL);

    fillAvailableSymbols(true);
    if (m_manager != nullptr)
    {
        wxArrayString types;
        m_manager->GetTypeList(types);
        m_types->Append(types);
        wxArrayString groups;
        m_manager->GetSymbolGroupList(groups);
        m_groups->Append(groups);
        if (!m_groups->IsListEmpty())
            m_groups->SetSelection(0);
    }

    SetSizer(column);
    column->SetSizeHints(this);

    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { createDescriptor(); }, ID_CREATE);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Close(false); }, ID_CLOSE);
    Bind(wxEVT_CHECKBOX, &NewGaugeDescriptorDialog::OnSymbolFilter, this, ID_FILTER);
    Bind(wxEVT_MENU, [](wxCommandEvent&) { HelpHelper::displayHelp(kHelpTopic); }, wxID_HELP);
    wxAcceleratorEntry help(wxACCEL_NORMAL, WXK_F1, wxID_HELP);
    SetAcceleratorTable(wxAcceleratorTable(1, &help));
}

void NewGaugeDescriptorDialog::fillAvailableSymbols(bool all)
{
    MTConfigData* description = m_manager ? m_manager->getConfigData() : nullptr;
    if (description == nullptr)
        return;
    SymbolMgr& table = description->getSymbolMgr();
    const SymbolTable* live = table.findById(1);
    wxArrayString names;
    if (live != nullptr && !live->empty())
    {
        std::set<wxString> known;
        if (!all)
        {
            std::vector<GaugeSymbolRecord> records;
            m_manager->getKnownSymbols(records);
            for (const GaugeSymbolRecord& record : records)
                known.insert(record.name);
        }
        for (const SymbolTable* symbols : {live, &table.getExprSymbols()})
            for (const auto& entry : *symbols)
                if (entry.second != nullptr && (all || known.count(entry.second->m_name) == 0))
                    names.Add(entry.second->m_name);
    }
    m_symbols->Clear();
    m_symbols->Append(names);
    if (!m_symbols->IsListEmpty())
        m_symbols->SetSelection(0);
}

bool NewGaugeDescriptorDialog::createDescriptor()
{
    if (m_manager == nullptr)
        return false;
    // A type typed in rather than chosen is taken as it stands: a new type gets a descriptor.
    const bool created = m_manager->AddSymbol(m_symbols->GetStringSelection(), m_types->GetValue(), m_title->GetValue(),
                                              m_groups->GetStringSelection());
    if (created)
    {
        wxMessageBox("The new descriptor has been created.", wxMessageBoxCaptionStr, wxOK, this);
        return true;
    }
    wxString text = "An error occured while creating new type.";
    if (m_manager->lastErrorCode == 19)
        text += "\nMaybe the symbol name is alredy exists.";
    wxMessageBox(text, "Error", wxOK, this);
    return false;
}

void NewGaugeDescriptorDialog::OnSymbolFilter(wxCommandEvent& event)
{
    fillAvailableSymbols(!event.IsChecked());
}
