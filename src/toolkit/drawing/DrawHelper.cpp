/*
 * Gathers stateless drawing helpers: colour texts and arithmetic, text laid out on arcs, in lines
 * or from a built-in pixel font, and picture loading and adjustment. Functions that measure and
 * those that draw share their rules, the pixel font through one glyph table and multi-line text
 * through one list of places, so a change to the layout reaches both. Picture names are checked
 * before a path is built, and a failed load ends in a substitute picture. Several helpers change
 * the device context or image they are given.
 */
#include "toolkit/drawing/DrawHelper.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/Logger.h"
#include "foundation/common/StringHelper.h"
#include "toolkit/drawing/Pi.h"
#include "toolkit/drawing/wxHSLColor.h"
#include "foundation/platform/UnicodeText.h"

#include <wx/arrstr.h>
#include <wx/artprov.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/pen.h>
#include <wx/regex.h>
#include <wx/settings.h>
#include <wx/strconv.h>
#include <wx/tokenzr.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace
{
// Pixels are stored row by row, so column k of row j is at j * 5 + k. Only the first width columns
// are drawn or measured.
struct PixelGlyph
{
    unsigned char code;
    int width;
    bool pixels[25];
};

// One glyph from five rows of five characters, '#' for a set pixel.
PixelGlyph makeGlyph(unsigned char code, int width, const char* const rows[5])
{
    PixelGlyph glyph{code, width, {}};
    for (int j = 0; j < 5; ++j)
        for (int k = 0; k < 5; ++k)
            glyph.pixels[j * 5 + k] = rows[j][k] == '#';
    return glyph;
}

// Built once, at the first call, and shared from then on. The entry with code 0 must stay, because
// glyphOf falls back on it with at(0), which throws when the key is missing.
const std::map<unsigned char, PixelGlyph>& glyphTable()
{
    static const std::map<unsigned char, PixelGlyph> table = [] {
        struct Row
        {
            unsigned char code;
            int width;
            const char* rows[5];
        };
        // Every row needs five characters even for a narrow glyph, since makeGlyph reads all five.
        // Letters are present as capitals only, so callers turn the text to upper case first;
        // digits have no entry and come out as blocks.
        static const Row rows[] = {
            {0, 5, {"#####", "#####", "#####", "#####", "#####"}},
            {' ', 4, {".....", ".....", ".....", ".....", "....."}},
            {'/', 3, {"..#..", ".#...", ".#...", ".#...", "#...."}},
            {'A', 5, {"#####", "#...#", "#####", "#...#", "#...#"}},
            {'B', 5, {"####.", "#...#", "####.", "#...#", "####."}},
            {'C', 5, {"#####", "#....", "#....", "#....", "#####"}},
            {'D', 5, {"####.", "#...#", "#...#", "#...#", "####."}},
            {'E', 5, {"#####", "#....", "####.", "#....", "#####"}},
            {'F', 5, {"#####", "#....", "####.", "#....", "#...."}},
            {'G', 5, {"#####", "#....", "#.###", "#...#", "#####"}},
            {'H', 5, {"#...#", "#...#", "#####", "#...#", "#...#"}},
            {'I', 3, {"###..", ".#...", ".#...", ".#...", "###.."}},
            {'J', 5, {"..###", "...#.", "...#.", "#..#.", ".##.."}},
            {'K', 5, {"#...#", "#..#.", "###..", "#..#.", "#...#"}},
            {'L', 5, {"#....", "#....", "#....", "#....", "#####"}},
            {'M', 5, {"#...#", "##.##", "#.#.#", "#...#", "#...#"}},
            {'N', 5, {"#...#", "##..#", "#.#.#", "#..##", "#...#"}},
            {'O', 5, {"#####", "#...#", "#...#", "#...#", "#####"}},
            {'P', 5, {"#####", "#...#", "#####", "#....", "#...."}},
            {'Q', 5, {"#####", "#...#", "#.#.#", "#..#.", "###.#"}},
            {'R', 5, {"#####", "#...#", "#####", "#..#.", "#...#"}},
            {'S', 5, {"#####", "#....", "#####", "....#", "#####"}},
            {'T', 5, {"#####", "..#..", "..#..", "..#..", "..#.."}},
            {'U', 5, {"#...#", "#...#", "#...#", "#...#", "#####"}},
            {'V', 5, {"#...#", "#...#", "#...#", ".#.#.", "..#.."}},
            {'W', 5, {"#...#", "#...#", "#.#.#", "##.##", "#...#"}},
            {'X', 5, {"#...#", ".#.#.", "..#..", ".#.#.", "#...#"}},
            {'Y', 5, {"#...#", ".#.#.", "..#..", "..#..", "..#.."}},
            {'Z', 5, {"#####", "...#.", "..#..", ".#...", "#####"}},
        };
        std::map<unsigned char, PixelGlyph> glyphs;
        for (const Row& row : rows)
            glyphs.emplace(row.code, makeGlyph(row.code, row.width, row.rows));
        return glyphs;
    }();
    return table;
}

// The glyph of a character: its first byte in the local 8-bit encoding selects it.
const PixelGlyph& glyphOf(wxUniChar ch)
{
    const auto& table = glyphTable();
    // A character the encoding cannot express gives no bytes and keeps code 0, the block. Of a
    // multi-byte character only the first byte counts: in UTF-8 that is 128 or more, which matches
    // no entry, so it is a block too.
    const wxCharBuffer bytes = wxString(ch).mb_str(wxConvLibc);
    unsigned char code = 0;
    if (bytes.length() > 0)
        code = static_cast<unsigned char>(bytes[0]);
    const auto it = table.find(code);
    return it != table.end() ? it->second : table.at(0);
}

// wx asserts on the channels of an invalid colour.
uint8_t channel(const wxColour& colour, int index)
{
    if (!colour.IsOk())
        return 0;
    switch (index)
    {
    case 0:
        return colour.Red();
    case 1:
        return colour.Green();
    case 2:
        return colour.Blue();
    default:
        return colour.Alpha();
    }
}

// Icon names are file names below the icons directory, never a way out of it.
bool isIconName(const wxString& fileName)
{
    if (fileName.empty() || wxFileName(fileName).IsAbsolute() || fileName.StartsWith("/") ||
        fileName.StartsWith("\\"))
        return false;
    // Only a whole part equal to ".." is refused: "a..b.png" passes, while "sub/../a.png" is
    // rejected even though it would stay inside the directory.
    wxStringTokenizer parts(fileName, "/\\");
    while (parts.HasMoreTokens())
        if (parts.GetNextToken() == "..")
            return false;
    return true;
}

wxString iconPath(const wxString& fileName)
{
    // The name is appended without a separator, so the directory text has to end with one.
    return DirHelper::getDir(DirHelper::DIR_ICONS, true) + fileName;
}

wxBitmap missingPicture()
{
    return wxArtProvider::GetBitmap(wxART_MISSING_IMAGE, wxART_OTHER, wxSize(16, 16));
}
}

// Tries the integer form first, then checks the alpha of other rgba texts, then asks wx. The order
// matters: "rgba(10,20,30,1)" matches the integer form and gets alpha 1 of 255, whereas
// "rgba(10,20,30,0.5)" fails it and has its alpha read as a fraction.
wxColour DrawHelper::parseRgba(const wxString& text)
{
    // No colour has such characters, and the matcher below logs an error on them.
    if (!UnicodeText::isEncodable(text))
        return wxColour();
    // Compiled once. The match is not anchored, and it accepts lower-case "rgba" only.
    static const wxRegEx rgba("rgba\\([ ]?([0-9]{1,3})[ ]?,[ ]?([0-9]{1,3})[ ]?,[ ]?([0-9]{1,3})[ ]?,"
                              "[ ]?([0-9]{1,3})[ ]?\\)",
                              wxRE_EXTENDED);
    if (rgba.Matches(text))
    {
        unsigned long parts[4] = {0, 0, 0, 0};
        for (size_t i = 0; i < 4; ++i)
            rgba.GetMatch(text, i + 1).ToULong(&parts[i]);
        // Three digits allow up to 999, and the mask wraps such values: 300 becomes 44.
        return wxColour(static_cast<unsigned char>(parts[0] & 0xFF), static_cast<unsigned char>(parts[1] & 0xFF),
                        static_cast<unsigned char>(parts[2] & 0xFF), static_cast<unsigned char>(parts[3] & 0xFF));
    }
    // The toolkit takes "rgba(r, g, b, a)" in any case with a fraction as alpha, and asserts
    // on one it cannot round: such an alpha outside 0..1 is no colour.
    const wxString lower = text.Lower().Strip(wxString::both);
    if (lower.StartsWith("rgba"))
    {
        // Read as the toolkit reads it: up to the first closing parenthesis, or to the end
        // when there is none, which it reads as well.
        const size_t open = lower.find('(');
        size_t close = open == wxString::npos ? wxString::npos : lower.find(')', open);
        if (close == wxString::npos)
            close = lower.length();
        if (open != wxString::npos)
        {
            // The null escape character switches off wxSplit's default, in which a backslash would
            // protect a comma.
            const wxArrayString parts = wxSplit(lower.Mid(open + 1, close - open - 1), ',', '\0');
            double alpha = 0;
            // ToCDouble expects a decimal point whatever the locale. Writing the range as a
            // negated test also rejects NaN, for which both comparisons are false. With fewer than
            // four parts the text is left to wx.
            if (parts.size() >= 4 && (!parts[3].Strip(wxString::both).ToCDouble(&alpha) || !(alpha >= 0 && alpha <= 1)))
                return wxColour();
        }
    }
    wxColour colour;
    if (!text.empty() && colour.Set(text))
        return colour;
    return wxColour();
}

wxString DrawHelper::toRgbaString(const wxColour& colour, long flags)
{
    if (!colour.IsOk())
        return wxString();
    if (colour.Alpha() == wxALPHA_OPAQUE)
        return colour.GetAsString(flags);
    // Alpha is written as an integer from 0 to 254, the form parseRgba's first pattern reads back
    // unchanged.
    return wxString::Format("rgba(%i,%i,%i,%i)", colour.Red(), colour.Green(), colour.Blue(), colour.Alpha());
}

// An invalid colour becomes a valid black with this alpha, because its channels read as 0.
void DrawHelper::setAlpha(wxColour& colour, uint8_t alpha)
{
    colour.Set(channel(colour, 0), channel(colour, 1), channel(colour, 2), alpha);
}

wxColour DrawHelper::adjustLightness(const wxColour& colour, double delta)
{
    wxHSLColor hsl(colour);
    hsl.AddLightness(delta);
    return hsl.ToColour();
}

// An invalid colour reads as four zeros and so turns into white, opaque without flag 2 and fully
// transparent with it.
wxColour DrawHelper::invertColour(const wxColour& colour, int flags)
{
    const uint8_t alpha = channel(colour, 3);
    return wxColour(255 - channel(colour, 0), 255 - channel(colour, 1), 255 - channel(colour, 2),
                    (flags & 2) ? alpha : 255 - alpha);
}

// Measures the text as an angle on the circle, enlarges the font if asked, then draws character by
// character, each turned to follow the curve. Angles are kept relative to the bottom of the
// circle: 270 and 630 both give a start of 0.
void DrawHelper::DrawArcText(wxDC& dc, const wxString& text, const wxPoint& centre, double radius, double angle,
                             double textExpandAngle, int16_t maxTextHeight)
{
    wxFont font = dc.GetFont();
    // A radius of zero would make the circumference a zero divisor below.
    if (!font.IsOk() || text.empty() || radius == 0.0)
        return;
    Logger::logMessage(Logger::LEVEL_MESSAGE,
                       "DrawHelper::DrawArcText str=%s, center.x=%i, center.y=%i, radius=%.1f, angle=%.1f, "
                       "textExpandAngle=%.1f, maxTextHeight=%i",
                       text, centre.x, centre.y, radius, angle, textExpandAngle, static_cast<int>(maxTextHeight));
    // From the bottom of the circle.
    const double start = (angle - 270.0) - 360.0 * (static_cast<int>(angle - 270.0) / 360);
    const double circumference = 2.0 * kPi * radius;
    wxCoord width = dc.GetTextExtent(text).GetWidth();
    if (width <= 0)
        return;
    // The text's width as degrees of arc: 157 pixels at radius 100 take about 90 degrees.
    double span = width / circumference * 360.0;
    if (textExpandAngle != -1.0 && span > 0.0)
    {
        // Rounded up to a whole factor: a span of 50 degrees with 120 wanted gives 3, so 10 points
        // become 30. A text already wide enough gets factor 1; only the cap, compared with the
        // point size, can make the font smaller.
        const double factor = std::ceil(textExpandAngle / span);
        double size = font.GetPointSize() * factor;
        if (maxTextHeight != -1)
            size = std::min(size, static_cast<double>(maxTextHeight));
        if (size >= 1.0)
        {
            font.SetPointSize(static_cast<int>(size));
            dc.SetFont(font);
            // The old width belongs to the old font, so width and span are taken again before
            // anything is placed.
            width = dc.GetTextExtent(text).GetWidth();
            if (width <= 0)
                return;
            span = width / circumference * 360.0;
        }
    }
    // Starting half a span early centres the text on the wanted angle.
    double current = start - span / 2.0;
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it)
    {
        const wxString ch(*it);
        // At current = 0 this is a quarter turn, where the cosine is 0 and the sine 1: the
        // character sits straight below the centre, upright. Growing angles move to the right and
        // up.
        const double t = current * kPi / 180.0 + kPi / 2.0;
        const auto x = static_cast<wxCoord>(centre.x - radius * std::cos(t) * 0.96);
        const auto y = static_cast<wxCoord>(centre.y + radius * std::sin(t) * 0.96);
        dc.DrawRotatedText(ch, x, y, current);
        // Each character advances by its share of the whole width: 10 of 100 pixels in a span of
        // 90 degrees is 9 degrees.
        current += static_cast<double>(dc.GetTextExtent(ch).GetWidth()) / width * span;
    }
}

void DrawHelper::drawMultiLineText(wxDC& dc, const wxString& text, const wxPoint& topLeft, long alignment)
{
    for (const auto& line : multiLineTextPlaces(dc, text, topLeft, alignment))
        dc.DrawText(line.first, line.second);
}

// Measures with the dc's current font, so the places hold only while that font stays selected.
// Empty lines are dropped before the layout and leave no gap; a text without other lines gives an
// empty list.
std::vector<std::pair<wxString, wxPoint>> DrawHelper::multiLineTextPlaces(wxDC& dc, const wxString& text,
                                                                          const wxPoint& topLeft, long alignment)
{
    std::vector<std::pair<wxString, wxPoint>> places;
    wxArrayString pieces;
    StringHelper::split(text, '\n', pieces, true);
    wxArrayString lines;
    for (const wxString& piece : pieces)
        if (!piece.empty())
            lines.Add(piece);
    if (lines.empty())
        return places;
    wxString block;
    for (size_t i = 0; i < lines.size(); ++i)
        block += (i ? "\n" : "") + lines[i];
    // The widest line sets the block's width, against which the others are aligned.
    const wxCoord blockWidth = dc.GetMultiLineTextExtent(block).GetWidth();
    // A single line is moved down by half its height: with a height of 16 and a top at 100 it is
    // placed at 108, while two lines go to 100 and 116.
    const double half = lines.size() == 1 ? 0.5 : 0.0;
    for (size_t i = 0; i < lines.size(); ++i)
    {
        const wxSize size = dc.GetTextExtent(lines[i]);
        wxCoord x = topLeft.x;
        // Either centring flag centres horizontally and takes precedence over right alignment. In
        // a block of 100, a line of 60 moves by 20 when centred and by 40 when right-aligned.
        if (alignment & (wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL))
            x += (blockWidth - size.GetWidth()) / 2;
        else if (alignment & wxALIGN_RIGHT)
            x += blockWidth - size.GetWidth();
        const auto y = static_cast<wxCoord>(topLeft.y + size.GetHeight() * (i + half));
        places.emplace_back(lines[i], wxPoint(x, y));
    }
    return places;
}

void DrawHelper::drawPixelText(wxDC& dc, const wxString& text, const wxPoint& topLeft, const wxColour& colour,
                               bool /*multiLine: the glyphs draw line feeds as blocks*/)
{
    // This pen stays selected in the dc after the call.
    dc.SetPen(wxPen(colour, 1, wxPENSTYLE_SOLID));
    wxCoord x = topLeft.x;
    const wxString capitals = text.Upper();
    for (wxString::const_iterator it = capitals.begin(); it != capitals.end(); ++it)
    {
        const PixelGlyph& glyph = glyphOf(*it);
        for (int j = 0; j < 5; ++j)
            for (int k = 0; k < glyph.width; ++k)
                if (glyph.pixels[j * 5 + k])
                    dc.DrawPoint(x + k, topLeft.y + j);
        // The extra pixel is the gap between glyphs; getPixelTextExtent has to count the same
        // advance.
        x += glyph.width + 1;
    }
}

void DrawHelper::drawPixelTextOnBitmap(wxBitmap& bitmap, const wxString& text, const wxPoint& topLeft,
                                       const wxColour& colour, bool multiLine)
{
    if (!bitmap.IsOk())
        return;
    wxMemoryDC dc(bitmap);
    drawPixelText(dc, text, topLeft, colour, multiLine);
    // Releases the bitmap from the dc, so that the caller can use it elsewhere.
    dc.SelectObject(wxNullBitmap);
}

// Adds up the advances of drawPixelText and takes off the gap after the last glyph: "AI" is 6 + 4
// - 1 = 9 wide. An empty text is 0 wide but still 5 high.
wxSize DrawHelper::getPixelTextExtent(const wxString& text)
{
    int width = 0;
    const wxString capitals = text.Upper();
    for (wxString::const_iterator it = capitals.begin(); it != capitals.end(); ++it)
        width += glyphOf(*it).width + 1;
    return wxSize(width > 0 ? width - 1 : 0, 5);
}

wxSize DrawHelper::getTextExtent(const wxString& text, const wxFont& font, bool multiLine)
{
    // A memory dc needs a bitmap selected before it can measure; one pixel is enough, as nothing
    // is drawn.
    wxBitmap scratch(1, 1);
    wxMemoryDC dc(scratch);
    // With an invalid font the measure is taken in the dc's default one.
    if (font.IsOk())
        dc.SetFont(font);
    const wxSize size = multiLine ? dc.GetMultiLineTextExtent(text) : dc.GetTextExtent(text);
    dc.SelectObject(wxNullBitmap);
    return size;
}

wxBitmap DrawHelper::loadIcon(const wxString& fileName)
{
    if (!isIconName(fileName))
    {
        Logger::log(Logger::LEVEL_MESSAGE, "DrawHelper::loadIcon() refused: " + fileName);
        return missingPicture();
    }
    const wxString path = iconPath(fileName);
    // Testing for the file first lets a missing one go straight to the substitute without a load
    // attempt.
    if (wxFileName::FileExists(path))
    {
        wxLogNull quiet; // a broken file falls back like a missing one
        wxBitmap bitmap(path, wxBITMAP_TYPE_PNG);
        if (bitmap.IsOk())
            return bitmap;
    }
    return missingPicture();
}

wxImage DrawHelper::GetImage(const wxString& fileName)
{
    return GetImage(fileName, DirHelper::DIR_ICONS);
}

wxImage DrawHelper::GetImage(const wxString& fileName, int dirId)
{
    if (!isIconName(fileName))
    {
        Logger::log(Logger::LEVEL_MESSAGE, "DrawHelper::GetImage() refused: " + fileName);
        return missingPicture().ConvertToImage();
    }
    // A negative id gives an empty directory, which the test below treats as not found; otherwise
    // the bare name would be looked up in the working directory.
    const wxString dir = dirId < 0 ? wxString() : DirHelper::getDir(static_cast<unsigned>(dirId), true);
    const wxString path = dir + fileName;
    if (!dir.empty() && wxFileName::FileExists(path))
    {
        wxLogNull quiet; // a broken file falls back like a missing one
        wxImage image(path, wxBITMAP_TYPE_PNG);
        if (image.IsOk())
            return image;
    }
    Logger::log(Logger::LEVEL_MESSAGE, "DrawHelper::GetImage() not found: " + path);
    return missingPicture().ConvertToImage();
}

void DrawHelper::scaleBrightness(wxImage& image, double factor)
{
    if (!image.IsOk())
        return;
    unsigned char* data = image.GetData();
    // Three bytes per pixel: wxImage keeps alpha in a separate array, which stays untouched. The
    // cast makes the product size_t, so a large picture does not overflow int.
    const size_t count = static_cast<size_t>(image.GetWidth()) * image.GetHeight() * 3;
    for (size_t i = 0; i < count; ++i)
    {
        const double scaled = std::trunc(data[i] * factor);
        // Clamped before the cast, since a double outside the byte range has no defined
        // conversion: 200 times 1.5 is 300 and becomes 255. Negative results, and NaN, become 0.
        data[i] = scaled > 0.0 ? static_cast<unsigned char>(std::min(scaled, 255.0)) : 0;
    }
}

// Moves the points in place; an empty array is left as it is.
void DrawHelper::offsetPoints(RealPointArray& points, const wxRealPoint& offset)
{
    for (size_t i = 0; i < points.GetCount(); ++i)
    {
        points[i].x += offset.x;
        points[i].y += offset.y;
    }
}

void DrawHelper::drawRaisedFrame(wxDC& dc, const wxRect& rect)
{
    const wxPen previous = dc.GetPen();
    const int x = rect.x;
    const int y = rect.y;
    const int w = rect.width;
    const int h = rect.height;
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW), 1, wxPENSTYLE_SOLID));
    // DrawLine leaves out its end point, so this covers x to x + w - 1. The lines from the bottom
    // right corner likewise stop short of corners that the first two lines have already drawn.
    dc.DrawLine(x, y, x + w, y);
    dc.DrawLine(x, y, x, y + h);
    dc.DrawLine(x + w - 1, y + h - 1, x + w - 1, y);
    dc.DrawLine(x + w - 1, y + h - 1, x, y + h - 1);
    dc.SetPen(*wxWHITE_PEN);
    // One pixel further in, and ending before the right and bottom shadow lines, so the highlight
    // does not paint over them.
    dc.DrawLine(x + 1, y + 1, x + w - 1, y + 1);
    dc.DrawLine(x + 1, y + 1, x + 1, y + h - 1);
    dc.SetPen(previous);
}
