#pragma once

#include "tuning/editors/StaticViewersController.h"
#include "shell/gui/FileDropTarget.h"
#include "toolkit/hotkeymanager/wxHotKeyManager.h"
#include "ecudata/realtime/RTDataViewerBase.h"

#include <wx/panel.h>
#include <wx/string.h>

#include <memory>
#include <vector>

class AggGraphControl;
class GeneralEvent;
class QuorCurveDialogDesc;
class RTDataMgrBase;
class STArrayViewerTextCtrl;
class STDataMgrBase;
class Symbol;
class SymbolMgr;
class UpdateViewerEvent;
class wxMouseEvent;
class wxSizer;
class wxTextValidator;

// One curve of the configuration image: the x bins and the y values as two columns of value
// fields beside a graph of draggable points, with a cursor that follows the curve's live value.
// An x axis named "SEQUENCE" is made up from the description's x range and never stored.
// The frame's Refresh/Send/Burn act on its fields; Import and dropped files bring curve values
// from a configuration or MSQ file into the working image.
class CurveEditor : public wxPanel, public RTDataViewerBase, public StaticViewersController
{
public:
    // The commands of the value fields' keys.
    static constexpr const char* kIncSmall = "CURVE_EDITOR_KEY_INC_SMALL";
    static constexpr const char* kIncLarge = "CURVE_EDITOR_KEY_INC_LARGE";
    static constexpr const char* kDecSmall = "CURVE_EDITOR_KEY_DEC_SMALL";
    static constexpr const char* kDecLarge = "CURVE_EDITOR_KEY_DEC_LARGE";
    static constexpr const char* kMoveLeft = "CURVE_EDITOR_MOVE_SELECTED_LEFT";
    static constexpr const char* kMoveRight = "CURVE_EDITOR_MOVE_SELECTED_RIGHT";
    static constexpr const char* kMoveUp = "CURVE_EDITOR_MOVE_SELECTED_UP";
    static constexpr const char* kMoveDown = "CURVE_EDITOR_MOVE_SELECTED_DOWN";
    static bool isCommand(const wxString& symbol);
    // Up/Down and Page Up/Down step, Ctrl with an arrow moves the selected point: no key that
    // types a character of a number.
    static std::vector<wxHotKeyManager::Binding> defaultHotKeys();

    // What the editor takes when the description leaves a line out.
    static constexpr double kDefaultMin = 0.0;
    static constexpr double kDefaultMax = 100.0;
    static constexpr int kDefaultLabelCount = 11;
    static constexpr double kDefaultSmallStep = 1.0;
    static constexpr double kDefaultLargeStep = 10.0;

    // An empty editor, for the run-time class information.
    CurveEditor();
    // Builds no control yet; the symbol table and the description are not owned.
    CurveEditor(wxWindow* parent, const QuorCurveDialogDesc* descriptor, SymbolMgr* symbols);
    ~CurveEditor() override;

    // False, with the editor left empty, when a needed symbol is missing.
    bool init(STDataMgrBase* configManager, RTDataMgrBase* liveManager);
    wxString getName() const;

    void importFromFile(const wxString& path) override;
    // One existing .quorcfg or .txt file (the extension as written): imported.
    bool dropFiles(const wxArrayString& filenames);
    bool openDroppedFile(const wxArrayString& filenames) override { return dropFiles(filenames); }

    using StaticViewersController::refresh;
    // Takes the value only and posts it to itself: safe on any thread.
    void refresh(DoubleHash* values) override;
    void registerSymbols() override;
    void unregisterSymbols() override;
    // The link went: the live cursor (or line) goes until a live value comes again.
    void withdrawValues() override;
    void reserved() override {}
    void SetValueIdx(int /*index*/) override {}

    // The points from the fields' texts.
    void updateGraph();
    void selectPoint(int index);
    void moveSelectedLeft();
    void moveSelectedRight();
    void moveSelectedUp();
    void moveSelectedDown();

    AggGraphControl* getGraph() const { return m_graph; }
    const std::vector<STArrayViewerTextCtrl*>& getXFields() const { return m_xFields; }
    const std::vector<STArrayViewerTextCtrl*>& getYFields() const { return m_yFields; }
    const Symbol* getXBinSymbol() const { return m_xBinSymbol; }
    bool isSequence() const { return m_sequenceSymbol != nullptr; }
    bool areSymbolsRegistered() const { return m_symbolsRegistered; }
    double getWheelPosition() const { return m_wheelPosition; }
    wxHotKeyManager* getHotKeys() const { return m_hotKeys.get(); }
    RTDataMgrBase* getLiveManager() const { return m_liveMgr; }
    // The description's settings with our defaults where it has none.
    double xMin() const;
    double xMax() const;
    double yMin() const;
    double yMax() const;
    int xLabelCount() const;
    int yLabelCount() const;
    wxString xLabelFormat() const;
    wxString yLabelFormat() const;

    void OnMouseWheel(wxMouseEvent& event);
    void OnUpdateViewer(UpdateViewerEvent& event);
    void OnGraphEvent(GeneralEvent& event);

private:
    void createControls(RTDataMgrBase* liveManager);
    // The bins' columns of fields and the graph beside them, the parts createControls lays out.
    wxSizer* createXColumn(const wxTextValidator& validator);
    wxSizer* createYColumn(const Symbol* ySymbol, const wxTextValidator& validator);
    void createGraph(const Symbol* ySymbol, RTDataMgrBase* liveManager);
    void addConfigletPanel();
    void registerLive(RTDataMgrBase* liveManager);
    void setCursorAt(double x);

    SymbolMgr* m_symbols = nullptr;
    const QuorCurveDialogDesc* m_descriptor = nullptr;
    AggGraphControl* m_graph = nullptr;
    std::vector<STArrayViewerTextCtrl*> m_xFields;
    std::vector<STArrayViewerTextCtrl*> m_yFields;
    const Symbol* m_xBinSymbol = nullptr;
    std::unique_ptr<Symbol> m_sequenceSymbol;
    wxString m_yBinName;
    wxString m_xRealTimeName;
    wxString m_yRealTimeName;
    wxString m_sequenceName = "SEQUENCE";
    bool m_symbolsRegistered = false;
    double m_wheelPosition = 0.0;
    std::unique_ptr<wxHotKeyManager> m_hotKeys;
    RTDataMgrBase* m_liveMgr = nullptr;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(CurveEditor);
    wxDECLARE_EVENT_TABLE();
};

// Dropped files go to the editor's import.
template <>
inline bool FileDropTarget<CurveEditor>::OnDropFiles(wxCoord /*x*/, wxCoord /*y*/, const wxArrayString& filenames)
{
    return m_owner->dropFiles(filenames);
}
