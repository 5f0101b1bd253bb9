// MultiValueGraph, split by concern: the backdrop, time ruler, value boxes, summary bar and paint.
#include "foundation/common/LiveValue.h"
#include "viewers/loggraph/MultiValueGraph.h"

#include "toolkit/bitmapcanvas/AggStatusLine.h"
#include "toolkit/bitmapcanvas/AggToolTip.h"
#include "toolkit/bitmapcanvas/TextItem.h"
#include "toolkit/bitmapcanvas/bcLabel.h"
#include "foundation/common/DirHelper.h"
#include "foundation/common/Logger.h"
#include "foundation/common/UserLog.h"
#include "toolkit/drawing/ColourContrast.h"
#include "toolkit/drawing/wxAgg.h"
#include "toolkit/drawing/wxAgg2.h"
#include "toolkit/gaugestores/MultiGraphProfile.h"
#include "toolkit/gaugestores/MultiGraphTheme.h"
#include "foundation/geometry/wxRealRect.h"
#include "viewers/loggraph/GraphColumn.h"
#include "viewers/loggraph/NumValueBoxes.h"
#include "ecudata/realtime/RTDataMgrBase.h"
#include "viewers/widgets/GaugeDescManager.h"
#include "viewers/widgets/QUORGaugeDesc.h"

#include <wx/dcbuffer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

namespace
{
// The smallest face of any text the graph draws: its capitals and digits stand over 9 px.
// The themes' 11 px titles and the 8 px tip left them at 7 or 8.
constexpr double kRulerTextHeight = 13.0;
// The scale labels' vector text is never smaller than this.
constexpr double kSmallestReadableText = 9.0;
// Small text needs 4.5:1 against its background. A colour that must be changed for it goes
// further: thin strokes rarely cover a whole pixel, and their edges read fainter.
constexpr double kReadableContrast = 4.5;
constexpr double kChangedColourContrast = 7.0;
// Free room between two time labels.
constexpr double kTimeLabelGap = 6.0;

// A canvas kept from one drawing to the next, clear and with the pen, brush and font it was
// made with for each: making one and loading its face cost more than the ruler's few lines.
class KeptCanvas
{
public:
    // Three ways lead to a clear canvas of the wanted size: a new one where none is kept or the
    // kept one is not valid, a resize where a side differs, and otherwise a plain wipe. The state
    // is saved last, so the caller's changes to pen and brush are what the destructor undoes. The
    // object holds a reference to the owner's pointer, so that pointer must outlive it.
    KeptCanvas(std::unique_ptr<wxAgg2>& kept, int width, int height) : m_canvas(kept)
    {
        const wxColour clear(0, 0, 0, 0);
        if (kept == nullptr || !kept->isValid())
            kept = std::make_unique<wxAgg2>(width, height, clear);
        else if (kept->getWidth() != width || kept->getHeight() != height)
            kept->resize(width, height, clear);
        else
            kept->setBackground(clear);
        kept->saveState();
    }
    // Puts back the pen and brush saved by the constructor and lets go of the font set through
    // setExternalFont, so that the next drawing starts from the same state and the kept canvas
    // does not hold on to a font it does not own.
    ~KeptCanvas()
    {
        m_canvas->restoreState();
        m_canvas->setExternalFont(nullptr);
    }
    // A copy would restore the one saved state a second time.
    KeptCanvas(const KeptCanvas&) = delete;
    KeptCanvas& operator=(const KeptCanvas&) = delete;
    wxAgg2* operator->() const { return m_canvas.get(); }

private:
    std::unique_ptr<wxAgg2>& m_canvas;
};

// A measured title width, or none where the measure is not a width within the graph.
double soundTitleWidth(double measured, int graphWidth)
{
    // The finite check comes first and turns away NaN and infinities; the bounds turn away the
    // rest. In a graph 800 px wide a measure of 120 stays 120, while 801 or a negative width
    // becomes 0.
    return std::isfinite(measured) && measured >= 0.0 && measured <= graphWidth ? measured : 0.0;
}
}

// ---- Backdrop and time ruler ----

void MultiValueGraph::drawBackdrop(const wxString& select)
{
    wxString errorText;
    const int count = recordCount();
    if (count < m_minRecordCount)
        errorText = "Error: not enough data!";
    const wxSize client = GetClientSize();
    const int width = client.GetWidth();
    const int height = client.GetHeight();
    // Stored before the size check, so the choice is kept even while the window has no area to
    // draw on.
    m_selectedSymbol = select;
    if (width <= 0 || height <= 0)
        return;
    wxAgg2 canvas(width, height, themeColour("bgcolor"));
    canvas.setBrushColour(themeColour("fgcolor"));
    canvas.getBrush()->setStyle(wxAggBrush::STYLE_SOLID);
    const wxString fonts = DirHelper::getDir(DirHelper::DIR_FONTS, true);
    const wxString titleFont = fonts + "arial.ttf";
    // A face that does not load stops neither the lanes nor the limits: hasFont is handed on, and
    // titles and caption are then left out, while the limits and the error text use vector text,
    // which does not go through this face.
    const bool hasFont = canvas.setFont(titleFont, std::max(m_titleHeight, kRulerTextHeight), m_titleStroke, 0.0);
    drawLanes(canvas, getProfile(), select, hasFont);

    canvas.setTransparentPen();
    // The closing line sits just above the bottom reserve. drawLanes takes the same reserve and
    // separator off the height it shares out, so the two sums must change together or the last
    // lane runs into this line.
    canvas.drawRect(0, height - bottomReserve() - m_cellSeparator, width, m_cellSeparator);
    canvas.getPen()->setStyle(wxAggPen::STYLE_SOLID);
    drawCaption(canvas, hasFont);
    if (errorText.length() > 1)
    {
        canvas.setPenColour(readableOn(wxColour(255, 0, 0, 255), themeColour("bgcolor")));
        const double textWidth = wxAgg2::getVectorTextWidth(errorText, 15.0);
        canvas.drawVectorText(errorText, (width - textWidth) * 0.5, height / 2, 0.0, 15.0, 2.0);
    }
    setLayerBitmap(LAYER_BACKDROP, canvas.getBitmap(wxDefaultRect));
}

// Draws one lane per profile node, and on the way leaves behind what other methods use: the title
// and its width in m_symbolExtras, from which updateValueBoxes places the boxes, and the region of
// each title in m_symbolTitleRegions. A change of the title layout therefore moves more than the
// backdrop.
void MultiValueGraph::drawLanes(wxAgg2& canvas, const MultiGraphProfile* profile, const wxString& select,
                                bool hasFont)
{
    const int width = GetClientSize().GetWidth();
    const int top = topReserve();
    const int lanesHeight = GetClientSize().GetHeight() - top - bottomReserve() - m_cellSeparator;
    const size_t nodeCount = profile != nullptr ? profile->nodes.size() : 0;
    // Reserves taller than the window leave no room for lanes.
    if (nodeCount == 0 || lanesHeight < 0)
        return;
    const wxColour background = themeColour("bgcolor");
    const double limitHeight = std::max(m_limitValsHeight, kSmallestReadableText);
    // Whole pixels per lane: 605 px for 4 nodes gives 151 each, and the odd pixel stays free at
    // the bottom. updateValueBoxes divides in the same way, which keeps the boxes in their lanes.
    const unsigned laneHeight = static_cast<unsigned>(lanesHeight) / static_cast<unsigned>(nodeCount);
    double x = 0.0;
    double previousWidth = 0.0;
    for (size_t i = 0; i < nodeCount; ++i)
    {
        const MultiGraphNode& node = profile->nodes[i];
        const int laneTop = top + static_cast<int>(i * laneHeight);
        canvas.setTransparentPen();
        canvas.drawRect(0, laneTop, width, m_cellSeparator);
        canvas.getPen()->setStyle(wxAggPen::STYLE_SOLID);
        const double baseline = laneTop + 20;
        bool flagSeen = false;
        for (size_t j = 0; j < node.symbols.size(); ++j)
        {
            const wxVariantHash& symbol = node.symbols[j];
            const wxString name = readText(symbol, "name");
            // The title names the curve by its colour: that hue, as light or dark as reads.
            const wxColour colour = readableOn(getSymbolColour(symbol), background);
            canvas.setPenColour(colour);
            wxString title;
            if (readText(symbol, "type") == "flag")
            {
                title = "[" + name + "]";
                if (!flagSeen)
                    x += 100;
                // Flags follow one another by the width of the title before them, with an extra
                // 100 px ahead of a lane's first flag. After a title at x 5 that is 60 wide, the
                // first flag stands at 5 + 100 + 60 + 10 = 175; if that one is 40 wide, the next
                // stands at 175 + 40 + 10 = 225.
                x = x + previousWidth + 10;
                flagSeen = true;
            }
            else
            {
                if (symbol.find("customtitle") != symbol.end())
                    title = readText(symbol, "customtitle");
                else if (m_descManager != nullptr)
                    title = m_descManager->getSymbolTitle(name);
                // Curve titles stand in quarters of the width, 5 px in: at 800 px the first three
                // are at 5, 205 and 405. updateValueBoxes works from the same quarter, so a change
                // here needs the same change there.
                x = static_cast<double>((static_cast<unsigned>(j) * static_cast<unsigned>(width)) / 4u) + 5;
            }
            const wxRealRect drawn = hasFont ? canvas.drawText(x, baseline, title, 0.0) : wxRealRect(0, 0, 0, 0);
            wxVariantHash& extras = m_symbolExtras[readLong(symbol, "id", 0)];
            extras["e_title"] = title;
            // An empty title leaves the rasterizer's empty bounds (a width of about -2^32), and a
            // face that measures nothing gives no width: no width then. The value boxes stand
            // after this width too, so it is kept only once it is sound.
            if (extras.find("e_titlewidths") == extras.end())
                extras["e_titlewidths"] = soundTitleWidth(drawn.width, width);
            // The stored width is held against the present width once more, since the window may
            // have become narrower than it was when the title was measured.
            previousWidth = soundTitleWidth(extras["e_titlewidths"].GetDouble(), width);
            // The limits beyond which the curve takes its over-limit colour, in the symbol's colour as
            // long as that reads. A bare number said nothing of what it was.
            canvas.setPenColour(readableOn(colour, background));
            // The limits of a lane's symbols step leftwards from the right edge by a sixteenth of
            // the width: at 1600 px the first symbol's stand at 1500, the second's at 1400.
            const int limitX = width - static_cast<int>(j + 1) * (width / 16);
            const auto drawLimit = [&](const char* key, const wxString& what, double y) {
                if (symbol.find(key) == symbol.end())
                    return;
                const wxString text = what + readText(symbol, key);
                // Whole inside the graph's right edge.
                const double textWidth = wxAgg2::getVectorTextWidth(text, limitHeight);
                // A text 120 px wide wanted at 1500 in a 1600 px graph is pulled back to 1600 -
                // 120 - 3 = 1477. The outer bound of 0 keeps the start of a text that is wider
                // than the graph.
                const double at = std::max(0.0, std::min<double>(limitX, width - textWidth - 3));
                canvas.drawVectorText(text, at, y, 0.0, limitHeight, m_limitValsStroke);
            };
            drawLimit("limit_max", "max ", laneTop + m_cellSeparator + 10);
            drawLimit("limit_min", "min ", laneTop + static_cast<int>(laneHeight) - 5);
            canvas.setPenColour(colour);
            const int shownWidth = static_cast<int>(std::ceil(previousWidth));
            // The region reaches from one and a half title heights above the baseline down to it:
            // with a title height of 11 and a baseline at 100 it starts at 83 and is 17 high.
            // Regions are kept by name, so a name that occurs twice keeps the one drawn last.
            m_symbolTitleRegions[name] =
                wxRegion(wxRect(static_cast<int>(x), static_cast<int>(baseline - 1.5 * m_titleHeight), shownWidth,
                                static_cast<int>(std::ceil(1.5 * m_titleHeight))));
            // The underline marks the selected curve. The check for an empty selection keeps a
            // symbol without a name from counting as selected.
            if (!select.empty() && name == select)
                canvas.drawLine(x, baseline + 5, x + shownWidth, baseline + 5);
        }
    }
}

void MultiValueGraph::drawCaption(wxAgg2& canvas, bool hasFont)
{
    wxString caption = "Show/hide help: ";
    // Only a key that reaches the graph here is offered: in the main window F1 is its help's.
    if (m_hotKeyManager != nullptr)
        caption += m_hotKeyManager->GetKeyStringsBySymbol("MG_HELP", this);
    // Kept before the font is looked at, so the caption text is known even when it cannot be
    // drawn. m_captionTextWidth, in contrast, changes only when the text was drawn and measured.
    m_captionText = caption;
    // Black vanished on the dark themes; the theme's text colour reads on its background.
    canvas.setPenColour(readableOn(themeColour("textcolor"), themeColour("bgcolor")));
    // The caption is centred in its strip. With m_captionSize 30, 0.45 of it is 13.5, rounded up
    // to 14, and the baseline comes to 30 - (30 - 14) * 0.5 = 22.
    const double captionHeight = std::max(std::ceil(0.45 * m_captionSize), kRulerTextHeight);
    if (hasFont)
    {
        canvas.setFontSize(captionHeight);
        const wxRealRect drawn =
            canvas.drawText(5, m_captionSize - (m_captionSize - captionHeight) * 0.5, caption, 0.0);
        m_captionTextWidth = drawn.GetEnclosingRect().GetWidth();
    }
}

// Returns the wanted colour if it reads on the background, or else the first mix on the way to
// white or black that reads well. The end with the higher contrast to the background is chosen
// once, ahead of the steps, so the colour moves in one direction. With a valid background the
// result is opaque.
wxColour MultiValueGraph::readableOn(const wxColour& wanted, const wxColour& background)
{
    const wxColour white(255, 255, 255, 255);
    const wxColour black(0, 0, 0, 255);
    // Without a background there is nothing to measure against, so the wanted colour goes back as
    // it is, alpha included, and white takes the place of an unset one.
    if (!background.IsOk())
        return wanted.IsOk() ? wanted : white;
    // The background's own alpha is dropped: contrast is worked out as if it were opaque.
    const wxColour behind(background.Red(), background.Green(), background.Blue());
    const double luminance = ColourContrast::relativeLuminance(behind);
    const wxColour towards =
        ColourContrast::ratio(1.0, luminance) >= ColourContrast::ratio(0.0, luminance) ? white : black;
    if (!wanted.IsOk())
        return towards;
    const auto mix = [](const wxColour& from, const wxColour& to, double share) {
        // The difference is taken in int, so a channel that has to fall (b below a) gives a
        // negative step and does not wrap round.
        const auto channel = [share](unsigned char a, unsigned char b) {
            return static_cast<unsigned char>(std::lround(a + (b - a) * share));
        };
        return wxColour(channel(from.Red(), to.Red()), channel(from.Green(), to.Green()),
                        channel(from.Blue(), to.Blue()), 255);
    };
    // A translucent colour shows blended with what lies behind it.
    const wxColour opaque(wanted.Red(), wanted.Green(), wanted.Blue());
    // A fully transparent wanted colour thus becomes the background itself, with a contrast of 1,
    // and the steps below carry it off to something that can be seen.
    const wxColour shown = mix(behind, opaque, wanted.Alpha() / 255.0);
    // Steps of 5 %. Black wanted on black is the plainest case: step 0 has a contrast of 1, step
    // 11 gives grey 140 at about 6.2:1, still under 7, and step 12 gives grey 153 at about 7.4:1,
    // which is returned. A colour that already reaches 4.5 leaves at step 0 unchanged.
    for (int step = 0; step <= 20; ++step)
    {
        const wxColour tried = mix(shown, towards, step / 20.0);
        const double needed = step == 0 ? kReadableContrast : kChangedColourContrast;
        if (ColourContrast::ratio(ColourContrast::relativeLuminance(tried), luminance) >= needed)
            return tried;
    }
    // Reached when even the end colour stays under the higher mark, as on a middle grey, where
    // black and white both come to about 4.6:1. The end colour is then the best there is.
    return towards;
}

// Finds a round distance between ticks, in milliseconds: the span shared out among the divisions,
// then rounded to its leading digit. A return of 0 means that no ruler can be drawn, which is the
// case when the span is negative or has fewer milliseconds than there are divisions.
int MultiValueGraph::timeRulerStep(int spanMs, long majorDivisions)
{
    // The theme's count divides the span: none or a negative one counts as the default.
    if (majorDivisions <= 0)
        majorDivisions = 5;
    const long long d = static_cast<long long>(spanMs) / majorDivisions;
    if (d <= 0)
        return 0;
    long long p = 1;
    // Ends with p as the first power of ten above d, so p / 10 is the place of d's leading digit.
    // A span of 23400 ms in 5 parts gives d = 4680, p = 10000 and unit = 1000; 4.68 rounds to 5
    // and the step is 5000. With d = 9600 the rounding carries over to 10000.
    while (d / p != 0)
        p *= 10;
    const long long unit = p / 10;
    const long long step = static_cast<long long>(std::floor(static_cast<double>(d) / unit + 0.5)) * unit;
    return static_cast<int>(std::min<long long>(step, std::numeric_limits<int>::max()));
}

// Gives the first multiple of the step at or after the first time. For a step that is not positive
// it answers with the last time, at which a loop running while the tick is below the last time
// draws nothing.
int MultiValueGraph::firstTimeRulerTick(int firstMs, int lastMs, int step, bool firstColumnRightOfZero)
{
    if (step <= 0)
        return lastMs;
    // The remainder of a negative number is negative in C++, so the step is added and the
    // remainder taken again. From 2300 with step 500 the rest is 300 and the tick 2500; from -300
    // with step 1000 the rest is 700 and the tick 0. The sums are done in long long, as times near
    // the ends of int would overflow.
    const long long rest = ((static_cast<long long>(firstMs) % step) + step) % step;
    long long tick = rest == 0 ? firstMs : static_cast<long long>(firstMs) + (step - rest);
    // Counting stops once the last time is passed.
    if (tick > static_cast<long long>(lastMs) + 1)
        tick = static_cast<long long>(lastMs) + 1;
    // When the columns begin right of the window's edge and the first tick would be one step in,
    // the ruler starts with a tick at 0. With a first time of 120 and a step of 500 the tick found
    // is 500, and 0 takes its place.
    if (tick == step && firstColumnRightOfZero)
        tick = 0;
    return static_cast<int>(std::min<long long>(tick, std::numeric_limits<int>::max()));
}

// Reads the setting as pixels or, with a percent sign, as a share of the lanes' height. "10" gives
// 10, and "25%" of 400 gives 100. Text that is empty or not a number gives false with extra at 0,
// so a caller can go on drawing without the added height.
bool MultiValueGraph::verticalLinesHeight(const wxString& setting, int lanesHeight, int& extra)
{
    extra = 0;
    const int percent = setting.Find('%');
    const wxString number = percent == wxNOT_FOUND ? setting : setting.Left(percent);
    long value = 0;
    if (number.empty() || !number.ToLong(&value, 10))
        return false;
    if (percent == wxNOT_FOUND)
    {
        // A negative height would shrink the ruler band itself.
        extra = value > 0 ? static_cast<int>(std::min<long>(value, std::numeric_limits<int>::max())) : 0;
        return true;
    }
    // A share is held between 1 and 100 %: "0%" counts as 1 %, "250%" as the whole height. The
    // product below is formed in long long, so a tall window cannot overflow it.
    value = std::min<long>(std::max<long>(value, 1), 100);
    extra = std::max(0, static_cast<int>(static_cast<long long>(lanesHeight) * value / 100));
    return true;
}

// Centres a label on its tick and then keeps it inside the ruler. In an 800 px ruler a label of 60
// goes to 370 for a tick at 400, to 740 for one at 790 and to 1 for one at 10. The left edge is
// tested last, so a label wider than the ruler shows its beginning.
double MultiValueGraph::timeRulerLabelX(double x, double labelWidth, int width)
{
    double left = x - labelWidth / 2;
    if (left + labelWidth > width)
        left = width - labelWidth;
    if (left < 0)
        left = 1.0;
    return left;
}

void MultiValueGraph::drawTimeRuler()
{
    const int n = static_cast<int>(m_columns.size());
    if (n < 2)
        return;
    const int width = GetClientSize().GetWidth();
    int bandHeight = m_timeRulerBarSize;
    // An empty theme stands in when none is set, so the lookups below need no null check and name
    // their own defaults.
    const MultiGraphTheme empty;
    const MultiGraphTheme* held = getTheme();
    const MultiGraphTheme& theme = held != nullptr ? *held : empty;
    const int cw = columnWidth();
    // Lines between the records are drawn only once a column is at least as wide as the limit. The
    // band then grows by the extra height, and the lines fill that part below the ruler bar.
    const bool verticalLines = m_dataWidthLimitForVerticalLines <= cw;
    if (verticalLines)
    {
        int extra = 0;
        if (!verticalLinesHeight(theme.getString("verticallines_height", "10"), m_graphRect.GetHeight(), extra))
        {
            // A setting that cannot be read is reported, and the ruler is still drawn, with extra
            // left at 0.
            Logger::logMessage(0, "wrong verticallines_height param");
            UserLog::log(UserLog::KIND_WARNING,
                         "MultiValueGraph config error</font><br>Wrong value for 'verticallines_height' parameter<font>",
                         5, 0);
        }
        bandHeight += extra;
    }
    if (width <= 0 || bandHeight <= 0)
        return;
    const int first = columnTimeMs(m_columns.front());
    const int last = columnTimeMs(m_columns.back());
    const int step = timeRulerStep(last - first, theme.getLong("timeruler_majordiv", 5));
    if (step == 0)
        return;
    // Lives to the end of the method: the bitmap is taken from it in the last statement, and its
    // destructor then releases the shared font that is set below.
    const KeptCanvas canvas(m_rulerCanvas, width, bandHeight);
    const int x0 = m_columns.front()->x;
    int tick = firstTimeRulerTick(first, last, step, x0 > 0);
    // The ruler lies over the graph's background: black on the dark themes and 11 px did not read.
    canvas->setPenColour(readableOn(theme.getColour("textcolor", wxNullColour), themeColour("bgcolor")));
    wxAggFont* font =
        wxAggFont::shared(DirHelper::getDir(DirHelper::DIR_FONTS, true) + "arial.ttf", kRulerTextHeight, 0.0);
    canvas->setExternalFont(font);
    const bool hasFont = font != nullptr;
    canvas->setPenWidth(1.0);
    // The record times once, as every tick walks the columns.
    std::vector<int> times(n);
    for (int i = 0; i < n; ++i)
        times[i] = columnTimeMs(m_columns[i]);
    m_timeRulerLabelRects.clear();
    // Minus infinity lets the first label through the gap check without a case of its own.
    double labelsEnd = -std::numeric_limits<double>::infinity();
    // The count runs in long long, so a step past the last time cannot wrap. A tick exactly at the
    // last time is left out.
    for (long long t = tick; t < last; t += step)
    {
        const wxString label = formatTime(static_cast<int>(t), true);
        const double labelWidth = hasFont ? canvas->getTextExtent(label, 0.0, 0.0, 0.0).width : 0.0;
        // Records of one time stamp side by side (a coarse time channel) do not end the walk,
        // else every later tick fell on the first of them; the tick stands at the first of the
        // nearest columns.
        long long best = static_cast<long long>(last) + 1000;
        // k counts columns from 1, with 0 for none found, so the tick falls on the right edge of
        // its column. With times 0, 100, 200, 200, 300 and t = 210, the third column is nearest
        // and the fourth, equally far, does not replace it; the fifth is farther and ends the
        // walk. k is 3, which in a 500 px ruler starting at 0 gives x = 300.
        int k = 0;
        for (int i = 0; i < n; ++i)
        {
            // Stopping at the first larger distance relies on times that do not fall from left to
            // right: the distance then shrinks towards the tick and grows after it.
            const long long dt = std::llabs(t - times[i]);
            if (dt > best)
                break;
            if (dt < best)
            {
                best = dt;
                k = i + 1;
            }
        }
        const double x = x0 + static_cast<double>(width - x0) * k / n;
        // The half pixel puts the 1 px pen in the middle of a pixel column; on a whole number the
        // antialiased line would be spread over two columns. The line starts at 13.2, below the
        // label, whose baseline is at 12.
        const double lineX = std::ceil(x) + 0.5;
        canvas->drawLine(lineX, 13.2, lineX, m_timeRulerBarSize);
        // A label that would run into the one before it is left out (ticks in a pause of the
        // log, or at the right edge): its tick still stands.
        const double labelX = timeRulerLabelX(x, labelWidth, width);
        if (hasFont && labelX >= labelsEnd + kTimeLabelGap)
        {
            const wxRealRect drawn = canvas->drawText(labelX, 12.0, label, 0.0);
            m_timeRulerLabelRects.push_back(drawn.GetEnclosingRect());
            // The farther of the reckoned and the drawn end counts, so a text that comes out wider
            // than measured still keeps the next label away.
            labelsEnd = std::max(labelX + labelWidth, drawn.x + drawn.width);
        }
    }
    // The columns stand side by side however long no record came: a break of the live records
    // is marked where they came again, with how long it lasted, over the tick labels.
    if (m_logHistory != nullptr && m_logHistory->getFileName().empty())
    {
        // The marks come after the ticks, since each one lays a filled box over the tick labels
        // beneath it before its own text goes on top. Drawn earlier, the marks would be written
        // over by the labels.
        for (const LiveBreak& gap : m_liveBreaks)
        {
            const GraphColumn* column = liveBreakColumn(gap.record);
            if (column == nullptr)
                continue;
            // The mark is at the column's left edge, where the new records begin. Its text
            // normally starts 4 px to the right; with x = 750, a text of 100 and a width of 800 it
            // would end at 854, so it moves to 750 - 3 - 100 = 647.
            const double x = column->x;
            canvas->setPenColour(liveBreakColour());
            canvas->setPenWidth(2.0);
            canvas->drawLine(x + 1.0, 0.0, x + 1.0, m_timeRulerBarSize);
            if (!hasFont)
                continue;
            const wxString label = wxString::Format("%.0f s without data", gap.seconds);
            const double labelWidth = canvas->getTextExtent(label, 0.0, 0.0, 0.0).width;
            // Right of the mark, or left of it at the right edge.
            const double labelX = x + 4.0 + labelWidth <= width ? x + 4.0 : x - 3.0 - labelWidth;
            const wxColour back = themeColour("bgcolor").IsOk() ? themeColour("bgcolor") : *wxBLACK;
            canvas->setPenWidth(1.0);
            canvas->setPenColour(back);
            canvas->setBrush(wxBrush(back));
            canvas->drawRect(labelX - 1.0, 0.0, labelWidth + 2.0, 13.0);
            canvas->setPenColour(liveBreakColour());
            canvas->drawText(labelX, 12.0, label, 0.0);
        }
        // The marks were drawn 2 px wide; the vertical lines below need the 1 px pen again.
        canvas->setPenWidth(1.0);
    }
    if (verticalLines)
    {
        canvas->setPenColour(theme.getColour("verticallines_color", wxColour(128, 128, 128, 255)));
        for (const GraphColumn* column : m_columns)
        {
            if (column->x >= 0 && column->x <= width)
                canvas->drawLine(column->x + 0.5, m_timeRulerBarSize, column->x + 0.5, bandHeight);
        }
    }
    setLayerBitmap(LAYER_TIME_RULER, canvas->getBitmap(wxDefaultRect));
}

const wxColour& MultiValueGraph::liveBreakColour()
{
    static const wxColour colour(230, 40, 40);
    return colour;
}

// Needs columns in rising order of their record index. With columns at 10, 20 and 30, a break at
// record 25 gives the column of 30. With columns at 30 and 40 it gives null, as record 30 is
// already past the break.
const GraphColumn* MultiValueGraph::liveBreakColumn(int record) const
{
    // The first shown column at or after the record, with the record before the break left of it:
    // a view that starts after the break does not show it.
    for (size_t i = 1; i < m_columns.size(); ++i)
        if (m_columns[i]->recordIndex >= record)
            return m_columns[i - 1]->recordIndex < record ? m_columns[i] : nullptr;
    return nullptr;
}

// ---- Value boxes and the time box ----

wxString MultiValueGraph::formatNumber(const wxString& format, double value)
{
    // Without a format there is no text, so callers show an empty value. Otherwise the number goes
    // through a gauge description, which takes the format and does the formatting in place of a
    // direct printf call here.
    if (format.empty())
        return wxString();
    QUORGaugeDesc checked;
    checked.setNumFormat(format);
    return checked.formatValue(value);
}

// Builds the text of a box from value, unit, scale and shift: "12.5", "kPa", a scale of 2 and a
// shift of 3 give "(12.5 kPa)x2.0-3px". The sign is the reverse of the stored shift, so -3 reads
// "+3px". A scale within 0.01 of 1 and a shift of 0 are left out.
wxString MultiValueGraph::valueBoxText(const wxString& value, const wxString& unit, const wxVariantHash& symbol,
                                       int shift)
{
    wxString text = "(" + value + " " + unit + ")";
    double scale = 1.0;
    if (readDouble(symbol, "scale", scale) && std::fabs(1.0 - scale) > 0.01)
        text += "x" + wxString::Format("%0.1f", scale);
    if (shift != 0)
    {
        text += shift > 0 ? "-" : "+";
        text += wxString::Format("%ipx", std::abs(shift));
    }
    return text;
}

// Looks up a symbol's number format and unit once and keeps both in m_symbolExtras under the
// symbol's id. A missing field is stored as empty text and not left out, so the entry counts as
// filled and the descriptor is not asked again on the next call.
void MultiValueGraph::symbolFormat(const wxVariantHash& symbol, wxString& format, wxString& unit)
{
    wxVariantHash& extras = m_symbolExtras[readLong(symbol, "id", 0)];
    if (extras.find("e_numformat") == extras.end() || extras.find("e_symbolunit") == extras.end())
    {
        const wxString name = readText(symbol, "name");
        const wxVariant storedFormat = descriptorField(symbol, "numformat");
        const wxVariant storedUnit = descriptorField(symbol, "unit");
        const wxString raw = storedFormat.IsNull() ? wxString() : storedFormat.MakeString();
        wxString checked;
        if (!raw.empty())
        {
            // A stored format reaches printf: only one floating conversion passes the check.
            QUORGaugeDesc desc;
            desc.setName(name);
            desc.setNumFormat(raw);
            checked = desc.checkedNumFormat();
        }
        extras["e_numformat"] = checked;
        extras["e_symbolunit"] = storedUnit.IsNull() ? wxString() : storedUnit.MakeString();
    }
    format = extras["e_numformat"].GetString();
    unit = extras["e_symbolunit"].GetString();
}

// Places the boxes for one record and renders those whose look has changed. positionsOnly without
// force ends at the new x and y; force carries on past an unchanged value. The time box is brought
// up to date at the end in either case.
void MultiValueGraph::updateValueBoxes(DoubleHash* record, bool positionsOnly, bool force)
{
    if (recordCount() < m_minRecordCount || record == nullptr)
        return;
    const wxSize client = GetClientSize();
    const int width = client.GetWidth();
    MultiGraphProfile* profile = getProfile();
    const size_t nodeCount = profile != nullptr ? profile->nodes.size() : 0;
    const int top = topReserve();
    const int lanesHeight = client.GetHeight() - top - bottomReserve() - m_cellSeparator;
    // The same division as in drawLanes, so box and title share a lane. Zero when there are no
    // nodes or no room, which also avoids dividing by zero.
    const unsigned laneHeight = nodeCount > 0 && lanesHeight > 0
                                    ? static_cast<unsigned>(lanesHeight) / static_cast<unsigned>(nodeCount)
                                    : 0u;
    // One scratch canvas for every box, made when a box is first rendered and kept with its
    // face while the boxes' size and font stay.
    wxAgg2* canvas = nullptr;
    const wxColour background = themeColour("bgcolor");
    const double valueHeight = std::max(m_numberValueHeight, kRulerTextHeight);
    const bool withdrawn = showsWithdrawnValues();
    for (size_t i = 0; i < nodeCount; ++i)
    {
        const MultiGraphNode& node = profile->nodes[i];
        const int laneTop = top + static_cast<int>(i * laneHeight);
        for (size_t j = 0; j < node.symbols.size(); ++j)
        {
            const wxVariantHash& symbol = node.symbols[j];
            if (readText(symbol, "type") == "flag")
                continue;
            const wxString name = readText(symbol, "name");
            // Asked before the value is read with operator[] further down, which would add a
            // missing name to the caller's record.
            if (!hasValue(*record, name))
            {
                Logger::logMessage(0, "not registered: " + name);
                continue;
            }
            // A reference to the map's own pointer: a name seen for the first time gets a null
            // entry from operator[], and the new box goes straight into the map.
            NumValueBoxes*& box = m_valueBoxes[name];
            if (box == nullptr)
                box = new NumValueBoxes();
            const wxVariantHash& extras = m_symbolExtras[readLong(symbol, "id", 0)];
            const auto widthFound = extras.find("e_titlewidths");
            const double titleWidth = widthFound != extras.end() ? widthFound->second.GetDouble() : 0.0;
            const unsigned slot = (static_cast<unsigned>(j) * static_cast<unsigned>(std::max(width, 0))) / 4u;
            // The box follows the title drawn by drawLanes. At 800 px the second symbol's quarter
            // starts at 200; its title stands at 205, and with a title width of 60 the box comes
            // to 200 + 7 + 60 + 2 = 269. Without a stored width it stands at the start of the
            // quarter.
            box->x = slot + 7 + titleWidth + 2.0;
            box->y = laneTop + 8;
            if (positionsOnly && !force)
                continue;
            // The newest record of a link that went is no live reading: the box says so, as
            // the gauges do, and the next value is rendered anew.
            const double value = withdrawn ? LiveValue::kNone : (*record)[name];
            const double last = box->lastValue;
            box->lastValue = value;
            // A box never rendered starts at the missing-value mark: a withdrawn value is its
            // first text all the same.
            if (std::fabs(value - last) <= 0.001 && !force && !box->text.empty())
                continue;
            NumValueBoxes::Source source;
            source.value = value;
            source.withdrawn = withdrawn;
            const auto shiftFound = m_symbolShifts.find(name);
            source.shift = shiftFound != m_symbolShifts.end() ? shiftFound->second : 0;
            source.scaled = readDouble(symbol, "scale", source.scale);
            const auto stats = m_symbolStats.find(name);
            source.hasStats = stats != m_symbolStats.end();
            if (source.hasStats)
            {
                readDouble(stats->second, "max", source.maxValue);
                readDouble(stats->second, "min", source.minValue);
            }
            symbolFormat(symbol, source.format, source.unit);
            const wxColour colour = readableOn(getSymbolColour(symbol), background);
            const NumValueBoxes::Look& shown = box->drawn;
            // A forced pass (new records) mostly finds the boxes as they were: what their texts
            // come from tells so before anything is formatted.
            if (box->getBitmap() != nullptr && box->formatted == source && shown.colour == colour &&
                shown.background == background && shown.height == valueHeight &&
                shown.stroke == m_numberValueStroke && shown.width == width)
                continue;
            const wxString text = valueBoxText(withdrawn ? wxString("N/A") : formatNumber(source.format, value),
                                               source.unit, symbol, source.shift);
            box->text = text;
            // Stored although the picture may stay: the next pass with the same sources can then
            // stop at the check above, before formatting anything.
            box->formatted = source;
            wxString lines;
            if (source.hasStats)
                lines = "Max:\t" + formatNumber(source.format, source.maxValue) + "\nMin:\t" +
                        formatNumber(source.format, source.minValue);
            // Values that differ may still read the same: those keep their pictures.
            const NumValueBoxes::Look look{
                text, lines, colour, background, valueHeight, m_numberValueStroke, width};
            // With one decimal, 12.31 and 12.34 both read 12.3, so the picture still fits. A box
            // without a bitmap is rendered whatever its look.
            if (box->getBitmap() != nullptr && box->drawn == look)
                continue;
            // Made at the first box that needs rendering and reused for the rest, so a pass
            // without changes does not touch it. For a text height of 13 in an 800 px window it is
            // 266 by 39 px.
            if (canvas == nullptr)
                canvas = valueBoxCanvas(std::max(width / 3, 1), std::max(static_cast<int>(std::ceil(3 * valueHeight)), 1),
                                        valueHeight);
            canvas->setPenColour(colour);
            // The canvas still holds the box rendered before this one; setting the background
            // wipes it, as KeptCanvas does with its canvas.
            canvas->setBackground(background);
            if (!m_boxCanvasHasFont)
            {
                // No picture without a face. drawn is left as it was and the bitmap is null, so
                // the next pass that gets this far tries again.
                box->setBitmap(nullptr);
                continue;
            }
            canvas->setFontSize(valueHeight);
            wxRealRect drawn = canvas->drawText(0, 1.7 * valueHeight, text, 0.0);
            if (source.hasStats)
            {
                // The extremes are set at 0.6 of the value's height but not below the ruler's text
                // height: a value of 30 gives 18, while one of 20 would give 12 and is raised to
                // 13. They start 2 px right of the value.
                canvas->setFontSize(std::max(0.6 * valueHeight, kRulerTextHeight));
                const wxRealRect more =
                    canvas->drawText(drawn.x + drawn.width + 2.0, std::ceil(1.3 * valueHeight), lines, 0.0);
                drawn = drawn.Union(more);
            }
            const wxRect covered = drawn.GetEnclosingRect();
            // The box keeps only the part that was drawn on, not the whole scratch canvas. Texts
            // that cover nothing leave it without a bitmap.
            box->setBitmap(covered.GetWidth() > 0 && covered.GetHeight() > 0 ? canvas->getBitmap(covered) : nullptr);
            box->drawn = look;
        }
    }
    updateTimeBox(*record);
}

// Returns the shared scratch canvas with its face loaded; m_boxCanvas keeps the ownership. Whether
// the face did load is told by m_boxCanvasHasFont, which the caller has to check before drawing
// text.
wxAgg2* MultiValueGraph::valueBoxCanvas(int width, int height, double fontHeight)
{
    if (m_boxCanvas == nullptr || !m_boxCanvas->isValid() || m_boxCanvas->getWidth() != width ||
        m_boxCanvas->getHeight() != height)
    {
        m_boxCanvas = std::make_unique<wxAgg2>(width, height, wxColour(0, 0, 0, 0));
        // A new canvas has no face yet. This pair matches no real height and stroke, so the check
        // below loads one. That check also tries again after a load that failed.
        m_boxCanvasFont = {-1.0, -1.0};
    }
    // The face is loaded again only for another height or stroke.
    const std::pair<double, double> font(fontHeight, m_numberValueStroke);
    if (font != m_boxCanvasFont || !m_boxCanvasHasFont)
    {
        m_boxCanvasHasFont = m_boxCanvas->setFont(DirHelper::getDir(DirHelper::DIR_FONTS, true) + "arial.ttf",
                                                  fontHeight, m_numberValueStroke, 0.0);
        m_boxCanvasFont = font;
    }
    return m_boxCanvas.get();
}

// Renders the boxes for the record under the cursor. A shown column serves only if it holds
// exactly that record, because at a coarser resolution the columns skip records; otherwise the
// record is fetched from the history.
void MultiValueGraph::refreshValueBoxes(bool positionsOnly, bool force)
{
    if (recordCount() < m_minRecordCount)
        return;
    GraphColumn* column = columnAtIndex(m_cursorIdx);
    if (column != nullptr && column->recordIndex == m_cursorIdx && column->getRecord() != nullptr)
    {
        updateValueBoxes(column->getRecord(), positionsOnly, force);
        return;
    }
    if (m_logHistory == nullptr)
        return;
    // The fetched record belongs to this list, so the pointer passed on is good for the length of
    // the call.
    LogRecordMaps records;
    m_logHistory->getRecordRange(m_cursorIdx, m_cursorIdx, records);
    if (!records.empty())
        updateValueBoxes(records.front().get(), positionsOnly, force);
}

// Empty unless a live view, here a history without a file name, is paused and nothing is being
// played. updateSelectionInfo takes an empty text as the sign to show its usual wording.
wxString MultiValueGraph::pausedNotice() const
{
    if (!m_livePaused || m_logHistory == nullptr || !m_logHistory->getFileName().empty() || isPlaying())
        return wxString();
    wxString keys = m_hotKeyManager != nullptr ? m_hotKeyManager->GetKeyStringsBySymbol("MG_MOVE_CURSOR_GRAPH_END")
                                               : wxString();
    if (keys.empty())
        keys = "the end of the log";
    return "Paused: " + keys + " follows the ECU";
}

void MultiValueGraph::updateTimeBox(const DoubleHash& record)
{
    if (recordCount() < m_minRecordCount || !hasValue(record, "time") || m_timeBox == nullptr)
        return;
    const wxString text =
        "Time: " + formatTime(recordTimeMs(&record), false) + wxString::Format(", idx=%i", m_cursorIdx);
    const TextItem item(text, 0, 0, 15.0, wxRealPoint(0, 0), themeColour("textcolor"), 0.0, 0.0, "courbd.ttf", 0);
    // New records pass here twice, the first time with the cursor's record as it was: the
    // label is drawn only when its text item is another.
    const TextItem shown = m_timeBox->getTextItem(0);
    const bool same = shown.m_text == item.m_text && shown.m_colour == item.m_colour &&
                      shown.m_height == item.m_height && shown.m_fontFile == item.m_fontFile &&
                      shown.m_level == item.m_level && shown.m_align == item.m_align &&
                      shown.m_weight == item.m_weight && shown.m_angle == item.m_angle &&
                      shown.m_position == item.m_position && shown.m_style == item.m_style;
    if (same && m_timeBox->getBitmap(true) != nullptr)
        return;
    // The size is read before and after the new text, as a longer time or index can widen the box.
    // The children are laid out again only if it did change.
    const wxRealSize before = m_timeBox->getSize();
    m_timeBox->setTextItem(item);
    // The scroll bar ends where the box begins: moved or resized, GTK lays the window out again.
    if (m_timeBox->getSize() != before)
        layoutChildren();
}

// ---- Cursor, selection, summary bar and status line ----

wxString MultiValueGraph::formatTime(int ms, bool omitZeroParts)
{
    // Each part is what the larger ones leave: 83456 ms is 1 minute, 23 seconds and 456 ms,
    // written "1:23.456". With omitZeroParts, 5000 reads "5" and 65000 reads "1:05"; without it,
    // 5000 reads "0:5.000", since seconds are padded to two digits only after a minute.
    const int minutes = ms / 60000;
    const int seconds = ms / 1000 - minutes * 60;
    const int millis = ms - minutes * 60000 - seconds * 1000;
    wxString text;
    if (!(minutes <= 0 && omitZeroParts))
        text += wxString::Format("%i:", minutes);
    text += wxString::Format(minutes <= 0 ? "%01i" : "%02i", seconds);
    if (!(millis <= 0 && omitZeroParts))
        text += wxString::Format(".%03i", millis);
    return text;
}

// A null record and one without a time both give 0, the same as a record at time zero. Callers
// that must tell them apart ask hasValue first.
int MultiValueGraph::recordTimeMs(const DoubleHash* record)
{
    if (record == nullptr)
        return 0;
    // Made once: a key from a literal is converted anew for every column of a screen.
    static const wxString kTime("time");
    const auto found = record->find(kTime);
    if (found == record->end())
        return 0;
    return secondsToMs(found->second);
}

int MultiValueGraph::columnTimeMs(const GraphColumn* column)
{
    static const wxString kTime("time");
    double seconds = 0.0;
    return column != nullptr && column->findValue(kTime, seconds) ? secondsToMs(seconds) : 0;
}

// Cuts towards zero: 1.2345 s becomes 1234 ms. NaN, the one value unequal to itself, becomes 0,
// and values beyond int are held at its ends, because converting a double that is out of range to
// int is undefined.
int MultiValueGraph::secondsToMs(double seconds)
{
    const double ms = std::trunc(seconds * 1000.0);
    if (!(ms == ms))
        return 0;
    return static_cast<int>(std::min<double>(std::max<double>(ms, std::numeric_limits<int>::min()),
                                             std::numeric_limits<int>::max()));
}

bool MultiValueGraph::hasValue(const DoubleHash& record, const wxString& name)
{
    return record.find(name) != record.end();
}

void MultiValueGraph::drawSummaryBar(int highlighted)
{
    ++m_summaryDraws;
    // The marker rectangles belong to the drawing made now, so they are cleared before the first
    // return: a bar without room leaves none behind.
    m_summaryMarkerRects.clear();
    const int count = recordCount();
    const int width = GetClientSize().GetWidth();
    const int barHeight = m_summaryBarSize;
    if (width <= 0 || barHeight <= 0)
    {
        setLayerBitmap(LAYER_SUMMARY, nullptr);
        return;
    }
    const MultiGraphTheme empty;
    const MultiGraphTheme* held = getTheme();
    const MultiGraphTheme& theme = held != nullptr ? *held : empty;
    const int yb = m_graphRect.GetY() + m_graphRect.GetHeight() - 1 + m_cellSeparator;
    const double w = width;
    const double hs = barHeight;
    const KeptCanvas canvas(m_summaryCanvas, width, barHeight);
    canvas->getPen()->setLineCap(0);
    // Without records no position is defined: the frame alone.
    if (count > 0)
    {
        const double n = count;
        for (auto& kind : m_markers)
        {
            const auto records = m_markerRecords.find(kind.first);
            if (records == m_markerRecords.end())
                continue;
            const wxColour colour = theme.getColour(readText(kind.second, "color"), wxNullColour);
            const double markerWidth = theme.getDouble(readText(kind.second, "width"), 1.0);
            const wxColour inverted = colour.IsOk() ? wxColour(255 - colour.Red(), 255 - colour.Green(),
                                                               255 - colour.Blue(), colour.Alpha())
                                                    : colour;
            for (const int m : records->second)
            {
                // The highlighted marker is drawn in the inverse of its colour, with the alpha
                // kept, and the pen goes back to the kind's colour after it.
                canvas->setPenColour(m == highlighted ? inverted : colour);
                // n is a double, so the division keeps its fraction; in int each position would
                // fall to 0. Record 250 of 1000 in an 800 px bar stands at 200.
                const double xm = w * (m / n);
                // Kept in window coordinates, hence yb, while the drawing itself counts from the
                // top of the bar. The rectangle is a pixel wider on both sides than the marker:
                // one at 200 with width 1 gets x 199 and width 3.
                m_summaryMarkerRects[m] = wxRect(static_cast<int>(std::trunc(xm)) - 1, yb,
                                                 static_cast<int>(std::ceil(markerWidth)) + 2, barHeight);
                const double lineX = xm - markerWidth * 0.5;
                canvas->drawLine(lineX, 0.5, lineX, hs - 1.0);
                if (m == highlighted)
                {
                    canvas->setPenColour(colour);
                    // Leaves the highlighted marker's place on the tool tip. updateHoverToolTip
                    // reads it for the arrow and paintToolTip for the position, so the bar has to
                    // be drawn with the highlight before the tip is made.
                    m_toolTip->setProperty(kToolTipMarkerX, wxVariant(xm));
                }
            }
        }
        canvas->setPenColour(theme.getColour("cursorcolor", wxNullColour));
        const double xc = w * (m_cursorIdx / n);
        canvas->drawLine(xc - 0.5, 0.5, xc - 0.5, hs - 1.0);
    }
    const wxColour frame = theme.getColour("fgcolor", wxNullColour);
    canvas->setPenColour(frame);
    canvas->setPenWidth(1.0);
    canvas->drawRect(0.5, 0.5, w - 1.0, hs - 1.0);
    if (count > 0)
    {
        const double n = count;
        canvas->setTransparentPen();
        canvas->setBrushColour(wxColour(180, 0, 0, 200));
        canvas->getBrush()->setStyle(wxAggBrush::STYLE_SOLID);
        for (size_t i = 0; i < m_searchResults.GetCount(); ++i)
        {
            const RangeList::Range& range = m_searchResults.Item(i);
            const double x = (range.begin / n) * w;
            // One hit among 10000 records would be 0.08 px wide at 800 px; the lower bound of 1 px
            // keeps it visible.
            const double hitWidth = std::max((range.end / n) * w - x, 1.0);
            canvas->drawRect(x, 0.0, hitWidth, hs);
        }
        if (m_selectionIdx != -1)
        {
            // The cursor may stand on either side of the selection's start, so the two are put in
            // order before the band is measured.
            const int lo = std::min(m_cursorIdx, m_selectionIdx);
            const int hi = std::max(m_cursorIdx, m_selectionIdx);
            canvas->setBrushColour(theme.getColour("selectcolor", wxNullColour));
            const double x = (lo / n) * w;
            canvas->drawRect(x, 0.5, (hi / n) * w - x, hs - 1.0);
        }
    }
    setLayerBitmap(LAYER_SUMMARY, canvas->getBitmap(wxDefaultRect));
}

void MultiValueGraph::makeCursorBitmap()
{
    const int w = m_cursorWidth;
    const int h = GetClientSize().GetHeight() - topReserve() - bottomReserve();
    // Reserves taller than the window leave no lanes to cross, and the old cursor picture is
    // removed with them.
    if (w <= 0 || h <= 0)
    {
        setLayerBitmap(LAYER_CURSOR, nullptr);
        return;
    }
    wxAgg canvas(w, h);
    canvas.clear(wxColour(0, 0, 0, 0));
    canvas.setPenColour(themeColour("cursorcolor"));
    canvas.drawLine(w / 2, 0, w / 2, h, w, 0);
    setLayerBitmap(LAYER_CURSOR, canvas.getBitmap());
}

void MultiValueGraph::updateSelectionInfo()
{
    if (recordCount() < m_minRecordCount || m_statusBar == nullptr)
        return;
    if (m_selectionIdx == -1 || m_selectionIdx == m_cursorIdx)
    {
        // A live view the user took elsewhere does not move: the status line says so, and how
        // to go on. Drawn there, not in the time box, whose width moves the scroll bar.
        const wxString paused = pausedNotice();
        if (!paused.empty())
            m_statusBar->setItem("time_selected", "enabled", paused);
        else
            m_statusBar->setItem("time_selected", "disabled", "No selection");
        return;
    }
    const int lo = std::min(m_cursorIdx, m_selectionIdx);
    const int hi = std::max(m_cursorIdx, m_selectionIdx);
    // With no columns shown both ends are -1, so the lookup below goes to the history for a real
    // record index.
    const int first = m_columns.empty() ? -1 : m_columns.front()->recordIndex;
    const int last = m_columns.empty() ? -1 : m_columns.back()->recordIndex;
    // A shown column only when it holds that very record: between two columns the record
    // comes from the history, not from a neighbour.
    auto timeOf = [&](int index, bool& found) {
        found = false;
        if (first <= index && index <= last)
        {
            GraphColumn* column = columnAtIndex(index);
            if (column != nullptr && column->recordIndex == index && column->getRecord() != nullptr)
            {
                found = hasValue(*column->getRecord(), "time");
                return recordTimeMs(column->getRecord());
            }
        }
        if (m_logHistory == nullptr)
            return 0;
        std::unique_ptr<DoubleHash> record = m_logHistory->getRecord(index);
        found = record != nullptr && hasValue(*record, "time");
        return recordTimeMs(record.get());
    };
    bool loFound = false;
    bool hiFound = false;
    const int tl = timeOf(lo, loFound);
    const int th = timeOf(hi, hiFound);
    // Both ends need a time. If one is missing the status line keeps what it showed, since
    // recordTimeMs would answer 0 and give a false duration.
    if (!loFound || !hiFound)
        return;
    // Times of 61000 and 63500 ms read "1:01.000 -> 1:03.500 = 0:2.500".
    m_statusBar->setItem("time_selected", "enabled",
                         formatTime(tl, false) + " -> " + formatTime(th, false) + " = " + formatTime(th - tl, false));
}

// Gives the arrow's place as a share of the tip's width, 0.5 being the middle. No marker, or a tip
// without a width, also gives the middle, which keeps the division below from a zero.
double MultiValueGraph::toolTipPointerPosition(double markerX, int tipWidth, int width)
{
    if (markerX == kNoMarkerX || tipWidth <= 0)
        return 0.5;
    // Near the right edge the tip is reckoned as ending at that edge. With a width of 800 and a
    // tip of 100 it begins at 700, so a marker at 790 is 90 px into it and the arrow goes to 0.9.
    if (width - tipWidth < markerX)
        return static_cast<double>(tipWidth + static_cast<int>(std::trunc(markerX)) - width) / tipWidth;
    return 0.5;
}

void MultiValueGraph::updateHoverToolTip(int index)
{
    if (index == -1)
    {
        setLayerBitmap(LAYER_TOOL_TIP, nullptr);
        return;
    }
    if (m_logHistory == nullptr)
        return;
    LogRecordMaps records;
    m_logHistory->getRecordsAt({index}, records);
    if (records.size() != 1 || records[0] == nullptr || !hasValue(*records[0], "time"))
        return;
    // The text is set before getSize is asked further down, as the arrow's place is worked out
    // from the tip's width.
    m_toolTip->setProperty(AggToolTip::TEXT, wxString::Format("Idx: %i\nTime: ", index) +
                                                 formatTime(recordTimeMs(records[0].get()), true));
    double markerX = kNoMarkerX;
    const wxVariant stored = m_toolTip->getProperty(kToolTipMarkerX, wxVariant(kNoMarkerX));
    if (!stored.IsNull())
        stored.Convert(&markerX);
    m_toolTip->setProperty(AggToolTip::ARROW_POSITION,
                           wxVariant(toolTipPointerPosition(markerX, m_toolTip->getSize().GetWidth(),
                                                            GetClientSize().GetWidth())));
    setLayerBitmap(LAYER_TOOL_TIP, nullptr);
    setLayerBitmap(LAYER_TOOL_TIP, m_toolTip->renderBitmap(wxVariant(), AggToolTip::TEXT));
}

void MultiValueGraph::initStatusBar()
{
    if (m_statusBar == nullptr)
        return;
    placeStatusBar();
    // The items carry their own fill: the line's black text vanished on the dark themes, and
    // the items stay as they are when another theme is chosen.
    const wxColour white(255, 255, 255);
    const wxColour grey(80, 80, 80);
    const wxColour blue(40, 90, 160);
    // The hasItem checks allow this method to run again without adding an item twice.
    if (!m_statusBar->hasItem("magnify"))
    {
        AggStatusLine::StyleTable styles;
        styles[wxString()] = AggStatusStyle(white, grey, grey, 1.0, 2.0);
        m_statusBar->addItem("magnify", AggStatusLine::ALIGN_RIGHT, styles);
    }
    if (!m_statusBar->hasItem("time_selected"))
    {
        AggStatusLine::StyleTable styles;
        // The two style names are the ones updateSelectionInfo passes to setItem, so they must be
        // changed in both places.
        styles["disabled"] = AggStatusStyle(white, grey, grey, 1.0, 2.0);
        styles["enabled"] = AggStatusStyle(white, blue, blue, 1.0, 2.0);
        m_statusBar->addItem("time_selected", AggStatusLine::ALIGN_LEFT, styles);
    }
    if (recordCount() < m_minRecordCount)
    {
        // Stays in place while there are too few records, because updateSelectionInfo returns
        // early under the same condition.
        m_statusBar->setItem("time_selected", "disabled", "ERROR");
        m_statusBar->setItemText("magnify", "ERROR");
    }
}

void MultiValueGraph::initToolTipStyle()
{
    auto colour = [this](const char* key) {
        wxVariant value;
        value << themeColour(key);
        return value;
    };
    AggToolTip::PropertyTable table;
    wxVariant text;
    text << readableOn(themeColour("textcolor"), themeColour("bgcolor"));
    table[AggToolTip::TEXT_COLOUR] = text;
    table[AggToolTip::TEXT_HEIGHT] = kRulerTextHeight;
    // Written as long: a bare 0 would fit several of wxVariant's constructors.
    table[AggToolTip::ALIGNMENT] = 0L;
    table[AggToolTip::FILL_COLOUR] = colour("bgcolor");
    table[AggToolTip::BORDER_WIDTH] = 1.5;
    table[AggToolTip::BORDER_COLOUR] = colour("textcolor");
    table[AggToolTip::ARROW_SIDE] = 2L;
    table[AggToolTip::ARROW_POSITION] = 0.5;
    table[AggToolTip::CORNER_RADIUS] = 3.5;
    table[AggToolTip::CORNER_STYLE] = 0L;
    m_toolTip->setProperties(table);
}

// ---- Paint composition ----

void MultiValueGraph::buildSelectionBand()
{
    if (recordCount() < m_minRecordCount)
        return;
    const int a = std::min(m_cursorIdx, m_selectionIdx);
    const int b = std::max(m_cursorIdx, m_selectionIdx);
    if (m_selectionIdx == -1 || a == b || m_columns.empty())
    {
        setLayerBitmap(LAYER_SELECTION, nullptr);
        return;
    }
    const int first = m_columns.front()->recordIndex;
    const int last = m_columns.back()->recordIndex;
    const int r = std::max(m_resolution, 1);
    // A column stands for the records up to its own, so the first one begins at first - r, and the
    // band may start there. With columns from 100 to 500, r = 10 and a selection from 50 to 300,
    // lo is 90 and hi 300. A selection wholly to the right of the view ends up with both at 500
    // and gives no band.
    const int lo = std::max(std::min(a, last), first - r);
    const int hi = std::max(std::min(b, last), first);
    if (lo == hi)
    {
        setLayerBitmap(LAYER_SELECTION, nullptr);
        return;
    }
    const int cw = columnWidth();
    // Records are turned into pixels: with lo 90, hi 300, r 10 and columns 2 px wide the band is 2
    // * 210 / 10 = 42 px. The product is taken in long long, as a long log would overflow int, and
    // the result is then held to the graph's width.
    const long long span = static_cast<long long>(cw) * std::abs(lo - hi) / r;
    const int width = static_cast<int>(std::max<long long>(std::min<long long>(span, m_graphRect.GetWidth()), 0));
    const int height = m_graphRect.GetHeight() - m_cellSeparator;
    if (width < cw || width <= 0 || height <= 0)
    {
        setLayerBitmap(LAYER_SELECTION, nullptr);
        return;
    }
    const wxColour colour = themeColour("selectcolor");
    // Created without being cleared, so the loop and the memset below have to fill each pixel's
    // colour and alpha.
    wxImage band(width, height, false);
    band.SetAlpha();
    const unsigned char red = colour.IsOk() ? colour.Red() : 0;
    const unsigned char green = colour.IsOk() ? colour.Green() : 0;
    const unsigned char blue = colour.IsOk() ? colour.Blue() : 0;
    // An unset selection colour gives alpha 0, and the band is then invisible rather than black.
    const unsigned char alpha = colour.IsOk() ? colour.Alpha() : 0;
    unsigned char* rgb = band.GetData();
    const size_t pixels = static_cast<size_t>(width) * height;
    for (size_t i = 0; i < pixels; ++i)
    {
        rgb[3 * i] = red;
        rgb[3 * i + 1] = green;
        rgb[3 * i + 2] = blue;
    }
    std::memset(band.GetAlpha(), alpha, pixels);
    setLayerBitmap(LAYER_SELECTION, new wxBitmap(band, 32));
}

// Draws the bitmap of each marker kind that is switched on at its records within the view. A kind
// without a "show" entry counts as switched off, and one without a usable bitmap is passed over.
void MultiValueGraph::paintMarkers(wxDC& dc, int first, int last, int cw)
{
    const int top = topReserve();
    for (auto& kind : m_markers)
    {
        const auto records = m_markerRecords.find(kind.first);
        if (records == m_markerRecords.end() || !readFlag(kind.second, "show", false))
            continue;
        const auto stored = kind.second.find("bmp");
        if (stored == kind.second.end() || stored->second.IsNull())
            continue;
        wxBitmap bitmap;
        bitmap << stored->second;
        if (!bitmap.IsOk())
            continue;
        for (const int r : records->second)
        {
            if (r < first || r > last)
                continue;
            GraphColumn* column = nearestColumnToIndex(r);
            if (column == nullptr)
                return;
            // A record stands at the right edge of its column, hence the added column width; the
            // cursor is placed in the same way.
            dc.DrawBitmap(bitmap, column->x + cw, top, true);
        }
    }
}

void MultiValueGraph::paintValueBoxes(wxDC& dc)
{
    for (const auto& entry : m_valueBoxes)
        entry.second->paint(dc);
}

// Places the band made by buildSelectionBand. The cases are tried in order: a selection starting
// in the view is drawn from its start, one that only ends there shows its right part, and one that
// covers the view starts at the left edge. A selection outside the view matches none of them.
void MultiValueGraph::paintSelectionBand(wxDC& dc, int first, int last, int cw)
{
    wxBitmap* band = getLayerBitmap(LAYER_SELECTION);
    const int lo = std::min(m_cursorIdx, m_selectionIdx);
    const int hi = std::max(m_cursorIdx, m_selectionIdx);
    if (band == nullptr || m_selectionIdx == -1 || lo < 0 || lo >= hi)
        return;
    const int r = m_resolution;
    const int y = m_graphRect.GetY() + m_cellSeparator;
    if (lo + r >= last)
        return;
    if (first < lo + r)
    {
        // The band starts at the right edge of lo's column, which is the left edge of the next
        // one. With r = 10 and lo = 200 that is the x of the column at 210.
        if (GraphColumn* column = columnAtIndex(lo + r))
            dc.DrawBitmap(*band, column->x, y, true);
        return;
    }
    if (first < hi && hi < last)
    {
        GraphColumn* column = columnAtIndex(hi);
        if (column == nullptr)
            return;
        // The column's right edge tells how much of the band is in view: with x = 300 and a band
        // of 1000 px, its last 300 px, from 700 on, are drawn at the left edge.
        const int x = column->x + cw;
        const int w = band->GetWidth();
        // The band's right part, as much of it as reaches from the left edge to the column.
        wxRect part(std::abs(x - w), 0, x, band->GetHeight());
        part.Intersect(wxRect(0, 0, w, band->GetHeight()));
        if (part.GetWidth() > 0 && part.GetHeight() > 0)
            dc.DrawBitmap(band->GetSubBitmap(part), 0, y, true);
        return;
    }
    if (hi >= last)
        dc.DrawBitmap(*band, 0, y, true);
}

void MultiValueGraph::paintToolTip(wxDC& dc, int height)
{
    wxBitmap* tip = getLayerBitmap(LAYER_TOOL_TIP);
    if (tip == nullptr)
        return;
    // -1 stands for no highlighted marker. The place itself was left on the tool tip by
    // drawSummaryBar; without it the tip has no anchor and is not drawn.
    double markerX = -1.0;
    const wxVariant stored = m_toolTip->getProperty(kToolTipMarkerX, wxVariant(-1.0));
    if (stored.IsNull() || !stored.Convert(&markerX) || markerX == -1.0)
        return;
    const wxPoint position = m_toolTip->getPosition();
    dc.DrawBitmap(*tip, static_cast<int>(markerX - position.x), height - bottomReserve() - position.y, true);
}

void MultiValueGraph::OnPaint(wxPaintEvent& /*event*/)
{
    // wxWidgets expects the window's background style to be wxBG_STYLE_PAINT for this buffered DC.
    // The calls below run from back to front, so a change in their order changes what covers what.
    wxAutoBufferedPaintDC dc(this);
    const wxSize client = GetClientSize();
    const int width = client.GetWidth();
    const int height = client.GetHeight();
    // The backdrop fills the whole window and is copied without a mask. Until there is one the
    // area is cleared, as the paint buffer is not sure to be empty.
    if (wxBitmap* backdrop = getLayerBitmap(LAYER_BACKDROP))
        dc.DrawBitmap(*backdrop, 0, 0, false);
    else
    {
        dc.SetBackground(wxBrush(themeColour("bgcolor").IsOk() ? themeColour("bgcolor") : *wxBLACK));
        dc.Clear();
    }
    // With too few records the backdrop, which carries the error text, is the last thing drawn
    // here.
    if (recordCount() < m_minRecordCount)
        return;
    const int first = m_columns.empty() ? -1 : m_columns.front()->recordIndex;
    const int last = m_columns.empty() ? -1 : m_columns.back()->recordIndex;
    const int cw = columnWidth();
    const int top = topReserve();
    if (m_statusBar != nullptr)
        m_statusBar->paint(dc);
    if (wxBitmap* summary = getLayerBitmap(LAYER_SUMMARY))
        dc.DrawBitmap(*summary, 0, height - bottomReserve(), true);
    // The markers go under the curves, and the value boxes over them. The curves are set against
    // the right edge: a bitmap of 780 px in an 800 px window starts at 20.
    paintMarkers(dc, first, last, cw);
    // Transparent outside the curves, so it is blended rather than copied.
    if (wxBitmap* curves = getLayerBitmap(LAYER_COLUMNS))
        dc.DrawBitmap(*curves, width - curves->GetWidth(), top, true);
    paintValueBoxes(dc);
    // The ruler's bar ends where the lanes begin. When it has vertical lines, its bitmap is taller
    // than the bar and they reach down into the lanes, over the curves.
    if (wxBitmap* ruler = getLayerBitmap(LAYER_TIME_RULER))
        dc.DrawBitmap(*ruler, 0, top - m_timeRulerBarSize, true);
    paintSelectionBand(dc, first, last, cw);
    paintToolTip(dc, height);
    wxBitmap* cursor = getLayerBitmap(LAYER_CURSOR);
    // A cursor outside the shown records is not drawn at an edge but left out.
    if (cursor != nullptr && first <= m_cursorIdx && m_cursorIdx <= last)
    {
        if (GraphColumn* column = snapCursorToColumn())
        {
            // Keeps the position between 0 and the window's width, since the right edge of the
            // last column can lie beyond it.
            const int x = std::max(0, std::min(column->x + cw, width));
            dc.DrawBitmap(*cursor, x, top, true);
        }
    }
    paint(dc);
    drawBackground(dc);
}
