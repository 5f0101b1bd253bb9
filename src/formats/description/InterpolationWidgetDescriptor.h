#pragma once

#include <wx/object.h>
#include <wx/string.h>

// One coordinate of an interpolation widget's point: a number, a symbol the user edits or
// an expression.
struct InterpolationPoint
{
    enum Kind
    {
        NUMBER = 0,
        VARIABLE = 1,
        EXPRESSION = 2,
        INVALID = 3
    };

    int type = INVALID;
    wxString label;
    wxString value;
    wxString expression;
};

// One interpolation widget: a straight line through (x0, y0) and (x1, y1) on a graph with
// the given axes.
class InterpolationWidgetDescriptor : public wxObject
{
public:
    ~InterpolationWidgetDescriptor() override = default;

    // The name, caption, live symbol and the four points, one line each; no axes.
    wxString toString() const;

    wxString id;
    wxString title;
    wxString realtime;
    wxString xAxisLabel;
    wxString xAxisUnit;
    wxString xAxisText;
    double xAxisMin = 0.0;
    double xAxisMax = 0.0;
    wxInt32 xAxisGridLines = 0;
    wxString yAxisLabel;
    wxString yAxisUnit;
    wxString yAxisText;
    double yAxisMin = 0.0;
    double yAxisMax = 0.0;
    wxInt32 yAxisGridLines = 0;
    InterpolationPoint x0;
    InterpolationPoint x1;
    InterpolationPoint y0;
    InterpolationPoint y1;

private:
    wxDECLARE_DYNAMIC_CLASS(InterpolationWidgetDescriptor);
};
