#pragma once

#include "foundation/common/wxVariantHash.h"
#include "foundation/geometry/wxRealRect.h"

#include <wx/gdicmn.h>

#include <functional>
#include <vector>

class OpenGLDrawer;
class wxBitmap;
class wxHotKeyManager;

// The help panel over a widget: every bound key of its manager, command titles in the left
// column and key strings in the right one, inside a rounded box. Style keys "fontFile",
// "textHeight", "padding", "borderColor", "borderWidth", "borderRadius", "textColor",
// "backgroundColor"; an empty style gives the defaults.

// Drawn straight into the drawer's scene, centred on (centreX, centreY); the drawer's font
// is put back afterwards.
void drawHotKeyHelpPanel(OpenGLDrawer& drawer, double centreX, double centreY, wxHotKeyManager& manager,
                         wxVariantHash& style);
// Rendered once into a new bitmap with alpha, owned by the caller; never larger than
// 1042 x 1042 pixels, however many rows there are.
wxBitmap* renderHotKeyHelpPanel(wxHotKeyManager& manager, wxVariantHash& style);
// Replaces the bitmap (freed) by a panel in the default style; null without a manager.
void replaceHotKeyHelpBitmap(wxBitmap*& bitmap, wxHotKeyManager* manager);

// Where the last panel put its box and its texts.
struct HotKeyHelpGeometry
{
    wxRealRect label;
    wxRealRect frame;
    double unit = 0.0;
    std::vector<wxRealPoint> titles;
    std::vector<wxRealPoint> keys;
};
const HotKeyHelpGeometry& lastHotKeyHelpGeometry();
// Test seam: text widths come from the measurer instead of the font while one is set.
void setHotKeyHelpTextMeasurer(std::function<double(const wxString&)> measurer);
