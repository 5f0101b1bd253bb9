#pragma once

#include "foundation/common/MenuExtendsHandlerBase.h"
#include "ecu/eculink/SendObjectBase.h"
#include "shell/toolbars/DeferredAuiManager.h"
#include "viewers/widgets/LayoutUpdaterBase.h"
#include "viewers/widgets/SymbolNameSaverBase.h"

#include <wx/event.h>
#include <wx/string.h>

#include <map>
#include <memory>
#include <vector>

class CommunicationEvent;
class QuorContext;
class QuorDeviceControllerEvent;
class QuorFlagWidget;
class QuorToolBarToolBase;
class ToolPictureReader;
class RTDataMgrFacade;
class wxControl;
class wxAuiMDIParentFrame;
class wxMenu;
class wxSQLite3Database;
class wxToolBar;
class wxWindow;

// One entry of the need list: a code and who gets what is handed over under it. The tool is
// null for a receiver registered from outside the tool bars.
struct QtbtNeedObj
{
    QuorToolBarToolBase* tool;
    SendObjectBase* receiver;
    int code;
};

// The docking layout of the main window: its docking manager, the two fixed tabs ("Log" and
// "Start here"), the objects handed on to the tool-bar tools by kind, and the flag widgets
// that sit in tool bars, whose flag, size and copies it keeps in the layout store.
class FrameLayoutHandler : public wxEvtHandler,
                           public SymbolNameSaverBase,
                           public LayoutUpdaterBase,
                           public SendObjectBase,
                           public MenuExtendsHandlerBase
{
public:
    // The entry a flag of a tool bar adds to its menu.
    static const int ID_ADD_FLAG;
    // The width of a stored flag without one of its own.
    static constexpr int kDefaultFlagWidth = 100;

    // A flag widget of a tool bar, by its id there.
    struct PlacedFlag
    {
        QuorFlagWidget* widget;
        wxControl* host;
        wxToolBar* toolBar;
        int itemId;
    };

    // The disabled line of a list menu with nothing to list.
    static const char* const kNoneItemLabel;

    // Ids of the fixed tabs and of their check items in the fixed-tab menu.
    enum
    {
        ID_START_TAB = 29000,
        ID_LOG_TAB = 29001,
        ID_START_TAB_ITEM = 29002,
        ID_LOG_TAB_ITEM = 29003
    };

    // What SendObject received, in order.
    struct SentObject
    {
        int kind;
        wxObject* object;
        wxString text;
    };

    // Pushes itself onto the window's handlers; the destructor takes itself off again.
    FrameLayoutHandler(wxWindow* window, QuorContext* context, RTDataMgrFacade* rtDataMgr);
    ~FrameLayoutHandler() override;

    // The frame's tab area becomes the layout's centre.
    void setMainFrame(wxAuiMDIParentFrame* frame);
    // Filled with a check item for each tool bar, which shows or hides it.
    void setToolBarMenu(wxMenu* menu);
    void setFixedTabMenu(wxMenu* menu) { m_fixedTabMenu = menu; }
    wxMenu* getToolBarMenu() const { return m_toolBarMenu; }
    wxMenu* getFixedTabMenu() const { return m_fixedTabMenu; }
    DeferredAuiManager* getManager() const { return m_manager; }

    void initLogTab();
    void initStartTab();
    void closeStartTab();
    // Whether the fixed tab (ID_START_TAB, ID_LOG_TAB) stands among the window's tabs.
    bool isFixedTabShown(int tabId) const;
    wxWindow* getLogPane() const { return m_logPane; }
    wxWindow* getWindow() const { return m_window; }
    QuorContext* getContext() const { return m_context; }
    RTDataMgrFacade* getRTDataMgr() const { return m_rtDataMgr; }
    wxAuiMDIParentFrame* getMainFrame() const { return m_mainFrame; }

    // A receiver registered for a kind gets every object sent under that kind. Not owned.
    void registerTool(int kind, SendObjectBase* tool);
    // To every entry of the need list with the code, in the list's order.
    bool SendObject(int kind, wxObject* object, const wxString& text) override;
    void SendValue(int kind, int value);
    // Destroys the tools and the tool bars; the layout store stays open.
    void Clear();
    void ClearToolBarTools();

    // The layout store of the current device kind; false (logged) when it cannot be opened.
    // In memory, the file is only read: what is changed is kept until the program ends.
    bool openLayoutStore(const wxString& path, bool inMemory = false);
    bool isLayoutStoreOpen() const;
    // Makes the tools of the store's icon rows and starts reading their pictures on a worker
    // thread, for the bars LoadFromSQL builds next; the window's other parts are built meanwhile.
    // Nothing without a store; a store error leaves it all to LoadFromSQL.
    void readPicturesAhead();
    // Builds every stored tool bar; false without a store or on a store error (logged).
    bool LoadFromSQL();
    // Places the tool of the key on the bar; null for an unknown key.
    QuorToolBarToolBase* createTool(wxToolBar* toolBar, const wxString& key, const wxString& param, int itemId);
    // Stores an icon item under the named bar; its row id, -1 when there is no such bar.
    int AddToolBarIconWithParam(const wxString& toolBarName, const wxString& key, const wxString& param);
    QuorToolBarToolBase* addIconToToolBar(wxToolBar* toolBar, const wxString& toolBarName, const wxString& key,
                                          int position, const wxString& param);
    void removeIconFromToolBar(wxToolBar* toolBar, const wxString& toolBarName, int toolId, int itemId);
    bool RemoveToolBarToolFromDB(int itemId);
    bool SetToolBarIconParam(const wxString& param, int itemId);

    // Puts a flag widget showing the flag on the bar, the store's row itemId behind it.
    QuorFlagWidget* placeFlag(wxToolBar* toolBar, const wxString& flagName, int width, int itemId);
    // Stores a copy of the flag with that id in its bar and puts it at the bar's end; null
    // when there is no such flag or the store refuses the row.
    QuorFlagWidget* addFlagCopy(int flagId);
    // The flag chosen in a flag's menu is kept in its row.
    bool SaveSymbol(int gaugeId, const wxString& symbolName) override;
    // A flag that changed its size: its bar is laid out again and the new width stored.
    void UpdateLayout(wxVariantHash& changes) override;
    // A flag's menu gets "Add a new flag".
    void extendMenu(wxMenu* menu, wxObject* target) override;
    const std::map<int, PlacedFlag>& getFlags() const { return m_flags; }
    // Every flag shows its "N/A" state until its next live value: the link that fed the
    // last one has ended.
    void showFlagsWithoutValue();

    wxToolBar* getToolBar(const wxString& name) const;
    const std::vector<wxToolBar*>& getToolBars() const { return m_toolBarList; }
    // The tool-bar menu made again from the bars and whether each is shown.
    void updateToolBarMenu();
    QuorToolBarToolBase* getTool(int toolId) const;
    // The placed tools in the order they were placed.
    std::vector<QuorToolBarToolBase*> getTools() const;
    const std::vector<QtbtNeedObj>& getNeeds() const { return m_needs; }
    const std::vector<SentObject>& getSentObjects() const { return m_sent; }

private:
    void OnDeviceEvent(QuorDeviceControllerEvent& event);
    void OnCommunicationEvent(CommunicationEvent& event);
    // The "Fixed tabs" check items: the "Start here" tab is closed or made again, the log's
    // tab taken out of the tabs or put back.
    void OnFixedTabItem(wxCommandEvent& event);
    void OnToolBarItem(wxCommandEvent& event);
    void createStartTab();
    void OnStartTabDestroyed(wxWindowDestroyEvent& event);
    void checkFixedTabItem(int id, bool checked);
    void forwardToTools(const wxEvent& event);
    void disconnectTool(QuorToolBarToolBase* tool);
    void dropNeedsOf(const QuorToolBarToolBase* tool);
    bool isPlaced(const QuorToolBarToolBase* tool) const;
    // The row of a new item under the named bar; -1 without the bar or on a store error.
    int addItemRow(const wxString& toolBarName, const wxString& type, const wxString& name, const wxString& param,
                   int size);
    // Takes the flags off the live data before their bars go.
    void releaseFlags();
    void fitPane(wxToolBar* toolBar);
    // A bar's picture size: sizes outside what a tool bar can show fall back to the usual one.
    static int barBitmapSize(int stored);

    wxWindow* m_window;
    QuorContext* m_context;
    RTDataMgrFacade* m_rtDataMgr;
    DeferredAuiManager* m_manager = nullptr;
    wxAuiMDIParentFrame* m_mainFrame = nullptr;
    wxMenu* m_toolBarMenu = nullptr;
    // The tool-bar menu's items and the bars they stand for.
    std::map<int, wxToolBar*> m_toolBarItems;
    wxMenu* m_fixedTabMenu = nullptr;
    wxWindow* m_logPane = nullptr;
    std::unique_ptr<wxSQLite3Database> m_layoutDb;
    // Declared before the tools, which ask it, so that it outlives them.
    std::unique_ptr<ToolPictureReader> m_pictureReader;
    // Tool id to tool; ids from wxNewId grow, so the order is the placing order.
    std::map<int, std::unique_ptr<QuorToolBarToolBase>> m_toolsById;
    // Tools made ahead of their bars, by their store row, with the key and parameter they were
    // made for.
    struct MadeTool
    {
        wxString key;
        wxString param;
        std::unique_ptr<QuorToolBarToolBase> tool;
    };
    std::map<int, MadeTool> m_madeAhead;
    bool m_readAhead = false;
    std::vector<QtbtNeedObj> m_needs;
    std::vector<wxToolBar*> m_toolBarList;
    std::map<wxToolBar*, wxString> m_toolBarNames;
    std::vector<SentObject> m_sent;
    std::map<int, PlacedFlag> m_flags;
};
