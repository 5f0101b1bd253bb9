#pragma once

#include "application/mainwindow/MainFrame.h"
#include "viewers/widgets/GaugeCarrierAuiMDIChildFrame.h"

#include <wx/aui/auibook.h>

// The main window's gauge page of that tab name ("Engine" of the shipped groups); none when
// the window or such a tab is not there.
inline GaugeCarrierAuiMDIChildFrame* gaugePageNamed(MainFrame* frame, const wxString& name)
{
    wxAuiNotebook* notebook = frame ? frame->GetNotebook() : nullptr;
    for (size_t i = 0; notebook && i < notebook->GetPageCount(); ++i)
        if (notebook->GetPageText(i) == name)
            return dynamic_cast<GaugeCarrierAuiMDIChildFrame*>(notebook->GetPage(i));
    return nullptr;
}
