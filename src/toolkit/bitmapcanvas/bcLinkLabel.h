#pragma once

#include "toolkit/bitmapcanvas/bcLabel.h"
#include "toolkit/bitmapcanvas/bcLinkInfo.h"
#include "toolkit/bitmapcanvas/TextItem.h"

#include <wx/event.h>

// A label showing one link: underlined, another colour under the pointer with the hand
// cursor, a tooltip on the canvas. A click opens a web address in the browser and always
// queues a bcLinkEvent on the label itself.
class bcLinkLabel : public bcLabel
{
public:
    enum : unsigned
    {
        PROP_HOVER_COLOUR = BC_THEME_LINK_COLOUR,
        PROP_NORMAL_COLOUR = BC_THEME_LINK_COLOUR_2
    };

    bcLinkLabel(BitmapCanvasParentBase* parent, const bcLinkInfo& link, int id = -1,
                const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize);

    // Shows the new link at once.
    void setLinkInfo(const bcLinkInfo& link);
    const bcLinkInfo& getLinkInfo() const { return m_link; }
    bool isHovered() const { return m_hovered; }
    bool hasHandedToolTip() const { return m_toolTipSet; }

private:
    void OnEnterWindow(wxMouseEvent& event);
    void OnLeaveWindow(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void makeLooks();

    TextItem m_hoverItem;
    TextItem m_normalItem;
    bcLinkInfo m_link;
    bool m_openInBrowser = true;
    bool m_toolTipSet = false;
    bool m_hovered = false;

    wxDECLARE_EVENT_TABLE();
};
