#include "gui/TbTbLogRepeat.h"

#include "common/Logger.h"
#include "gui/FilePlayCommanderIF.h"

#include <wx/toolbar.h>

wxIMPLEMENT_DYNAMIC_CLASS(TbTbLogRepeat, QuorToolBarToolBase);

namespace
{
const int kRepeatCommanderCode = 27;
}

TbTbLogRepeat::TbTbLogRepeat(int toolId) : QuorToolBarToolBase(toolId)
{
    addStateFiles(STATE_OFF, "tbRepeatInactive48.png");
    addStateFiles(STATE_ON, "tbRepeatActive48.png");
}

TbTbLogRepeat::~TbTbLogRepeat()
{
    if (FilePlayCommanderIF* commander = getCommander())
        commander->unregisterTool(this);
}

FilePlayCommanderIF* TbTbLogRepeat::getCommander() const
{
    return m_commanderObject != nullptr ? m_commander : nullptr;
}

void TbTbLogRepeat::initTool()
{
    loadStateBitmaps();
    setInitialBitmaps(getStateBitmap(STATE_OFF), getStateBitmap(STATE_OFF));
    setShortHelp("Repeat on/off");
    setLongHelp("Repeat on/off");
    addNeed(kRepeatCommanderCode);
}

bool TbTbLogRepeat::SendObject(int code, wxObject* object, const wxString&)
{
    if (code != kRepeatCommanderCode)
        return true;
    m_commander = dynamic_cast<FilePlayCommanderIF*>(object);
    m_commanderObject = dynamic_cast<wxEvtHandler*>(object);
    if (getCommander() == nullptr)
    {
        m_commander = nullptr;
        Logger::logMessage(0, locationLine(__PRETTY_FUNCTION__, __LINE__) + "Cannot cast to FilePlayCommander");
        return false;
    }
    m_commander->addTool("Repeat", this);
    if (getToolBar() != nullptr)
        getToolBar()->EnableTool(getToolId(), false);
    setToolBitmap(getStateBitmap(STATE_OFF), true);
    return true;
}

void TbTbLogRepeat::OnTool(wxCommandEvent&)
{
    if (FilePlayCommanderIF* commander = getCommander())
    {
        m_repeat = !m_repeat;
        setToolBitmap(getStateBitmap(m_repeat ? STATE_ON : STATE_OFF), true);
        commander->setRepeat(m_repeat);
    }
    setShortHelp("Repeat on/off");
    applyHelp();
}
