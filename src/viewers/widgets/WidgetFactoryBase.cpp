/*
 * Shows a new widget and cuts the carrier's window to what it holds. A single widget sets the size
 * of the parent window and alone shapes the frame; otherwise each outline is added to the region
 * kept in the carrier, so the frame's shape grows with every widget placed.
 */
#include "viewers/widgets/WidgetFactoryBase.h"

#include "viewers/widgets/GaugeCarrierBaseDesc.h"
#include "viewers/widgets/GaugeProperties.h"
#include "viewers/widgets/QuorControlBase.h"

#include <wx/region.h>
#include <wx/toplevel.h>

wxIMPLEMENT_ABSTRACT_CLASS(WidgetFactoryBase, wxObject);

namespace
{
// The toolkit refuses a shape to a frame not made shaped; a captioned frame keeps its outline.
void shapeCarrierWindow(wxTopLevelWindow* window, const wxRegion& shape)
{
    if (window != nullptr && window->HasFlag(wxFRAME_SHAPED))
        window->SetShape(shape);
}
} // namespace

void WidgetFactoryBase::placeInCarrier(QuorControlBase* widget, GaugeCarrierBaseDesc* carrier,
                                       const GaugeProperties& properties)
{
    wxRegion shape = widget->GetShape();
    widget->Show(carrier->m_singleWidget || carrier->m_showOnCreation);
    if (carrier->m_singleWidget)
    {
        const wxRect box = shape.GetBox();
        if (carrier->m_parentWindow != nullptr)
            carrier->m_parentWindow->SetSize(box.GetWidth(), box.GetHeight());
        // Read again because the widget may have changed its outline when its parent was resized.
        shape = widget->GetShape();
        if (shape.IsOk())
            shape.Offset(2, 2);
        shapeCarrierWindow(carrier->m_carrierWindow, shape);
        return;
    }
    // A widget without a shape yet adds nothing.
    if (shape.IsOk())
    {
        // From the widget's own coordinates to the carrier's: an outline starting at (0, 0) in a
        // record at (200, 10) joins the region at (200, 10).
        shape.Offset(properties.x, properties.y);
        carrier->m_shape.Union(shape);
    }
    shapeCarrierWindow(carrier->m_carrierWindow, carrier->m_shape);
}
