#pragma once

#include "shell/gui/FileDropTarget.h"
#include "tuning/tables/UserConfigGaugeBase.h"

#include <wx/string.h>

#include <map>
#include <vector>

class GaugeDescManager;
class GaugeGroupManagerIF;
class GaugeProperties;
class MTConfigData;
class QuorTableDesc;
class RTDataMgrBase;
class STDataMgrBase;
class STViewerTable;
class STViewerTableColHeader;
class STViewerTableRowHeader;
class Symbol;
class TableEditorControlBase;
class TableFileImport;
class TableEditorEvent;
class UpdateViewerEvent;
class UserDialogStepIF;

// One table of the firmware description, in the 2D grid or, for a 3D twin, in the 3D view:
// bound to the configuration image through a row-axis, a column-axis and a cell viewer, and to
// the live operating point through the table's live symbols. On a carrier it is a
// user-configuration gauge; in a user dialog the frame's buttons act on its viewers.
class TableEditor : public UserConfigGaugeBase
{
public:
    TableEditor(wxWindow* parent, wxWindowID id, GaugeGroupManagerIF* groupManager, GaugeDescManager* descManager,
                GaugeProperties& properties);
    ~TableEditor() override;

    // Keeps the managers (none is owned) and binds the table of that name.
    void init(const wxString& tableName, STDataMgrBase* configManager, RTDataMgrBase* liveManager,
              MTConfigData* description);
    // A new editor bound to the table, 400 x 300, in the panel's sizer when it has one, and
    // taking the keys typed into the panel.
    static TableEditor* createForDialog(wxWindow* panel, const QuorTableDesc& table, STDataMgrBase* configManager,
                                        RTDataMgrBase* liveManager, MTConfigData* description,
                                        GaugeGroupManagerIF* groupManager, GaugeDescManager* descManager,
                                        UserDialogStepIF* dialogManager);

    // A name the description does not hold, or a table naming a missing symbol, leaves the
    // editor empty: no control, no viewers, no live registration, no message.
    void setTable(const wxString& tableName);
    // Nothing for the bound name, nor when the user keeps the values not sent; else rebinds,
    // retitles a plain parent frame and has the group manager store the new name as the
    // gauge's symbol.
    void changeTable(const wxString& tableName);
    // Whether the working image holds values of the bound table or its axes that differ from
    // the ECU's: interpolated or imported ones wait for Send.
    bool hasUnsentEdits() const;
    // Online, before the window or its table goes: asks to send, drop or keep them; false when
    // the user keeps them (Cancel).
    bool settleUnsentEdits() override;
    // Offline as well: the read puts the ECU copy's pages over the table's values.
    bool settleBeforeRead() override;
    // The bound table's kind; false for a name the description does not hold.
    bool is3D() const;
    // A title ending in " 3D" names a 3D table; the first table of that title and kind, or "".
    wxString findTableByTitle(const wxString& title) const;

    // Copies the three live values and posts them to itself: safe on any thread.
    void refresh(DoubleHash* values) override;
    void registerSymbols() override;
    void unregisterSymbols() override;
    // The link went: no operating point is shown until live values come again.
    void withdrawValues() override;

    // The ECU's values read again; first the question when the table holds changed values the
    // ECU does not, and nothing when the user cancels it.
    void refresh() override;
    void refreshConfig() override { refresh(); }
    void sendConfig() override { send(); }
    void burnConfig() override { burn(); }
    void openDialog() override { openLinkedView(); }
    void focusControl() override;
    void setControlSize(const wxSize& size) override;
    // Off the live data before the carrier removes it.
    void unregisterViewer() override;

    // The table mapper over the bound table and its two axes, in a window of its own.
    void openMapper() override;
    // Cells and axes from a configuration or MSQ file: replaced where the file has the table's
    // own column axis, else the file's cells re-sampled onto the axes shown. The user is told
    // when the file is refused or holds nothing of the table.
    void importFromFile(const wxString& path) override;
    // Configuration and MSQ files, which can both hold a table.
    wxString getImportWildcard() const override;
    // The 3D twin of a bound 2D table in a window of its own; nothing for a 3D table.
    void openLinkedView() override;
    // One existing file: imported when it is a configuration, MSQ or text file, and taken.
    bool openDroppedFile(const wxArrayString& filenames) override;
    // The tables of the bound table's kind to switch to, then the group member's items.
    void extendPopupMenu(wxMenu* menu) override;
    // "Choose a file" in the configuration-files folder, then the import.
    void openImportDialog();

    void OnChangeTableMenu(wxCommandEvent& event);
    const std::map<int, wxString>& getMenuTables() const { return m_menuTables; }

    wxRegion GetShape() override { return wxRegion(); }
    wxRegion GetBorderRegion() override { return wxRegion(); }

    // The raised border of a gauge with a title bar.
    bool isFramed() const { return m_titleBar != nullptr; }
    const wxString& getTableName() const { return m_tableName; }
    TableEditorControlBase* getTableControl() const { return m_tableControl; }
    STViewerTableRowHeader* getRowHeader() const { return m_rowHeader; }
    STViewerTableColHeader* getColHeader() const { return m_colHeader; }
    STViewerTable* getTableViewer() const { return m_tableViewer; }
    RTDataMgrBase* getLiveManager() const { return m_rtDataMgr; }
    MTConfigData* getDescription() const { return m_configData; }
    const wxString& getRowLiveName() const { return m_yRealTime; }
    const wxString& getColumnLiveName() const { return m_xRealTime; }
    const wxString& getLiveValueName() const { return m_zRealTime; }
    bool hasLiveValue() const { return m_hasLiveValue; }
    bool areSymbolsRegistered() const { return m_symbolsRegistered; }

    void OnUpdateViewer(UpdateViewerEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnTableEditorEvent(TableEditorEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnKeyUp(wxKeyEvent& event);

protected:
    // The grid, or the 3D view for a 3D table, as a child of the editor.
    virtual TableEditorControlBase* createTableControl(const QuorTableDesc& table);

private:
    // Steps of setTable.
    void bindControl(TableEditorControlBase* control);
    void addViewers(TableEditorControlBase* control, const Symbol& xBins, const Symbol& yBins, const Symbol& zBins);
    const QuorTableDesc* findTable(const wxString& name) const;
    // The question about the values not sent, online or not; false when the user keeps them.
    bool askAboutUnsentEdits();
    // Viewers, live registration and control go; the editor window stays.
    void unbindTable();
    void deleteControl();
    void refreshAllViewers();
    void clearMenuTables();
    // Whether the file changed anything of the table.
    bool applyImported(TableFileImport& imported);
    // The working values of the bound table and its axes, in one list, for telling whether an
    // import changed any.
    std::vector<long double> workingValues() const;

    TableEditorControlBase* m_tableControl = nullptr;
    STViewerTableRowHeader* m_rowHeader = nullptr;
    STViewerTableColHeader* m_colHeader = nullptr;
    STViewerTable* m_tableViewer = nullptr;
    RTDataMgrBase* m_rtDataMgr = nullptr;
    wxString m_xRealTime;
    wxString m_yRealTime;
    wxString m_zRealTime;
    wxString m_tableName;
    double m_xValue = 0.0;
    double m_yValue = 0.0;
    double m_zValue = 0.0;
    bool m_symbolsRegistered = false;
    bool m_hasLiveValue = false;
    GaugeDescManager* m_gaugeDescManager = nullptr;
    MTConfigData* m_configData = nullptr;
    // Menu id to table title, for the menu shown last.
    std::map<int, wxString> m_menuTables;

    wxDECLARE_EVENT_TABLE();
};

// Dropped files go to the editor's import.
template <>
inline bool FileDropTarget<TableEditor>::OnDropFiles(wxCoord /*x*/, wxCoord /*y*/, const wxArrayString& filenames)
{
    return m_owner->openDroppedFile(filenames);
}
