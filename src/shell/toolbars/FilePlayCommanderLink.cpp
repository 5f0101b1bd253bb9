/*
 * Ties a tool to the commander only while the commander lives: take() stores the object as two
 * pointers, and get() lets the weak one decide whether the plain one may still be used.
 */
#include "shell/toolbars/FilePlayCommanderLink.h"

#include "foundation/common/Logger.h"
#include "shell/gui/FilePlayCommanderIF.h"
#include "shell/toolbars/QuorToolBarToolBase.h"

#include <wx/toolbar.h>

FilePlayCommanderLink::~FilePlayCommanderLink()
{
    if (FilePlayCommanderIF* commander = get())
        commander->unregisterTool(m_tool);
}

bool FilePlayCommanderLink::take(wxObject* object, const wxString& key, const wxString& where)
{
    m_commander = dynamic_cast<FilePlayCommanderIF*>(object);
    m_commanderObject = dynamic_cast<wxEvtHandler*>(object);
    // Null if either cast failed, so an event handler that is no commander is refused too.
    if (get() == nullptr)
    {
        m_commander = nullptr;
        Logger::logMessage(0, where + "Cannot cast to FilePlayCommander");
        return false;
    }
    m_commander->addTool(key, m_tool);
    if (m_tool->getToolBar() != nullptr)
        m_tool->getToolBar()->EnableTool(m_tool->getToolId(), false);
    return true;
}

FilePlayCommanderIF* FilePlayCommanderLink::get() const
{
    return m_commanderObject != nullptr ? m_commander : nullptr;
}
