#pragma once

#include "toolkit/drawing/wxImagePosition.h"

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/image.h>

#include <cstdint>

// Pixel operations of the drawn widgets on RGB images with an optional alpha plane.

// Moves the lightness of every pixel that is not fully transparent; false for an image
// without pixels.
bool adjustImageLightness(wxImage& image, double delta);
// The shape of the image in one colour: pixels whose alpha reaches the threshold take the
// colour, the rest stay black; alpha is kept. An image without alpha comes back as it is.
wxImage colouriseImage(const wxImage& image, const wxColour& colour, uint8_t threshold);
// Draws each layer over the target in array order, clipped to the target. A layer without
// an alpha plane counts as opaque.
bool blendImages(wxImage& target, const wxImagePositionArray& layers);
bool blendImageAt(wxImage& target, const wxImage& image, const wxPoint& position);
// The disabled look of an icon: its shape in the colour over a lighter copy one pixel to the
// right and below, on a transparent canvas one pixel wider and higher.
wxImage createEtchedImage(const wxImage& image, const wxColour& colour, uint8_t threshold);
