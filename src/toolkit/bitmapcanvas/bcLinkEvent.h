#pragma once

#include "toolkit/bitmapcanvas/bcLinkInfo.h"

#include <wx/event.h>

// A click on a link label: the id is the label's widget id, the link a copy of its own.
class bcLinkEvent : public wxEvent
{
public:
    bcLinkEvent();
    bcLinkEvent(const bcLinkInfo& link, int id);

    wxEvent* Clone() const override { return new bcLinkEvent(*this); }
    bcLinkInfo getLinkInfo() const { return m_link; }

private:
    bcLinkInfo m_link;

    wxDECLARE_DYNAMIC_CLASS(bcLinkEvent);
};

wxDECLARE_EVENT(bcEVT_LINK, bcLinkEvent);
