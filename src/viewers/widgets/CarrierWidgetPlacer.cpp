#include "viewers/widgets/CarrierWidgetPlacer.h"

#include "viewers/widgets/GaugeCarrierBaseDesc.h"

#include "toolkit/bitmapcanvas/ScreenFit.h"

#include <wx/sizer.h>
#include <wx/window.h>

#include <algorithm>

void CarrierWidgetPlacer::place(GaugeCarrierBaseDesc& carrier, wxWindow* widget, wxWindow* panel, int width,
                                int height)
{
    if (!carrier.m_singleWidget)
    {
        widget->SetSize(width, height);
        return;
    }
    if (wxWindow* parent = carrier.m_parentWindow)
    {
        parent->SetInitialSize(wxSize(300, 300));
        // wx takes the initial size as the least size too, which would keep a smaller record
        // from its own size.
        parent->SetMinSize(wxDefaultSize);
        // The buttons keep their width, as far as the screen allows: a narrower record would
        // squeeze them below what they show.
        if (panel != nullptr)
        {
            const int buttons = parent->ClientToWindowSize(panel->GetBestSize()).x;
            width = std::max(width, std::min(buttons, ScreenFit::workArea(parent).width));
        }
        parent->SetSize(width, height);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(widget, 1, wxEXPAND);
        if (panel != nullptr)
            sizer->Add(panel, 0, wxEXPAND);
        parent->SetSizer(sizer, true);
    }
    widget->SetFocus();
}
