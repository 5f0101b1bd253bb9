/*
 * Starts or suspends the log replay with one button. initTool prepares pictures and texts and
 * registers the need for a commander, which SendObject then takes. The tool keeps no playing flag
 * of its own: OnTool asks the commander on each click and sets picture, help and action from the
 * answer.
 */
#include "gui/TbTbPlay.h"

#include "gui/FilePlayCommanderIF.h"
#include "gui/FilePlayCommanderLink.h"

#include <wx/toolbar.h>

wxIMPLEMENT_DYNAMIC_CLASS(TbTbPlay, QuorToolBarToolBase);

TbTbPlay::TbTbPlay(int toolId) : QuorToolBarToolBase(toolId), m_commander(this)
{
    addStateFiles(STATE_PLAY, "tbPlayActive48.png");
    addStateFiles(STATE_PLAY_INACTIVE, "tbPlayInactive48.png");
    addStateFiles(STATE_PAUSE, "tbPauseActive48.png");
    addStateFiles(STATE_PAUSE_INACTIVE, "tbPauseInactive48.png");
}

FilePlayCommanderIF* TbTbPlay::getCommander() const
{
    return m_commander.get();
}

void TbTbPlay::initTool()
{
    // The pictures must be loaded before getStateBitmap can supply them to the next call.
    loadStateBitmaps();
    setInitialBitmaps(getStateBitmap(STATE_PLAY), getStateBitmap(STATE_PLAY_INACTIVE));
    setShortHelp("Play");
    setLongHelp("On/Off play log");
    addNeed(FilePlayCommanderLink::kCommanderCode);
}

bool TbTbPlay::SendObject(int code, wxObject* object, const wxString&)
{
    if (code != FilePlayCommanderLink::kCommanderCode)
        return true;
    if (!m_commander.take(object, "Play", locationLine(__PRETTY_FUNCTION__, __LINE__)))
        return false;
    // A newly taken commander puts the tool back to the play picture.
    setToolBitmap(getStateBitmap(STATE_PLAY), true);
    return true;
}

void TbTbPlay::OnTool(wxCommandEvent&)
{
    if (FilePlayCommanderIF* commander = getCommander())
    {
        // Asking at the click keeps the choice right even if the replay was stopped elsewhere, for
        // example by the stop tool. A click while playing shows the play picture and suspends; the
        // next one shows the pause picture and plays.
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
    // Sends the help text chosen above to the tool bar; without a commander it sends the unchanged
    // text.
    applyHelp();
}
