/*
 * Paints two round display faces, each with a top and a bottom row, and turns numbers or fixed
 * texts into the short strings the rows show. Setters for formats, values and texts only store;
 * updateTexts builds the strings through formatPreview and formatRow, then asks for a repaint if
 * one differs from what OnPaint last recorded. The arrays are indexed face first (0 selected, 1
 * displayed), then row (0 top, 1 bottom). draw also fixes the position of the lower button, which
 * OnLeftDown needs to judge a click.
 */
#include "tuning/aim/AIMValuesPanel.h"

#include "toolkit/drawing/LedLamp.h"
#include "toolkit/drawing/ProgramFonts.h"
#include "toolkit/drawing/useKnobButtonFace.h"
#include "toolkit/drawing/wxAgg2.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>

#include <cmath>

namespace
{
const wxColour kPreviewRed(226, 73, 61, 224);
const wxColour kPreviewGreen(173, 252, 56, 224);
const wxColour kPreviewGrey(130, 130, 130, 255);
const wxColour kPreviewBlack(0, 0, 0, 255);
const wxColour kPreviewLabel(85, 85, 85, 200);

const double kPreviewXC = 111.75;
const double kPreviewY[2] = {124.5, 349.5};
const double kPreviewRing = 450 * 0.25 * 0.86;
const double kPreviewFace = 450 * 0.25 * 0.83;
const double kPreviewPi = 3.14159265358979323846;
const double kPreviewHeadAngle = 0.3141592653589793;
// The button is drawn larger than the circle that takes its clicks.
const double kPreviewButtonHit = 10;

// At least width digits, leading zeros before them.
wxString zeroPadded(double wholeNumber, int width)
{
    // The sign is dropped here; callers put the minus in front themselves, so that it can take one
    // of the row's places.
    wxString digits = wxString::Format("%.0f", std::fabs(wholeNumber));
    if (int(digits.length()) < width)
        digits.Prepend(wxString('0', width - digits.length()));
    return digits;
}

// The fraction's first digits, cut toward zero, never rounded up.
wxString fractionDigits(double fraction, int count)
{
    // Works for one to three digits: 0.375 gives "3", "37" or "375", and 0.0625 with three digits
    // gives "062".
    const double scale = count == 1 ? 10 : count == 2 ? 100 : 1000;
    double digits = std::trunc(std::fabs(fraction) * scale);
    // Written as a negated test so that NaN, which fails the comparison, also becomes 0.
    if (!(digits >= 0))
        digits = 0;
    if (digits > scale - 1)
        digits = scale - 1;
    return zeroPadded(digits, count);
}

// Ties a format name to the digits on each side of the point. Names are matched literally, and
// each row has its own list: "X.XXX" is known only to the bottom one.
struct RowFormat
{
    const char* name;
    int integerDigits;
    int fractionDigits;
};

const RowFormat kTopFormats[] = {{"No Dot", 3, 0}, {"XX.X", 2, 1}, {"X.XX", 1, 2}};
const RowFormat kBottomFormats[] = {{"No Dot", 4, 0}, {"X.XXX", 1, 3}, {"XX.XX", 2, 2}, {"XXX.X", 3, 1}};

template <size_t N>
const RowFormat* findFormat(const RowFormat (&formats)[N], const wxString& name)
{
    for (const RowFormat& format : formats)
        if (name == format.name)
            return &format;
    return nullptr;
}
}

wxBEGIN_EVENT_TABLE(AIMValuesPanel, wxPanel)
    EVT_PAINT(AIMValuesPanel::OnPaint)
    EVT_LEFT_DOWN(AIMValuesPanel::OnLeftDown)
wxEND_EVENT_TABLE()

AIMValuesPanel::AIMValuesPanel(wxWindow* parent, wxWindowID id)
    : wxPanel(parent, id, wxDefaultPosition, wxSize(350, 500), wxTAB_TRAVERSAL | wxNO_BORDER)
{
    // wxBufferedPaintDC expects this style. The system then leaves the background alone, so
    // OnPaint has to fill the whole area itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // Starting values that fill the places of each row. The row strings stay empty until
    // formatPreview or updateTexts turns these into text.
    for (int p = 0; p < 2; ++p)
    {
        m_format[p][0] = m_format[p][1] = "No Dot";
        m_value[p][0] = 999;
        m_value[p][1] = 9999;
    }
    setColourScheme(1);
    for (auto& led : m_leds)
        led = std::make_unique<LedLamp>(3);
    Refresh(false);
}

// Defaulted here, where LedLamp is a complete type; the header only declares it, and unique_ptr
// could not delete it there.
AIMValuesPanel::~AIMValuesPanel() = default;

// Some schemes set one colour and keep the other, so the result depends on the scheme before.
// After 1 (red over green), 5 gives red over red, and 4 then brings the green back. A number not
// listed makes both red. No repaint is asked for here.
void AIMValuesPanel::setColourScheme(int scheme)
{
    switch (scheme)
    {
    case 1:
        m_topColour = kPreviewRed;
        m_bottomColour = kPreviewGreen;
        break;
    case 2:
        break;
    case 3:
        m_topColour = kPreviewRed;
        break;
    case 4:
    case 6:
        m_bottomColour = kPreviewGreen;
        break;
    case 5:
        m_bottomColour = kPreviewRed;
        break;
    default:
        m_topColour = kPreviewRed;
        m_bottomColour = kPreviewRed;
        break;
    }
}

void AIMValuesPanel::setSlots(int selectedSlot, int displayedSlot)
{
    const bool changed = selectedSlot != m_selectedSlot || displayedSlot != m_displayedSlot;
    m_selectedSlot = selectedSlot;
    m_displayedSlot = displayedSlot;
    if (changed)
        Refresh(false);
}

void AIMValuesPanel::setTopFormat(const wxString& format, bool displayed)
{
    m_format[previewOf(displayed)][0] = format;
}

void AIMValuesPanel::setBottomFormat(const wxString& format, bool displayed)
{
    m_format[previewOf(displayed)][1] = format;
}

void AIMValuesPanel::setTopValue(double value, bool displayed)
{
    m_value[previewOf(displayed)][0] = value;
}

void AIMValuesPanel::setBottomValue(double value, bool displayed)
{
    m_value[previewOf(displayed)][1] = value;
}

void AIMValuesPanel::setValues(double top, double bottom, bool displayed)
{
    m_value[previewOf(displayed)][0] = top;
    m_value[previewOf(displayed)][1] = bottom;
}

void AIMValuesPanel::setTopText(const wxString& text, bool displayed)
{
    m_text[previewOf(displayed)][0] = text;
    // This marker makes formatPreview choose the text; without it the last number would go on
    // showing. A later setTopValue replaces the marker and so takes the row back.
    m_value[previewOf(displayed)][0] = PREVIEW_NO_VALUE;
}

void AIMValuesPanel::setBottomText(const wxString& text, bool displayed)
{
    m_text[previewOf(displayed)][1] = text;
    m_value[previewOf(displayed)][1] = PREVIEW_NO_VALUE;
}

// The comparison is with the strings of the last paint, not of the previous call. If a value goes
// from 10 to 11 and back before a paint, the last call finds no difference.
void AIMValuesPanel::updateTexts()
{
    formatPreview(false);
    formatPreview(true);
    bool changed = false;
    for (int p = 0; p < 2; ++p)
        for (int r = 0; r < 2; ++r)
            changed = changed || m_rowString[p][r] != m_drawnString[p][r];
    if (changed)
        Refresh(false);
}

// A known format splits the value at the point, cuts both parts toward zero and joins them. With
// "XX.X", 12.375 becomes "12.3"; with "X.XX" it becomes "12.37", which the final cut to four
// characters also turns into "12.3".
wxString AIMValuesPanel::formatRow(bool bottomRow, const wxString& format, double value, const wxString& keep)
{
    const size_t kept = bottomRow ? 5 : 4;
    const RowFormat* row = bottomRow ? findFormat(kBottomFormats, format) : findFormat(kTopFormats, format);
    if (!row)
        return keep.Left(kept);
    // trunc rather than floor keeps both parts on the same side of zero: -1.5 splits into -1 and
    // -0.5, where floor would give -2 and 0.5.
    const double whole = std::trunc(value);
    const double fraction = value - whole;
    wxString text;
    if (row->fractionDigits == 0)
    {
        // As printf pads a negative number: the sign takes one of the places.
        if (whole < 0)
            text = "-" + zeroPadded(whole, row->integerDigits - 1);
        else
            text = zeroPadded(whole, row->integerDigits);
        return text.Left(row->integerDigits);
    }
    // One sign for the whole number, so -1.5 reads "-1.5" (and -0.5 keeps its sign too).
    if (value < 0)
        text = "-" + zeroPadded(whole, row->integerDigits - 1);
    else
        text = zeroPadded(whole, row->integerDigits);
    text << "." << fractionDigits(fraction, row->fractionDigits);
    return text.Left(kept);
}

// The row's own current string is passed as "keep", so an unknown format leaves the old text
// standing. Only m_rowString is filled; the repaint is up to the caller.
void AIMValuesPanel::formatPreview(bool displayed)
{
    const int p = previewOf(displayed);
    for (int r = 0; r < 2; ++r)
    {
        if (m_value[p][r] <= PREVIEW_NO_VALUE)
            m_rowString[p][r] = m_text[p][r];
        else
            m_rowString[p][r] = formatRow(r == 1, m_format[p][r], m_value[p][r], m_rowString[p][r]);
    }
}

// An index outside the name list is stored as it is and makes drawModeLabels leave that label out.
// So -1 hides a label of the selected face but means "no change" for the displayed one.
void AIMValuesPanel::setModeLabels(int selectedTop, int selectedBottom, int displayedTop, int displayedBottom)
{
    m_modeIndex[0][0] = selectedTop;
    m_modeIndex[0][1] = selectedBottom;
    if (displayedTop != -1)
        m_modeIndex[1][0] = displayedTop;
    if (displayedBottom != -1)
        m_modeIndex[1][1] = displayedBottom;
    Refresh(false);
}

void AIMValuesPanel::setLedState(unsigned index, int state)
{
    if (index >= LED_COUNT)
        return;
    m_ledStates[index] = state;
    Refresh(false);
}

// A short list changes just the first LEDs and the others keep their states; entries past
// LED_COUNT are ignored.
void AIMValuesPanel::setLedStates(const wxArrayInt& states)
{
    for (size_t i = 0; i < LED_COUNT && i < states.GetCount(); ++i)
        m_ledStates[i] = states[i];
    Refresh(false);
}

void AIMValuesPanel::drawArrow(wxAgg2* context, double x1, double y1, double x2, double y2, double headFraction,
                               double headAngle, bool filled)
{
    if (!context)
        return;
    context->drawLine(x1, y1, x2, y2);
    const double length = std::hypot(x2 - x1, y2 - y1);
    const double head = length * (headFraction < 0 ? 0.25 : headFraction);
    // The direction from the tip back along the shaft. The sides of the head leave the tip at this
    // direction minus and plus headAngle, so a 40-pixel arrow with the default quarter gets two
    // sides of 10 pixels.
    const double back = std::atan2(y2 - y1, x2 - x1) + kPreviewPi;
    const wxRealPoint left(x2 + head * std::cos(back - headAngle), y2 + head * std::sin(back - headAngle));
    const wxRealPoint right(x2 + head * std::cos(back + headAngle), y2 + head * std::sin(back + headAngle));
    if (filled)
    {
        RealPointArray triangle;
        triangle.Add(left);
        triangle.Add(right);
        triangle.Add(wxRealPoint(x2, y2));
        context->drawPoints(triangle, false);
        return;
    }
    context->drawLine(left.x, left.y, x2, y2);
    context->drawLine(right.x, right.y, x2, y2);
}

// The order matters: later shapes cover earlier ones, and pen and font settings carry over between
// steps. drawRows loads its own font, so the caption font is loaded after it.
void AIMValuesPanel::draw(wxAgg2& context)
{
    context.setBrush(wxAggWhiteBrush);

    context.setBrushColour(kPreviewGrey);
    context.setPenColour(kPreviewGrey);
    for (double y : kPreviewY)
        context.drawCircle(kPreviewXC, y, kPreviewRing);
    context.setBrushColour(kPreviewBlack);
    for (double y : kPreviewY)
        context.drawCircle(kPreviewXC, y, kPreviewFace);

    drawRows(context);

    // The slot selector buttons; only the lower one takes clicks.
    useKnobButtonFace(context);
    // Kept in members because OnLeftDown tests clicks against them. With these constants the
    // centre lies at (111.75, 404.5).
    m_buttonX = kPreviewXC;
    m_buttonY = kPreviewY[1] + 55;
    m_buttonRadius = 12;
    context.drawCircle(kPreviewXC, kPreviewY[0] + 55, m_buttonRadius);
    context.drawCircle(m_buttonX, m_buttonY, m_buttonRadius);

    context.setPen(wxAggWhitePen);
    context.setPenColour(kPreviewBlack);
    // Without this font the captions are skipped, but the arrows are still drawn.
    const bool texts = ProgramFonts::load(context, "arial.ttf", 14);
    if (texts)
    {
        context.drawTextGetRect(wxString::Format("Values of the selected slot (Slot %d)", m_selectedSlot), 10, 14, 0);
        context.drawTextGetRect(wxString::Format("Displayed on the Orbel (Slot %d)", m_displayedSlot), 15, 244, 0);
    }

    context.setPenColour(wxColour(255, 0, 0, 196));
    context.setPenWidth(5);
    drawArrow(&context, kPreviewXC + kPreviewRing, m_buttonY + 10, kPreviewXC + m_buttonRadius + 2, m_buttonY + 2, -1,
              kPreviewHeadAngle, false);
    if (texts)
    {
        context.setFontSize(13);
        context.drawTextGetRect("Slot selector\nbutton", kPreviewXC + kPreviewRing + 5, m_buttonY + 10, 0);
    }

    drawModeLabels(context, texts);

    context.setPenColour(kPreviewBlack);
    if (texts)
        context.drawTextGetRect(wxString::Format("If you press Burn,\nthe selected slot(%d) on the bottom\n"
                                                 "orbel display will be set to the default slot.",
                                                 m_displayedSlot),
                                15, 470, 0);

    drawLeds(context);
}

// The rows, in the display's own face.
void AIMValuesPanel::drawRows(wxAgg2& context)
{
    context.setPenColour(m_topColour);
    if (ProgramFonts::load(context, "LED.ttf", 68))
    {
        for (int p = 0; p < 2; ++p)
        {
            // The width depends on the current font size, so the smaller size of the bottom rows
            // has to be set before they are measured for centring.
            const double w = context.getTextExtent(m_rowString[p][0], 0, 0, 0).width;
            context.drawTextGetRect(m_rowString[p][0], kPreviewXC - w / 2, kPreviewY[p] - 23 + 12, 0);
        }
        context.setFontSize(54);
        context.setPenColour(m_bottomColour);
        for (int p = 0; p < 2; ++p)
        {
            const double w = context.getTextExtent(m_rowString[p][1], 0, 0, 0).width;
            context.drawTextGetRect(m_rowString[p][1], kPreviewXC - w / 2, kPreviewY[p] + 23 + 12, 0);
        }
    }
}

// The names of the rows' modes, each with an arrow to its row.
void AIMValuesPanel::drawModeLabels(wxAgg2& context, bool texts)
{
    context.setPenColour(kPreviewLabel);
    const struct
    {
        int p, r;
        double y;
    } labels[] = {{0, 0, 91}, {0, 1, 141}, {1, 0, 311}, {1, 1, 361}};
    for (const auto& label : labels)
    {
        const wxArrayString& names = label.r == 0 ? m_topModeNames : m_bottomModeNames;
        const int index = m_modeIndex[label.p][label.r];
        if (index < 0 || size_t(index) >= names.GetCount())
            continue;
        drawArrow(&context, kPreviewXC + kPreviewRing + 15, label.y, kPreviewXC + kPreviewRing / 2 + 20, label.y, 0.4,
                  kPreviewHeadAngle, false);
        if (texts)
            context.drawTextGetRect(names[index], kPreviewXC + kPreviewRing + 20, label.y + 5, 0);
    }
}

void AIMValuesPanel::drawLeds(wxAgg2& context)
{
    for (int i = 0; i < LED_COUNT; ++i)
    {
        double x = kPreviewXC - kPreviewRing / 2 + 13 * i;
        double y = 282;
        if (i == 0)
        {
            x = kPreviewXC - kPreviewRing / 2 - 15;
            y = 311;
        }
        else if (i == LED_COUNT - 1)
        {
            x = kPreviewXC + kPreviewRing / 2 + 10;
            y = 311;
        }
        m_leds[i]->setContext(&context);
        m_leds[i]->draw(m_ledStates[i], x, y);
        // The context lives only for this paint.
        m_leds[i]->setContext(nullptr);
    }
}

void AIMValuesPanel::OnPaint(wxPaintEvent&)
{
    wxBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.Clear();
    wxAgg2 context(this, wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    draw(context);
    context.blitTo(dc, 0, 0);
    // Recorded here rather than in draw, so that painting onto some other context does not count
    // as shown in the window.
    for (int p = 0; p < 2; ++p)
        for (int r = 0; r < 2; ++r)
            m_drawnString[p][r] = m_rowString[p][r];
}

void AIMValuesPanel::OnLeftDown(wxMouseEvent& event)
{
    // A click at (118, 412) is 6.25 and 7.5 pixels off the centre, about 9.8 in all, and counts.
    // One 11 pixels away does not, though it still lies on the drawn disc.
    const double dx = event.GetX() - m_buttonX;
    const double dy = event.GetY() - m_buttonY;
    if (std::sqrt(dx * dx + dy * dy) < kPreviewButtonHit)
        notifyObservers(wxString("button"));
}
