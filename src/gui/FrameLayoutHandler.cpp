#include "gui/FrameLayoutHandler.h"

#include "comm/QuorDeviceControllerEvent.h"
#include "common/CommunicationEvent.h"
#include "gui/DebugPanel.h"
#include "gui/TabChildFrame.h"

#include <wx/aui/framemanager.h>
#include <wx/aui/tabmdi.h>
#include <wx/menu.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

FrameLayoutHandler::FrameLayoutHandler(wxWindow* window, QuorContext* context, RTDataMgrFacade* rtDataMgr)
    : m_window(window), m_context(context), m_rtDataMgr(rtDataMgr)
{
    m_manager = new wxAuiManager(window, 201);
    m_manager->SetFlags(200);
    Bind(wxEVT_QUOR_DEVICE_CONTROLLER, &FrameLayoutHandler::OnDeviceEvent, this);
    Bind(wxEVT_COMMUNICATION, &FrameLayoutHandler::OnCommunicationEvent, this);
    window->PushEventHandler(this);
}

FrameLayoutHandler::~FrameLayoutHandler()
{
    if (m_window)
        m_window->RemoveEventHandler(this);
    if (m_manager)
    {
        m_manager->UnInit();
        delete m_manager;
    }
}

void FrameLayoutHandler::setMainFrame(wxAuiMDIParentFrame* frame)
{
    m_mainFrame = frame;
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
    auto* tab = new TabChildFrame(m_mainFrame, ID_LOG_TAB, "Log", wxDefaultPosition, wxDefaultSize,
                                  wxDEFAULT_FRAME_STYLE & ~wxCLOSE_BOX);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_logPane = new DebugPanel(tab, wxID_ANY);
    sizer->Add(m_logPane, 1, wxEXPAND);
    tab->SetSizer(sizer);
    if (m_fixedTabMenu)
        m_fixedTabMenu->AppendCheckItem(ID_LOG_TAB_ITEM, "Log")->Check(true);
}

void FrameLayoutHandler::initStartTab()
{
    if (!m_mainFrame)
        return;
    auto* tab = new TabChildFrame(m_mainFrame, ID_START_TAB, "Start here");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* welcome = new wxScrolledWindow(tab, wxID_ANY);
    welcome->SetScrollRate(10, 10);
    auto* inner = new wxBoxSizer(wxVERTICAL);
    inner->Add(new wxStaticText(welcome, wxID_ANY, "Start here"), 0, wxALL, 8);
    welcome->SetSizer(inner);
    sizer->Add(welcome, 1, wxEXPAND);
    tab->SetSizer(sizer);
    if (m_fixedTabMenu)
        m_fixedTabMenu->AppendCheckItem(ID_START_TAB_ITEM, "Start here")->Check(true);
}

void FrameLayoutHandler::closeStartTab()
{
    if (!m_mainFrame)
        return;
    if (wxWindow* tab = m_mainFrame->FindWindow(ID_START_TAB))
        tab->Close(true);
}

void FrameLayoutHandler::registerTool(int kind, SendObjectBase* tool)
{
    if (tool)
        m_tools.emplace(kind, tool);
}

bool FrameLayoutHandler::SendObject(int kind, wxObject* object, const wxString& text)
{
    m_sent.push_back({kind, object, text});
    const auto range = m_tools.equal_range(kind);
    for (auto it = range.first; it != range.second; ++it)
        it->second->SendObject(kind, object, text);
    return true;
}

void FrameLayoutHandler::setToolState(int kind, int value)
{
    m_toolStates[kind] = value;
}

void FrameLayoutHandler::Clear()
{
    m_tools.clear();
    m_toolStates.clear();
}

void FrameLayoutHandler::OnDeviceEvent(QuorDeviceControllerEvent& event)
{
    // The frame's own table sees the event as well.
    event.Skip();
}

void FrameLayoutHandler::OnCommunicationEvent(CommunicationEvent& event)
{
    event.Skip();
}
