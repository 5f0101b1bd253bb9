#pragma once

#include "toolkit/gaugestores/GUIDescFieldArray.h"
#include "viewers/widgets/GUIDescGUIItem.h"

#include <wx/frame.h>
#include <wx/string.h>
#include <wx/wxsqlite3.h>

#include <map>

class QuorFlagDescManager;
class QuorFlagStateDesc;
class wxButton;
class wxCloseEvent;
class wxCommandEvent;
class wxGridBagSizer;
class wxListBox;
class wxPanel;
class wxTextCtrl;
class wxTextCtrlNullEx;

// The editor of the flag descriptors: the store's flags in a list, the states of the one
// shown in a grid of cells. Appending and removing flags and adding and deleting states reach
// the store's database at once through a connection of its own, cell edits when they are
// saved; the store's records follow each write once it succeeded, so flag gauges show it at
// their next value. Several may be open on one store; they do not know of one another.
class QuorFlagDescEditor : public wxFrame
{
public:
    // Shows itself when the store has flags; otherwise it says so and closes unshown. The
    // store must outlive the window.
    QuorFlagDescEditor(wxWindow* parent, QuorFlagDescManager* store);
    ~QuorFlagDescEditor() override;

    QuorFlagDescEditor(const QuorFlagDescEditor&) = delete;
    QuorFlagDescEditor& operator=(const QuorFlagDescEditor&) = delete;

    bool createControls();
    // False when skipIfShown is set and that flag is shown already.
    bool showFlagStates(const wxString& name, bool skipIfShown);
    void appendFlag();
    void removeFlags();
    void addState();
    // What the delete button of that window id does.
    void deleteState(int buttonId);
    void relayoutStates();
    // False, writing nothing, when a cell holds what its column cannot take or two states of
    // the flag would share a value.
    bool saveStates();
    bool hasUnsavedStates() const;

    wxListBox* getFlagList() const { return m_flagList; }
    wxTextCtrl* getNewFlagField() const { return m_newFlagField; }
    wxTextCtrlNullEx* getNameField() const { return m_nameField; }
    wxButton* getSaveButton() const { return m_saveButton; }
    wxPanel* getStatesPanel() const { return m_statesPanel; }
    wxGridBagSizer* getStateGrid() const { return m_grid; }
    // State id to the bindings of its row, one per column.
    const std::map<long, GUIDescGUIItemArray>& getStateRows() const { return m_rows; }
    // Window id of a delete button to the state id of its row.
    const std::map<int, long>& getDeleteButtons() const { return m_buttons; }
    int getLastStateRow() const { return m_lastStateRow; }
    const wxString& getShownFlag() const { return m_shownFlag; }

    static constexpr int ID_FLAG_LIST = 0;
    static constexpr int ID_REMOVE = 1;
    static constexpr int ID_SET = 2;
    static constexpr int ID_APPEND = 3;
    static constexpr int ID_ADD_STATE = 5;
    static constexpr int ID_SAVE_STATES = 6;

private:
    void addStateRow(QuorFlagStateDesc& state, int row);
    // The flag's states as their values stand after the save; false, telling the user, when
    // two would share one.
    bool valuesStayApart(const std::map<long, long>& newValues);
    void fitStates();
    void OnFlagSelected(wxCommandEvent& event);
    void OnDeleteState(wxCommandEvent& event);
    void OnContentChanged(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);

    QuorFlagDescManager* m_store;
    wxSQLite3Database m_db;
    GUIDescFieldArray m_fields;

    wxListBox* m_flagList = nullptr;
    wxTextCtrl* m_newFlagField = nullptr;
    wxTextCtrlNullEx* m_nameField = nullptr;
    wxButton* m_setButton = nullptr;
    wxPanel* m_statesPanel = nullptr;
    wxGridBagSizer* m_grid = nullptr;
    wxButton* m_saveButton = nullptr;

    std::map<long, GUIDescGUIItemArray> m_rows;
    std::map<int, long> m_buttons;
    // The flag whose states the grid holds; nothing shown before the first.
    wxString m_shownFlag;
    bool m_hasShownFlag = false;
    int m_lastStateRow = 1;
    const int m_border = 2;
};
