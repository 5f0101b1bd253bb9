/*
 * Shows a speech bubble in a window trimmed to the bubble's outline. The constructor sets the
 * renderer's look once, setText only stores the text and asks for a repaint, and a paint renders a
 * fresh bitmap, draws it and derives the window shape from that same bitmap. Picture and shape
 * therefore change together, and the old shape stays until a paint has run.
 */
#include "toolkit/bitmapcanvas/AggToolTipFrame.h"

#include "toolkit/bitmapcanvas/AggToolTip.h"

#include <wx/dcbuffer.h>
#include <wx/image.h>

wxBEGIN_EVENT_TABLE(AggToolTipFrame, wxFrame)
    EVT_PAINT(AggToolTipFrame::OnPaint)
    EVT_SET_FOCUS(AggToolTipFrame::OnSetFocus)
wxEND_EVENT_TABLE()

AggToolTipFrame::AggToolTipFrame(wxWindow* parent, const wxPoint& position, const wxSize& size)
    : wxFrame(parent, -1, wxEmptyString, position, size,
              wxBORDER_NONE | wxFRAME_SHAPED | wxFRAME_FLOAT_ON_PARENT | wxFRAME_NO_TASKBAR, wxFrameNameStr),
      m_tooltip(new AggToolTip())
{
    // With this style wx does not erase the background itself, so the buffered paint covers it in
    // one go.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    AggToolTip::PropertyTable table;
    table[10] = wxVariant(0L);
    table[6] = wxVariant(0L);
    table[15] = wxVariant(0L);
    table[13] = wxVariant(0.0);
    table[3] = wxVariant(8.0);
    table[14] = wxVariant(3.5);
    table[7] << wxColour(255, 255, 255, 255);
    table[8] = wxVariant(1.0);
    table[9] << wxColour(10, 10, 10, 255);
    table[2] << wxColour(10, 10, 10, 255);
    m_tooltip->setProperties(table);
    m_tooltip->m_currentProfile = "currvalue";
    m_tooltip->resetProfile("currvalue");
    table[8] = wxVariant(1.5);
    table[7] << wxColour(255, 255, 255, 255);
    m_tooltip->setProperties(table);
}

AggToolTipFrame::~AggToolTipFrame()
{
    delete m_tooltip;
}

void AggToolTipFrame::setText(const wxString& text)
{
    m_text = text;
    Refresh(false);
}

wxRegion AggToolTipFrame::shapeOf(const wxBitmap& bitmap)
{
    wxImage image = bitmap.ConvertToImage();
    const int w = image.GetWidth();
    const int h = image.GetHeight();
    // The mask is white where a pixel stays and black where the region is cut: alpha 1 gives 255
    // and is kept, alpha 0 gives 0 and is dropped. Without an alpha channel the whole rectangle is
    // kept.
    wxImage mono(w, h);
    const bool hasAlpha = image.HasAlpha();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const bool inside = hasAlpha ? image.GetAlpha(x, y) > 0 : true;
            const unsigned char v = inside ? 255 : 0;
            mono.SetRGB(x, y, v, v, v);
        }
    return wxRegion(wxBitmap(mono), *wxBLACK, 0);
}

void AggToolTipFrame::OnPaint(wxPaintEvent&)
{
    wxBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    m_tooltip->setProperty(AggToolTip::TEXT, wxVariant(m_text));
    wxBitmap* bitmap = m_tooltip->renderBitmap(wxNullVariant, 0);
    // With no bitmap the window keeps its cleared background and its previous shape.
    if (!bitmap)
        return;
    dc.DrawBitmap(*bitmap, 0, 0, true);
    const wxRegion shape = shapeOf(*bitmap);
    delete bitmap;
    m_shape = shape;
    SetShape(shape);
}

void AggToolTipFrame::OnSetFocus(wxFocusEvent& event)
{
    // The tip never keeps the keyboard.
    if (wxWindow* previous = event.GetWindow())
        previous->SetFocus();
}
