#pragma once

#include <wx/aui/tabmdi.h>

// A tab of the main window's notebook. To the toolkit it is a frame, but on GTK its widget is
// a plain child: the frame's own realize step would treat that as a top-level window.
class TabChildFrame : public wxAuiMDIChildFrame
{
public:
    TabChildFrame(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
                  const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                  long style = wxDEFAULT_FRAME_STYLE);

    // The content is laid out at least this large; a smaller tab clips it.
    static const wxSize kMinContentSize;

    bool Layout() override;
#ifdef __WXGTK__
    void GTKHandleRealized() override;
#endif
};
