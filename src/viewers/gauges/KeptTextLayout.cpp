/*
 * Measures and draws a line of text from one Pango layout that outlives the paint. Each call with
 * a DC goes through prepare, which refuses what the DC must do itself, then brings the context,
 * the font and the text up to date in that order, touching only what differs. measureAhead works
 * without a DC on whatever context and font the last prepare left, so it needs an earlier
 * successful one. The layout stays owned by the object; prepare only lends it.
 */
#include "viewers/gauges/KeptTextLayout.h"

#include <cairo.h>
#include <pango/pangocairo.h>
#include <wx/dc.h>
#include <wx/fontutil.h>
#include <wx/graphics.h>

#include <algorithm>

KeptTextLayout::~KeptTextLayout()
{
    if (m_layout != nullptr)
        g_object_unref(m_layout);
    if (m_description != nullptr)
        pango_font_description_free(m_description);
    // Each stays null until the first follow, so an object that never met a cairo context has
    // nothing to free here.
    for (cairo_font_options_t* options : {m_contextOptions, m_surfaceOptions, m_readOptions})
        if (options != nullptr)
            cairo_font_options_destroy(options);
}

void KeptTextLayout::follow(cairo_t* cr)
{
    if (m_readOptions == nullptr)
        m_readOptions = cairo_font_options_create();
    cairo_matrix_t matrix;
    cairo_get_matrix(cr, &matrix);
    // The offsets x0 and y0 count too, so a context that is merely shifted is also followed anew.
    const double now[6] = {matrix.xx, matrix.yx, matrix.xy, matrix.yy, matrix.x0, matrix.y0};
    // Null context options mean that nothing was followed yet; m_matrix then holds only its
    // initial zeros and must not be compared.
    bool same = m_contextOptions != nullptr && std::equal(now, now + 6, m_matrix);
    cairo_get_font_options(cr, m_readOptions);
    same = same && cairo_font_options_equal(m_readOptions, m_contextOptions);
    if (same)
    {
        cairo_surface_get_font_options(cairo_get_target(cr), m_readOptions);
        same = cairo_font_options_equal(m_readOptions, m_surfaceOptions);
    }
    if (same)
        return;
    // The remembered state is written only after this update, so it describes what the layout
    // really took. Both sets of options are kept because Pango merges the surface's with the
    // context's.
    pango_cairo_update_layout(cr, m_layout);
    std::copy(now, now + 6, m_matrix);
    if (m_contextOptions == nullptr)
        m_contextOptions = cairo_font_options_create();
    if (m_surfaceOptions == nullptr)
        m_surfaceOptions = cairo_font_options_create();
    cairo_get_font_options(cr, m_contextOptions);
    cairo_surface_get_font_options(cairo_get_target(cr), m_surfaceOptions);
}

PangoLayout* KeptTextLayout::prepare(wxDC& dc, const wxString& text)
{
    if (text.empty() || text.find('\n') != wxString::npos || dc.GetBackgroundMode() != wxTRANSPARENT)
        return nullptr;
    wxGraphicsContext* context = dc.GetGraphicsContext();
    // The native context is cast to cairo_t below, which holds only for the cairo renderer.
    if (context == nullptr || context->GetRenderer() != wxGraphicsRenderer::GetCairoRenderer())
        return nullptr;
    auto* cr = static_cast<cairo_t*>(context->GetNativeContext());
    const wxFont& font = dc.GetFont();
    const wxNativeFontInfo* info = font.IsOk() ? font.GetNativeFontInfo() : nullptr;
    if (cr == nullptr || info == nullptr || info->description == nullptr)
        return nullptr;
    if (m_layout == nullptr)
        m_layout = pango_cairo_create_layout(cr);
    // The context's font options and transformation, as a layout made on it would take.
    follow(cr);
    // Underline and strike-through are compared separately because the Pango description does not
    // carry them.
    const bool sameFont = m_description != nullptr && pango_font_description_equal(m_description, info->description) &&
                          m_underlined == font.GetUnderlined() && m_struckThrough == font.GetStrikethrough();
    if (!sameFont)
    {
        if (m_description != nullptr)
            pango_font_description_free(m_description);
        m_description = pango_font_description_copy(info->description);
        m_underlined = font.GetUnderlined();
        m_struckThrough = font.GetStrikethrough();
        pango_layout_set_font_description(m_layout, m_description);
    }
    if (!sameFont || text != m_text)
    {
        // A new font sets even an unchanged text again, as the attributes have to be rebuilt for
        // it.
        const wxScopedCharBuffer utf8 = text.utf8_str();
        pango_layout_set_text(m_layout, utf8.data(), static_cast<int>(utf8.length()));
        // Underline and strike-through run over the text's bytes.
        pango_layout_set_attributes(m_layout, nullptr);
        if (m_underlined || m_struckThrough)
            font.GTKSetPangoAttrs(m_layout);
        m_text = text;
    }
    // The serial moves with a change of text, font or context, so several changes in one call
    // count as one layout. A text set by measureAhead is counted here, on the next prepare.
    const unsigned serial = pango_layout_get_serial(m_layout);
    if (serial != m_serial)
    {
        m_serial = serial;
        ++m_layouts;
    }
    return m_layout;
}

wxSize KeptTextLayout::measure(wxDC& dc, const wxString& text)
{
    PangoLayout* layout = prepare(dc, text);
    if (layout == nullptr)
        return dc.GetTextExtent(text);
    int width = 0;
    int height = 0;
    pango_layout_get_pixel_size(layout, &width, &height);
    return wxSize(width, height);
}

wxRect KeptTextLayout::inked(wxDC& dc, const wxString& text, const wxPoint& at)
{
    PangoLayout* layout = prepare(dc, text);
    if (layout == nullptr)
    {
        // An extent of 40 x 12 at (10, 20) gives the rectangle at (-2, 8) of 64 x 36.
        const wxSize extent = dc.GetTextExtent(text);
        return wxRect(at, extent).Inflate(extent.GetHeight());
    }
    PangoRectangle ink;
    pango_layout_get_pixel_extents(layout, &ink, nullptr);
    // A text of blanks has an extent but no ink, and so touches no pixels.
    if (ink.width <= 0 || ink.height <= 0)
        return wxRect();
    // Ink of 38 x 9 at offset (1, 3), drawn at (10, 20), gives (10, 22) and 40 x 11.
    return wxRect(at.x + ink.x, at.y + ink.y, ink.width, ink.height).Inflate(1);
}

bool KeptTextLayout::holdsFont(const wxFont& font) const
{
    // Makes the same comparison as prepare, so true means that prepare would keep the font; before
    // the first prepared text it is false.
    const wxNativeFontInfo* info = font.IsOk() ? font.GetNativeFontInfo() : nullptr;
    return m_description != nullptr && info != nullptr && info->description != nullptr &&
           pango_font_description_equal(m_description, info->description) && m_underlined == font.GetUnderlined() &&
           m_struckThrough == font.GetStrikethrough();
}

bool KeptTextLayout::measureAhead(const wxString& text, wxSize& extent, wxRect& ink,
                                  const std::function<wxPoint(const wxSize&)>& place)
{
    // Underline and strike-through take the font's own attributes, which only a DC's font gives.
    if (m_layout == nullptr || m_description == nullptr || m_underlined || m_struckThrough || text.empty() ||
        text.find('\n') != wxString::npos)
        return false;
    if (text != m_text)
    {
        // m_serial is left alone here, and no attributes need resetting since the font has neither
        // underline nor strike-through.
        const wxScopedCharBuffer utf8 = text.utf8_str();
        pango_layout_set_text(m_layout, utf8.data(), static_cast<int>(utf8.length()));
        m_text = text;
    }
    PangoRectangle inked;
    PangoRectangle logical;
    pango_layout_get_pixel_extents(m_layout, &inked, &logical);
    int width = 0;
    int height = 0;
    pango_layout_get_pixel_size(m_layout, &width, &height);
    extent = wxSize(width, height);
    // The point may depend on the extent, as for centred text, so the callback runs between
    // measuring and placing the ink. When false is returned it is not called and both results stay
    // untouched.
    const wxPoint at = place(extent);
    ink = inked.width > 0 && inked.height > 0
              ? wxRect(at.x + inked.x, at.y + inked.y, inked.width, inked.height).Inflate(1)
              : wxRect();
    return true;
}

void KeptTextLayout::draw(wxDC& dc, const wxString& text, const wxPoint& at)
{
    PangoLayout* layout = prepare(dc, text);
    if (layout == nullptr)
    {
        dc.DrawText(text, at);
        return;
    }
    // prepare returned a layout, so the graphics context and its cairo context are known to exist.
    auto* cr = static_cast<cairo_t*>(dc.GetGraphicsContext()->GetNativeContext());
    const wxColour colour = dc.GetTextForeground();
    cairo_save(cr);
    // The context may carry another operator from earlier drawing; save and restore keep this
    // change and the colour from leaking into later drawing.
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_set_source_rgba(cr, colour.Red() / 255.0, colour.Green() / 255.0, colour.Blue() / 255.0,
                          colour.Alpha() / 255.0);
    // Pango puts the layout's top left corner at the current point, as DrawText does with its
    // position.
    cairo_move_to(cr, at.x, at.y);
    pango_cairo_show_layout(cr, layout);
    cairo_restore(cr);
}
