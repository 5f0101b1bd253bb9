/*
 * Shows a link as text item 0 in one of two prepared looks, swapped as the pointer enters and
 * leaves. The looks share text and underline and differ in colour alone, so a new link has to
 * update both. A click restores the normal look and queues an event that carries the link.
 */
#include "toolkit/bitmapcanvas/bcLinkLabel.h"

#include "toolkit/bitmapcanvas/WindowTipperAgg.h"
#include "toolkit/bitmapcanvas/bcLinkEvent.h"
#include "foundation/platform/BrowserLauncher.h"

#include <wx/cursor.h>

wxBEGIN_EVENT_TABLE(bcLinkLabel, bcLabel)
    EVT_ENTER_WINDOW(bcLinkLabel::OnEnterWindow)
    EVT_LEAVE_WINDOW(bcLinkLabel::OnLeaveWindow)
    EVT_LEFT_UP(bcLinkLabel::OnLeftUp)
wxEND_EVENT_TABLE()

bcLinkLabel::bcLinkLabel(BitmapCanvasParentBase* parent, const bcLinkInfo& link, int id, const wxPoint& position,
                         const wxSize& size)
    : bcLabel(parent, id, wxString(), position, size, BCL_STYLE_AUTO_SIZE | BCL_STYLE_TRANSPARENT | BCL_STYLE_NO_BORDER,
              false),
      m_link(link)
{
    makeLooks();
    setTextItem(m_normalItem);
}

void bcLinkLabel::makeLooks()
{
    m_normalItem = getTextItem(0);
    m_normalItem.m_level = 0;
    m_normalItem.m_text = m_link.getDisplayText();
    m_normalItem.m_style = TextItem::TEXTDESC_UNDERLINE;
    m_normalItem.m_colour = getPropertyColour(PROP_NORMAL_COLOUR);
    // Copied only once text and style are set, so that the hover look inherits them.
    m_hoverItem = m_normalItem;
    m_hoverItem.m_colour = getPropertyColour(PROP_HOVER_COLOUR);
}

void bcLinkLabel::setLinkInfo(const bcLinkInfo& link)
{
    m_link = link;
    m_normalItem.m_text = m_link.getDisplayText();
    m_hoverItem.m_text = m_normalItem.m_text;
    // The new text shows now, in the look that holds at the moment.
    setTextItem(m_hovered ? m_hoverItem : m_normalItem);
}

void bcLinkLabel::OnEnterWindow(wxMouseEvent& event)
{
    setCursor(wxCURSOR_HAND);
    m_hovered = true;
    setTextItem(m_hoverItem);
    // Handed over on the first entry with a non-empty tooltip; the flag keeps later entries from
    // setting it again.
    if (!m_toolTipSet && !m_link.m_toolTip.empty())
    {
        SetToolTip(m_link.m_toolTip, true);
        m_toolTipSet = true;
    }
    event.Skip();
}

void bcLinkLabel::OnLeaveWindow(wxMouseEvent& event)
{
    setCursor(wxNullCursor);
    m_hovered = false;
    setTextItem(m_normalItem);
    event.Skip();
}

void bcLinkLabel::OnLeftUp(wxMouseEvent&)
{
    if (WindowTipperAgg* tip = getTipWindow())
        tip->hideTip();
    setCursor(wxNullCursor);
    // A target that fails isUrl is not opened, but the event below still goes out.
    if (m_openInBrowser && m_link.isUrl())
        BrowserLauncher::open(m_link.m_link);
    m_hovered = false;
    setTextItem(m_normalItem);
    bcLinkEvent link(m_link, static_cast<int>(getPropertyLong(PROP_ID, 0)));
    // The queue keeps a clone, so the local event may end with this method.
    AddPendingEvent(link);
}
