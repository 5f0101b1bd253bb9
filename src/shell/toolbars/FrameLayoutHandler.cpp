/*
 * Builds a frame's tool bars from an SQLite layout store, places their tools and flags, and keeps
 * the store, the bars and the AUI panes in step when an item is added or resized or an icon is
 * removed. openLayoutStore comes first, LoadFromSQL then turns the rows into bars, and Clear takes
 * them down again. Objects and values sent to the handler go through one list of needs, matched by
 * code, to the receivers that asked for them. The handler also creates the fixed start and log
 * tabs, keeps their menu items in step, and copies the device and communication events posted to
 * it to the tools.
 */
#include "shell/toolbars/FrameLayoutHandler.h"

#include "foundation/common/DoubleHash.h"
#include "foundation/common/LiveValue.h"
#include "foundation/common/Logger.h"
#include "foundation/common/QuorContext.h"
#include "viewers/widgets/ToolbarCode.h"
#include "ecu/eculink/CommunicationEvent.h"
#include "ecu/eculink/QuorDeviceControllerEvent.h"
#include "viewers/gauges/QuorFlagWidget.h"
#include "shell/gui/DebugPanel.h"
#include "shell/gui/UserLogWindow.h"
#include "foundation/platform/CoveredPaints.h"
#include "ecudata/realtime/RTDataMgrFacade.h"
#include "foundation/sqlite/wxSqliteHelper.h"
#include "shell/toolbars/QuorToolBarToolBase.h"
#include "shell/toolbars/QuorWelcomeScreen.h"
#include "shell/toolbars/TabChildFrame.h"
#include "shell/toolbars/TbTbConfigValidate.h"
#include "shell/toolbars/TbTbDevices.h"
#include "shell/toolbars/TbTbECUState.h"
#include "shell/toolbars/TbTbEditMode.h"
#include "shell/toolbars/TbTbGPS.h"
#include "shell/toolbars/TbTbGaugeGroup.h"
#include "shell/toolbars/TbTbInputSource.h"
#include "shell/toolbars/TbTbIsAdvLogging.h"
#include "shell/toolbars/TbTbIsLogging.h"
#include "shell/toolbars/TbTbLogPlaySpeed.h"
#include "shell/toolbars/TbTbLogRepeat.h"
#include "shell/toolbars/TbTbPause.h"
#include "shell/toolbars/TbTbPlay.h"
#include "shell/toolbars/TbTbSerialMode.h"
#include "shell/toolbars/TbTbStaticControl.h"
#include "shell/toolbars/TbTbStop.h"
#include "shell/toolbars/ToolPictureReader.h"
#include "viewers/widgets/GaugeDescManager.h"
#include "viewers/widgets/GaugeGroupManagerIF.h"
#include "viewers/widgets/GaugeProperties.h"

#include <wx/app.h>
#include <wx/artprov.h>
#include <wx/aui/framemanager.h>
#include <wx/aui/tabmdi.h>
#include <wx/control.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>
#include <wx/wxsqlite3.h>

#include <functional>

const int FrameLayoutHandler::ID_ADD_FLAG = wxNewId();

FrameLayoutHandler::FrameLayoutHandler(wxWindow* window, QuorContext* context, RTDataMgrFacade* rtDataMgr)
    : m_window(window), m_context(context), m_rtDataMgr(rtDataMgr)
{
    m_manager = new DeferredAuiManager(window, 201);
    m_manager->SetFlags(200);
    // The manager draws all of the frame and its erase draws nothing: no erase context is made
    // for it either, and what the panes hide is not drawn.
    window->SetBackgroundStyle(wxBG_STYLE_PAINT);
    CoveredPaints::passOverCovered(m_manager, window);
    Bind(wxEVT_QUOR_DEVICE_CONTROLLER, &FrameLayoutHandler::OnDeviceEvent, this);
    Bind(wxEVT_COMMUNICATION, &FrameLayoutHandler::OnCommunicationEvent, this);
    // The window's menu commands pass through this handler first.
    Bind(wxEVT_MENU, &FrameLayoutHandler::OnFixedTabItem, this, ID_START_TAB_ITEM, ID_LOG_TAB_ITEM);
    // From here on the window's events meet the bindings above first. wx requires a pushed handler
    // to be taken out again before either side is destroyed, which the destructor does.
    window->PushEventHandler(this);
}

FrameLayoutHandler::~FrameLayoutHandler()
{
    // The start tab can outlive this handler, and its destroy event would then call into a freed
    // object. The tab is looked up by its id because it may have been closed and opened again
    // since.
    if (m_mainFrame)
        if (wxWindow* tab = m_mainFrame->FindWindow(ID_START_TAB))
            tab->Unbind(wxEVT_DESTROY, &FrameLayoutHandler::OnStartTabDestroyed, this);
    // The bars and their flags go with the window, after the live data stopped reaching them.
    releaseFlags();
    ClearToolBarTools();
    if (m_window)
        m_window->RemoveEventHandler(this);
    if (m_manager)
    {
        // UnInit takes the manager out of the window's event handling, so it has to come before
        // the deletion.
        m_manager->UnInit();
        delete m_manager;
    }
}

const char* const FrameLayoutHandler::kNoneItemLabel = "(none)";

void FrameLayoutHandler::setToolBarMenu(wxMenu* menu)
{
    m_toolBarMenu = menu;
    updateToolBarMenu();
}

void FrameLayoutHandler::updateToolBarMenu()
{
    // The menu is rebuilt from nothing on each change. The items below get fresh ids, so the
    // bindings of the former ids have to go first or they would pile up and point to bars that may
    // be gone.
    for (const auto& item : m_toolBarItems)
        Unbind(wxEVT_MENU, &FrameLayoutHandler::OnToolBarItem, this, item.first);
    m_toolBarItems.clear();
    if (!m_toolBarMenu)
        return;
    // Position 0 each time: a destroyed item moves the others up, so the loop ends with an empty
    // menu.
    while (m_toolBarMenu->GetMenuItemCount() > 0)
        m_toolBarMenu->Destroy(m_toolBarMenu->FindItemByPosition(0));
    for (wxToolBar* toolBar : m_toolBarList)
    {
        const auto name = m_toolBarNames.find(toolBar);
        wxString label = name != m_toolBarNames.end() ? name->second : toolBar->GetName();
        // wx reads a single ampersand as the mark of a shortcut letter, so a bar named "Read &
        // Write" needs the label "Read && Write" to show it.
        label.Replace("&", "&&");
        const int id = wxNewId();
        // A bar counts as shown when there is no manager or the manager has no pane for it, since
        // only a pane can be hidden here.
        const bool shown = !m_manager || !m_manager->GetPane(toolBar).IsOk() || m_manager->GetPane(toolBar).IsShown();
        m_toolBarMenu->AppendCheckItem(id, label)->Check(shown);
        m_toolBarItems[id] = toolBar;
        Bind(wxEVT_MENU, &FrameLayoutHandler::OnToolBarItem, this, id);
    }
    // The placeholder is disabled and is not entered in m_toolBarItems, so nothing is bound to it.
    // The next rebuild removes it like the other items.
    if (m_toolBarMenu->GetMenuItemCount() == 0)
        m_toolBarMenu->Append(wxNewId(), wxGetTranslation(kNoneItemLabel))->Enable(false);
}

void FrameLayoutHandler::OnToolBarItem(wxCommandEvent& event)
{
    const auto item = m_toolBarItems.find(event.GetId());
    if (item == m_toolBarItems.end() || !m_manager)
        return;
    // For a window it does not know, GetPane returns a reference to a shared invalid entry, so
    // IsOk has to be asked before anything is written to it.
    wxAuiPaneInfo& pane = m_manager->GetPane(item->second);
    if (!pane.IsOk())
        return;
    pane.Show(event.IsChecked());
    // Show changes only the pane's record; the frame's layout follows through Update.
    m_manager->Update();
}

void FrameLayoutHandler::setMainFrame(wxAuiMDIParentFrame* frame)
{
    m_mainFrame = frame;
    // The client window becomes a pane once: a second call with the same frame finds it and leaves
    // the layout alone.
    if (frame && frame->GetClientWindow() && !m_manager->GetPane(frame->GetClientWindow()).IsOk())
    {
        m_manager->AddPane(frame->GetClientWindow(), wxAuiPaneInfo().Name("tabs").CenterPane());
        m_manager->Update();
    }
}

void FrameLayoutHandler::initLogTab()
{
    if (!m_mainFrame)
        return;
    // The close box is taken out of the style because the pane behind this tab has to keep its
    // lines; the menu item hides the tab without destroying it.
    auto* tab = new TabChildFrame(m_mainFrame, ID_LOG_TAB, "Log", wxDefaultPosition, wxDefaultSize,
                                  wxDEFAULT_FRAME_STYLE & ~wxCLOSE_BOX);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* pane = new DebugPanel(tab, wxID_ANY);
    m_logPane = pane;
    sizer->Add(pane, 1, wxEXPAND);
    tab->SetSizer(sizer);
    // The log's page is built when its tab comes forward, before that tab paints.
    tab->Bind(wxEVT_SHOW, [pane](wxShowEvent& event) {
        event.Skip();
        if (event.IsShown() && pane->getLogWindow())
            pane->getLogWindow()->flush();
    });
    // The fixed tab menu has to be set before this call, otherwise the tab is made without an item
    // to hide it.
    if (m_fixedTabMenu)
        m_fixedTabMenu->AppendCheckItem(ID_LOG_TAB_ITEM, "Log")->Check(true);
}

void FrameLayoutHandler::initStartTab()
{
    if (!m_mainFrame)
        return;
    // Opening the tab again goes through createStartTab alone, so that the menu item appended
    // below is not added a second time.
    createStartTab();
    if (m_fixedTabMenu)
        m_fixedTabMenu->AppendCheckItem(ID_START_TAB_ITEM, "Start here")->Check(true);
}

void FrameLayoutHandler::createStartTab()
{
    auto* tab = new TabChildFrame(m_mainFrame, ID_START_TAB, "Start here");
    // Closed by its tab's box or by a command: the menu item follows.
    tab->Bind(wxEVT_DESTROY, &FrameLayoutHandler::OnStartTabDestroyed, this);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // Never smaller than its scroll bars, even before the tab first lays it out.
    auto* welcome = new wxScrolledWindow(tab, wxID_ANY, wxDefaultPosition, TabChildFrame::kMinContentSize);
    welcome->SetScrollRate(10, 10);
    auto* inner = new wxBoxSizer(wxVERTICAL);
    auto* page = new QuorWelcomeScreen(welcome, -1);
    page->setCommandTarget(m_mainFrame);
    inner->Add(page, 1, wxEXPAND);
    welcome->SetSizer(inner);
    sizer->Add(welcome, 1, wxEXPAND);
    tab->SetSizer(sizer);
    // A tab opened again comes into a notebook already sized: no size event lays it out. The
    // first one is laid out when the window first takes its size: laid out before at the
    // default size, every label of the page was drawn twice.
    if (m_mainFrame->IsShown())
        tab->Layout();
}

// Destroy events are command events and travel up from child windows, so the end of some control
// inside the tab arrives here too. The test on the id lets only the tab itself clear the menu
// item.
void FrameLayoutHandler::OnStartTabDestroyed(wxWindowDestroyEvent& event)
{
    event.Skip();
    // The window's own end takes its menus with it.
    if (m_mainFrame && !m_mainFrame->IsBeingDeleted() && event.GetWindow() != nullptr && event.GetWindow()->GetId() == ID_START_TAB)
        checkFixedTabItem(ID_START_TAB_ITEM, false);
}

void FrameLayoutHandler::checkFixedTabItem(int id, bool checked)
{
    if (m_fixedTabMenu == nullptr)
        return;
    // Check changes the mark without raising a menu event, so this does not lead back into
    // OnFixedTabItem.
    if (wxMenuItem* item = m_fixedTabMenu->FindItem(id))
        item->Check(checked);
}

bool FrameLayoutHandler::isFixedTabShown(int tabId) const
{
    if (!m_mainFrame || !m_mainFrame->GetClientWindow())
        return false;
    // Finding the window is not enough: a hidden log tab still exists as a descendant of the
    // frame, and only its place among the notebook's pages tells that it is shown.
    wxWindow* tab = m_mainFrame->FindWindow(tabId);
    return tab != nullptr && m_mainFrame->GetClientWindow()->GetPageIndex(tab) != wxNOT_FOUND;
}

// The two tabs are switched in different ways: the start tab is destroyed and made anew, while the
// log tab is only taken out of the notebook and put back. When a tab is already in the wanted
// state, just the check mark is set.
void FrameLayoutHandler::OnFixedTabItem(wxCommandEvent& event)
{
    if (!m_mainFrame || !m_mainFrame->GetClientWindow())
        return;
    const bool show = event.IsChecked();
    wxAuiMDIClientWindow* tabs = m_mainFrame->GetClientWindow();
    if (event.GetId() == ID_START_TAB_ITEM)
    {
        wxWindow* tab = m_mainFrame->FindWindow(ID_START_TAB);
        if (show && tab == nullptr)
            createStartTab();
        else if (!show && tab != nullptr)
            tab->Close(true);
        // OnStartTabDestroyed only clears the mark, so opening the tab has to set it here.
        checkFixedTabItem(ID_START_TAB_ITEM, show);
        return;
    }
    // The log pane keeps the session's lines: its tab leaves the tabs and comes back whole.
    auto* log = dynamic_cast<wxAuiMDIChildFrame*>(m_mainFrame->FindWindow(ID_LOG_TAB));
    if (log == nullptr)
        return;
    const int index = tabs->GetPageIndex(log);
    if (!show && index != wxNOT_FOUND)
    {
        // RemovePage, unlike DeletePage, leaves the window alive. It remains a child of the
        // notebook and could still be seen there without the Hide that follows.
        tabs->RemovePage(static_cast<size_t>(index));
        log->Hide();
    }
    else if (show && index == wxNOT_FOUND)
    {
        tabs->AddPage(log, log->GetTitle(), true);
    }
    checkFixedTabItem(ID_LOG_TAB_ITEM, show);
}

void FrameLayoutHandler::closeStartTab()
{
    if (!m_mainFrame)
        return;
    // The menu item needs no step of its own: the tab's destroy event clears it through
    // OnStartTabDestroyed.
    if (wxWindow* tab = m_mainFrame->FindWindow(ID_START_TAB))
        tab->Close(true);
}

void FrameLayoutHandler::registerTool(int kind, SendObjectBase* tool)
{
    // The null tool marks a receiver that sits on no bar: SendObject delivers to it without asking
    // isPlaced, and SendValue passes it over. The entry stays until Clear empties the list, so the
    // receiver has to live that long or as long as this handler.
    if (tool)
        m_needs.push_back({nullptr, tool, kind});
}

bool FrameLayoutHandler::isPlaced(const QuorToolBarToolBase* tool) const
{
    // A tool is placed while the id map holds this very object. removeIconFromToolBar takes it out
    // of the map at once, although the object itself may live a little longer.
    const auto found = m_toolsById.find(tool->getToolId());
    return found != m_toolsById.end() && found->second.get() == tool;
}

bool FrameLayoutHandler::SendObject(int kind, wxObject* object, const wxString& text)
{
    m_sent.push_back({kind, object, text});
    // A receiver may add or remove tools while it takes the object.
    const std::vector<QtbtNeedObj> needs = m_needs;
    for (const QtbtNeedObj& need : needs)
    {
        // The copied list can still name a tool that an earlier receiver has just removed, so its
        // place is checked on each turn and not once before the loop.
        if (need.code != kind || (need.tool && !isPlaced(need.tool)))
            continue;
        need.receiver->SendObject(kind, object, text);
    }
    // True says nothing about the receivers: it is returned even if nobody asked for this kind or
    // a receiver refused the object.
    return true;
}

void FrameLayoutHandler::SendValue(int kind, int value)
{
    const std::vector<QtbtNeedObj> needs = m_needs;
    for (const QtbtNeedObj& need : needs)
        if (need.code == kind && need.tool && isPlaced(need.tool))
            need.tool->SendValue(kind, value);
}

QuorToolBarToolBase* FrameLayoutHandler::getTool(int toolId) const
{
    const auto found = m_toolsById.find(toolId);
    return found != m_toolsById.end() ? found->second.get() : nullptr;
}

std::vector<QuorToolBarToolBase*> FrameLayoutHandler::getTools() const
{
    // The pointers are only lent: the handler keeps the ownership, and removing a tool or clearing
    // the bars makes them invalid.
    std::vector<QuorToolBarToolBase*> tools;
    for (const auto& entry : m_toolsById)
        tools.push_back(entry.second.get());
    return tools;
}

wxToolBar* FrameLayoutHandler::getToolBar(const wxString& name) const
{
    for (const auto& entry : m_toolBarNames)
        if (entry.second == name)
            return entry.first;
    return nullptr;
}

namespace
{
using ToolMaker = std::function<QuorToolBarToolBase*(FrameLayoutHandler* handler, int toolId, const wxString& param)>;

// A gauge-group icon's parameter is its group's row id; anything else is no group (0).
long groupIdOf(const wxString& param)
{
    // ToLong accepts only text that is a number from end to end: "12" gives 12, while "12a" gives
    // 0.
    long id = 0;
    return param.ToLong(&id, 10) ? id : 0;
}

// A tool made from its id alone.
template <typename Tool>
QuorToolBarToolBase* makeTool(FrameLayoutHandler*, int id, const wxString&)
{
    // The handler and the parameter are ignored; they are there so that a tool with a plain
    // constructor fits the ToolMaker signature.
    return new Tool(id);
}

// The tools of the keys that have one; any other key places nothing.
const std::map<wxString, ToolMaker>& layoutToolMakers()
{
    // Built on first use and then shared by createTool and readPicturesAhead, so both agree on
    // which keys have a tool.
    static const std::map<wxString, ToolMaker> makers = {
        {"ECUState", makeTool<TbTbECUState>},
        {"Devices", makeTool<TbTbDevices>},
        {"InputSource", makeTool<TbTbInputSource>},
        {"isLogging", makeTool<TbTbIsLogging>},
        {"isAdvLogging", makeTool<TbTbIsAdvLogging>},
        {"GPS", makeTool<TbTbGPS>},
        {"ConfigValidate", makeTool<TbTbConfigValidate>},
        {"StaticControl",
         [](FrameLayoutHandler*, int id, const wxString& param) { return new TbTbStaticControl(id, param); }},
        {"SerialMode", makeTool<TbTbSerialMode>},
        {"Play", makeTool<TbTbPlay>},
        {"Stop", makeTool<TbTbStop>},
        {"Pause", makeTool<TbTbPause>},
        {"PlaySpeed", makeTool<TbTbLogPlaySpeed>},
        {"Repeat", makeTool<TbTbLogRepeat>},
        {"EditMode", makeTool<TbTbEditMode>},
        {"GaugeGroup",
         [](FrameLayoutHandler* handler, int id, const wxString& param) {
             // The group has to be known before createTool calls initTool, so it is set as part of
             // the making.
             auto* tool = new TbTbGaugeGroup(id, handler);
             tool->setGroupId(groupIdOf(param));
             return tool;
         }},
    };
    return makers;
}
}

// Takes the tool made ahead or makes one, wires its events, lets it set itself up and only then
// adds it to the bar, since the button's pictures come from the tool. A null bar or an unknown key
// places nothing and gives null. The returned pointer stays owned by m_toolsById, and the caller
// has to realize the bar afterwards.
QuorToolBarToolBase* FrameLayoutHandler::createTool(wxToolBar* toolBar, const wxString& key, const wxString& param,
                                                    int itemId)
{
    if (toolBar == nullptr)
        return nullptr;
    const auto maker = layoutToolMakers().find(key);
    if (maker == layoutToolMakers().end())
    {
        Logger::logMessage(0, "FrameLayoutHandler::createTool() no tool for the key %s", key);
        return nullptr;
    }
    std::unique_ptr<QuorToolBarToolBase> tool;
    int toolId = -1;
    // A tool from readPicturesAhead is used only if its row still has the same key and parameter.
    // If the row changed in between, a new tool is made and the old one waits in m_madeAhead until
    // LoadFromSQL clears it.
    if (const auto made = m_madeAhead.find(itemId);
        made != m_madeAhead.end() && made->second.key == key && made->second.param == param)
    {
        tool = std::move(made->second.tool);
        // The tool was constructed with this id, so it is read back and not renewed: the bindings,
        // the bar's button and the map entry below must all carry the same number.
        toolId = tool->getToolId();
        m_madeAhead.erase(made);
    }
    else
    {
        toolId = wxNewId();
        tool.reset(maker->second(this, toolId, param));
    }
    // The read, write and burn buttons also watch a live value.
    if (auto* viewer = dynamic_cast<TbTbStaticControl*>(tool.get()); viewer != nullptr && m_rtDataMgr != nullptr)
    {
        m_rtDataMgr->registerViewer(viewer);
        viewer->m_manager = m_rtDataMgr;
        m_rtDataMgr->setViewersChanged();
    }
    tool->setItemId(itemId);
    // The bindings and the list of needs hold this plain pointer; the ownership moves into the map
    // at the end, after which the unique pointer is empty.
    QuorToolBarToolBase* raw = tool.get();
    toolBar->Bind(wxEVT_COMMAND_MENU_SELECTED, &QuorToolBarToolBase::OnTool, raw, toolId);
    toolBar->Bind(wxEVT_COMMAND_TOOL_RCLICKED, &QuorToolBarToolBase::OnToolR, raw, toolId);
    toolBar->Bind(wxEVT_COMMAND_TOOL_ENTER, &QuorToolBarToolBase::OnToolEnter, raw, toolId);
    // wx raises the enter event under the bar's id with the tool's id as its number.
    toolBar->Bind(wxEVT_COMMAND_TOOL_ENTER, &QuorToolBarToolBase::onToolBarEnter, raw);
    // Set before initTool, so that the tool's own set-up finds its bar, its id and the picture
    // reader.
    tool->setToolBar(toolBar);
    tool->setToolId(toolId);
    tool->setPictureReader(m_pictureReader.get());
    tool->initTool();
    // Read only now because tools add their needs during set-up. Both fields hold the tool, so
    // that deliveries check its place and dropNeedsOf finds the entry.
    for (int code : tool->getNeeds())
        m_needs.push_back({raw, raw, code});
    tool->setAuiManager(m_manager);

    // A tool without a usable picture still gets a button, with the art provider's missing-image
    // picture. If the disabled bundle stays empty, wx derives a greyed picture from the normal
    // one.
    wxBitmapBundle normal;
    wxBitmapBundle disabled;
    if (tool->getNormalBitmap() != nullptr && tool->getNormalBitmap()->IsOk())
    {
        normal = *tool->getNormalBitmap();
        if (tool->getDisabledBitmap() != nullptr && tool->getDisabledBitmap()->IsOk())
            disabled = *tool->getDisabledBitmap();
    }
    else
        normal = wxArtProvider::GetBitmap(wxART_MISSING_IMAGE, wxART_TOOLBAR, toolBar->GetToolBitmapSize());
    toolBar->AddTool(toolId, key, normal, disabled, wxITEM_NORMAL, wxString(), wxString());
    // AddTool got empty help strings, so the tool puts in its own as soon as the bar knows its id.
    tool->applyHelp();
    // isPlaced accepts the tool only from here on; anything sent during the steps above passes it
    // over.
    m_toolsById[toolId] = std::move(tool);
    return raw;
}

// Mirrors the four Bind calls of createTool: Unbind finds a binding only if the event, the method,
// the object and the id agree, so a change to one list has to be made in the other. A tool without
// a bar was never bound.
void FrameLayoutHandler::disconnectTool(QuorToolBarToolBase* tool)
{
    wxToolBar* toolBar = tool->getToolBar();
    if (toolBar == nullptr)
        return;
    const int toolId = tool->getToolId();
    toolBar->Unbind(wxEVT_COMMAND_MENU_SELECTED, &QuorToolBarToolBase::OnTool, tool, toolId);
    toolBar->Unbind(wxEVT_COMMAND_TOOL_RCLICKED, &QuorToolBarToolBase::OnToolR, tool, toolId);
    toolBar->Unbind(wxEVT_COMMAND_TOOL_ENTER, &QuorToolBarToolBase::OnToolEnter, tool, toolId);
    toolBar->Unbind(wxEVT_COMMAND_TOOL_ENTER, &QuorToolBarToolBase::onToolBarEnter, tool);
}

void FrameLayoutHandler::dropNeedsOf(const QuorToolBarToolBase* tool)
{
    // Entries made by registerTool have a null tool, so they do not match and stay in the list.
    m_needs.erase(std::remove_if(m_needs.begin(), m_needs.end(),
                                 [tool](const QtbtNeedObj& need) { return need.tool == tool; }),
                  m_needs.end());
}

void FrameLayoutHandler::ClearToolBarTools()
{
    // Each tool leaves its bar and is unbound before it is deleted, or the bar would keep bindings
    // to a freed object. The keys stay in the map until the loop is over, for the iteration and
    // the log line. The deletion is immediate, unlike in removeIconFromToolBar, so this must not
    // run from within a tool's own handler.
    for (auto& entry : m_toolsById)
    {
        QuorToolBarToolBase* tool = entry.second.get();
        if (tool->getToolBar() != nullptr)
            tool->getToolBar()->DeleteTool(tool->getToolId());
        disconnectTool(tool);
        dropNeedsOf(tool);
        // Its queued event copies go with it (the handler's own queue).
        entry.second.reset();
        Logger::logMessage(0, "remove item: %d", entry.first);
    }
    m_toolsById.clear();
}

void FrameLayoutHandler::Clear()
{
    Logger::logMessage(0, "FrameLayoutHandler::Clear() - BEGIN");
    ClearToolBarTools();
    // Has to come before the Destroy calls below, because it calls into widgets that go with their
    // bars.
    releaseFlags();
    // The tools' entries are gone already; this drops the receivers of registerTool, which have to
    // register again after a Clear.
    m_needs.clear();
    for (wxToolBar* toolBar : m_toolBarList)
    {
        // The pane goes before its window, so that the manager does not lay out a bar that is
        // being destroyed.
        if (m_manager && m_manager->GetPane(toolBar).IsOk())
            m_manager->DetachPane(toolBar);
        toolBar->Destroy();
    }
    m_toolBarList.clear();
    m_toolBarNames.clear();
    // With the list of bars empty, this unbinds the items of the former bars and leaves the
    // placeholder in the menu.
    updateToolBarMenu();
    // Bars loaded next lay the frame out anyway; the manager keeps no part of a detached bar.
    if (m_manager && m_window)
        m_manager->updateLater();
    Logger::logMessage(0, "FrameLayoutHandler::Clear() - END");
}

bool FrameLayoutHandler::openLayoutStore(const wxString& path, bool inMemory)
{
    // The former store is let go first, so a failure below leaves no store open instead of the old
    // one.
    m_layoutDb.reset();
    if (path.empty() || !wxFileName::FileExists(path))
    {
        Logger::logMessage(0, "FrameLayoutHandler::openLayoutStore() no layout store: %s", path);
        return false;
    }
    auto db = std::make_unique<wxSQLite3Database>();
    try
    {
        if (inMemory)
        {
            // The file's content is copied into a database in memory, so later changes to the rows
            // stay there and do not reach the file.
            db->Open(":memory:");
            db->Restore(path);
        }
        else
        {
            wxSqliteHelper::StoreShape shape;
            shape.tables.Add("toolbars");
            shape.tables.Add("items");
            shape.fixed = true;
            wxSqliteHelper::OpenStore(*db, path, shape);
        }
        // A file that is not a layout store fails here rather than half-way through a bar.
        db->ExecuteQuery("select id, name, bitmap_size from toolbars limit 1;").Finalize();
        // A missing table or column already fails when the query is prepared, while an empty table
        // passes and simply yields no items.
        db->ExecuteQuery("select id, toolbar_id, type, name, param1, size from items limit 1;").Finalize();
    }
    catch (const wxSQLite3Exception& e)
    {
        Logger::logMessage(0, "FrameLayoutHandler::openLayoutStore() %s: %s", path, e.GetMessage());
        return false;
    }
    // The store becomes the member only after both queries passed; on an exception the local
    // object closes it.
    m_layoutDb = std::move(db);
    return true;
}

bool FrameLayoutHandler::isLayoutStoreOpen() const
{
    return m_layoutDb && m_layoutDb->IsOpen();
}

// Adds its bars to those already there and clears nothing, so a reload needs a Clear first. False
// can also mean that the items of some bar could not be read; the bars are then in place with what
// was read.
bool FrameLayoutHandler::LoadFromSQL()
{
    if (!isLayoutStoreOpen() || m_window == nullptr)
        return false;
    struct StoredBar
    {
        int id;
        wxString name;
        int bitmapSize;
    };
    // The rows are copied out before the first bar is made, so an error in this query returns with
    // the frame unchanged.
    std::vector<StoredBar> bars;
    try
    {
        wxSQLite3ResultSet rows = m_layoutDb->ExecuteQuery("select id, name, bitmap_size from toolbars order by id;");
        while (rows.NextRow())
            bars.push_back({rows.GetInt("id"), wxSqliteHelper::ReadText(rows, "name"), rows.GetInt("bitmap_size", 24)});
    }
    catch (const wxSQLite3Exception& e)
    {
        Logger::logMessage(0, "FrameLayoutHandler::LoadFromSQL() %s", e.GetMessage());
        return false;
    }
    // The pictures may have been requested by an earlier call to readPicturesAhead; if not, it
    // happens here, before the tools are placed.
    if (!m_readAhead)
        readPicturesAhead();
    bool ok = true;
    for (const StoredBar& bar : bars)
    {
        auto* toolBar = new wxToolBar(m_window, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                      wxTB_FLAT | wxTB_NODIVIDER | wxTB_HORIZONTAL, bar.name);
        const int size = barBitmapSize(bar.bitmapSize);
        toolBar->SetToolBitmapSize(wxSize(size, size));
        // Listed before its items are read, so that a bar whose items fail still appears in the
        // menu and is destroyed by Clear.
        m_toolBarList.push_back(toolBar);
        m_toolBarNames[toolBar] = bar.name;
        try
        {
            wxSQLite3ResultSet items =
                m_layoutDb->ExecuteQuery(wxString::Format("select * from items where toolbar_id=%i;", bar.id));
            while (items.NextRow())
            {
                // Icons, separators and flags are known; a row of another type is passed over
                // without a message.
                const wxString type = wxSqliteHelper::ReadText(items, "type");
                if (type == "Icon")
                    createTool(toolBar, wxSqliteHelper::ReadText(items, "name"),
                               wxSqliteHelper::ReadText(items, "param1"), items.GetInt("id"));
                else if (type == "Separator")
                    toolBar->AddSeparator();
                else if (type == "Flag")
                    placeFlag(toolBar, wxSqliteHelper::ReadText(items, "name"), items.GetInt("size"),
                              items.GetInt("id"));
            }
        }
        catch (const wxSQLite3Exception& e)
        {
            Logger::logMessage(0, "FrameLayoutHandler::LoadFromSQL() %s", e.GetMessage());
            // An error in one bar's items does not stop the others: this bar is still realized
            // with what it has, and the loop goes on.
            ok = false;
        }
        // Has to follow the last item, as tools added to a bar do not appear until it is realized.
        toolBar->Realize();
        if (m_manager)
        {
            // The list already contains this bar, hence the minus one: the first bar gets row 0
            // and the second row 1.
            m_manager->AddPane(toolBar, wxAuiPaneInfo().Name(bar.name).Caption(bar.name).ToolbarPane().Top()
                                            .Row(static_cast<int>(m_toolBarList.size()) - 1)
                                            .BestSize(toolBar->GetBestSize()));
        }
        // Sent once for each bar to the tools of all bars placed so far: with three bars, a tool
        // on the first one that needs this code receives it three times.
        SendObject(kToolBarRealisedCode, nullptr, wxEmptyString);
    }
    // Rows the bars did not take; a later load makes its tools again.
    m_madeAhead.clear();
    // Lets the next load read its pictures ahead again.
    m_readAhead = false;
    // One update after the last bar, instead of a new layout for each of them.
    if (m_manager && !bars.empty())
        m_manager->Update();
    updateToolBarMenu();
    return ok;
}

int FrameLayoutHandler::barBitmapSize(int stored)
{
    // 8 and 256 pass unchanged, while 0, 7 or 300 give 24. LoadFromSQL and readPicturesAhead both
    // ask here, so the pictures are requested at the size their bar will have.
    return stored >= 8 && stored <= 256 ? stored : 24;
}

// Makes the tools of the stored icons before their bars exist, collects the pictures they ask for
// and hands all requests to one reader. The tools wait in m_madeAhead under their row's id until
// createTool takes them. It may be called ahead of LoadFromSQL, which then does not repeat it.
void FrameLayoutHandler::readPicturesAhead()
{
    m_madeAhead.clear();
    // Set before the checks, so LoadFromSQL does not repeat an attempt that failed; createTool
    // then makes each tool on the spot.
    m_readAhead = true;
    if (!isLayoutStoreOpen())
        return;
    std::vector<ToolPictureReader::Request> requests;
    try
    {
        // In the order LoadFromSQL places them, so the tools' ids still follow the placing.
        wxSQLite3ResultSet bars = m_layoutDb->ExecuteQuery("select id, bitmap_size from toolbars order by id;");
        while (bars.NextRow())
        {
            const int size = barBitmapSize(bars.GetInt("bitmap_size", 24));
            wxSQLite3ResultSet items = m_layoutDb->ExecuteQuery(
                wxString::Format("select * from items where toolbar_id=%i;", bars.GetInt("id")));
            while (items.NextRow())
            {
                if (wxSqliteHelper::ReadText(items, "type") != "Icon")
                    continue;
                const wxString key = wxSqliteHelper::ReadText(items, "name");
                // A key without a tool is left out silently here, because createTool logs it when
                // the row is placed.
                const auto maker = layoutToolMakers().find(key);
                if (maker == layoutToolMakers().end())
                    continue;
                const wxString param = wxSqliteHelper::ReadText(items, "param1");
                MadeTool& made = m_madeAhead[items.GetInt("id")];
                made.key = key;
                made.param = param;
                made.tool.reset(maker->second(this, wxNewId(), param));
                for (ToolPictureReader::Request& request : made.tool->pictureRequests(wxSize(size, size)))
                    requests.push_back(std::move(request));
            }
        }
    }
    catch (const wxSQLite3Exception&)
    {
        // LoadFromSQL meets the same error and reports it.
        m_madeAhead.clear();
        return;
    }
    auto reader = std::make_unique<ToolPictureReader>(requests);
    // The tools already on bars are moved to the new reader before the member is replaced, because
    // the old reader goes with that assignment and they would be left pointing to it. Tools made
    // ahead get theirs in createTool.
    for (const auto& entry : m_toolsById)
        entry.second->setPictureReader(reader.get());
    m_pictureReader = std::move(reader);
}

int FrameLayoutHandler::AddToolBarIconWithParam(const wxString& toolBarName, const wxString& key,
                                                const wxString& param)
{
    // The size is 0 because LoadFromSQL reads that column for flags only; icons follow the size of
    // their bar.
    return addItemRow(toolBarName, "Icon", key, param, 0);
}

// Finds the bar's row by its name and adds the item under that row's id. Returns the new item's
// id, or -1 if no store is open, no bar has the name or the database reports an error. Only the
// store changes; showing the item is left to the caller.
int FrameLayoutHandler::addItemRow(const wxString& toolBarName, const wxString& type, const wxString& name,
                                   const wxString& param, int size)
{
    if (!isLayoutStoreOpen())
        return -1;
    try
    {
        // The names are bound as values, so an apostrophe in one does not break the statement.
        wxSQLite3Statement find = m_layoutDb->PrepareStatement("select id from toolbars where name=?;");
        find.Bind(1, toolBarName);
        wxSQLite3ResultSet bar = find.ExecuteQuery();
        if (!bar.NextRow())
            return -1;
        const int barId = bar.GetInt(0);
        wxSQLite3Statement add =
            m_layoutDb->PrepareStatement("insert into items (toolbar_id, type, name, param1, size) values (?, ?, ?, ?, ?);");
        add.Bind(1, barId);
        add.Bind(2, type);
        add.Bind(3, name);
        add.Bind(4, param);
        add.Bind(5, size);
        add.ExecuteUpdate();
        // Has to follow the insert directly, since it gives the id of the latest row inserted on
        // this connection.
        return static_cast<int>(m_layoutDb->GetLastRowId().ToLong());
    }
    catch (const wxSQLite3Exception& e)
    {
        Logger::logMessage(0, "SQlite3Exception catched");
        Logger::logMessage(0, "FrameLayoutHandler::addItemRow() %s", e.GetMessage());
        return -1;
    }
}

// Builds the flag, ties it to the live data and adds it to the bar, without writing to the store:
// itemId names the row it already has. The caller has to realize the bar afterwards.
QuorFlagWidget* FrameLayoutHandler::placeFlag(wxToolBar* toolBar, const wxString& flagName, int width, int itemId)
{
    if (toolBar == nullptr)
        return nullptr;
    // One number names the flag throughout: it is the widget's id, the id in its properties and
    // the key in m_flags, by which addFlagCopy, SaveSymbol and UpdateLayout find it again.
    const int toolId = wxNewId();
    GaugeProperties properties;
    properties.name = flagName;
    // A stored width a bar cannot hold falls back to the usual one.
    properties.width = width >= 8 && width <= 2000 ? width : kDefaultFlagWidth;
    properties.id = toolId;
    auto* groups = m_context != nullptr ? dynamic_cast<GaugeGroupManagerIF*>(m_context->getObject("GaugeGroupManager"))
                                        : nullptr;
    // A bar holds controls only: the flag sits in a bare one of its size.
    auto* host = new wxControl(toolBar, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE);
    auto* widget = new QuorFlagWidget(host, toolId, groups, GaugeDescManager::getInstance(), properties);
    widget->setSymbolName(flagName);
    widget->getGroupProperties().id = toolId;
    // The widget reports back to this handler in three roles: SaveSymbol stores a new symbol,
    // UpdateLayout follows a new size, and extendMenu adds the command bound below.
    widget->setSymbolNameSaver(this);
    widget->setLayoutUpdater(this);
    widget->setMenuExtender(this);
    // The lambda keeps the id and not the widget's record, so the command does nothing once the
    // flag has left m_flags.
    widget->Bind(
        wxEVT_MENU, [this, toolId](wxCommandEvent&) { addFlagCopy(toolId); }, ID_ADD_FLAG);
    if (m_rtDataMgr != nullptr)
    {
        m_rtDataMgr->registerViewer(widget);
        widget->m_manager = m_rtDataMgr;
        m_rtDataMgr->setViewersChanged();
    }
    widget->InitGauge();
    widget->Show();
    widget->Move(0, 0);
    // Measured after InitGauge, so the host takes the size the widget has by then. The minimum
    // size matters as well, because the bar arranges the host and knows nothing of the widget
    // inside.
    host->SetMinSize(widget->GetSize());
    host->SetSize(widget->GetSize());
    toolBar->AddControl(host, flagName);
    m_flags[toolId] = {widget, host, toolBar, itemId};
    return widget;
}

QuorFlagWidget* FrameLayoutHandler::addFlagCopy(int flagId)
{
    const auto found = m_flags.find(flagId);
    if (found == m_flags.end())
        return nullptr;
    // Copied by value, because placeFlag adds to m_flags below and a reference into the container
    // need not survive that.
    const PlacedFlag source = found->second;
    const auto name = m_toolBarNames.find(source.toolBar);
    if (name == m_toolBarNames.end())
        return nullptr;
    const wxString flagName = source.widget->getFlagName();
    const int width = source.widget->GetSize().GetWidth();
    // The row is written first: without its id the copy could store neither its symbol nor its
    // width, so a failure here places nothing. The width is the one on screen, which may differ
    // from the stored one.
    const int itemId = addItemRow(name->second, "Flag", flagName, wxEmptyString, width);
    if (itemId < 0)
        return nullptr;
    QuorFlagWidget* copy = placeFlag(source.toolBar, flagName, width, itemId);
    // Realize places the new control, then the tools are told, and fitPane comes last because it
    // asks the bar for its new best size.
    source.toolBar->Realize();
    SendObject(kToolBarRealisedCode, nullptr, wxEmptyString);
    fitPane(source.toolBar);
    return copy;
}

bool FrameLayoutHandler::SaveSymbol(int gaugeId, const wxString& symbolName)
{
    // An item id of -1 stands for a flag without a row, which has nothing to update. True means
    // that the statement ran, not that a row matched.
    const auto found = m_flags.find(gaugeId);
    if (found == m_flags.end() || found->second.itemId == -1 || !isLayoutStoreOpen())
        return false;
    try
    {
        wxSQLite3Statement update = m_layoutDb->PrepareStatement("update items set name=? where id=?;");
        update.Bind(1, symbolName);
        update.Bind(2, found->second.itemId);
        update.ExecuteUpdate();
        return true;
    }
    catch (const wxSQLite3Exception& e)
    {
        Logger::logMessage(0, "SQlite3Exception catched");
        Logger::logMessage(0, "FrameLayoutHandler::SaveSymbol() %s", e.GetMessage());
        return false;
    }
}

void FrameLayoutHandler::UpdateLayout(wxVariantHash& changes)
{
    // The hash has to name the flag under "sender_id"; without that entry, or with an id that is
    // no placed flag, nothing changes.
    const auto sender = changes.find("sender_id");
    if (sender == changes.end())
        return;
    const auto found = m_flags.find(static_cast<int>(sender->second.GetLong()));
    if (found == m_flags.end())
        return;
    const PlacedFlag& flag = found->second;
    // The screen is fitted before the store is touched, so a flag without a row still gets its new
    // size. The order is host, bar, pane, as each takes its size from the one before.
    flag.host->SetMinSize(flag.widget->GetSize());
    flag.host->SetSize(flag.widget->GetSize());
    flag.toolBar->Realize();
    fitPane(flag.toolBar);
    if (flag.itemId == -1 || !isLayoutStoreOpen())
        return;
    try
    {
        wxSQLite3Statement update = m_layoutDb->PrepareStatement("update items set size=? where id=?;");
        // Only the width is kept. On the next load placeFlag takes it back if it lies between 8
        // and 2000: 120 returns as 120, while 5 becomes the default width.
        update.Bind(1, flag.widget->GetSize().GetWidth());
        update.Bind(2, flag.itemId);
        update.ExecuteUpdate();
    }
    catch (const wxSQLite3Exception& e)
    {
        Logger::logMessage(0, "SQlite3Exception catched");
        Logger::logMessage(0, "FrameLayoutHandler::UpdateLayout() %s", e.GetMessage());
    }
}

void FrameLayoutHandler::extendMenu(wxMenu* menu, wxObject* /*target*/)
{
    if (menu == nullptr)
        return;
    menu->AppendSeparator();
    // The command is answered by the binding that placeFlag made on the widget for this id.
    menu->Append(ID_ADD_FLAG, "Add a new flag", wxEmptyString);
}

void FrameLayoutHandler::showFlagsWithoutValue()
{
    // Each flag is refreshed from a hash with a single entry, its own name, so it reacts as it
    // would to live data that has no value for it.
    for (const auto& placed : m_flags)
    {
        QuorFlagWidget* widget = placed.second.widget;
        if (widget == nullptr)
            continue;
        // The inputs' own mark of a missing value.
        DoubleHash missing;
        missing[widget->getGroupProperties().name] = LiveValue::kNone;
        widget->refresh(&missing);
    }
}

void FrameLayoutHandler::releaseFlags()
{
    // Only the tie to the live data is cut here. The widgets are child windows of their bars and
    // are destroyed together with them.
    for (auto& entry : m_flags)
        entry.second.widget->unregisterViewer();
    m_flags.clear();
}

void FrameLayoutHandler::fitPane(wxToolBar* toolBar)
{
    if (!m_manager)
        return;
    wxAuiPaneInfo& pane = m_manager->GetPane(toolBar);
    // A pane keeps the best size it was given when it was added, so it has to be told whenever the
    // bar's items change. A bar without a pane only gets the update.
    if (pane.IsOk())
        pane.BestSize(toolBar->GetBestSize());
    m_manager->Update();
}

QuorToolBarToolBase* FrameLayoutHandler::addIconToToolBar(wxToolBar* toolBar, const wxString& toolBarName,
                                                          const wxString& key, int /*position*/,
                                                          const wxString& param)
{
    if (toolBar == nullptr)
        return nullptr;
    // The row comes first because createTool needs its id; if it cannot be written, no icon is
    // placed. The position is ignored, so the icon goes to the end of the bar.
    const int itemId = AddToolBarIconWithParam(toolBarName, key, param);
    if (itemId < 0)
        return nullptr;
    QuorToolBarToolBase* tool = createTool(toolBar, key, param, itemId);
    toolBar->Realize();
    SendObject(kToolBarRealisedCode, nullptr, wxEmptyString);
    fitPane(toolBar);
    return tool;
}

void FrameLayoutHandler::removeIconFromToolBar(wxToolBar* toolBar, const wxString& /*toolBarName*/, int toolId,
                                               int itemId)
{
    const auto found = m_toolsById.find(toolId);
    if (toolBar != nullptr)
    {
        toolBar->DeleteTool(toolId);
        toolBar->Realize();
        fitPane(toolBar);
    }
    if (found != m_toolsById.end())
    {
        // Released from its owner because the deletion is put off, and taken out of the map at
        // once so that isPlaced turns down whatever is still sent to it.
        QuorToolBarToolBase* tool = found->second.release();
        m_toolsById.erase(found);
        disconnectTool(tool);
        dropNeedsOf(tool);
        // The tool may be the one whose click asked for this: it goes once its handler has
        // returned, and nothing queued for it runs any more.
        tool->DeletePendingEvents();
        tool->SetEvtHandlerEnabled(false);
        // Without an application object there is no event loop to carry out a postponed deletion,
        // so the tool is deleted right away.
        if (wxTheApp)
            wxTheApp->ScheduleForDestruction(tool);
        else
            delete tool;
    }
    // Runs even if no tool has the given id, so the row goes although its icon was not on a bar.
    RemoveToolBarToolFromDB(itemId);
}

bool FrameLayoutHandler::RemoveToolBarToolFromDB(int itemId)
{
    if (itemId == -1 || !isLayoutStoreOpen())
        return false;
    try
    {
        // The id is an int, so it can be formatted into the statement without binding.
        m_layoutDb->ExecuteUpdate(wxString::Format("delete from items where id=%i;", itemId));
        return true;
    }
    catch (const wxSQLite3Exception&)
    {
        Logger::logMessage(0, "SQlite3Exception catched");
        return false;
    }
}

bool FrameLayoutHandler::SetToolBarIconParam(const wxString& param, int itemId)
{
    if (itemId == -1 || !isLayoutStoreOpen())
        return false;
    try
    {
        // Changes the row only: a tool already placed is not told. A tool made ahead with the
        // former parameter no longer matches in createTool and is made again.
        wxSQLite3Statement update = m_layoutDb->PrepareStatement("update items set param1=? where id=?;");
        update.Bind(1, param);
        update.Bind(2, itemId);
        update.ExecuteUpdate();
        return true;
    }
    catch (const wxSQLite3Exception&)
    {
        Logger::logMessage(0, "SQlite3Exception catched");
        return false;
    }
}

void FrameLayoutHandler::forwardToTools(const wxEvent& event)
{
    // Each tool needs a clone of its own, because QueueEvent takes ownership of what it gets and
    // delivers it only after this handler has returned.
    for (const auto& entry : m_toolsById)
        entry.second->QueueEvent(event.Clone());
}

void FrameLayoutHandler::OnDeviceEvent(QuorDeviceControllerEvent& event)
{
    // Only the copies the main window posts here go on: the originals pass this handler on
    // their way to the window, found events outside boot mode among them.
    if (event.GetEventObject() == this)
        forwardToTools(event);
    // Skipped in both cases, so that an original continues on its way to the window.
    event.Skip();
}

void FrameLayoutHandler::OnCommunicationEvent(CommunicationEvent& event)
{
    // The same test as in OnDeviceEvent: an event that only passes through on its way to the
    // window is not copied to the tools.
    if (event.GetEventObject() == this)
        forwardToTools(event);
    event.Skip();
}
