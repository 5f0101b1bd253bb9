#include "gui/TbTbPlay.h"

#include "common/Logger.h"
#include "gui/FilePlayCommanderIF.h"

#include <wx/toolbar.h>

wxIMPLEMENT_DYNAMIC_CLASS(TbTbPlay, QuorToolBarToolBase);

namespace
{
const int kPlayCommanderCode = 27;
}

TbTbPlay::TbTbPlay(int toolId) : QuorToolBarToolBase(toolId)
{
    addStateFiles(STATE_PLAY, "tbPlayActive48.png");
    addStateFiles(STATE_PLAY_INACTIVE, "tbPlayInactive48.png");
    addStateFiles(STATE_PAUSE, "tbPauseActive48.png");
    addStateFiles(STATE_PAUSE_INACTIVE, "tbPauseInactive48.png");
}

TbTbPlay::~TbTbPlay()
{
    if (FilePlayCommanderIF* commander = getCommander())
        commander->unregisterTool(this);
}

FilePlayCommanderIF* TbTbPlay::getCommander() const
{
    return m_commanderObject != nullptr ? m_commander : nullptr;
}

void TbTbPlay::initTool()
{
    loadStateBitmaps();
    setInitialBitmaps(getStateBitmap(STATE_PLAY), getStateBitmap(STATE_PLAY_INACTIVE));
    setShortHelp("Play");
    setLongHelp("On/Off play log");
    addNeed(kPlayCommanderCode);
}

bool TbTbPlay::SendObject(int code, wxObject* object, const wxString&)
{
    if (code != kPlayCommanderCode)
        return true;
    m_commander = dynamic_cast<FilePlayCommanderIF*>(object);
    m_commanderObject = dynamic_cast<wxEvtHandler*>(object);
    if (getCommander() == nullptr)
    {
        m_commander = nullptr;
        Logger::logMessage(0, locationLine(__PRETTY_FUNCTION__, __LINE__) + "Cannot cast to FilePlayCommander");
        return false;
    }
    m_commander->addTool("Play", this);
    if (getToolBar() != nullptr)
        getToolBar()->EnableTool(getToolId(), false);
    setToolBitmap(getStateBitmap(STATE_PLAY), true);
    return true;
}

void TbTbPlay::OnTool(wxCommandEvent&)
{
    if (FilePlayCommanderIF* commander = getCommander())
    {
        if (commander->isPlaying())
        {
            setToolBitmap(getStateBitmap(STATE_PLAY), true);
            setShortHelp("Play");
            commander->suspend();
        }
        else
        {
            setToolBitmap(getStateBitmap(STATE_PAUSE), true);
            setShortHelp("Pause");
            commander->play();
        }
    }
    applyHelp();
}
