#include "shell/toolbars/TabChildFrame.h"

#include <wx/sizer.h>

#include <algorithm>

// Room for the scroll bars of a scrolled content, which GTK cannot fit into less.
const wxSize TabChildFrame::kMinContentSize(120, 120);

TabChildFrame::TabChildFrame(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
                             const wxPoint& position, const wxSize& size, long style)
{
    // Made here rather than by the base's constructor, whose realize step on an already
    // realized parent (a tab opened again from the View menu) would still be the frame's.
    wxAuiMDIChildFrame::Create(parent, id, title, position, size, style);
}

bool TabChildFrame::Layout()
{
    wxSizer* sizer = GetSizer();
    if (!sizer)
        return wxAuiMDIChildFrame::Layout();
    const wxSize client = GetClientSize();
    sizer->SetDimension(wxPoint(0, 0), wxSize(std::max(client.x, kMinContentSize.x), std::max(client.y, kMinContentSize.y)));
    return true;
}

#ifdef __WXGTK__
void TabChildFrame::GTKHandleRealized()
{
    // Skips the top-level steps, which cast the widget to a GtkWindow.
    wxWindow::GTKHandleRealized();
}
#endif
