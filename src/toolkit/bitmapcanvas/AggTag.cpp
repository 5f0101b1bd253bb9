/*
 * Draws a tag's text into a bitmap that the tag owns, with the height given and the width worked
 * out from the text. The setters finish with render, so bitmap and m_width follow the new text or
 * style. Placing the tag and refreshing the window are left to others.
 */
#include "toolkit/bitmapcanvas/AggTag.h"

#include "toolkit/drawing/wxAgg.h"

#include <algorithm>

AggTag::AggTag(const wxString& name, int height, int alignment, AggTagBar* bar)
    : m_alignment(alignment), m_height(height), m_name(name), m_bar(bar)
{
}

AggTag::~AggTag()
{
    delete m_bitmap;
}

// An unknown name gives the shared default style, so the result is usable even before a style has
// been set.
const AggTagStyle& AggTag::getStyle(const wxString& styleName) const
{
    const auto it = m_styles.find(styleName);
    return it == m_styles.end() ? AggTagStyle::defaultStyle() : it->second;
}

int AggTag::render()
{
    const AggTagStyle s = getStyle(m_styleName);
    const double bw = s.m_borderWidth;
    const double d = bw + 1;
    const int h = m_height;
    // With height 20 and border 1, d is 2 and the text height is (20 - 4) / 1.6 = 10.
    const double t = (h - 2 * d) / 1.6;
    // The drawing layer reports -1 for a text without strokes; that is no width.
    const double textWidth = std::max(0.0, wxAgg::getVectorTextWidth(m_text, t));
    // The text starts at 1.5 * d, which leaves the same space on its right: a text 50 wide with d
    // 2 gives 56.
    const int w = static_cast<int>(textWidth + 3 * d);
    if (w <= 0 || h <= 0)
    {
        // Dropping the old bitmap makes the bar skip this tag instead of showing outdated text.
        delete m_bitmap;
        m_bitmap = nullptr;
        m_width = 0;
        return 0;
    }
    wxAgg agg(w, h);
    agg.clear(wxColour(0, 0, 0, 0));
    agg.setPenColour(s.m_borderColour);
    agg.setBrushColour(s.m_fillColour);
    agg.drawRoundedRect(bw / 2, bw / 2, w - bw, h - bw, s.m_cornerRadius, bw);
    agg.setPenColour(s.m_textColour);
    agg.drawVectorText(m_text, 1.5 * d, h - 2 * d, -1, t, 1);
    delete m_bitmap;
    m_bitmap = agg.getBitmap();
    m_width = w;
    return w;
}

bool AggTag::setStyleAndText(const wxString& styleName, const wxString& text, bool)
{
    // An unknown style rejects the whole call, so the text stays as it was too.
    if (m_styles.find(styleName) == m_styles.end())
        return false;
    m_styleName = styleName;
    m_text = text;
    render();
    return true;
}

bool AggTag::setStyle(const wxString& styleName, bool)
{
    if (m_styles.find(styleName) == m_styles.end())
        return false;
    m_styleName = styleName;
    render();
    return true;
}

void AggTag::setText(const wxString& text)
{
    m_text = text;
    render();
}
