/*
 * Supplies the pictures and help of a button whose clicks do nothing, and disables it when the
 * tool bar reports that it is realised.
 */
#include "shell/toolbars/TbTbPause.h"

#include "viewers/widgets/ToolbarCode.h"

#include <wx/toolbar.h>

wxIMPLEMENT_DYNAMIC_CLASS(TbTbPause, QuorToolBarToolBase);

TbTbPause::TbTbPause(int toolId) : QuorToolBarToolBase(toolId)
{
    addStateFiles(STATE_ACTIVE, "tbPauseActive48.png");
    addStateFiles(STATE_INACTIVE, "tbPauseInactive48.png");
}

void TbTbPause::initTool()
{
    loadStateBitmaps();
    setInitialBitmaps(getStateBitmap(STATE_ACTIVE), getStateBitmap(STATE_INACTIVE));
    setShortHelp("Pause");
    setLongHelp("Pause log replay");
    // Without this request the realised code might not be sent, and the button would stay
    // clickable.
    addNeed(kToolBarRealisedCode);
}

bool TbTbPause::SendObject(int code, wxObject*, const wxString&)
{
    if (code == kToolBarRealisedCode && getToolBar() != nullptr)
        getToolBar()->EnableTool(getToolId(), false);
    return true;
}
