#pragma once

#include "toolkit/drawing/wxAggObject.h"

#include <agg_color_rgba.h>

#include <wx/colour.h>
#include <wx/pen.h>

#include <vector>

// Stroke settings of a drawing context. Styles: 0 solid, 1 transparent, 2 dot, 3 long dash,
// 4 short dash, 5 dot dash, 6 user dashes.
class wxAggPen : public wxAggObject
{
public:
    enum Style
    {
        STYLE_SOLID = 0,
        STYLE_TRANSPARENT = 1,
        STYLE_DOT = 2,
        STYLE_LONG_DASH = 3,
        STYLE_SHORT_DASH = 4,
        STYLE_DOT_DASH = 5,
        STYLE_USER_DASH = 6,
        STYLE_LAST = 6
    };

    wxAggPen();
    // A width of 0 or less becomes 1; a style outside 0-6 becomes solid.
    wxAggPen(const wxColour& colour, double width, int style);
    explicit wxAggPen(const wxPen& pen);
    // A pen that is not ok copies as a pen that is not ok and has no dashes.
    wxAggPen(const wxAggPen& other);
    // From a pen that is not ok only the flag is taken and the dashes are dropped.
    wxAggPen& operator=(const wxAggPen& other);
    // The wx pen's colour, its integer width as it is (0 stays 0), cap and style.
    wxAggPen& operator=(const wxPen& pen);
    ~wxAggPen() override = default;

    // Every field, and this pen is ok whatever the other's flag: how a context takes a pen.
    void copy(const wxAggPen& other);
    // As the constructor, but the width is taken as it is.
    void set(const wxColour& colour, double width, int style);

    bool isOk() const { return m_ok; }
    wxColour getColour() const;
    const agg::rgba& getColourRgba() const { return m_colour; }
    // 0 butt, 1 square, 2 round.
    int getLineCap() const { return m_lineCap; }
    int getStyle() const { return m_style; }
    double getWidth() const { return m_width; }
    // The (dash, gap) pairs; the count is returned and the pairs handed out through pattern
    // (null when there are none). Rebuilt from the style first, except for user dashes.
    int getDashes(const double** pattern);

    void setColour(const wxColour& colour);
    void setColour(const agg::rgba& colour) { m_colour = colour; }
    void setLineCap(int cap) { m_lineCap = cap; }
    // A style outside 0-6 becomes solid.
    void setStyle(int style);
    // 0 and below are ignored.
    void setWidth(double width);
    // count pairs of dash and gap lengths; a negative count is ignored.
    void setDashes(int count, const double* values);

protected:
    // Only a pen made for that purpose is not ok; nothing in the program makes one.
    void markNotOk()
    {
        m_ok = false;
        m_dashes.clear();
    }

private:
    void updateDashes();

    bool m_ok = true;
    agg::rgba m_colour{1, 1, 1, 1};
    int m_lineCap = 0;
    int m_style = STYLE_SOLID;
    double m_width = 1.0;
    std::vector<double> m_dashes;

    wxDECLARE_DYNAMIC_CLASS(wxAggPen);
};

// Opaque white, width 1, solid, butt ends: the pen a new drawing context starts with.
extern const wxAggPen wxAggWhitePen;
