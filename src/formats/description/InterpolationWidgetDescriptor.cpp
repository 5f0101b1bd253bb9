/*
 * Renders an interpolation widget as readable text for logging. toString writes the heading fields
 * and then one line for each coordinate, which appendPointLine formats with the word kindWord
 * finds for its type.
 */
#include "formats/description/InterpolationWidgetDescriptor.h"

wxIMPLEMENT_DYNAMIC_CLASS(InterpolationWidgetDescriptor, wxObject);

namespace
{
// Wide words: the description reader logs every widget, and narrow ones go through the
// locale's converter each time.
const wchar_t* kindWord(int type)
{
    switch (type)
    {
    case InterpolationPoint::NUMBER:
        return L"NUMBER";
    case InterpolationPoint::VARIABLE:
        return L"VARIABLE";
    case InterpolationPoint::EXPRESSION:
        return L"EXPRESSION";
    // Covers INVALID and any number outside the enum, since type is a plain int.
    default:
        return L"INVALID";
    }
}

// Label, value and expression are all written whatever the type, so unused ones show up as empty.
void appendPointLine(wxString& text, const wchar_t* name, const InterpolationPoint& point)
{
    text << name << L": type: " << kindWord(point.type) << L", label: " << point.label << L", value: "
         << point.value << L", expression: " << point.expression << L"\n";
}
}

wxString InterpolationWidgetDescriptor::toString() const
{
    wxString text;
    text << L"id: " << id << L"\n" << L"title: " << title << L"\n" << L"realtime: " << realtime << L"\n";
    appendPointLine(text, L"x0", x0);
    appendPointLine(text, L"x1", x1);
    appendPointLine(text, L"y0", y0);
    appendPointLine(text, L"y1", y1);
    return text;
}
