#pragma once

#include "foundation/common/wxVariantHash.h"
#include "tools/gaugedesign/DescRowsForm.h"
#include "toolkit/gaugestores/GUIDescFieldArray.h"
#include "viewers/widgets/GUIDescGUIItem.h"

#include <wx/frame.h>
#include <wx/string.h>
#include <wx/weakref.h>
#include <wx/wxsqlite3.h>

#include <map>
#include <utility>
#include <vector>

class GaugeDescManager;
class MultiSymbolGaugeDesc;
class MultiSymbolGaugeDescMgr;
class QuorWidgetBase;
class wxButton;
class wxCloseEvent;
class wxCommandEvent;
class wxGridBagSizer;
class wxListBox;
class wxPanel;
class wxSizer;
class wxTextCtrl;
class wxTextCtrlNullEx;

// The profile editor of one multi-symbol gauge store (the columns or the differential
// gauges): a profile's name, range and symbol lines. New and removed profiles and lines reach
// the store's file at once through a connection of its own, the cells when they are saved;
// the store's profiles follow each write once it succeeded, and the gauge that opened the
// window is told after every change. With a profile id the window edits that one profile and
// shows no list.
class MultiGaugeDescEditor : public wxFrame
{
public:
    // The manager, the store and the gauge (may be null) must outlive the window. Shows itself.
    MultiGaugeDescEditor(wxWindow* parent, const wxString& title, GaugeDescManager* descManager,
                         MultiSymbolGaugeDescMgr* store, bool showProfileList, QuorWidgetBase* gauge, int profileId);
    ~MultiGaugeDescEditor() override;

    MultiGaugeDescEditor(const MultiGaugeDescEditor&) = delete;
    MultiGaugeDescEditor& operator=(const MultiGaugeDescEditor&) = delete;

    void LoadProfileProps(MultiSymbolGaugeDesc* profile);
    void saveNewProfile();
    void removeSelectedProfiles();
    // False, writing nothing, when no stored profile is shown: the store's built-in default
    // profile is never edited.
    bool saveProfileProperties();
    void addSymbolLine();
    // What the delete button of that window id does.
    void deleteSymbolLine(int buttonId);
    // The profile the operations act on: the one asked for, else the first selected item's.
    bool getWorkingProfileId(int& id) const;
    bool hasUnsavedChanges() const;

    wxListBox* getProfileList() const { return m_profileList; }
    wxTextCtrl* getNewNameField() const { return m_newNameField; }
    wxTextCtrlNullEx* getNameField() const { return m_nameField; }
    wxTextCtrlNullEx* getMinField() const { return m_minField; }
    wxTextCtrlNullEx* getMaxField() const { return m_maxField; }
    wxPanel* getLinesPanel() const { return m_linesPanel; }
    wxGridBagSizer* getLineGrid() const { return m_grid; }
    wxButton* getSaveButton() const { return m_saveButton; }
    // Line id to the bindings of its row, one per shown column.
    const std::map<long, GUIDescGUIItemArray>& getLineRows() const { return m_lines; }
    // Window id of a delete button to the id of its line.
    const std::map<int, long>& getDeleteButtons() const { return m_buttons; }
    int getLastLineRow() const { return m_lastLineRow; }

    static constexpr int ID_PROFILE_LIST = 0;
    static constexpr int ID_SAVE_NEW = 1;
    static constexpr int ID_REMOVE_SELECTED = 3;
    static constexpr int ID_SAVE_PROPERTIES = 4;
    static constexpr int ID_ADD_LINE = 5;
    static constexpr int ID_CLOSE = 6;
    static constexpr int ID_OK = 7;

private:
    // The profile list with its new and remove controls (hidden when not shown), and the box
    // of the chosen profile's properties.
    void addProfileColumn(wxSizer* body);
    wxSizer* createPropertiesBox();
    // The edited cells of one line of the profile.
    struct LineChange
    {
        long lineId;
        DescRowsForm::Columns columns;
        std::vector<GUIDescGUIItem*> items;
    };
    // The steps of saveProfileProperties.
    std::vector<LineChange> editedLines();
    void readRange(const MultiSymbolGaugeDesc& profile, wxVariant (&range)[2]) const;
    // One transaction: the lines, then the profile's range and name.
    void writeProfile(const std::vector<LineChange>& changes, const wxVariant (&range)[2], const wxString& name,
                      const wxString& profileSql);
    // The list follows a new name of the working profile.
    void reshowRenamedProfile(const wxString& name);

    void addLineRow(const wxVariantHash& line, int row);
    void clearLinesPanel();
    void showPropertyFields(bool show);
    // Loads the working profile, or hides the property fields when the store lacks it.
    void loadWorkingProfile();
    void relayoutLines();
    void fitToContents();
    void tellGauge();
    MultiSymbolGaugeDesc* workingProfile() const;
    void OnProfileSelected(wxCommandEvent& event);
    void OnDeleteLine(wxCommandEvent& event);
    void OnContentChanged(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);

    GaugeDescManager* m_descManager;
    MultiSymbolGaugeDescMgr* m_store;
    QuorWidgetBase* m_gauge;
    // Tells whether m_gauge is still there.
    wxWeakRef<wxWindow> m_gaugeWindow;
    bool m_showProfileList;
    int m_profileId;
    wxSQLite3Database m_db;
    GUIDescFieldArray m_fields;

    wxListBox* m_profileList = nullptr;
    wxTextCtrl* m_newNameField = nullptr;
    wxButton* m_saveNewButton = nullptr;
    wxTextCtrlNullEx* m_nameField = nullptr;
    wxTextCtrlNullEx* m_minField = nullptr;
    wxTextCtrlNullEx* m_maxField = nullptr;
    wxPanel* m_linesPanel = nullptr;
    wxGridBagSizer* m_grid = nullptr;
    wxButton* m_saveButton = nullptr;

    std::map<long, GUIDescGUIItemArray> m_lines;
    std::map<int, long> m_buttons;
    int m_lastLineRow = 1;
    const int m_border = 3;
};
