#include "parsers/InterpolationWidgetDescriptor.h"

wxIMPLEMENT_DYNAMIC_CLASS(InterpolationWidgetDescriptor, wxObject);

namespace
{
wxString kindWord(int type)
{
    switch (type)
    {
    case InterpolationPoint::NUMBER:
        return "NUMBER";
    case InterpolationPoint::VARIABLE:
        return "VARIABLE";
    case InterpolationPoint::EXPRESSION:
        return "EXPRESSION";
    default:
        return "INVALID";
    }
}

wxString pointLine(const wxString& name, const InterpolationPoint& point)
{
    return name + ": type: " + kindWord(point.type) + ", label: " + point.label + ", value: " + point.value +
           ", expression: " + point.expression + "\n";
}
}

wxString InterpolationWidgetDescriptor::toString() const
{
    return "id: " + id + "\n" + "title: " + title + "\n" + "realtime: " + realtime + "\n" + pointLine("x0", x0) +
           pointLine("x1", x1) + pointLine("y0", y0) + pointLine("y1", y1);
}
