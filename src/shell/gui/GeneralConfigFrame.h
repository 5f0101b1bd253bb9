#pragma once

#include <wx/arrstr.h>
#include <wx/frame.h>
#include <wx/string.h>

#include <map>
#include <vector>

class ConfigBase;
class IConfigCtrl;
class wxComboBox;
class wxCommandEvent;
class wxPanel;
class wxSizer;
class wxWindow;

// A settings frame whose rows are bound to entries of a settings file: groups of labelled
// text fields and choices, an optional selector whose text becomes part of the rows' paths,
// red notes and a Save button that writes every row and closes. Closing otherwise writes
// nothing.
class GeneralConfigFrame : public wxFrame
{
public:
    GeneralConfigFrame(wxWindow* parent, wxWindowID id, const wxString& title, ConfigBase* config);

    // A titled box on the frame's panel (groups never nest); its rows follow.
    void addGroup(const wxString& title);
    void endGroup();
    // A read-only combo box named after the selector prefix the rows use ("/sessions/").
    // It offers the groups below that prefix and the given value, which it shows.
    void addSelector(const wxString& name, const wxString& label, const wxString& value);
    // With a selector prefix the row is bound to prefix, selector text, "/", suffix and key
    // and labelled with the key; otherwise to the key, labelled with its last part. A missing
    // entry shows the default prefix's entry of that key, or nothing.
    void addTextEntry(const wxString& key, const wxString& defaultPrefix, const wxString& selectorPrefix,
                      const wxString& suffix);
    // The same with an editable list: the choices plus any typed text.
    void addChoice(const wxString& key, const wxArrayString& choices, const wxString& defaultPrefix,
                   const wxString& selectorPrefix, const wxString& suffix);
    // One text row per entry of the group (the default group's entries while it has none),
    // each bound below the group, so Save turns shown defaults into stored values. With no
    // entries in either a line says so.
    void addGroupEntries(const wxString& group, const wxString& defaultGroup, const wxString& selectorPrefix,
                         const wxString& suffix);
    // Read-only rows that are never written.
    void addValueList(const std::map<wxString, int>& values);
    void addNote(const wxString& text);
    void addSaveButton(int alignment);
    void fitToContents();

    // The names some pages use for the same operations.
    void addSessionCombo(const wxString& name, const wxString& label, const wxString& value)
    {
        addSelector(name, label, value);
    }
    void addComboEntry(const wxString& key, const wxArrayString& choices, const wxString& defaultPrefix,
                       const wxString& selectorPrefix, const wxString& suffix)
    {
        addChoice(key, choices, defaultPrefix, selectorPrefix, suffix);
    }
    void addInfoText(const wxString& text) { addNote(text); }

    void OnComboBox(wxCommandEvent& event);
    void OnSave(wxCommandEvent& event);

    const std::vector<IConfigCtrl*>& getControls() const { return m_controls; }
    const std::vector<IConfigCtrl*>& getDependentControls() const { return m_dependentControls; }
    wxComboBox* getSelector() const { return m_selector; }
    wxPanel* getPanel() const { return m_panel; }

private:
    void buildPanel();
    // The window new rows are made on: the open group's box or the panel.
    wxWindow* rowParent() const;
    wxString selectorText() const;
    wxString entryPath(const wxString& key, const wxString& selectorPrefix, const wxString& suffix) const;
    // The entry's text, else the default prefix's entry of the key, else empty.
    wxString valueOf(const wxString& path, const wxString& defaultPrefix, const wxString& key) const;
    void bind(IConfigCtrl* control, const wxString& path, const wxString& suffix, const wxString& defaultPrefix,
              bool dependent);
    void addTextRow(const wxString& label, wxWindow* field);

    std::vector<IConfigCtrl*> m_dependentControls;
    std::vector<IConfigCtrl*> m_controls;
    wxComboBox* m_selector = nullptr;
    ConfigBase* m_config;
    wxPanel* m_panel = nullptr;
    wxSizer* m_currentSizer = nullptr;
    wxWindow* m_currentBox = nullptr;
    wxString m_boundSelectorText;
};
