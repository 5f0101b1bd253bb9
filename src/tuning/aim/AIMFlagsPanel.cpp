/*
 * Draws a strip of two captioned boxes and a help hint from integer flags held in a map. setFlag
 * stores a value and asks for a repaint; OnPaint then has draw read the flags afresh, so no drawn
 * state is kept. The caption functions depend on their argument alone, and demoCaption shares
 * digitMask with draw so that text and colours agree.
 */
#include "tuning/aim/AIMFlagsPanel.h"

#include "toolkit/drawing/ProgramFonts.h"
#include "toolkit/drawing/wxAgg2.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>

namespace
{
const wxColour kFlagsBlack(0, 0, 0, 255);
const wxColour kFlagsGreen(0, 160, 0, 255);
const wxColour kFlagsGrey(130, 130, 130, 255);
const wxColour kFlagsWhite(255, 255, 255, 255);
const wxColour kFlagsAmber(255, 201, 14, 255);

// Bit 7 belongs to the LEDs, which the strip does not show.
int digitMask(int displayMask)
{
    // 255 gives 127 and 128 gives 0. Larger masks are not cut to seven bits: 300 gives 172.
    return displayMask > 127 ? displayMask - 128 : displayMask;
}
}

wxBEGIN_EVENT_TABLE(AIMFlagsPanel, wxPanel)
    EVT_PAINT(AIMFlagsPanel::OnPaint)
wxEND_EVENT_TABLE()

AIMFlagsPanel::AIMFlagsPanel(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxSize(-1, 25), wxTAB_TRAVERSAL | wxNO_BORDER)
{
    // Leaves the whole background to OnPaint, which buffered painting relies on to avoid flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_flags[AIM_FLAG_VERSION] = 0;
    // Until the owner sets a flag, the strip reads version off and demo mode off.
    m_flags[AIM_FLAG_DISPLAY_MASK] = 255;
    Refresh(false);
}

AIMFlagsPanel::~AIMFlagsPanel() = default;

void AIMFlagsPanel::setFlag(int id, int value)
{
    m_flags[id] = value;
    Refresh(false);
}

int AIMFlagsPanel::getFlag(int id) const
{
    // Looks up without inserting; an id that was never set reads as 0.
    const auto found = m_flags.find(id);
    return found == m_flags.end() ? 0 : found->second;
}

wxString AIMFlagsPanel::versionCaption(int versionFlag)
{
    return wxString("AIM Version ") + (versionFlag == 1 ? "ON" : "OFF");
}

wxString AIMFlagsPanel::demoCaption(int displayMask)
{
    const int m = digitMask(displayMask);
    if (m == 127)
        return "Demo mode OFF";
    if (m == 0)
        return "Demo mode ON (all outputs forced)";
    wxString caption = "Demo mode ON (forcing segments: ";
    // Mask 250 becomes 122, where bits 0 and 2 are clear, so the caption ends in "segments: 0,2)".
    for (int k = 0; k < 7; ++k)
        if ((m & (1 << k)) == 0)
            caption << k << ",";
    // A mask outside 0..255 may force none of the seven digits.
    if (caption.EndsWith(","))
        caption.RemoveLast();
    return caption + ")";
}

void AIMFlagsPanel::draw(wxAgg2& context) const
{
    context.setBrush(wxAggWhiteBrush);
    // Without the font the boxes are still drawn, the second one just 10 wide, and the texts are
    // left out.
    const bool fonts = ProgramFonts::load(context, "arial.ttf", 12);

    const bool versionOn = getFlag(AIM_FLAG_VERSION) == 1;
    context.setPenColour(kFlagsGrey);
    context.setBrushColour(versionOn ? kFlagsGreen : kFlagsBlack);
    context.drawRect(5, 5, 115, 20);
    context.setPenColour(kFlagsWhite);
    if (fonts)
        context.drawTextGetRect(versionCaption(getFlag(AIM_FLAG_VERSION)), 10, 18, 0);

    const int m = digitMask(getFlag(AIM_FLAG_DISPLAY_MASK));
    const wxString caption = demoCaption(getFlag(AIM_FLAG_DISPLAY_MASK));
    const wxColour captionColour = m == 127 || m == 0 ? kFlagsWhite : kFlagsBlack;
    // The box grows with its caption: 10 extra leaves 5 on each side of the text, and the help
    // hint starts 15 past the box's right edge.
    const double w = fonts ? context.getTextExtent(caption, 0, 0, 0).width : 0.0;
    context.setPenColour(kFlagsGrey);
    context.setBrushColour(m == 127 ? kFlagsBlack : kFlagsAmber);
    context.drawRect(125, 5, w + 10, 20);
    context.setPenColour(captionColour);
    if (fonts)
    {
        context.drawTextGetRect(caption, 130, 18, 0);
        context.setPenColour(kFlagsBlack);
        context.drawTextGetRect("Press F1 for show/hide the help", w + 150, 18, 0);
    }
}

void AIMFlagsPanel::OnPaint(wxPaintEvent&)
{
    wxBufferedPaintDC dc(this);
    wxAgg2 context(this, wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    draw(context);
    context.blitTo(dc, 0, 0);
}
