#include "editors/UserDialogTemplate.h"

#include "common/DirHelper.h"
#include "editors/ConfigletPanel.h"
#include "editors/UserDialogFrame.h"
#include "parsers/UserDialog.h"
#include "parsers/UserEditField.h"

#include <wx/filefn.h>
#include <wx/gbsizer.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

StaticViewersController* UserDialogTemplate::createInFrame(UserDialogFrame* frame, UserDialog* dialog,
                                                           UserDialogStepIF* dialogManager, SymbolMgr* symbols,
                                                           STDataMgrBase* dataMgr, ConfigValidator* validator,
                                                           wxArrayString parameters)
{
    if (!frame || !dialog)
        return nullptr;
    auto* panel = new UserDialogTemplate(frame, dialog, symbols, validator, parameters);
    panel->setDataMgr(dataMgr);
    panel->m_dialogName = dialog->m_name;
    panel->m_helpTopic = dialog->m_helpTopic;
    panel->m_parentWindow = frame;
    panel->setDialogManager(dialogManager);
    // Registered only now: the manager was not known while the controls were built.
    if (panel->m_configletPanel)
        panel->addViewer(panel->m_configletPanel);
    panel->updateAll();
    frame->GetSizer()->Add(panel, 1, wxEXPAND);
    return panel;
}

UserDialogTemplate::UserDialogTemplate(wxWindow* parent, UserDialog* dialog, SymbolMgr* symbols,
                                       ConfigValidator* validator, const wxArrayString& parameters)
    : wxScrolledWindow(parent, wxID_ANY), StaticViewersController(parent, dialog ? dialog->m_helpTopic : wxString()),
      m_dialog(dialog), m_symbols(symbols), m_validator(validator), m_parameters(parameters)
{
    createControls();
}

void UserDialogTemplate::createControls()
{
    m_grid = new wxGridBagSizer(2, 4);
    int row = 0;
    if (!m_dialog->m_text.empty())
        m_grid->Add(new wxStaticText(this, wxID_ANY, m_dialog->m_text), wxGBPosition(row++, 0), wxGBSpan(1, 3),
                    wxALL, 3);
    for (size_t i = 0; i < m_dialog->m_fields.GetCount(); ++i)
    {
        const UserEditField* field = m_dialog->getField(static_cast<wxUint16>(i));
        if (!field)
            continue;
        m_grid->Add(new wxStaticText(this, wxID_ANY, field->m_label), wxGBPosition(row, 0), wxDefaultSpan,
                    wxALL | wxALIGN_CENTER_VERTICAL, 3);
        if (!field->m_symbolName.empty())
        {
            auto* value = new wxTextCtrl(this, wxID_ANY);
            value->SetName(field->m_symbolName);
            m_grid->Add(value, wxGBPosition(row, 1), wxDefaultSpan, wxALL | wxEXPAND, 3);
        }
        ++row;
    }
    const wxString configlets = DirHelper::getDir(DirHelper::DIR_CONFIGLETS, true);
    // The dialog's name becomes a folder name: it must not lead out of the configlets.
    if (!configlets.empty() && DirHelper::isSafeFolderName(m_dialog->m_name))
    {
        const wxString folder = configlets + m_dialog->m_name + DirHelper::getSeparator();
        if (wxDirExists(folder))
        {
            m_configletPanel = new ConfigletPanel(this, folder, m_symbols);
            m_grid->Add(m_configletPanel, wxGBPosition(row++, 0), wxGBSpan(1, 3), wxALL | wxEXPAND, 3);
        }
    }
    m_grid->AddGrowableCol(1);
    SetSizer(m_grid);
    SetScrollRate(0, 10);
    // The page's minimum follows its rows, so a fitted frame shows them all; with only the
    // scroll rate its best height would be one scroll bar's.
    m_grid->Fit(this);
    m_grid->SetSizeHints(this);
}
