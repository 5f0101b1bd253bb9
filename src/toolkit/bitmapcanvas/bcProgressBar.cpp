/*
 * Draws a progress bar into a cached image, either as a filled share with text or as moving
 * stripes. The numbers and formats live in the widget's properties; setters change them and ask
 * for a redraw, and DrawWidget reads them back. BCPB_ANIMATED picks the mode and also gates the
 * timer, whose ticks advance m_stripeOffset and redraw. The loaded font is kept between draws.
 */
#include "toolkit/bitmapcanvas/bcProgressBar.h"

#include "toolkit/bitmapcanvas/bcThemeTables.h"
#include "foundation/common/DirHelper.h"
#include "toolkit/drawing/wxAgg2.h"
#include "toolkit/drawing/wxAggBrush.h"
#include "toolkit/drawing/wxAggPen.h"
#include "toolkit/drawing/wxHSLColor.h"
#include "foundation/geometry/RealPointArray.h"

#include <cmath>

wxIMPLEMENT_DYNAMIC_CLASS(bcProgressBar, BitmapCanvasWidgetBase);

// Any timer id: the bar's own ticks and those of the base's animation timer both end here.
wxBEGIN_EVENT_TABLE(bcProgressBar, BitmapCanvasWidgetBase)
    EVT_TIMER(wxID_ANY, bcProgressBar::OnTimer)
wxEND_EVENT_TABLE()

namespace
{
constexpr double kMinChange = 0.0001;
const wxSize kDefaultSize(100, 18);
const char* const kDefaultFormat = "%0.1f";

wxColour lighter(const wxColour& colour, double delta)
{
    wxHSLColor hsl(colour);
    hsl.AddLightness(delta);
    return hsl.ToColour();
}

void setGradientBrush(wxAgg2& context, const wxColour& first, const wxColour& second)
{
    wxAggBrush* brush = context.getBrush();
    brush->setStyle(wxAggBrush::STYLE_GRADIENT);
    brush->setColour(first);
    brush->setColour2(second);
    brush->setGradientAngle(90.0);
}
}

bcProgressBar::bcProgressBar() : m_timer(this, 0) {}

bcProgressBar::bcProgressBar(BitmapCanvasParentBase* parent, int id, const wxPoint& position, const wxSize& size,
                             long style)
    : BitmapCanvasWidgetBase(parent, id, position, size == wxDefaultSize ? kDefaultSize : size, -1, style),
      m_timer(this, 0)
{
    // The defaults go in before the first draw, which reads them: 0 of 100, shown with one
    // decimal.
    setPropertyDouble(PROP_VALUE, 0.0);
    setPropertyDouble(PROP_MINIMUM, 0.0);
    setPropertyDouble(PROP_MAXIMUM, 100.0);
    setPropertyString(PROP_FORMAT, kDefaultFormat);
    setPropertyLong(PROP_INTERVAL, 30);
    bcProgressBar::DrawWidget();
}

bcProgressBar::~bcProgressBar()
{
    m_timer.Stop();
}

void bcProgressBar::setIfChanged(unsigned id, double value)
{
    // The comparison is with the stored value, not the last one asked for, so small steps add up:
    // from 0, 0.00005 is dropped, but a following 0.00015 is stored and drawn.
    if (std::fabs(value - getPropertyDoubleOr(id, 0.0)) < kMinChange)
        return;
    setPropertyDouble(id, value);
    refresh(true);
}

void bcProgressBar::setValue(double value)
{
    setIfChanged(PROP_VALUE, value);
}

void bcProgressBar::setMinimum(double value)
{
    setIfChanged(PROP_MINIMUM, value);
}

void bcProgressBar::setMaximum(double value)
{
    setIfChanged(PROP_MAXIMUM, value);
}

double bcProgressBar::getValue() const
{
    return getPropertyDoubleOr(PROP_VALUE, 0.0);
}

double bcProgressBar::getMinimum() const
{
    return getPropertyDoubleOr(PROP_MINIMUM, 0.0);
}

double bcProgressBar::getMaximum() const
{
    return getPropertyDoubleOr(PROP_MAXIMUM, 0.0);
}

double bcProgressBar::getStep() const
{
    return getPropertyDoubleOr(PROP_STEP, 0.0);
}

void bcProgressBar::startTimer()
{
    // Without BCPB_ANIMATED this does nothing, so set the flag before starting.
    if (getFlags() & BCPB_ANIMATED)
        m_timer.Start(static_cast<int>(getPropertyLong(PROP_INTERVAL, 0)), wxTIMER_CONTINUOUS);
}

void bcProgressBar::setTimerInterval(long milliseconds)
{
    if (!(getFlags() & BCPB_ANIMATED))
        return;
    // The interval is kept for later startTimer calls. The timer is also started here, even if it
    // was stopped before.
    setPropertyLong(PROP_INTERVAL, milliseconds);
    m_timer.Start(static_cast<int>(milliseconds), wxTIMER_CONTINUOUS);
}

void bcProgressBar::stopTimer()
{
    m_timer.Stop();
}

wxString bcProgressBar::getDisplayText() const
{
    wxString text;
    if (getFlags() & BCPB_SHOW_TITLE)
        text += getPropertyString(PROP_TITLE, wxString());
    if (getFlags() & BCPB_SHOW_VALUE)
    {
        // The formats are the program's own, never outside text.
        const wxString format = getPropertyString(PROP_FORMAT, kDefaultFormat);
        if (!format.empty())
            text += wxString::Format(format, getValue());
    }
    return text;
}

double bcProgressBar::getFontSize() const
{
    // A bar 18 high gives 0.65 * 18 = 11.7, rounded up to 12.
    return std::ceil(0.65 * getSize().height);
}

void bcProgressBar::OnTimer(wxTimerEvent& /*event*/)
{
    // A bar that lost its animated flag while ticking stops its own timer on the next tick,
    // without a redraw.
    if (!(getFlags() & BCPB_ANIMATED))
    {
        m_timer.Stop();
        return;
    }
    const double height = getSize().height;
    double step = getStep();
    // PROP_STEP is not set by the constructor, so this is the usual case: a bar 18 high moves
    // about 1.38 pixels a tick.
    if (std::fabs(step) < kMinChange)
        step = height / 13.0;
    m_stripeOffset += step;
    // The stripe pattern repeats every two heights, so going back to 0 there shows no jump. At
    // height 18 that is at 36, after about 26 ticks.
    if (m_stripeOffset >= 2.0 * std::ceil(height))
        m_stripeOffset = 0.0;
    refresh(true);
    update(false);
}

void bcProgressBar::DrawWidget()
{
    const wxRealSize size = getSize();
    const double w = size.width;
    const double h = size.height;
    const wxColour back = getPropertyColour(BC_THEME_FACE_COLOUR);
    wxAgg2 context(this, back);
    if (!context.isValid())
        return;

    const double bw = getPropertyDouble(BC_THEME_FRAME_WIDTH);
    const double radius = getPropertyDouble(BC_THEME_CORNER_RADIUS);
    // The rectangle is inset by half the frame width on each side: a 100 by 18 bar with a frame
    // width of 2 gets one at (1, 1), 98 by 16.
    const wxRealRect frame(bw / 2, bw / 2, w - bw, h - bw, 0.001);
    const wxColour bar = getPropertyColour(BC_THEME_INDICATOR);
    bool arcCorners = true;

    // The background and the fill have no outline of their own; the frame is drawn last, so that
    // it lies over both.
    context.setTransparentPen();
    setGradientBrush(context, lighter(back, -0.3), back);
    context.drawRoundedRect(frame, radius);

    if (getFlags() & BCPB_ANIMATED)
    {
        // The stripes run the full height and are not rounded at the ends, so the frame around
        // them gets square corners too.
        arcCorners = false;
        context.setTransparentPen();
        setGradientBrush(context, bar, lighter(bar, -0.2));
        // Each stripe is one height wide with a gap as wide after it, hence the step of 2. For 100
        // by 18, n is 6 and i takes -2, 0, 2 and 4. The stripe at -2 starts just outside the left
        // edge and slides in as the offset grows.
        const int n = static_cast<int>(std::ceil(w / h));
        for (int i = -2; i < n; i += 2)
        {
            const double x0 = i * h + m_stripeOffset;
            RealPointArray stripe;
            stripe.Add(wxRealPoint(x0, h));
            stripe.Add(wxRealPoint(x0 + h, h));
            stripe.Add(wxRealPoint(x0 + 2 * h, 0));
            stripe.Add(wxRealPoint(x0 + h, 0));
            context.drawPoints(stripe, false);
        }
    }
    else
    {
        const double lo = getMinimum();
        const double range = getMaximum() - lo;
        // An empty range has no share to show.
        if (std::fabs(range) >= kMinChange)
        {
            // With minimum 20, maximum 120 and value 45 this is 25 / 100 = 0.25, so a frame 98
            // wide is filled for 24.5 pixels. At the minimum the width is 0 and nothing is filled.
            const double fraction = (getValue() - lo) / range;
            context.setTransparentPen();
            setGradientBrush(context, bar, lighter(bar, -0.2));
            if (frame.width * fraction > 0)
                context.drawRoundedRect(frame.x, frame.y, frame.width * fraction, frame.height, radius);
        }

        const wxString text = getDisplayText();
        if (!text.empty())
        {
            const wxString font =
                DirHelper::getDir(DirHelper::DIR_FONTS, true) + getPropertyStringOr(BC_THEME_FONT_FILE);
            const double fontSize = getFontSize();
            // Without its font the bar keeps the image it had.
            if (!m_font.isLoaded() || m_font.getName() != font || m_font.getHeight() != fontSize)
                if (!m_font.load(font, fontSize, 0.0, 0.0))
                    return;
            context.setExternalFont(&m_font);
            context.getPen()->setStyle(wxAggPen::STYLE_SOLID);
            const wxRealRect extent = context.getTextExtent(text, 0.0, 0.0, 0.0);
            const double px = std::ceil(0.5 * (frame.width - extent.width));
            // The y is the top of a centred box plus 0.8 of the text height: text 10 high in a
            // frame 16 high gives 3 + 8 = 11.
            const double py = std::ceil(0.8 * extent.height + 0.5 * (frame.height - extent.height));
            context.setPenColour(getPropertyColour(BC_THEME_CAPTION_COLOUR));
            // The caption colour goes down first, one pixel right and below, as a shadow; the
            // highlight text must follow to lie on top.
            context.drawText(px + 1, py + 1, text, 0.0);
            context.setPenColour(getPropertyColour(BC_THEME_TEXT_HIGHLIGHT));
            context.drawText(px, py, text, 0.0);
            context.setExternalFont(nullptr);
        }
    }

    if (bw > 0.5)
    {
        context.getPen()->setStyle(wxAggPen::STYLE_SOLID);
        context.setTransparentBrush();
        context.setPenColour(getPropertyColour(BC_THEME_FRAME_COLOUR));
        if (arcCorners)
            context.drawRoundedRect(frame, radius);
        else
            context.drawRect(frame.x, frame.y, frame.width, frame.height);
    }
    cacheImage(context);
}
