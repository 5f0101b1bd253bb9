#include "gui/TbTbStop.h"

#include "common/Logger.h"
#include "gui/FilePlayCommanderIF.h"

#include <wx/toolbar.h>

wxIMPLEMENT_DYNAMIC_CLASS(TbTbStop, QuorToolBarToolBase);

namespace
{
const int kStopCommanderCode = 27;
}

TbTbStop::TbTbStop(int toolId) : QuorToolBarToolBase(toolId)
{
    addStateFiles(STATE_ACTIVE, "tbStopActive48.png");
    addStateFiles(STATE_INACTIVE, "tbStopInactive48.png");
}

TbTbStop::~TbTbStop()
{
    if (FilePlayCommanderIF* commander = getCommander())
        commander->unregisterTool(this);
}

FilePlayCommanderIF* TbTbStop::getCommander() const
{
    return m_commanderObject != nullptr ? m_commander : nullptr;
}

void TbTbStop::initTool()
{
    loadStateBitmaps();
    setInitialBitmaps(getStateBitmap(STATE_ACTIVE), getStateBitmap(STATE_INACTIVE));
    setShortHelp("Stop");
    setLongHelp("Stop log");
    addNeed(kStopCommanderCode);
}

bool TbTbStop::SendObject(int code, wxObject* object, const wxString&)
{
    if (code != kStopCommanderCode)
        return true;
    m_commander = dynamic_cast<FilePlayCommanderIF*>(object);
    m_commanderObject = dynamic_cast<wxEvtHandler*>(object);
    if (getCommander() == nullptr)
    {
        m_commander = nullptr;
        Logger::logMessage(0, locationLine(__PRETTY_FUNCTION__, __LINE__) + "Cannot cast to FilePlayCommander");
        return false;
    }
    m_commander->addTool("Stop", this);
    if (getToolBar() != nullptr)
        getToolBar()->EnableTool(getToolId(), false);
    return true;
}

void TbTbStop::OnTool(wxCommandEvent&)
{
    if (FilePlayCommanderIF* commander = getCommander())
        commander->stop();
}
