#pragma once

#include "comm/SendObjectBase.h"

#include <wx/event.h>
#include <wx/string.h>

#include <map>
#include <vector>

class CommunicationEvent;
class QuorContext;
class QuorDeviceControllerEvent;
class RTDataMgrFacade;
class wxAuiManager;
class wxAuiMDIParentFrame;
class wxMenu;
class wxWindow;

// The docking layout of the main window: its docking manager, the two fixed tabs ("Log" and
// "Start here") and the objects handed on to the tool-bar tools by kind.
class FrameLayoutHandler : public wxEvtHandler, public SendObjectBase
{
public:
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
    void setToolBarMenu(wxMenu* menu) { m_toolBarMenu = menu; }
    void setFixedTabMenu(wxMenu* menu) { m_fixedTabMenu = menu; }
    wxMenu* getToolBarMenu() const { return m_toolBarMenu; }
    wxMenu* getFixedTabMenu() const { return m_fixedTabMenu; }
    wxAuiManager* getManager() const { return m_manager; }

    void initLogTab();
    void initStartTab();
    void closeStartTab();
    wxWindow* getLogPane() const { return m_logPane; }
    wxWindow* getWindow() const { return m_window; }
    QuorContext* getContext() const { return m_context; }
    RTDataMgrFacade* getRTDataMgr() const { return m_rtDataMgr; }
    wxAuiMDIParentFrame* getMainFrame() const { return m_mainFrame; }

    // A tool registered for a kind gets every object sent under that kind. Not owned.
    void registerTool(int kind, SendObjectBase* tool);
    bool SendObject(int kind, wxObject* object, const wxString& text) override;
    void setToolState(int kind, int value);
    // Drops the layout and the tools.
    void Clear();

    const std::vector<SentObject>& getSentObjects() const { return m_sent; }

private:
    void OnDeviceEvent(QuorDeviceControllerEvent& event);
    void OnCommunicationEvent(CommunicationEvent& event);

    wxWindow* m_window;
    [[maybe_unused]] QuorContext* m_context;
    [[maybe_unused]] RTDataMgrFacade* m_rtDataMgr;
    wxAuiManager* m_manager = nullptr;
    wxAuiMDIParentFrame* m_mainFrame = nullptr;
    wxMenu* m_toolBarMenu = nullptr;
    wxMenu* m_fixedTabMenu = nullptr;
    wxWindow* m_logPane = nullptr;
    std::multimap<int, SendObjectBase*> m_tools;
    std::map<int, int> m_toolStates;
    std::vector<SentObject> m_sent;
};
