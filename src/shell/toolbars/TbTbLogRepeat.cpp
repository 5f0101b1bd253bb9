/*
 * Flips the repeat flag on a click and hands the new value to the commander received through
 * SendObject. Without a commander, flag and picture stay as they are.
 */
#include "shell/toolbars/TbTbLogRepeat.h"

#include "shell/gui/FilePlayCommanderIF.h"

#include <wx/toolbar.h>

wxIMPLEMENT_DYNAMIC_CLASS(TbTbLogRepeat, QuorToolBarToolBase);

TbTbLogRepeat::TbTbLogRepeat(int toolId) : FilePlayToolBase(toolId, "Repeat", STATE_OFF)
{
    addStateFiles(STATE_OFF, "tbRepeatInactive48.png");
    addStateFiles(STATE_ON, "tbRepeatActive48.png");
}

void TbTbLogRepeat::initTool()
{
    // There is no separate inactive picture, so the off picture fills both places.
    initPlayTool(STATE_OFF, STATE_OFF, "Repeat on/off", "Repeat on/off");
}

bool TbTbLogRepeat::SendObject(int code, wxObject* object, const wxString&)
{
    return takeCommander(code, object, locationLine(__PRETTY_FUNCTION__, __LINE__));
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
