#pragma once

#include <agg_conv_stroke.h>
#include <agg_gsv_text.h>

#include <wx/string.h>

// Text in the vector font both canvases draw with: a line of strokes from its start point,
// the y axis pointing down.
class AggVectorText
{
public:
    // The text's strokes of that height and line width, handed to `render`.
    template <typename Render>
    static void stroke(const wxString& text, double x, double y, double height, double lineWidth, Render render)
    {
        agg::gsv_text vector;
        vector.size(height, 0.0);
        const wxScopedCharBuffer utf8 = text.utf8_str();
        vector.text(utf8.data() ? utf8.data() : "");
        vector.start_point(x, y);
        vector.flip(true);
        agg::conv_stroke<agg::gsv_text> strokes(vector);
        strokes.width(lineWidth);
        render(strokes);
    }

private:
    AggVectorText() = delete;
};
