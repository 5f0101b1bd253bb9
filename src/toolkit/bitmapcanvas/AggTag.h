/*
 * Declares a tag holding its text, its named styles and the bitmap made from them; the bar reads
 * and writes these public fields directly.
 */
#pragma once

#include "toolkit/bitmapcanvas/AggTagStyle.h"

#include <wx/bitmap.h>
#include <wx/string.h>

#include <map>

class AggTagBar;

using AggTagStyleMap = std::map<wxString, AggTagStyle>;

// One rounded label of a tag bar, drawn in its current named style into its own bitmap.
class AggTag
{
public:
    AggTag(const wxString& name, int height, int alignment, AggTagBar* bar);
    ~AggTag();
    AggTag(const AggTag&) = delete;
    AggTag& operator=(const AggTag&) = delete;

    const AggTagStyle& getStyle(const wxString& styleName) const;
    // Returns the new width, or 0 if there is no room to draw. Needed after a direct write to a
    // field such as m_height.
    int render();
    bool setStyleAndText(const wxString& styleName, const wxString& text, bool unused);
    bool setStyle(const wxString& styleName, bool unused);
    void setText(const wxString& text);

    int m_alignment;
    int m_height;
    int m_width = 0;
    // Owned by the tag; null until the first successful render.
    wxBitmap* m_bitmap = nullptr;
    wxString m_text;
    wxString m_styleName;
    wxString m_name;
    AggTagStyleMap m_styles;
    AggTagBar* m_bar;
};
