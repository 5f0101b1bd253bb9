#pragma once

#include "application/mainwindow/MainFrame.h"
#include "viewers/widgets/GaugeCarrierAuiMDIChildFrame.h"

#include <wx/aui/auibook.h>

// The docked page of the group of that title in the main window's tabbed area; null while the
// window or the page is not there.
inline GaugeCarrierAuiMDIChildFrame* groupPage(MainFrame* frame, const wxString& title)
{
    wxAuiNotebook* notebook = frame ? frame->GetNotebook() : nullptr;
    for (size_t i = 0; notebook && i < notebook->GetPageCount(); ++i)
        if (notebook->GetPageText(i) == title)
            return dynamic_cast<GaugeCarrierAuiMDIChildFrame*>(notebook->GetPage(i));
    return nullptr;
}
