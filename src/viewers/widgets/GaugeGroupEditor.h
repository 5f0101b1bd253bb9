#pragma once

#include "foundation/common/ObserverBase.h"

#include <wx/frame.h>
#include <wx/longlong.h>
#include <wx/string.h>

#include <map>
#include <memory>

class GaugeGroupManagerIF;
class GaugeGroupManagerSQL;
class wxArrayString;
class wxButton;
class wxCheckBoxEx;
class wxCloseEvent;
class wxComboBox;
class wxComboBoxNullEx;
class wxCommandEvent;
class wxSQLite3Database;
class wxSizer;
class wxStaticText;
class wxTextCtrl;
class wxTextCtrlHotKey;
class wxTextCtrlNullEx;

// A window to edit the stored gauge groups one at a time: name, short name, theme, hot key
// and flags; it also shows, duplicates (with the gauges) and removes groups. It works on the
// group store's files through connections of its own; of the manager it asks only for the
// files, to show and hide groups and to reload the hot keys.
//
// Groups are found by name, so a save or a duplicate that would leave a group without a name
// or two groups of one name is refused.
class GaugeGroupEditor : public wxFrame, public ObserverBase
{
public:
    enum
    {
        ID_GROUP_LIST = 0,
        ID_SAVE = 1,
        ID_CLOSE = 2,
        ID_REMOVE = 3,
        ID_SHOW = 4,
        ID_DUPLICATE = 5,
    };

    GaugeGroupEditor(wxWindow* parent, GaugeGroupManagerIF* manager);
    ~GaugeGroupEditor() override;

    // Opens the groups file and builds the window; without a usable file the window stays
    // empty (the reason went to the user log).
    void createControls();
    // The group the list names into the fields; false when no row has that name.
    bool loadGroup();
    // The fields into the stored group of that name (empty: the list's selection); false when
    // nothing was stored.
    bool saveGroupProperties(const wxString& oldName);
    void duplicateGroup();
    void removeGroup();

    void OnGroupSelected(wxCommandEvent& event);
    void OnButton(wxCommandEvent& event);
    void OnContentChanged(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    // 1: a key combination was typed, show its owner; 2: only modifiers, clear it.
    void notify(int code) override;

    wxComboBox* getGroupList() const { return m_groupList; }
    wxTextCtrlHotKey* getHotKeyField() const { return m_hotKey; }
    wxTextCtrlNullEx* getNameField() const { return m_name; }
    wxTextCtrlNullEx* getShortNameField() const { return m_shortName; }
    wxComboBoxNullEx* getThemeChoice() const { return m_theme; }
    wxStaticText* getOwnerLabel() const { return m_owner; }
    wxTextCtrl* getDuplicateNameField() const { return m_duplicateName; }
    wxButton* getSaveButton() const { return m_save; }
    wxCheckBoxEx* getFlagBox(const wxString& column) const;
    const wxString& getCurrentGroupName() const { return m_currentGroup; }

private:
    wxSizer* createGroupsBox(const wxArrayString& names);
    wxSizer* createPropertiesBox();
    // The steps of duplicateGroup.
    wxLongLong copyGroupRow(const wxString& source, const wxString& name, int& sourceId);
    void copyGroupGauges(int sourceId, const wxLongLong& newId);
    GaugeGroupManagerSQL* store() const;
    // The name is free for a group now called ownName (empty: for a new group); else the
    // user is told why not.
    bool acceptName(const wxString& name, const wxString& ownName);
    bool unsavedChanges() const;

    GaugeGroupManagerIF* m_manager;
    std::unique_ptr<wxSQLite3Database> m_db;
    wxComboBox* m_groupList = nullptr;
    std::map<wxString, wxCheckBoxEx*> m_flags;
    wxTextCtrlHotKey* m_hotKey = nullptr;
    wxTextCtrlNullEx* m_name = nullptr;
    wxTextCtrlNullEx* m_shortName = nullptr;
    wxComboBoxNullEx* m_theme = nullptr;
    wxStaticText* m_owner = nullptr;
    wxTextCtrl* m_duplicateName = nullptr;
    wxButton* m_save = nullptr;
    wxString m_currentGroup;
};
