/*
 * Builds a settings page row by row and ties each editable row to a path in the config.
 * m_currentSizer and m_currentBox say where the next row goes, and addGroup and endGroup move
 * them. Each bound control carries its path, suffix and default prefix, which lets OnComboBox
 * point the dependent rows at another group and OnSave write them without knowing the page. A
 * selector must be added before the rows that use its prefix, because their paths are made from
 * its text at that moment.
 */
#include "shell/gui/GeneralConfigFrame.h"

#include "foundation/common/Logger.h"
#include "foundation/config/ConfigBase.h"
#include "foundation/config/ConfigFile.h"
#include "shell/gui/BoldText.h"
#include "shell/gui/IConfigCtrl.h"
#include "toolkit/bitmapcanvas/ProgramIcon.h"
#include "shell/gui/wxConfigComboBox.h"
#include "shell/gui/wxConfigTextCtrl.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/event.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

// The config is kept as a plain pointer and used until the page closes, so it must outlive the
// frame. Null is accepted: bound rows then show empty text and Save does nothing.
GeneralConfigFrame::GeneralConfigFrame(wxWindow* parent, wxWindowID id, const wxString& title, ConfigBase* config)
    : wxFrame(parent, id, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE), m_config(config)
{
    ProgramIcon::apply(this);
    buildPanel();
    // Escape leaves the page as its close box does: nothing is written.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        // Keys other than plain Escape must be skipped on, or the fields would never receive them.
        if (event.GetKeyCode() == WXK_ESCAPE && !event.HasAnyModifiers())
            Close();
        else
            event.Skip();
    });
}

void GeneralConfigFrame::buildPanel()
{
    m_panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
    m_currentSizer = new wxBoxSizer(wxVERTICAL);
    m_panel->SetSizer(m_currentSizer);
}

wxWindow* GeneralConfigFrame::rowParent() const
{
    // Controls in a static box sizer are made as children of its box, as wxWidgets recommends;
    // rows outside a group belong to the panel.
    return m_currentBox ? m_currentBox : m_panel;
}

void GeneralConfigFrame::addGroup(const wxString& title)
{
    wxStaticBoxSizer* sizer = BoldText::group(m_panel, title, wxVERTICAL);
    // The box goes into the panel's own sizer, not the current one, so a second addGroup without
    // endGroup starts a sibling and not a nested box.
    m_panel->GetSizer()->Add(sizer, 0, wxEXPAND | wxALL, 5);
    m_currentSizer = sizer;
    m_currentBox = sizer->GetStaticBox();
    fitToContents();
}

void GeneralConfigFrame::endGroup()
{
    m_currentSizer = m_panel->GetSizer();
    m_currentBox = nullptr;
}

void GeneralConfigFrame::addSelector(const wxString& name, const wxString& label, const wxString& value)
{
    // The groups below the prefix are what the rows can be bound to; the given value is
    // offered too, so it is the selector's text while the rows are bound.
    wxArrayString choices;
    // Only a ConfigFile can list its groups; with another kind of config the list holds just the
    // given value.
    if (auto* file = dynamic_cast<ConfigFile*>(m_config))
        choices = file->getGroupNames(name);
    if (!value.empty() && choices.Index(value) == wxNOT_FOUND)
        choices.push_back(value);
    // The prefix is stored as the window name, which OnComboBox reads back to build the new paths.
    m_selector = new wxComboBox(rowParent(), wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, choices,
                                wxCB_READONLY, wxDefaultValidator, name);
    if (!label.empty())
    {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(new wxStaticText(rowParent(), wxID_ANY, label), 1, wxALIGN_CENTER_VERTICAL);
        row->Add(m_selector, 1, wxALIGN_CENTER_VERTICAL);
        m_currentSizer->Add(row, 0, wxEXPAND | wxRIGHT, 5);
    }
    else
        m_currentSizer->Add(m_selector, 1, wxEXPAND | wxRIGHT, 5);
    m_selector->SetValue(value);
    m_boundSelectorText = m_selector->GetValue();
    // Bound after the value is set: setting it must not rebind anything.
    m_selector->Bind(wxEVT_TEXT, &GeneralConfigFrame::OnComboBox, this);
    m_selector->Bind(wxEVT_COMBOBOX, &GeneralConfigFrame::OnComboBox, this);
    fitToContents();
}

wxString GeneralConfigFrame::selectorText() const
{
    return m_selector ? m_selector->GetValue() : wxString();
}

// For prefix "/sessions/", selector text "lab", suffix "net/" and key "port" the path is
// "/sessions/lab/net/port". A slash is put only after the selector text, so the suffix must bring
// its own. Without a prefix the key is already the full path and the suffix plays no part.
wxString GeneralConfigFrame::entryPath(const wxString& key, const wxString& selectorPrefix,
                                       const wxString& suffix) const
{
    if (selectorPrefix.empty())
        return key;
    return selectorPrefix + selectorText() + "/" + suffix + key;
}

// A read that succeeds wins even when it yields empty text; the default is tried only after a
// failed one. The default prefix and the key are joined with no slash put between them.
wxString GeneralConfigFrame::valueOf(const wxString& path, const wxString& defaultPrefix, const wxString& key) const
{
    wxString value;
    if (m_config && m_config->read(path, value))
        return value;
    if (m_config && m_config->read(defaultPrefix + key, value))
        return value;
    return wxString();
}

// m_controls is what OnSave writes; m_dependentControls is the part of it that follows the
// selector. Both hold plain pointers to controls owned by their parent windows.
void GeneralConfigFrame::bind(IConfigCtrl* control, const wxString& path, const wxString& suffix,
                              const wxString& defaultPrefix, bool dependent)
{
    control->m_key = path;
    control->m_subPath = suffix;
    control->m_defaultPath = defaultPrefix;
    m_controls.push_back(control);
    if (dependent)
        m_dependentControls.push_back(control);
}

void GeneralConfigFrame::addTextRow(const wxString& label, wxWindow* field)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // Label and field share the width equally, so the fields of successive rows line up.
    row->Add(new wxStaticText(rowParent(), wxID_ANY, label), 1, wxALIGN_CENTER_VERTICAL);
    row->Add(field, 1, wxALIGN_CENTER_VERTICAL);
    m_currentSizer->Add(row, 0, wxEXPAND | wxALL, 1);
}

void GeneralConfigFrame::addTextEntry(const wxString& key, const wxString& defaultPrefix,
                                      const wxString& selectorPrefix, const wxString& suffix)
{
    const wxString path = entryPath(key, selectorPrefix, suffix);
    const wxString label = selectorPrefix.empty() ? key.AfterLast('/') : key;
    auto* control = new wxConfigTextCtrl(rowParent(), wxID_ANY, valueOf(path, defaultPrefix, key));
    addTextRow(label, control);
    bind(control, path, suffix, defaultPrefix, !selectorPrefix.empty());
    fitToContents();
}

void GeneralConfigFrame::addChoice(const wxString& key, const wxArrayString& choices, const wxString& defaultPrefix,
                                   const wxString& selectorPrefix, const wxString& suffix)
{
    const wxString path = entryPath(key, selectorPrefix, suffix);
    const wxString label = selectorPrefix.empty() ? key.AfterLast('/') : key;
    auto* control = new wxConfigComboBox(rowParent(), wxID_ANY, wxString(), choices);
    control->SetValue(valueOf(path, defaultPrefix, key));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(rowParent(), wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    row->Add(control, 1, wxALIGN_CENTER_VERTICAL);
    m_currentSizer->Add(row, 0, wxEXPAND | wxALL, 1);
    bind(control, path, suffix, defaultPrefix, !selectorPrefix.empty());
    fitToContents();
}

void GeneralConfigFrame::addGroupEntries(const wxString& group, const wxString& defaultGroup,
                                         const wxString& selectorPrefix, const wxString& suffix)
{
    if (!m_config)
        return;
    // Collecting the entries moves the config's current path, which its other users would notice,
    // so it is put back before the first control is made.
    const wxString remembered = m_config->getPath();
    const wxString groupPath = selectorPrefix.empty() ? group : selectorPrefix + selectorText() + "/" + suffix;
    m_config->setPath(groupPath);
    // The default group stands in as a whole or not at all: one stored entry is enough to show the
    // stored ones alone.
    if (m_config->getNumberOfEntries(false) == 0)
        m_config->setPath(defaultGroup);

    struct Row
    {
        wxString name;
        wxString value;
    };
    std::vector<Row> rows;
    wxString name;
    long index = 0;
    for (bool more = m_config->getFirstEntry(name, index); more; more = m_config->getNextEntry(name, index))
    {
        wxString value;
        m_config->read(name, value);
        rows.push_back({name, value});
    }
    m_config->setPath(remembered);

    // The stored path of each row is the group's, so a default shown here is saved there.
    const wxString prefix = groupPath.EndsWith("/") ? groupPath : groupPath + "/";
    for (const Row& row : rows)
    {
        auto* control = new wxConfigTextCtrl(rowParent(), wxID_ANY, row.value);
        addTextRow(row.name, control);
        bind(control, prefix + row.name, suffix, defaultGroup, !selectorPrefix.empty());
    }
    // An empty box would look like a page that failed to load.
    if (rows.empty())
    {
        const wxString named = defaultGroup.empty() ? groupPath : defaultGroup;
        m_currentSizer->Add(new wxStaticText(rowParent(), wxID_ANY,
                                             "Nothing to set here: the program settings hold no values under " +
                                                 named + "."),
                            0, wxALL, 5);
    }
    fitToContents();
}

// Rows come in the map's key order. The fields are not passed to bind, so neither OnSave nor the
// selector touches them.
void GeneralConfigFrame::addValueList(const std::map<wxString, int>& values)
{
    for (const auto& entry : values)
    {
        auto* field = new wxTextCtrl(rowParent(), wxID_ANY, wxString::Format("%i", entry.second));
        field->Enable(false);
        addTextRow(entry.first, field);
    }
    fitToContents();
}

void GeneralConfigFrame::addNote(const wxString& text)
{
    auto* note = new wxStaticText(rowParent(), wxID_ANY, text);
    wxFont font = note->GetFont();
    font.SetWeight(wxFONTWEIGHT_BOLD);
    note->SetFont(font);
    note->SetForegroundColour(*wxRED);
    m_currentSizer->Add(note, 1, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    fitToContents();
}

void GeneralConfigFrame::addSaveButton(int alignment)
{
    // The button goes on the panel itself, even while a group is open.
    auto* button = new wxButton(m_panel, wxID_ANY, "Save");
    m_panel->GetSizer()->Add(button, 0, alignment | wxALL, 5);
    button->Bind(wxEVT_BUTTON, &GeneralConfigFrame::OnSave, this);
    fitToContents();
}

void GeneralConfigFrame::fitToContents()
{
    // The panel remembers its best size: without forgetting it the new row would not count.
    m_panel->InvalidateBestSize();
    // The client size is set first; GetSize then includes title bar and borders, as SetMinSize
    // expects.
    SetClientSize(m_panel->GetBestSize());
    m_panel->Layout();
    SetMinSize(GetSize());
}

// Points the dependent rows at the group the selector now names and loads their values. Text typed
// in them and not yet saved is replaced. Rows bound without a selector prefix keep their path and
// text.
void GeneralConfigFrame::OnComboBox(wxCommandEvent& event)
{
    auto* combo = wxDynamicCast(event.GetEventObject(), wxComboBox);
    if (!combo || !m_config)
        return;
    const wxString prefix = combo->GetName();
    const wxString value = combo->GetValue();
    // A selection reports itself twice (selected, then text changed): rebind once.
    if (combo == m_selector && value == m_boundSelectorText)
        return;
    if (combo == m_selector)
        m_boundSelectorText = value;
    for (IConfigCtrl* control : m_dependentControls)
    {
        // The key is recovered as the part after the last slash, so a dependent row's folders
        // belong in its suffix. With "/sessions/lab/net/port" and the new text "home" the row
        // moves to "/sessions/home/net/port".
        const wxString key = control->m_key.AfterLast('/');
        const wxString path = prefix + value + "/" + control->m_subPath + key;
        control->setValue(valueOf(path, control->m_defaultPath, key));
        control->m_key = path;
        Logger::logMessage(0, "%s", "GeneralConfigFrame::OnComboBox() - entryPath = " + path);
    }
}

void GeneralConfigFrame::OnSave(wxCommandEvent&)
{
    if (!m_config)
        return;
    // Rows that only display a default are written too, so the default becomes a stored value at
    // the row's path. Dependent rows go to the selector's current group alone.
    for (IConfigCtrl* control : m_controls)
        m_config->write(control->m_key, control->getValue());
    // A failed write keeps the frame and its edits, instead of closing as if all went well.
    if (!m_config->save())
    {
        Logger::logMessage(0, "%s", "GeneralConfigFrame::OnSave() cannot save the settings: " + GetTitle());
        wxMessageBox("The settings could not be saved.", "Error", wxOK | wxICON_ERROR, this);
        return;
    }
    Close();
}
