/*
 * Starts or suspends the replay through the commander that SendObject takes over, and swaps
 * picture and tooltip on the same click.
 */
#include "shell/toolbars/TbTbPlay.h"

#include "shell/gui/FilePlayCommanderIF.h"

#include <wx/toolbar.h>

wxIMPLEMENT_DYNAMIC_CLASS(TbTbPlay, QuorToolBarToolBase);

TbTbPlay::TbTbPlay(int toolId) : FilePlayToolBase(toolId, "Play", STATE_PLAY)
{
    addStateFiles(STATE_PLAY, "tbPlayActive48.png");
    addStateFiles(STATE_PLAY_INACTIVE, "tbPlayInactive48.png");
    addStateFiles(STATE_PAUSE, "tbPauseActive48.png");
    addStateFiles(STATE_PAUSE_INACTIVE, "tbPauseInactive48.png");
}

void TbTbPlay::initTool()
{
    initPlayTool(STATE_PLAY, STATE_PLAY_INACTIVE, "Play", "On/Off play log");
}

bool TbTbPlay::SendObject(int code, wxObject* object, const wxString&)
{
    return takeCommander(code, object, locationLine(__PRETTY_FUNCTION__, __LINE__));
}

void TbTbPlay::OnTool(wxCommandEvent&)
{
    if (FilePlayCommanderIF* commander = getCommander())
    {
        // The commander is asked, not the picture, so the click still does the right thing when
        // the replay was started or ended elsewhere.
        if (commander->isPlaying())
        {
            // The picture is set before suspend() is called, so a change the commander makes to
            // the tool during the call is not overwritten.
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
