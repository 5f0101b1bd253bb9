#include "toolkit/bitmapcanvas/bcWidgetControl.h"

#include "toolkit/bitmapcanvas/BitmapCanvasWidgetBase.h"
#include "toolkit/bitmapcanvas/bcCanvasPainter.h"
#include "foundation/geometry/GeometryVariants.h"

#include <wx/event.h>
#include <wx/object.h>
#include <wx/utils.h>

bcWidgetControl::bcWidgetControl(wxWindow* parent, int id, const wxString& className, const wxPoint&,
                                 const wxSize& size, long style)
{
    Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
    init(this);
    m_widget = nullptr;
    // Without a paint handler of its own the panel would never show the widget it hosts.
    Bind(wxEVT_PAINT, &bcWidgetControl::OnPaint, this);
    create(id, className, size, style);
}

bcWidgetControl::~bcWidgetControl() = default;

bool bcWidgetControl::create(int id, const wxString& className, const wxSize& size, long style)
{
    wxObject* object = wxCreateDynamicObject(className);
    if (!object)
        return false;
    auto* widget = dynamic_cast<BitmapCanvasWidgetBase*>(object);
    if (!widget)
    {
        delete object;
        return false;
    }
    m_widget = widget;

    // The widgets' own creators from properties do nothing, so the base attaches the widget
    // from the same table. The size goes in the form the base reads back.
    BitmapCanvasWidgetBase::PropertyMap properties;
    properties[BitmapCanvasWidgetBase::PROP_ID] = static_cast<long>(id == -1 ? wxNewId() : id);
    properties[BitmapCanvasWidgetBase::PROP_SIZE] =
        wxRealSizeToVariant(wxRealSize(size.GetWidth(), size.GetHeight(), 0.001));
    wxRealPointEx origin(0, 0);
    origin.tolerance = 0.001;
    properties[BitmapCanvasWidgetBase::PROP_POSITION] = wxRealPointExToVariant(origin);
    properties[BitmapCanvasWidgetBase::PROP_SHOWN] = true;
    properties[BitmapCanvasWidgetBase::PROP_ENABLED] = true;
    widget->createFromProperties(this, properties);
    widget->init(this, properties);
    widget->setFlags(static_cast<uint32_t>(style));
    return true;
}

void bcWidgetControl::OnPaint(wxPaintEvent&)
{
    bcCanvasPainter::paintHost(this, *this);
}
