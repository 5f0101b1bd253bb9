#pragma once

#include <wx/dynarray.h>
#include <wx/string.h>

// One row of the gauge descriptor's settings panel, as "GDDesc.xml" lists it: which
// descriptor property, on which page, with which control, for which gauge types.
class GDDescItem
{
public:
    virtual ~GDDescItem() = default;

    wxString name;
    wxString title;
    int min = 0;
    int max = 0;
    // Control steps per unit of the property.
    int factor = 1;
    wxString page;
    // "slider", "numeric", "string" or "coloredareas"; anything else gets no control.
    wxString type = wxS("slider");
    // Gauge type ids; empty: every gauge type.
    wxArrayInt valid;
};
