/*
 * Draws the demo face and turns mouse clicks on it into events. The setters only store codes and
 * states; draw() makes fresh digit and lamp objects from them at positions measured from the
 * window's centre. Those objects are kept after the paint, because OnLeftDown() asks them what
 * lies under the pointer, so clicks find nothing until the first paint. A hit is queued to the
 * parent, and the picture follows only when new values are set and the window is painted again.
 */
#include "tuning/orbel/OrbelDemoModeLedDisplay.h"

#include "tuning/orbel/LedClickEvent.h"
#include "toolkit/drawing/LedLamp.h"
#include "toolkit/drawing/useKnobButtonFace.h"
#include "toolkit/drawing/wxAgg2.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>

namespace
{
const wxColour kDemoGrey(130, 130, 130, 255);
const wxColour kDemoBlack(0, 0, 0, 255);
const wxColour kDemoClear(0, 0, 0, 0);
const double kDemoTopHeight = 80;
const double kDemoBottomHeight = 65;
const double kDemoLampSize = 130.0 / 9.0;
}

wxBEGIN_EVENT_TABLE(OrbelDemoModeLedDisplay, wxPanel)
    EVT_PAINT(OrbelDemoModeLedDisplay::OnPaint)
    EVT_LEFT_DOWN(OrbelDemoModeLedDisplay::OnLeftDown)
wxEND_EVENT_TABLE()

OrbelDemoModeLedDisplay::OrbelDemoModeLedDisplay(wxWindow* parent, wxWindowID id, const wxPoint& position,
                                                 const wxSize& size, int topScheme, int bottomScheme)
    : wxPanel(parent, id, position, size, wxTAB_TRAVERSAL | wxNO_BORDER), m_topScheme(topScheme),
      m_bottomScheme(bottomScheme), m_target(parent)
{
    // OnPaint covers the whole window itself, and the buffered paint DC needs this style to work
    // without flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Refresh(true);
}

OrbelDemoModeLedDisplay::~OrbelDemoModeLedDisplay() = default;

void OrbelDemoModeLedDisplay::setDigitCode(int n, int code)
{
    if (n >= 0 && n < DIGIT_COUNT)
        m_digitCodes[n] = code;
}

void OrbelDemoModeLedDisplay::setLedState(int n, int state)
{
    if (n >= 0 && n < LED_COUNT)
        m_ledStates[n] = state;
}

void OrbelDemoModeLedDisplay::refresh()
{
    Refresh(false);
}

void OrbelDemoModeLedDisplay::draw(wxAgg2& context)
{
    for (auto& renderer : m_renderers)
        renderer.reset();
    for (auto& led : m_leds)
        led.reset();

    const wxSize size = GetSize();
    const double cx = size.GetWidth() / 2.0;
    const double cy = size.GetHeight() / 2.0;

    context.setBrush(wxAggWhiteBrush);
    context.setBrushColour(kDemoGrey);
    context.setPenColour(kDemoGrey);
    // The black disc's radius is 0.415 of the height against 0.43 here, which leaves a thin grey
    // ring: 6 pixels at a height of 400.
    context.drawCircle(cx, cy, 0.43 * size.GetHeight());
    context.setBrushColour(kDemoBlack);
    context.setPenColour(kDemoGrey);
    context.drawCircle(cx, cy, 0.83 * cy);

    // A hidden digit is drawn invisibly, so its neighbours keep their places.
    const struct
    {
        int first, last;
        double height, x, y;
        int scheme;
    } rows[] = {{0, 2, kDemoTopHeight, cx - 96, cy - 100, m_topScheme},
                {3, 6, kDemoBottomHeight, cx - 108.55, cy + 5, m_bottomScheme}};
    for (const auto& row : rows)
    {
        double x = row.x;
        for (int n = row.first; n <= row.last; ++n)
        {
            if (m_digitCodes[n] < 0)
                m_renderers[n] = std::make_unique<SevenSegmentRenderer>(row.height, kDemoClear, 8, kDemoClear);
            else
                m_renderers[n] = std::make_unique<SevenSegmentRenderer>(row.height, row.scheme != 0);
            if (context.isValid())
                m_renderers[n]->setContext(&context);
            // For a hidden digit, -1 & 0xFF is 255, so it is drawn with every code bit set, in the
            // clear colour; x then moves on by the digit's own width.
            m_renderers[n]->drawCodeAt(m_digitCodes[n] & 0xFF, x, row.y);
            x += m_renderers[n]->getBoundingRect().width;
            // The renderer outlives the context, which is local to OnPaint, so the pointer must
            // not stay in it.
            m_renderers[n]->setContext(nullptr);
        }
    }

    for (int n = 0; n < LED_COUNT; ++n)
    {
        m_leds[n] = std::make_unique<LedLamp>(kDemoLampSize);
        m_leds[n]->setContext(&context);
        // LEDs 1 to 4 stand in a row above the top digits, 1.5 lamp sizes apart; the first and
        // last are moved beside those digits. In a window 200 high the row's y is 100 - 100 -
        // 17.3, below zero, so these four are skipped.
        wxRealPoint corner(cx - 70 + n * 1.5 * kDemoLampSize, cy - 100 - 1.2 * kDemoLampSize);
        if (n == 0)
            corner = wxRealPoint(cx - 96 - 13, cy - 75);
        else if (n == LED_COUNT - 1)
            corner = wxRealPoint(cx + 96 + 10, cy - 75);
        m_ledDrawn[n] = corner.x >= 0 && corner.y >= 0;
        if (m_ledDrawn[n])
            m_leds[n]->draw(m_ledStates[n], corner.x, corner.y);
        m_leds[n]->setContext(nullptr);
    }

    useKnobButtonFace(context);
    context.drawCircle(cx, cy + 105, 16);
}

void OrbelDemoModeLedDisplay::OnPaint(wxPaintEvent&)
{
    wxBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.Clear();
    wxAgg2 context(this, kDemoClear);
    draw(context);
    context.blitTo(dc, 0, 0);
}

void OrbelDemoModeLedDisplay::OnLeftDown(wxMouseEvent& event)
{
    const wxPoint at = event.GetPosition();
    for (int n = 0; n < DIGIT_COUNT; ++n)
    {
        // Hidden digits have a renderer too, so they are ruled out by their code.
        if (!m_renderers[n] || m_digitCodes[n] < 0)
            continue;
        for (int s = 0; s < SevenSegmentRenderer::HIT_POLYGON_COUNT; ++s)
        {
            const SevenSegmentRenderer::HitPolygon& polygon = m_renderers[n]->getHitPolygon(s);
            if (!pointInPolygon(polygon.data(), int(polygon.size()), at, nullptr))
                continue;
            auto* click = new LedClickEvent(ID_LED_SEGMENT_CLICK);
            click->m_index = n;
            click->m_segment = s;
            // The queue takes ownership and delivers later, after this handler has finished with
            // the renderers.
            wxQueueEvent(m_target, click);
            return;
        }
    }
    for (int n = 0; n < LED_COUNT; ++n)
    {
        // An LED left undrawn would otherwise answer at the window's corner.
        if (!m_leds[n] || !m_ledDrawn[n] || !m_leds[n]->getRect().Contains(at.x, at.y))
            continue;
        auto* click = new LedClickEvent(ID_LED_LAMP_CLICK);
        click->m_index = n;
        // OrbelDemoModeSettings accepts only a variant of type long, hence the cast.
        click->m_value = long(m_leds[n]->getState());
        wxQueueEvent(m_target, click);
        return;
    }
}
