/*
 * Starts and stops the communication process on a click and shows the link state reported by ECU
 * events. SendObject brings in the process, the menu, the help text and the event source, in any
 * order; a part that has not arrived is skipped where it would be used. The click does not touch
 * the picture, since the link state is known only when OnEcuCommEvent runs.
 */
#include "shell/toolbars/TbTbSerialMode.h"

#include "foundation/common/Logger.h"
#include "foundation/common/ProcessBase.h"
#include "viewers/widgets/ToolbarCode.h"
#include "foundation/events/ECUCommEvent.h"

#include <wx/menu.h>
#include <wx/toolbar.h>

wxIMPLEMENT_DYNAMIC_CLASS(TbTbSerialMode, QuorToolBarToolBase);

namespace
{
// Sets the check mark of the item with this label. A menu without such an item, or with one that
// cannot be checked, is left alone, because wxWidgets asserts on Check for a plain item.
void checkItem(wxMenu* menu, const wxString& label, bool checked)
{
    const int id = menu->FindItem(label);
    if (id == wxNOT_FOUND)
        return;
    wxMenuItem* item = menu->FindItem(id);
    if (item != nullptr && item->IsCheckable())
        item->Check(checked);
}
}

TbTbSerialMode::TbTbSerialMode(int toolId) : QuorToolBarToolBase(toolId)
{
    addStateFiles(STATE_ONLINE, "tbSerialModeOn48.png", "tbSerialModeOn.png");
    addStateFiles(STATE_OFFLINE, "tbSerialModeOff48.png", "tbSerialModeOff.png");
}

TbTbSerialMode::~TbTbSerialMode()
{
    // The source may outlive the tool and would otherwise call a handler on a destroyed object.
    detach();
}

void TbTbSerialMode::detach()
{
    // The weak reference turns null when the source is destroyed first, so Unbind is never called
    // on a dead handler. Calling detach() twice does no harm.
    if (m_eventSource != nullptr)
        m_eventSource->Unbind(wxEVT_ECU_COMM, &TbTbSerialMode::OnEcuCommEvent, this);
    m_eventSource = nullptr;
}

void TbTbSerialMode::initTool()
{
    loadStateBitmaps();
    for (int code : {kLinkMenuCode, kLinkHelpTextCode, kEventSourceCode, kLinkProcessCode})
        addNeed(code);
    setShortHelp("Set offline");
    setLongHelp("Set serial mode: Online/offline");
    setInitialBitmaps(getStateBitmap(STATE_ONLINE), nullptr);
}

bool TbTbSerialMode::SendObject(int code, wxObject* object, const wxString& text)
{
    switch (code)
    {
    case kLinkMenuCode:
        m_menu = dynamic_cast<wxMenu*>(object);
        return true;
    case kLinkHelpTextCode:
        setShortHelp(text);
        applyHelp();
        return true;
    case kEventSourceCode:
    {
        // A second source replaces the first; the first one's events no longer reach the tool.
        detach();
        auto* source = dynamic_cast<wxEvtHandler*>(object);
        if (source == nullptr)
        {
            Logger::logMessage(0, locationLine(__PRETTY_FUNCTION__, __LINE__) + "Cannot cast to wxEvtHandler");
            // The old source is already detached here, so after a failed cast the tool listens to
            // none.
            return false;
        }
        m_eventSource = source;
        m_eventSource->Bind(wxEVT_ECU_COMM, &TbTbSerialMode::OnEcuCommEvent, this);
        return true;
    }
    case kLinkProcessCode:
        // An object of the wrong type clears the process, and clicks then do nothing. The pointer
        // is a plain one: the process has to live as long as the tool may be clicked.
        m_process = dynamic_cast<ProcessBase*>(object);
        if (m_process == nullptr)
            Logger::logMessage(0, locationLine(__PRETTY_FUNCTION__, __LINE__) + "Cannot cast to ProcessBase");
        return true;
    default:
        return true;
    }
}

void TbTbSerialMode::OnTool(wxCommandEvent&)
{
    if (m_process == nullptr)
        return;
    // Read once, so that the logged value and the branch taken agree.
    const bool running = m_process->isRunning();
    Logger::logMessage(0, "TbTbSerialMode::OnTool isRunning=%i", running ? 1 : 0);
    if (running)
        m_process->stop();
    else
        m_process->start(kProcessPriority);
    applyHelp();
}

void TbTbSerialMode::OnToolR(wxCommandEvent&)
{
    if (m_menu != nullptr && getToolBar() != nullptr)
        getToolBar()->PopupMenu(m_menu);
}

void TbTbSerialMode::OnEcuCommEvent(ECUCommEvent& event)
{
    // Only state 1 means online; any other value is shown as offline.
    m_online = event.getState() == 1;
    // The tooltip reaches the bar with the next applyHelp.
    setShortHelp(m_online ? "Set offline" : "Set online");
    setState(m_online ? STATE_ONLINE : STATE_OFFLINE, true);
    if (m_menu != nullptr)
    {
        checkItem(m_menu, "Online", m_online);
        checkItem(m_menu, "Offline", !m_online);
    }
    event.Skip();
}
