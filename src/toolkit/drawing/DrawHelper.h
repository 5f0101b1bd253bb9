#pragma once

#include "foundation/geometry/RealPointArray.h"

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/string.h>

#include <cstdint>
#include <utility>
#include <vector>

// Small drawing utilities for plain device contexts and images: colours as rgba texts and
// their arithmetic, text on an arc and in aligned lines, a tiny pixel font, text measuring,
// icons with a stand-in picture, brightening and point shifting.
class DrawHelper
{
public:
    virtual ~DrawHelper() = default;

    // "rgba(r, g, b, a)" anywhere in the text (one optional blank around each number, each
    // number cut to its low 8 bits); anything else goes to wx's colour parser, and a text it
    // rejects gives an invalid colour.
    static wxColour parseRgba(const wxString& text);
    // Opaque colours in wx's text form with those flags, the others as "rgba(r,g,b,a)";
    // an invalid colour gives an empty text.
    static wxString toRgbaString(const wxColour& colour, long flags);
    static void setAlpha(wxColour& colour, uint8_t alpha);
    // Lightness moved by delta and held within 0..1.
    static wxColour adjustLightness(const wxColour& colour, double delta);
    // Flag 2 keeps the alpha, otherwise it is inverted like the channels.
    static wxColour invertColour(const wxColour& colour, int flags);

    // Text along a circle, angles in degrees, 270 centring it at the bottom. A text expand
    // angle other than -1 enlarges the dc's font (up to maxTextHeight unless that is -1) so
    // that the text spans at least that angle; the larger font stays selected.
    static void DrawArcText(wxDC& dc, const wxString& text, const wxPoint& centre, double radius, double angle,
                            double textExpandAngle, int16_t maxTextHeight);
    // A header box's raised edge: shadow along all four sides, a white highlight inside the
    // top and left; the dc's pen is kept.
    static void drawRaisedFrame(wxDC& dc, const wxRect& rect);
    // Lines at line feeds (empty ones dropped), aligned left, centred or right within the block.
    static void drawMultiLineText(wxDC& dc, const wxString& text, const wxPoint& topLeft, long alignment);
    // The lines drawMultiLineText draws, each with the top-left corner it is drawn at.
    static std::vector<std::pair<wxString, wxPoint>> multiLineTextPlaces(wxDC& dc, const wxString& text,
                                                                         const wxPoint& topLeft, long alignment);
    // Capitals five pixels high, one pixel apart; a character without a glyph is a block.
    static void drawPixelText(wxDC& dc, const wxString& text, const wxPoint& topLeft, const wxColour& colour,
                              bool multiLine);
    // The same on a bitmap; nothing for a bitmap that is not valid.
    static void drawPixelTextOnBitmap(wxBitmap& bitmap, const wxString& text, const wxPoint& topLeft,
                                      const wxColour& colour, bool multiLine);
    static wxSize getPixelTextExtent(const wxString& text);
    // Measured on a memory dc, as a block of lines when multiLine is set.
    static wxSize getTextExtent(const wxString& text, const wxFont& font, bool multiLine);

    // The PNG file of that name in the icons directory; when there is none, or the name would
    // lead out of that directory, the art provider's 16 x 16 missing-image picture.
    static wxBitmap loadIcon(const wxString& fileName);
    // As loadIcon, and the miss is logged.
    static wxImage GetImage(const wxString& fileName);
    // The same from the program directory of that id (DirHelper's ids).
    static wxImage GetImage(const wxString& fileName, int dirId);

    // Red, green and blue times the factor, cut toward zero and held within 0..255.
    static void scaleBrightness(wxImage& image, double factor);
    static void offsetPoints(RealPointArray& points, const wxRealPoint& offset);
};
