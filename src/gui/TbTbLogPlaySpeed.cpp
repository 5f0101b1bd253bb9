/*
 * Cycles the replay speed with each click and passes it to the replay commander. initTool loads
 * the pictures and registers the need for the commander, SendObject takes it when it arrives, and
 * OnTool acts on it from then on. The speed field selects the next step, while picture and help
 * text follow it.
 */
#include "gui/TbTbLogPlaySpeed.h"

#include "gui/FilePlayCommanderIF.h"
#include "gui/FilePlayCommanderLink.h"

#include <wx/toolbar.h>

wxIMPLEMENT_DYNAMIC_CLASS(TbTbLogPlaySpeed, QuorToolBarToolBase);

TbTbLogPlaySpeed::TbTbLogPlaySpeed(int toolId) : QuorToolBarToolBase(toolId), m_commander(this)
{
    addStateFiles(STATE_INACTIVE, "tbPlaySpeedInactive48.png");
    addStateFiles(STATE_X1, "tbPlaySpeed148.png");
    addStateFiles(STATE_X2, "tbPlaySpeed248.png");
    addStateFiles(STATE_X4, "tbPlaySpeed448.png");
}

FilePlayCommanderIF* TbTbLogPlaySpeed::getCommander() const
{
    return m_commander.get();
}

void TbTbLogPlaySpeed::initTool()
{
    loadStateBitmaps();
    // The x1 picture goes in first and the inactive one second, so loadStateBitmaps has to run
    // before this.
    setInitialBitmaps(getStateBitmap(STATE_X1), getStateBitmap(STATE_INACTIVE));
    setShortHelp("Replay log speed");
    setLongHelp("Replay log speed");
    addNeed(FilePlayCommanderLink::kCommanderCode);
}

bool TbTbLogPlaySpeed::SendObject(int code, wxObject* object, const wxString&)
{
    // Objects under other codes are ignored and still reported as accepted; false comes back only
    // when take refuses the commander.
    if (code != FilePlayCommanderLink::kCommanderCode)
        return true;
    if (!m_commander.take(object, "PlaySpeed", locationLine(__PRETTY_FUNCTION__, __LINE__)))
        return false;
    setToolBitmap(getStateBitmap(STATE_X1), true);
    return true;
}

void TbTbLogPlaySpeed::OnTool(wxCommandEvent&)
{
    // Without a commander the speed stays unchanged, so clicks are not counted in advance.
    if (FilePlayCommanderIF* commander = getCommander())
    {
        // Repeated clicks go from 1 to 2, from 2 to 4 and from 4 back to 1 through the final
        // branch.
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
