#pragma once

#include <wx/dynarray.h>
#include <wx/string.h>

// One editable descriptor property of the descriptor editor, as the descriptor item file
// lists it: which key, on which page, with which kind of row, for which gauge types.
class DescriptorItem
{
public:
    virtual ~DescriptorItem() = default;

    wxString key;
    wxString title;
    int min = 0;
    int max = 0;
    int factor = 1;
    wxString page;
    // "slider", "numeric", "string" or "coloredareas".
    wxString kind = wxS("slider");
    // Empty: every gauge type.
    wxArrayInt validTypes;
};
