#pragma once

#include "toolkit/bitmapcanvas/BitmapCanvasParentBase.h"

#include <wx/panel.h>

#include <cstdint>

class wxPaintEvent;

// A panel that lines its widgets up in a box sizer, one wrapper per widget, in the order they
// are made.
class bcCarrierPanel : public wxPanel, public BitmapCanvasParentBase
{
public:
    enum : uint32_t
    {
        BCCP_VERTICAL = 1,
        BCCP_HORIZONTAL = 2,
        BCCP_FILL_X = 4,
        BCCP_FILL_Y = 8
    };

    bcCarrierPanel(wxWindow* parent, uint32_t carrierFlags, wxWindowID id = wxID_ANY,
                   const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                   long style = wxTAB_TRAVERSAL, const wxString& name = wxPanelNameStr);
    ~bcCarrierPanel() override;

    void onWidgetAdded(BitmapCanvasWidgetBase* widget) override;

    uint32_t getCarrierFlags() const { return m_carrierFlags; }

private:
    void OnPaint(wxPaintEvent& event);

    uint32_t m_carrierFlags = 0;

    wxDECLARE_EVENT_TABLE();
};
