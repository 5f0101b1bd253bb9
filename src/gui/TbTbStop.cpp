/*
 * Passes a click on to the replay commander as a stop request. As with the other replay tools,
 * initTool registers the need and SendObject takes the commander, but this tool keeps no replay
 * state and leaves its picture alone on a click.
 */
#include "gui/TbTbStop.h"

#include "gui/FilePlayCommanderIF.h"
#include "gui/FilePlayCommanderLink.h"

#include <wx/toolbar.h>

wxIMPLEMENT_DYNAMIC_CLASS(TbTbStop, QuorToolBarToolBase);

TbTbStop::TbTbStop(int toolId) : QuorToolBarToolBase(toolId), m_commander(this)
{
    addStateFiles(STATE_ACTIVE, "tbStopActive48.png");
    addStateFiles(STATE_INACTIVE, "tbStopInactive48.png");
}

FilePlayCommanderIF* TbTbStop::getCommander() const
{
    return m_commander.get();
}

void TbTbStop::initTool()
{
    loadStateBitmaps();
    setInitialBitmaps(getStateBitmap(STATE_ACTIVE), getStateBitmap(STATE_INACTIVE));
    setShortHelp("Stop");
    setLongHelp("Stop log");
    addNeed(FilePlayCommanderLink::kCommanderCode);
}

bool TbTbStop::SendObject(int code, wxObject* object, const wxString&)
{
    if (code != FilePlayCommanderLink::kCommanderCode)
        return true;
    // The result of take is the whole answer, as no picture has to be reset here.
    return m_commander.take(object, "Stop", locationLine(__PRETTY_FUNCTION__, __LINE__));
}

void TbTbStop::OnTool(wxCommandEvent&)
{
    // Before a commander is available, a click does nothing.
    if (FilePlayCommanderIF* commander = getCommander())
        commander->stop();
}
