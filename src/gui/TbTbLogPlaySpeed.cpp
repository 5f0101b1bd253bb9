#include "gui/TbTbLogPlaySpeed.h"

#include "common/Logger.h"
#include "gui/FilePlayCommanderIF.h"

#include <wx/toolbar.h>

wxIMPLEMENT_DYNAMIC_CLASS(TbTbLogPlaySpeed, QuorToolBarToolBase);

namespace
{
const int kSpeedCommanderCode = 27;
}

TbTbLogPlaySpeed::TbTbLogPlaySpeed(int toolId) : QuorToolBarToolBase(toolId)
{
    addStateFiles(STATE_INACTIVE, "tbPlaySpeedInactive48.png");
    addStateFiles(STATE_X1, "tbPlaySpeed148.png");
    addStateFiles(STATE_X2, "tbPlaySpeed248.png");
    addStateFiles(STATE_X4, "tbPlaySpeed448.png");
}

TbTbLogPlaySpeed::~TbTbLogPlaySpeed()
{
    if (FilePlayCommanderIF* commander = getCommander())
        commander->unregisterTool(this);
}

FilePlayCommanderIF* TbTbLogPlaySpeed::getCommander() const
{
    return m_commanderObject != nullptr ? m_commander : nullptr;
}

void TbTbLogPlaySpeed::initTool()
{
    loadStateBitmaps();
    setInitialBitmaps(getStateBitmap(STATE_X1), getStateBitmap(STATE_INACTIVE));
    setShortHelp("Replay log speed");
    setLongHelp("Replay log speed");
    addNeed(kSpeedCommanderCode);
}

bool TbTbLogPlaySpeed::SendObject(int code, wxObject* object, const wxString&)
{
    if (code != kSpeedCommanderCode)
        return true;
    m_commander = dynamic_cast<FilePlayCommanderIF*>(object);
    m_commanderObject = dynamic_cast<wxEvtHandler*>(object);
    if (getCommander() == nullptr)
    {
        m_commander = nullptr;
        Logger::logMessage(0, locationLine(__PRETTY_FUNCTION__, __LINE__) + "Cannot cast to FilePlayCommander");
        return false;
    }
    m_commander->addTool("PlaySpeed", this);
    if (getToolBar() != nullptr)
        getToolBar()->EnableTool(getToolId(), false);
    setToolBitmap(getStateBitmap(STATE_X1), true);
    return true;
}

void TbTbLogPlaySpeed::OnTool(wxCommandEvent&)
{
    if (FilePlayCommanderIF* commander = getCommander())
    {
        if (m_speed == 1)
        {
            setToolBitmap(getStateBitmap(STATE_X2), true);
            setShortHelp("Playing with speed x2");
            m_speed = 2;
        }
        else if (m_speed == 2)
        {
            setToolBitmap(getStateBitmap(STATE_X4), true);
            setShortHelp("Playing with speed x4");
            m_speed = 4;
        }
        else
        {
            setToolBitmap(getStateBitmap(STATE_X1), true);
            setShortHelp("Playing with speed x1");
            m_speed = 1;
        }
        commander->setSpeed(m_speed);
    }
    applyHelp();
}
