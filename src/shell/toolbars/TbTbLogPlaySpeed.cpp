/*
 * Cycles the replay speed on each click and passes it to the commander that SendObject has taken
 * over. Picture, tooltip and m_speed change together, and only when there is a commander, so the
 * button cannot show a speed that no replay was told of.
 */
#include "shell/toolbars/TbTbLogPlaySpeed.h"

#include "shell/gui/FilePlayCommanderIF.h"

#include <wx/toolbar.h>

wxIMPLEMENT_DYNAMIC_CLASS(TbTbLogPlaySpeed, QuorToolBarToolBase);

TbTbLogPlaySpeed::TbTbLogPlaySpeed(int toolId) : FilePlayToolBase(toolId, "PlaySpeed", STATE_X1)
{
    // The states are picture indexes, not speeds: STATE_X4 is 3 while m_speed is then 4.
    addStateFiles(STATE_INACTIVE, "tbPlaySpeedInactive48.png");
    addStateFiles(STATE_X1, "tbPlaySpeed148.png");
    addStateFiles(STATE_X2, "tbPlaySpeed248.png");
    addStateFiles(STATE_X4, "tbPlaySpeed448.png");
}

void TbTbLogPlaySpeed::initTool()
{
    initPlayTool(STATE_X1, STATE_INACTIVE, "Replay log speed", "Replay log speed");
}

bool TbTbLogPlaySpeed::SendObject(int code, wxObject* object, const wxString&)
{
    return takeCommander(code, object, locationLine(__PRETTY_FUNCTION__, __LINE__));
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
            // Closes the cycle: clicks from the start give 2, 4, 1, 2.
            setToolBitmap(getStateBitmap(STATE_X1), true);
            setShortHelp("Playing with speed x1");
            m_speed = 1;
        }
        commander->setSpeed(m_speed);
    }
    applyHelp();
}
