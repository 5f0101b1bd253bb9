/*
 * Turns replay repetition on or off with each click and tells the commander the new setting. The
 * commander comes in through SendObject after initTool has registered the need for it. The flag
 * lives in the tool, which picks its picture from it and does not ask the commander.
 */
#include "gui/TbTbLogRepeat.h"

#include "gui/FilePlayCommanderIF.h"
#include "gui/FilePlayCommanderLink.h"

#include <wx/toolbar.h>

wxIMPLEMENT_DYNAMIC_CLASS(TbTbLogRepeat, QuorToolBarToolBase);

TbTbLogRepeat::TbTbLogRepeat(int toolId) : QuorToolBarToolBase(toolId), m_commander(this)
{
    addStateFiles(STATE_OFF, "tbRepeatInactive48.png");
    addStateFiles(STATE_ON, "tbRepeatActive48.png");
}

FilePlayCommanderIF* TbTbLogRepeat::getCommander() const
{
    return m_commander.get();
}

void TbTbLogRepeat::initTool()
{
    loadStateBitmaps();
    // The off picture serves in both places, since this tool has no separate inactive one.
    setInitialBitmaps(getStateBitmap(STATE_OFF), getStateBitmap(STATE_OFF));
    setShortHelp("Repeat on/off");
    setLongHelp("Repeat on/off");
    addNeed(FilePlayCommanderLink::kCommanderCode);
}

bool TbTbLogRepeat::SendObject(int code, wxObject* object, const wxString&)
{
    if (code != FilePlayCommanderLink::kCommanderCode)
        return true;
    // A refused object leaves the picture untouched and makes the delivery report false.
    if (!m_commander.take(object, "Repeat", locationLine(__PRETTY_FUNCTION__, __LINE__)))
        return false;
    setToolBitmap(getStateBitmap(STATE_OFF), true);
    return true;
}

void TbTbLogRepeat::OnTool(wxCommandEvent&)
{
    if (FilePlayCommanderIF* commander = getCommander())
    {
        // Flipped only when a commander is there to be told. From false, a click gives true, the
        // on picture and setRepeat(true).
        m_repeat = !m_repeat;
        setToolBitmap(getStateBitmap(m_repeat ? STATE_ON : STATE_OFF), true);
        commander->setRepeat(m_repeat);
    }
    setShortHelp("Repeat on/off");
    applyHelp();
}
