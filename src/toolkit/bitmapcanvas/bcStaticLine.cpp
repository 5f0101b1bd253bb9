/*
 * Draws an engraved line, dark with a light copy one pixel down and right, and an optional label
 * set into a gap in the horizontal form. The setters store their value and ask for a refresh;
 * DrawWidget then measures the label, enlarges the widget if needed, strokes the lines and draws
 * the text last.
 */
#include "toolkit/bitmapcanvas/bcStaticLine.h"

#include "toolkit/bitmapcanvas/BitmapCanvasParentBase.h"
#include "foundation/common/DirHelper.h"
#include "toolkit/drawing/DrawHelper.h"
#include "toolkit/drawing/wxAgg2.h"
#include "foundation/geometry/RealPointArray.h"
#include "foundation/geometry/wxRealRect.h"

#include <wx/colour.h>

#include <algorithm>
#include <cmath>
#include <vector>

wxIMPLEMENT_DYNAMIC_CLASS(bcStaticLine, BitmapCanvasWidgetBase);

bcStaticLine::bcStaticLine() = default;

bcStaticLine::bcStaticLine(BitmapCanvasParentBase* parent, int id, const wxPoint& position, const wxSize& size,
                           long style)
    : BitmapCanvasWidgetBase(parent, id, position, size, -1, style)
{
    if (size == wxDefaultSize)
        setPropertyRealSize(PROP_SIZE, wxRealSize(100, 3, 0.001));
    m_labelPos = 0;
    m_labelGap = 3;
    m_label.clear();
    // The qualified name makes plain which version runs: a virtual call in a constructor does not
    // reach a derived class.
    bcStaticLine::DrawWidget();
}

const wxColour& bcStaticLine::darkColour()
{
    static const wxColour dark(62, 62, 62, 255);
    return dark;
}

wxString bcStaticLine::fontPath() const
{
    // The two parts are joined as they are; no separator is put between them.
    return DirHelper::getDir(DirHelper::DIR_FONTS, true) + getPropertyStringOr(BC_THEME_FONT_FILE);
}

void bcStaticLine::setLabel(const wxString& label)
{
    m_label = label;
    refresh(true);
}

void bcStaticLine::setLabelPosition(double position)
{
    m_labelPos = position;
    refresh(true);
}

double bcStaticLine::labelStart(double width) const
{
    // Between 0.0001 and 1 the position is a fraction of the width, otherwise pixels: 0.5 on a
    // width of 200 gives 100, while 20 gives 20 and 1 gives a single pixel.
    return m_labelPos > 0.0001 && m_labelPos < 1 ? m_labelPos * width : m_labelPos;
}

wxRect bcStaticLine::measureLabel()
{
    wxAgg2 scratch(10, 10, wxColour(0, 0, 0, 0));
    if (!scratch.setFont(fontPath(), getPropertyDouble(BC_THEME_FONT_SIZE), getPropertyDouble(BC_THEME_FONT_WIDTH), 0))
        return wxRect(0, 0, 0, 0);
    return scratch.getTextExtent(m_label, 0, 0, 0).GetEnclosingRect();
}

void bcStaticLine::DrawWidget()
{
    const wxColour labelColour = getPropertyColour(BC_THEME_CAPTION_COLOUR);
    const wxColour light = getPropertyColour(BC_THEME_TEXT_HIGHLIGHT);
    const wxRealSize size = getSize();
    const double width = size.width;
    double height = size.height;
    wxRect label(0, 0, 0, 0);
    if (!m_label.empty())
    {
        // The old area is marked dirty before the size can change below.
        if (BitmapCanvasParentBase* canvas = getParent())
            canvas->addDirtyRect(getRect());
        label = measureLabel();
        // The height only grows here: 3 with a label 14 high becomes 14, and since it is stored, a
        // shorter label later does not bring it back.
        height = std::max(height, static_cast<double>(label.height));
        setPropertyRealSize(PROP_SIZE, wxRealSize(width, height, 0.001));
    }
    wxAgg2 context(static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height)), wxColour(0, 0, 0, 0));
    if (!context.isValid())
        return;

    std::vector<RealPointArray> lines;
    const auto addLine = [&lines](double x1, double y1, double x2, double y2)
    {
        RealPointArray line;
        line.Add(wxRealPoint(x1, y1));
        line.Add(wxRealPoint(x2, y2));
        lines.push_back(line);
    };
    double p = 0;
    if (getFlags() & BCSL_HORIZONTAL)
    {
        // The half puts the line on a pixel centre: a height of 3 gives floor(1.98) + 0.5 = 1.5.
        const double y = std::floor(0.66 * height) + 0.5;
        p = labelStart(width);
        if (!m_label.empty())
        {
            addLine(0, y, p, y);
            // With a width of 200, p = 100, a label 40 wide and a gap of 3, the line stops at 100
            // and goes on from 146 to 199; the text starts at 103.
            addLine(p + label.width + 2 * m_labelGap, y, width - 1, y);
        }
        else
            addLine(0, y, width - 1, y);
    }
    else if (getFlags() & BCSL_VERTICAL)
    {
        const double x = std::floor(0.5 * width) + 0.5;
        addLine(x, 0, x, height - 1);
    }

    context.setPenColour(darkColour());
    for (const RealPointArray& line : lines)
        context.strokePath(line, false);
    context.setPenColour(light);
    for (RealPointArray& line : lines)
    {
        // This moves the stored points themselves, so the dark pass has to come first.
        DrawHelper::offsetPoints(line, wxRealPoint(1, 1));
        context.strokePath(line, false);
    }

    if (!m_label.empty() &&
        context.setFont(fontPath(), getPropertyDouble(BC_THEME_FONT_SIZE), getPropertyDouble(BC_THEME_FONT_WIDTH), 0))
    {
        const double x = std::ceil(p + m_labelGap);
        const double y = std::ceil(0.7 * label.height);
        // For the text the light copy goes first, so that the label colour lies on top.
        context.setPenColour(light);
        context.drawText(x + 1, y + 1, m_label, 0);
        context.setPenColour(labelColour);
        context.drawText(x, y, m_label, 0);
    }
    cacheImage(context);
}
