/*
 * Draws a bubble with lines of text and an optional arrow into a bitmap, steered by a table of
 * numbered properties in the current profile. renderBitmap may store one property first, then
 * measures the text and box, traces the outline, paints the frame and puts the text on top.
 * getSize uses the same measurement, so bitmap and outline fit together. Tracing also records the
 * arrow's tip as a property, which getPosition reads back.
 */
#include "toolkit/bitmapcanvas/AggToolTip.h"

#include "toolkit/drawing/wxAgg.h"
#include "foundation/geometry/GeometryVariants.h"
#include "foundation/geometry/RealPointArray.h"
#include "foundation/geometry/wxPointEx.h"

#include <wx/regex.h>
#include <wx/tokenzr.h>

#include <algorithm>
#include <cmath>
#include <vector>


namespace
{
const AggToolTip::PropertyTable& defaultTable()
{
    // Built once and copied into a profile by resetProfile, so later property changes do not touch
    // the defaults. Id 12 has no default entry.
    static const AggToolTip::PropertyTable table = [] {
        AggToolTip::PropertyTable t;
        t[0] = wxVariant(wxString("tooltip line 1\ntooltip line 2"));
        t[1] = wxVariant(true);
        // The << operator gives the variant the type name wxColour, which getPropertyColour checks
        // for.
        t[2] << wxColour(0, 0, 0, 255);
        t[3] = wxVariant(12.0);
        t[4] = wxVariant(1.0);
        t[5] = wxVariant(2.0);
        t[6] = wxVariant(0L);
        t[7] << wxColour(255, 255, 255, 250);
        t[8] = wxVariant(1.0);
        t[9] << wxColour(0, 0, 0, 255);
        t[10] = wxVariant(0L);
        t[11] = wxVariant(10.0);
        t[13] = wxVariant(0.5);
        t[14] = wxVariant(5.0);
        t[15] = wxVariant(2L);
        t[16] = wxVariant(0.0);
        return t;
    }();
    return table;
}

// Side directions clockwise on a y-down screen, their outward normals and the diagonal of
// the corner each side ends in.
const double kDir[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
const double kOut[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
// Each is the sum of its side's direction and the next one's: (1, 0) + (0, 1) = (1, 1) for the
// corner after the top side.
const double kCorner[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};

}

AggToolTip::AggToolTip() : m_currentProfile("DefaultProfile")
{
    resetProfile("DefaultProfile");
}

void AggToolTip::resetProfile(const wxString& profile)
{
    // Replaces the whole table, creating the profile if needed, without making it the current one.
    m_profiles[profile] = defaultTable();
}

void AggToolTip::setProperty(int id, const wxVariant& value)
{
    current()[id] = value;
}

void AggToolTip::setPropertyColour(int id, const wxColour& colour)
{
    wxVariant v;
    v << colour;
    current()[id] = v;
}

void AggToolTip::setProperties(const PropertyTable& table)
{
    PropertyTable& t = current();
    // Merges: ids not in the given table keep their values.
    for (const auto& entry : table)
        t[entry.first] = entry.second;
}

// Looks up without inserting. The typed getters below use operator[], which leaves a null entry
// for an unknown id; after that this method returns the null value, not the default.
wxVariant AggToolTip::getProperty(int id, const wxVariant& defaultValue)
{
    const PropertyTable& t = current();
    const auto it = t.find(id);
    return it == t.end() ? defaultValue : it->second;
}

double AggToolTip::getPropertyDouble(int id)
{
    const wxVariant& v = current()[id];
    return v.IsNull() ? 0.0 : v.GetDouble();
}

long AggToolTip::getPropertyLong(int id)
{
    const wxVariant& v = current()[id];
    return v.IsNull() ? 0L : v.GetLong();
}

bool AggToolTip::getPropertyBool(int id)
{
    const wxVariant& v = current()[id];
    return v.IsNull() ? false : v.GetBool();
}

wxString AggToolTip::getPropertyString(int id)
{
    const wxVariant& v = current()[id];
    return v.IsNull() ? wxString() : v.GetString();
}

wxColour AggToolTip::getPropertyColour(int id)
{
    const wxVariant& v = current()[id];
    // Any other type, null included, gives wxNullColour instead of a failed conversion.
    if (v.GetType() != "wxColour")
        return wxNullColour;
    wxColour colour;
    colour << v;
    return colour;
}

// Gives the tip in bitmap coordinates as of the last traced outline with an arrow, and (0, 0)
// before there is one. Tracing without an arrow leaves the earlier tip in place.
wxPoint AggToolTip::getPosition()
{
    const PropertyTable& t = current();
    const auto it = t.find(TIP_POSITION);
    if (it == t.end() || it->second.GetType() != "wxPointEx")
        return wxPoint(0, 0);
    return wxPointExFromVariant(it->second);
}

double AggToolTip::measureLines(wxArrayString& lines, DoubleObjArray& widths)
{
    const wxString text = getPropertyString(TEXT);
    const double h = getPropertyDouble(TEXT_HEIGHT);
    if (getPropertyBool(MULTILINE))
        lines = wxStringTokenize(text, "\n");
    else
        lines.Add(text);
    double widest = 0;
    for (const wxString& line : lines)
    {
        // The drawing layer reports -1 for a text without strokes; that is no width.
        const double w = std::max(0.0, wxAgg::getVectorTextWidth(line, h));
        // Appended, so widths must arrive empty for its indexes to match those of lines.
        widths.Add(w);
        widest = std::max(widest, w);
    }
    return widest;
}

double AggToolTip::getArrowSize()
{
    const wxVariant v = getProperty(ARROW_SIZE, wxVariant());
    // A string that does not end in one to three digits and a percent sign gives 10; values of
    // other types are read as plain numbers.
    if (v.GetType() == "string")
    {
        const double h = getPropertyDouble(TEXT_HEIGHT);
        wxRegEx re("([0-9]{1,3})%$");
        const wxString text = v.GetString();
        if (re.Matches(text))
        {
            long n = 0;
            re.GetMatch(text, 0).ToLong(&n);
            return h * static_cast<double>(n) / 100.0;
        }
        return 10.0;
    }
    return getPropertyDouble(ARROW_SIZE);
}

void AggToolTip::measureBox(BoxMetrics& box)
{
    box.textWidth = measureLines(box.lines, box.widths);
    box.textHeight = getPropertyDouble(TEXT_HEIGHT);
    box.padding = getPropertyDouble(PADDING);
    box.border = getPropertyDouble(BORDER_WIDTH);
    box.margin = getPropertyDouble(MARGIN);
    // 0 is top, 1 right, 2 bottom and 3 left; any other value means no arrow.
    box.side = getPropertyLong(ARROW_SIDE);
    box.arrow = getArrowSize();
    // Margin and arrow are not part of the box. A text 80 wide with padding 10 and border 1 gives
    // 80 + 20 + 2 = 102; two lines of height 12 give 38.4 + 22 = 60.4.
    box.width = box.textWidth + 2 * box.padding + 2 * box.border;
    box.height = 1.6 * box.textHeight * static_cast<double>(box.lines.size()) + 2 * box.padding + 2 * box.border;
}

wxSize AggToolTip::getSize()
{
    BoxMetrics box;
    measureBox(box);
    const long side = box.side;
    const double a = box.arrow;
    // The arrow lengthens only the axis it points along. A box of 102 by 60.4 with margin 0.5 and
    // a bottom arrow of 10 needs 102 + 1 = 103 by 71 + 1 = 72 pixels.
    const int bw = static_cast<int>(std::ceil((side == 1 || side == 3) ? box.width + a : box.width) +
                                    std::ceil(2 * box.margin));
    const int bh = static_cast<int>(std::ceil((side == 0 || side == 2) ? box.height + a : box.height) +
                                    std::ceil(2 * box.margin));
    return wxSize(bw, bh);
}

// The bubble's outline, each side's points for its border and each side's end for its corner.
struct AggToolTip::Outline
{
    RealPointArray points;
    // Two points for a plain side, five for the one with the arrow.
    std::vector<wxRealPoint> sides[4];
    wxRealPoint ends[4];
};

void AggToolTip::traceOutline(const BoxMetrics& box, double r, long cornerStyle, Outline& outline)
{
    const double b = box.border, m = box.margin, a = box.arrow;
    const long side = box.side;
    // The outline follows the middle of the border, hence b / 2. An arrow at the left or top
    // pushes the box away from that edge; at the right or bottom it uses the extra room from
    // getSize.
    const double x0 = b / 2 + m + (side == 3 ? a : 0.0);
    const double y0 = b / 2 + m + (side == 0 ? a : 0.0);

    double pos = 0;
    if (side >= 0 && side <= 3)
    {
        const double len = (side == 0 || side == 2) ? box.width : box.height;
        double f = getPropertyDouble(ARROW_POSITION);
        // The outline runs clockwise, so it goes down the right side and leftwards along the
        // bottom. Flipping these two makes the fraction count from the left on horizontal sides
        // and from the bottom on vertical ones: 0.25 on a bottom 100 long gives pos 75, which is
        // 25 from the left.
        if (side == 1 || side == 2)
            f = 1 - f;
        pos = f * len;
        // Keeps the arrow's base off the corners: with length 100, arrow 10 and radius 5, pos
        // stays within 10 to 90. On a side too short for both limits the second one wins.
        if (pos < a / 2 + r)
            pos = a / 2 + r;
        if (pos > len - a / 2 - r)
            pos = len - a / 2 - r;
    }

    wxRealPoint cur(x0 + r, y0);
    outline.points.Add(cur);
    for (int k = 0; k < 4; ++k)
    {
        const wxRealPoint start = cur;
        const double dx = kDir[k][0], dy = kDir[k][1];
        outline.sides[k].push_back(start);
        if (k == side)
        {
            // pos counts from the box corner, but start is already r beyond it. With pos 50, r 5
            // and arrow 10 the base runs from 45 to 55, and the tip lies at 50, 10 outside the
            // side.
            const wxRealPoint base1(start.x + (pos - r - a / 2) * dx, start.y + (pos - r - a / 2) * dy);
            const wxRealPoint tip(base1.x + a / 2 * dx + a * kOut[k][0], base1.y + a / 2 * dy + a * kOut[k][1]);
            const wxRealPoint base2(base1.x + a * dx, base1.y + a * dy);
            for (const wxRealPoint& q : {base1, tip, base2})
            {
                outline.points.Add(q);
                outline.sides[k].push_back(q);
            }
            wxVariant tipValue;
            tipValue << wxPointEx(static_cast<int>(tip.x), static_cast<int>(tip.y));
            setProperty(TIP_POSITION, tipValue);
        }
        // The straight part leaves out a radius at each end: 102 - 1 - 10 = 91 for width 102,
        // border 1 and radius 5.
        const double along = (k % 2 == 0) ? box.width - b - 2 * r : box.height - b - 2 * r;
        const wxRealPoint end(start.x + along * dx, start.y + along * dy);
        outline.points.Add(end);
        outline.sides[k].push_back(end);
        outline.ends[k] = end;
        cur = end;
        // Cuts the corner diagonally to where the next side starts. For style 2 the radius is 0
        // and both points would coincide.
        if (cornerStyle != 2)
        {
            cur = wxRealPoint(end.x + r * kCorner[k][0], end.y + r * kCorner[k][1]);
            outline.points.Add(cur);
        }
    }
}

void AggToolTip::drawFrame(wxAgg& agg, const Outline& outline, double r, double b, long cornerStyle) const
{
    if (cornerStyle == 0)
    {
        // The filled polygon still has cut corners; the pies below round them off. The sides are
        // drawn as separate open lines so that the diagonals get no border.
        agg.fillPolygon(outline.points);
        for (int k = 0; k < 4; ++k)
        {
            if (b > 0.01)
            {
                RealPointArray list;
                for (const wxRealPoint& q : outline.sides[k])
                    list.Add(q);
                agg.drawLines(list, b, 0);
            }
            // The centre lies one radius inward from the side's end: straight below it after the
            // top side, where the pie starts at -90 degrees, and straight left of it after the
            // right side, where it starts at 0.
            const double cx = outline.ends[k].x - r * std::sin(k * M_PI / 2);
            const double cy = outline.ends[k].y + r * std::cos(k * M_PI / 2);
            const double startAngle = k * M_PI / 2 - M_PI / 2;
            agg.fillPie(cx, cy, r, startAngle, M_PI / 2);
            if (b > 0.01)
                agg.drawArc(cx, cy, r, startAngle, M_PI / 2, b);
        }
    }
    else if (cornerStyle == 1 || cornerStyle == 2)
        agg.drawPolygon(outline.points, b);
}

wxBitmap* AggToolTip::renderBitmap(const wxVariant& value, int id)
{
    // A value passed in is kept in the profile and also applies to later calls.
    if (!value.IsNull())
        setProperty(id, value);

    BoxMetrics box;
    measureBox(box);
    const long cornerStyle = getPropertyLong(CORNER_STYLE);
    const wxSize size = getSize();
    const double r = cornerStyle == 2 ? 0.0 : getPropertyDouble(CORNER_RADIUS);
    Outline outline;
    // Must come before the return below: a LAYOUT_ONLY call yields no bitmap but still updates the
    // tip position.
    traceOutline(box, r, cornerStyle, outline);
    if (id == LAYOUT_ONLY || size.x <= 0 || size.y <= 0)
        return nullptr;

    wxAgg agg(size.x, size.y);
    agg.setBrushColour(getPropertyColour(FILL_COLOUR));
    agg.setPenColour(getPropertyColour(BORDER_COLOUR));
    drawFrame(agg, outline, r, box.border, cornerStyle);

    const double b = box.border, p = box.padding, h = box.textHeight;
    // The same origin as in traceOutline; the two must change together or the text leaves its
    // frame.
    const double x0 = b / 2 + box.margin + (box.side == 3 ? box.arrow : 0.0);
    const double y0 = b / 2 + box.margin + (box.side == 0 ? box.arrow : 0.0);
    agg.setPenColour(getPropertyColour(TEXT_COLOUR));
    const long j = getPropertyLong(ALIGNMENT);
    const double stroke = getPropertyDouble(TEXT_STROKE);
    for (size_t i = 0; i < box.lines.size(); ++i)
    {
        const double x = x0 + b / 2 + p + static_cast<double>(j) * (box.textWidth - box.widths[i]) / 2;
        // For text height 12 the first line is drawn 15.6 below the padding and each further one
        // 19.2 lower, matching the 1.6 per line in measureBox.
        const double y = y0 + b / 2 + p + 1.3 * h + 1.6 * h * static_cast<double>(i);
        agg.drawVectorText(box.lines[i], x, y, -1, h, stroke);
    }
    // The caller receives the bitmap; no pointer to it is kept here.
    return agg.getBitmap();
}
