/*
 * Passes a click on to the commander taken over in SendObject, and does nothing while there is
 * none.
 */
#include "shell/toolbars/TbTbStop.h"

#include "shell/gui/FilePlayCommanderIF.h"

#include <wx/toolbar.h>

wxIMPLEMENT_DYNAMIC_CLASS(TbTbStop, QuorToolBarToolBase);

TbTbStop::TbTbStop(int toolId) : FilePlayToolBase(toolId, "Stop", -1)
{
    addStateFiles(STATE_ACTIVE, "tbStopActive48.png");
    addStateFiles(STATE_INACTIVE, "tbStopInactive48.png");
}

void TbTbStop::initTool()
{
    initPlayTool(STATE_ACTIVE, STATE_INACTIVE, "Stop", "Stop log");
}

bool TbTbStop::SendObject(int code, wxObject* object, const wxString&)
{
    return takeCommander(code, object, locationLine(__PRETTY_FUNCTION__, __LINE__));
}

void TbTbStop::OnTool(wxCommandEvent&)
{
    // The tool keeps its own picture and tooltip; a stop is not recorded here.
    if (FilePlayCommanderIF* commander = getCommander())
        commander->stop();
}
