/*
 * Builds a panel whose box sizer receives a wrapper for each widget reported through
 * onWidgetAdded. The carrier flags choose the sizer's direction once, in the constructor, and
 * later how each widget fills the space.
 */
#include "toolkit/bitmapcanvas/bcCarrierPanel.h"

#include "toolkit/bitmapcanvas/bcCanvasPainter.h"
#include "toolkit/bitmapcanvas/bcWrapper.h"

#include <wx/event.h>
#include <wx/sizer.h>

wxBEGIN_EVENT_TABLE(bcCarrierPanel, wxPanel)
    EVT_PAINT(bcCarrierPanel::OnPaint)
wxEND_EVENT_TABLE()

bcCarrierPanel::bcCarrierPanel(wxWindow* parent, uint32_t carrierFlags, wxWindowID id, const wxPoint& position,
                               const wxSize& size, long style, const wxString& name)
{
    Create(parent, id, position, size, style, name);
    init(this);
    m_carrierFlags = carrierFlags;
    SetSizer(new wxBoxSizer((carrierFlags & BCCP_VERTICAL) ? wxVERTICAL : wxHORIZONTAL));
}

bcCarrierPanel::~bcCarrierPanel() = default;

void bcCarrierPanel::onWidgetAdded(BitmapCanvasWidgetBase* widget)
{
    // Widgets made before the sizer exists (none of ours) have nowhere to go.
    wxSizer* sizer = GetSizer();
    if (!widget || !sizer)
        return;
    // Proportion shares out space along the sizer's direction, and wxEXPAND fills across it.
    // BCCP_FILL_X therefore means wxEXPAND in a vertical carrier but proportion 1 in a horizontal
    // one. With neither direction bit the sizer is horizontal and the fill bits have no effect.
    int proportion = 0;
    int flags = wxALIGN_CENTER | wxALL;
    if (m_carrierFlags & BCCP_VERTICAL)
    {
        if (m_carrierFlags & BCCP_FILL_X)
            flags = wxEXPAND | wxALIGN_CENTER | wxALL;
        if (m_carrierFlags & BCCP_FILL_Y)
            proportion = 1;
    }
    if (m_carrierFlags & BCCP_HORIZONTAL)
    {
        if (m_carrierFlags & BCCP_FILL_X)
            proportion = 1;
        if (m_carrierFlags & BCCP_FILL_Y)
            flags |= wxEXPAND;
    }
    // wx 3.2 rejects alignment bits beside wxEXPAND in a box sizer; it ignored them anyway.
    if (flags & wxEXPAND)
        flags = wxEXPAND | wxALL;
    // The last argument is a border of 1 pixel, which wxALL puts on all four sides.
    sizer->Add(new bcWrapper(widget), proportion, flags, 1);
}

void bcCarrierPanel::OnPaint(wxPaintEvent&)
{
    bcCanvasPainter::paintHost(this, *this);
}
