#pragma once

#include <wx/dynarray.h>
#include <wx/gdicmn.h>
#include <wx/image.h>

// An image and where its top-left pixel lands on a target; either coordinate may be negative.
class wxImagePosition
{
public:
    wxImagePosition() = default;
    wxImagePosition(const wxImage& image, const wxPoint& position);
    virtual ~wxImagePosition() = default;

    // Shares the pixels with the image it was made from, as wx images do.
    wxImage m_image;
    wxPoint m_position;
};

WX_DECLARE_OBJARRAY(wxImagePosition, wxImagePositionArray);
