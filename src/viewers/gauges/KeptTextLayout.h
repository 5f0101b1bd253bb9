#pragma once

#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <functional>

class wxDC;
struct _PangoLayout;
struct _PangoFontDescription;
struct _cairo;
struct _cairo_font_options;

// One line of text laid out once and both measured and drawn from that layout, kept from
// paint to paint while the text and font stay. A DC measures a text with one layout and
// draws it with another, and its DrawText lays it out a third time for its bounding box:
// for a gauge's changing value that cost a paint more than its needles. The pixels and the
// extent are those of the DC's own GetTextExtent and DrawText (which the DC does itself for
// a text over more than one line, on a filled text background, or without a cairo context);
// the DC's bounding box does not take the text in.
class KeptTextLayout
{
public:
    KeptTextLayout() = default;
    ~KeptTextLayout();
    KeptTextLayout(const KeptTextLayout&) = delete;
    KeptTextLayout& operator=(const KeptTextLayout&) = delete;

    // As dc.GetTextExtent(text) in the DC's font.
    wxSize measure(wxDC& dc, const wxString& text);
    // As dc.DrawText(text, at) in the DC's font and text colour.
    void draw(wxDC& dc, const wxString& text, const wxPoint& at);
    // The pixels draw(dc, text, at) can touch: the ink of the laid out glyphs and a pixel of
    // smoothing around it; where the DC draws itself, the extent and its height around it.
    wxRect inked(wxDC& dc, const wxString& text, const wxPoint& at);
    // What measure and inked give for another text in the font, on the context and at the
    // point of the last layout: its extent and its pixels placed by the extent. False with no
    // such layout (none yet, or one the DC draws itself). The text stays laid out for the next
    // measure or draw, which lay it out again only on another context or font.
    bool measureAhead(const wxString& text, wxSize& extent, wxRect& ink,
                      const std::function<wxPoint(const wxSize&)>& place);
    // Whether the last layout is in that font, so that measureAhead measures in it.
    bool holdsFont(const wxFont& font) const;
    // How often the text was laid out anew (for a new text, font, transformation or font
    // options), for checks.
    unsigned layouts() const { return m_layouts; }

private:
    // The layout holding the text in the DC's font on the DC's cairo context; null where the
    // DC must do it itself.
    _PangoLayout* prepare(wxDC& dc, const wxString& text);
    // Brings the layout to the context's transformation and font options. Pango counts any
    // such update as a change and lays the text out again: it is done only when they differ.
    void follow(_cairo* cr);

    _PangoLayout* m_layout = nullptr;
    _PangoFontDescription* m_description = nullptr;
    // What the layout last followed, and room to read the context's options into.
    double m_matrix[6] = {};
    _cairo_font_options* m_contextOptions = nullptr;
    _cairo_font_options* m_surfaceOptions = nullptr;
    _cairo_font_options* m_readOptions = nullptr;
    bool m_underlined = false;
    bool m_struckThrough = false;
    wxString m_text;
    unsigned m_serial = 0;
    unsigned m_layouts = 0;
};
