/*
 * Builds one row of label and text field per entry of a settings group, reloads the fields when
 * another session is announced, and writes them back on Save. The labels double as the keys for
 * reading and writing. The config object has one current path shared with its other users, so each
 * access remembers that path, switches to the group and puts it back at the end.
 */
#include "tools/settings/ConfigEditPanel.h"

#include "foundation/config/ConfigBase.h"
#include "shell/gui/BoldText.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/windowid.h>

wxWindowID ConfigEditPanel::getSaveId()
{
    // The static local reserves the id once, on the first call, and later calls return the same
    // one.
    static const wxWindowID id = wxIdManager::ReserveId();
    return id;
}

ConfigEditPanel::ConfigEditPanel(wxWindow* parent, wxWindowID id, const wxString& title, ConfigBase* config,
                                 const wxString& path, const wxString& defaultPath, const wxString& pathSuffix)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL),
      m_path(path),
      m_defaultPath(defaultPath),
      m_pathSuffix(pathSuffix),
      m_config(config)
{
    // Button events travel up from the box to this panel, so one binding here is enough.
    Bind(wxEVT_BUTTON, &ConfigEditPanel::OnSave, this, getSaveId());
    createControls(title, path);
}

wxString ConfigEditPanel::getName(size_t row) const
{
    return m_labels.at(row)->GetLabel();
}

void ConfigEditPanel::createControls(const wxString& title, const wxString& path)
{
    wxStaticBoxSizer* boxSizer = BoldText::group(this, title, wxVERTICAL);
    wxStaticBox* box = boxSizer->GetStaticBox();
    auto* grid = new wxFlexGridSizer(2, 0, 0);
    grid->AddGrowableCol(1);

    if (m_config)
    {
        const wxString remembered = m_config->getPath();
        m_config->setPath(path);
        // The default group stands in for an empty group, otherwise there would be no entries to
        // make rows from.
        if (m_config->getNumberOfEntries(false) == 0)
            m_config->setPath(m_defaultPath);
        wxString name;
        long index = 0;
        for (bool more = m_config->getFirstEntry(name, index); more; more = m_config->getNextEntry(name, index))
        {
            wxString value;
            if (!m_config->read(name, value))
                value.clear();
            // Fields and labels are appended in pairs, so one index means the same row in both
            // vectors.
            m_values.push_back(new wxTextCtrl(box, wxID_ANY, value, wxDefaultPosition, wxSize(100, 10)));
            m_labels.push_back(new wxStaticText(box, wxID_ANY, name, wxDefaultPosition, wxSize(125, 25)));
        }
        m_config->setPath(remembered);
    }
    for (size_t row = 0; row < m_values.size(); ++row)
    {
        grid->Add(m_labels[row]);
        grid->Add(m_values[row], 0, wxEXPAND);
    }

    boxSizer->Add(grid, 0, wxEXPAND);
    boxSizer->Add(new wxButton(box, getSaveId(), "Save"), 0, wxALL, 5);
    auto* note = new wxStaticText(box, wxID_ANY, "Not applied until quorTune restart!");
    wxFont noteFont = note->GetFont();
    noteFont.SetWeight(wxFONTWEIGHT_BOLD);
    note->SetFont(noteFont);
    note->SetForegroundColour(*wxRED);
    boxSizer->Add(note, 0, wxEXPAND | wxALL, 5);
    SetSizer(boxSizer);
    boxSizer->Fit(this);
    boxSizer->SetSizeHints(this);
}

void ConfigEditPanel::OnSave(wxCommandEvent&)
{
    if (!m_config)
        return;
    const wxString remembered = m_config->getPath();
    m_config->setPath(m_path);
    // Writes each row, changed or not. Defaults that were merely shown thereby become the group's
    // own entries, and the next reload finds them there.
    for (size_t row = 0; row < m_values.size(); ++row)
        m_config->write(getName(row), m_values[row]->GetValue());
    m_config->save();
    m_config->setPath(remembered);
}

void ConfigEditPanel::notify(const wxString& sessionPath)
{
    reloadValues(sessionPath);
}

void ConfigEditPanel::reloadValues(const wxString& sessionPath)
{
    // A session path of "/a" with the suffix "/params/" gives "/a/params/". The path is kept even
    // without a config.
    m_path = sessionPath + m_pathSuffix;
    if (!m_config)
        return;
    const wxString remembered = m_config->getPath();
    m_config->setPath(m_path);
    // The fallback affects reading alone: m_path still names the session's group, so Save goes
    // there.
    if (m_config->getNumberOfEntries(false) == 0)
        m_config->setPath(m_defaultPath);
    // The rows stay as built. A name that cannot be read gets an empty field, and entries without
    // a row do not appear.
    for (size_t row = 0; row < m_values.size(); ++row)
    {
        wxString value;
        if (!m_config->read(getName(row), value))
            value.clear();
        m_values[row]->SetValue(value);
    }
    m_config->setPath(remembered);
}
