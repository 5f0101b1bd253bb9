/*
 * Shows a connector picture with coloured discs at its pins, built up in layers. The canvas is a
 * scratch surface for one drawing step, the overlay bitmap collects the outlines and discs, and
 * render puts the picture and the pin numbers over them. setPinColour changes the overlay and
 * remembers the colour; OnPaint just copies the finished layers to the screen. createPins has to
 * run before any pin is painted, since it makes the overlay and the centres.
 */
#include "tuning/ecusetup/EconosealPanel.h"

#include "foundation/common/DirHelper.h"
#include "toolkit/drawing/wxAgg.h"

#include <wx/brush.h>
#include <wx/dc.h>
#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/font.h>
#include <wx/image.h>
#include <wx/settings.h>

namespace
{
wxImage loadPicture(int pinCount)
{
    const wxString path = DirHelper::getDir(DirHelper::DIR_GRAPHICS, true) + wxString::Format("econoseal%i.png", pinCount);
    wxImage image;
    if (wxFileExists(path))
        image.LoadFile(path, wxBITMAP_TYPE_PNG);
    return image;
}

wxSize sizeOf(const wxImage& image)
{
    // A missing or unreadable picture counts as 0 by 0, which gives the panel no size of its own.
    return image.IsOk() ? image.GetSize() : wxSize(0, 0);
}

wxColour faceColour()
{
    return wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
}
}

wxBEGIN_EVENT_TABLE(EconosealPanel, wxPanel)
    EVT_PAINT(EconosealPanel::OnPaint)
wxEND_EVENT_TABLE()

EconosealPanel::EconosealPanel(wxWindow* parent, int pinCount, int rows, wxWindowID id, const wxPoint& position)
    : m_pinCount(pinCount), m_rows(rows < 1 ? 1 : rows)
{
    const wxImage image = loadPicture(pinCount);
    const wxSize size = sizeOf(image);
    // The window is created here rather than in the base constructor, because its size comes from
    // the picture, which has to be loaded first.
    Create(parent, id, position, size, wxTAB_TRAVERSAL | wxNO_BORDER);
    SetMinSize(size);
    // render fills the whole client area itself, so the system need not erase the background
    // first, which would flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_picture = std::make_unique<wxBitmap>();
    if (image.IsOk())
        *m_picture = wxBitmap(image);
    m_canvas = std::make_unique<wxAgg>(size.GetWidth(), size.GetHeight());
    createPins();
}

EconosealPanel::~EconosealPanel() = default;

// Places the pins in staggered rows and draws their outlines: 36 pins in 3 rows make 12 per row,
// 28 apart. Odd rows start half a pitch further right, so pin 13, the first of the second row,
// sits at (42, 48).
void EconosealPanel::createPins()
{
    m_pinRadius = 10.0;
    m_pitch = 28.0;
    const int perRow = m_pinCount > 0 ? m_pinCount / m_rows : 0;
    m_canvas->clear(wxColour(0, 0, 0, 0));
    m_canvas->setPenColour(wxColour(0, 0, 0, 255));
    double y = 28.0;
    for (int row = 0; row < m_rows; ++row)
    {
        double x = row % 2 == 0 ? m_pitch : 1.5 * m_pitch;
        for (int i = 0; i < perRow; ++i)
        {
            m_pinCentres.Add(wxRealPoint(x, y));
            m_canvas->outlineCircle(x, y, m_pinRadius, 1.1);
            x += m_pitch;
        }
        y += 2 * m_pinRadius;
    }
    // The overlay takes ownership of the bitmap from the canvas and is kept from here on, while
    // the canvas is cleared and reused.
    m_overlay.reset(m_canvas->getBitmap());
}

void EconosealPanel::setPinColour(int pin, const wxColour& colour, bool refresh)
{
    if (pin < 1 || pin > int(m_pinCentres.GetCount()))
        return;
    m_pinColours[pin] = colour;
    if (!m_overlay->IsOk())
        return;
    {
        wxMemoryDC dc(*m_overlay);
        // The canvas is wiped first so that just this pin's disc is copied; discs painted earlier
        // are already in the overlay.
        m_canvas->clear(wxColour(0, 0, 0, 0));
        m_canvas->setBrushColour(colour);
        const wxRealPoint& centre = m_pinCentres[size_t(pin - 1)];
        // Half a pixel less than the outline's radius, so the disc does not cover the whole ring.
        m_canvas->fillCircle(centre.x, centre.y, m_pinRadius - 0.5);
        m_canvas->blitTo(dc);
        dc.SelectObject(wxNullBitmap);
    }
    if (refresh)
        repaint();
}

void EconosealPanel::clearPin(int pin)
{
    // Clearing paints the disc in the face colour instead of removing it, and getPinColour then
    // reports that colour.
    setPinColour(pin, faceColour(), true);
}

wxColour EconosealPanel::getPinColour(int pin) const
{
    const auto it = m_pinColours.find(pin);
    return it == m_pinColours.end() ? faceColour() : it->second;
}

void EconosealPanel::resetPins()
{
    const int count = int(m_pinCentres.GetCount());
    // Refreshing is put off until the loop ends, so a reset costs one repaint instead of one per
    // pin.
    for (int pin = 1; pin <= count; ++pin)
        setPinColour(pin, faceColour(), false);
    repaint();
}

void EconosealPanel::showPinNumbers(bool show)
{
    m_showNumbers = show;
    repaint();
}

void EconosealPanel::repaint()
{
    ++m_repaints;
    Refresh(false);
}

void EconosealPanel::render(wxDC& dc)
{
    const wxSize size = GetClientSize();
    dc.SetBrush(wxBrush(faceColour(), wxBRUSHSTYLE_SOLID));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(0, 0, size.GetWidth(), size.GetHeight());
    if (m_overlay->IsOk())
        dc.DrawBitmap(*m_overlay, 0, 0, true);
    // Drawn after the overlay, so the pin colours show through where the picture is transparent.
    if (m_picture->IsOk())
        dc.DrawBitmap(*m_picture, 0, 0, true);
    if (!m_showNumbers)
        return;
    wxFont font = dc.GetFont().IsOk() ? dc.GetFont() : *wxNORMAL_FONT;
    font.SetPointSize(9);
    dc.SetFont(font);
    dc.SetTextForeground(*wxBLACK);
    for (size_t i = 0; i < m_pinCentres.GetCount(); ++i)
    {
        const wxString text = wxString::Format("%i", int(i + 1));
        const wxSize extent = dc.GetTextExtent(text);
        const wxRealPoint& centre = m_pinCentres[i];
        // The text is centred on the pin by moving it back half its width and half its height.
        dc.DrawText(text, int(centre.x - extent.GetWidth() / 2.0), int(centre.y - extent.GetHeight() / 2.0));
    }
}

void EconosealPanel::OnPaint(wxPaintEvent& /*event*/)
{
    wxBufferedPaintDC dc(this);
    render(dc);
}
