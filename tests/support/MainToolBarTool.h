#pragma once

#include "application/mainwindow/MainFrame.h"
#include "shell/toolbars/FrameLayoutHandler.h"
#include "shell/toolbars/QuorToolBarToolBase.h"
#include "shell/toolbars/TbTbStaticControl.h"

#include <wx/string.h>

// The main window's tool bar tool of the operation ("Burn", "Send"); null while it shows none.
inline TbTbStaticControl* mainToolBarTool(MainFrame* frame, const wxString& operation)
{
    for (QuorToolBarToolBase* placed : frame->getFrameLayoutHandler()->getTools())
        if (auto* tool = dynamic_cast<TbTbStaticControl*>(placed))
            if (tool->getOperation() == operation)
                return tool;
    return nullptr;
}
