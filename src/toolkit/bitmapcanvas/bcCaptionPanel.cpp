/*
 * Draws a title bar into a bitmap and copies that bitmap to the screen at each paint. The
 * constructor links the panel to its parent, puts it in a new sizer and makes the first picture.
 * Later size, activation and title changes run render and then Refresh, so OnPaint itself never
 * composes anything. The mouse handlers share m_dragOffset, where wxDefaultPosition means that no
 * drag is under way.
 */
#include "toolkit/bitmapcanvas/bcCaptionPanel.h"

#include "toolkit/bitmapcanvas/bcThemeTables.h"
#include "foundation/common/DirHelper.h"
#include "toolkit/drawing/wxAgg2.h"
#include "toolkit/drawing/wxAggBlur.h"
#include "toolkit/drawing/wxAggBrush.h"
#include "toolkit/drawing/wxAggFont.h"
#include "toolkit/drawing/wxAggPen.h"
#include "toolkit/drawing/wxHSLColor.h"
#include "foundation/geometry/wxRealRect.h"
#include "foundation/platform/IdleEvents.h"

#include <wx/dcbuffer.h>
#include <wx/iconbndl.h>
#include <wx/settings.h>
#include <wx/sizer.h>

wxBEGIN_EVENT_TABLE(bcCaptionPanel, wxPanel)
    EVT_PAINT(bcCaptionPanel::OnPaint)
wxEND_EVENT_TABLE()

int bcCaptionPanel::systemCaptionHeight(const wxWindow* window)
{
    const int height = wxSystemSettings::GetMetric(wxSYS_CAPTION_Y, window);
    return height > 0 ? height : FALLBACK_CAPTION_HEIGHT;
}

bcCaptionPanel::bcCaptionPanel(wxWindow* parent, int captionHeight, int style)
{
    // The extra 5 pixels are the strip for the shadow: with the fallback height of 22 the panel is
    // 27 high and the bar 22. A height passed in must include that strip.
    m_captionHeight = captionHeight < 0 ? systemCaptionHeight(parent) + 5 : captionHeight;
    const int width = parent ? parent->GetClientSize().GetWidth() : -1;
    wxPanel::Create(parent, wxID_ANY, wxDefaultPosition, wxSize(width, m_captionHeight),
                    wxTAB_TRAVERSAL | wxNO_BORDER);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_topLevel = nullptr;
    m_style = style;
    m_frameWindow = parent;
    m_active = true;

    m_font = new wxAggFont();
    m_font->load(DirHelper::getDir(DirHelper::DIR_FONTS, true) + "arial.ttf", 12.0, 0.5, 0.0);

    // Title, activation and idle tracking need a parent that is itself a top-level window. Under
    // another parent the caption stays empty and the bar keeps its active colour.
    if (auto* topLevel = wxDynamicCast(parent, wxTopLevelWindow))
    {
        if (!topLevel->GetIcons().IsEmpty())
            m_icon = topLevel->GetIcons().GetIcon(wxDefaultSize);
        topLevel->Bind(wxEVT_ACTIVATE, &bcCaptionPanel::OnActivate, this);
        topLevel->Bind(wxEVT_IDLE, &bcCaptionPanel::OnIdle, this);
        IdleEvents::mark(topLevel);
        m_topLevel = topLevel;
        m_caption = topLevel->GetTitle();
    }
    Bind(wxEVT_SIZE, &bcCaptionPanel::OnSize, this);

    installSizer();
    render(true);

    m_dragOffset = wxDefaultPosition;
    Bind(wxEVT_LEFT_DOWN, &bcCaptionPanel::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &bcCaptionPanel::OnLeftUp, this);
    Bind(wxEVT_MOTION, &bcCaptionPanel::OnMotion, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &bcCaptionPanel::OnCaptureLost, this);
}

bcCaptionPanel::~bcCaptionPanel()
{
    // The top-level window is our parent and outlives us; its handlers must not reach us.
    if (m_topLevel)
    {
        m_topLevel->Unbind(wxEVT_ACTIVATE, &bcCaptionPanel::OnActivate, this);
        m_topLevel->Unbind(wxEVT_IDLE, &bcCaptionPanel::OnIdle, this);
    }
    // wxWidgets does not allow a window to be destroyed while it still holds the mouse capture.
    if (HasCapture())
        ReleaseMouse();
    delete m_captionBitmap;
    m_captionBitmap = nullptr;
    delete m_font;
    m_font = nullptr;
}

void bcCaptionPanel::installSizer()
{
    if (!m_frameWindow)
        return;
    // Proportion 0 keeps the bar's height fixed while wxEXPAND stretches it across the parent.
    // SetSizer deletes the parent's earlier sizer, so other children must be added to this new one
    // to be laid out.
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    wxSizerItem* item = sizer->Add(this, 0, wxEXPAND, 0);
    item->SetMinSize(wxSize(-1, m_captionHeight));
    SetMinSize(wxSize(-1, m_captionHeight));
    m_frameWindow->SetSizer(sizer, true);
}

void bcCaptionPanel::render(bool forceActive)
{
    const wxColour back = m_frameWindow ? m_frameWindow->GetBackgroundColour() : GetBackgroundColour();
    wxAgg2 context(static_cast<wxWindow*>(this), back);
    // Leaving here keeps the earlier bitmap, which OnPaint goes on showing.
    if (!context.isValid())
        return;

    // forceActive picks the colour for this one rendering and leaves m_active as it is.
    const wxColour base =
        forceActive || m_active ? getThemeColour(BC_THEME_LINK_COLOUR_2) : wxColour(150, 150, 150, 255);
    wxHSLColor hsl(base);
    hsl.AddLightness(-0.3);
    const wxColour dark = hsl.ToColour();

    context.getPen()->setStyle(wxAggPen::STYLE_TRANSPARENT);
    wxAggBrush* brush = context.getBrush();
    brush->setStyle(wxAggBrush::STYLE_GRADIENT);
    brush->setColour(base);
    brush->setColour2(dark);
    brush->setGradientAngle(90.0);

    // The 5 pixels under the bar keep the parent's colour and take the bar's shadow.
    context.setShadow(wxAggBlur(0.0, 2.0, 2.5, agg::rgba(0.0, 0.0, 0.0, 1.0)));
    context.drawRect(0.0, 0.0, context.getWidth(), m_captionHeight - 5);

    context.resetShadow();
    context.setExternalFont(m_font);
    const wxRealRect extent = context.getTextExtent(m_caption, 0.0, 0.0, 0.0);
    context.getPen()->setStyle(wxAggPen::STYLE_SOLID);

    const double x = m_captionHeight;
    // Centres the text in the bar without the shadow strip, cut to a whole pixel. A panel height
    // of 27 and a text height of 10 give 5 + 11 - 2 = 14.
    const double y = static_cast<int>(extent.height * 0.5 + (m_captionHeight - 5) * 0.5 - 2.0);
    // The black copy, one pixel up and to the left, must come first so that the white text covers
    // it.
    context.getPen()->setColour(wxColour(0, 0, 0, 255));
    context.drawTextGetRect(m_caption, x - 1.0, y - 1.0, 0.0);
    context.getPen()->setColour(wxColour(255, 255, 255, 255));
    context.drawTextGetRect(m_caption, x, y, 0.0);
    context.setExternalFont(nullptr);

    // The panel owns the bitmap it gets from the context, so the previous one is freed before the
    // pointer is replaced.
    delete m_captionBitmap;
    m_captionBitmap = context.getBitmap(wxDefaultRect);
}

void bcCaptionPanel::OnPaint(wxPaintEvent&)
{
    wxBufferedPaintDC dc(this);
    dc.Clear();
    if (m_captionBitmap && m_captionBitmap->IsOk())
        dc.DrawBitmap(*m_captionBitmap, 0, 0, false);
}

void bcCaptionPanel::OnSize(wxSizeEvent&)
{
    // The bar spans the context's width, so a new size needs a new picture before the repaint.
    render(false);
    Refresh(false);
}

// The activate and idle events belong to the top-level window: they go on to its own
// handlers (and to others bound before us) after we have looked at them.
void bcCaptionPanel::OnActivate(wxActivateEvent& event)
{
    m_active = event.GetActive();
    render(false);
    Refresh(false);
    event.Skip();
}

void bcCaptionPanel::OnIdle(wxIdleEvent& event)
{
    event.Skip();
    // The title is polled here, and the comparison keeps idle events from redrawing an unchanged
    // caption.
    if (!m_topLevel || m_topLevel->GetTitle() == m_caption)
        return;
    m_caption = m_topLevel->GetTitle();
    render(false);
    Refresh(false);
}

void bcCaptionPanel::OnLeftDown(wxMouseEvent& event)
{
    if (!m_frameWindow)
        return;
    // With the capture, motion and the button release still arrive when the pointer leaves the
    // bar.
    if (!HasCapture())
        CaptureMouse();
    // Keeps the distance from the parent's position to the pointer. With the parent at (100, 100)
    // and the pointer at (130, 110) it is (30, 10); moving the pointer to (150, 115) then puts the
    // parent at (120, 105).
    m_dragOffset = ClientToScreen(event.GetPosition()) - m_frameWindow->GetPosition();
}

void bcCaptionPanel::OnMotion(wxMouseEvent& event)
{
    if (m_dragOffset == wxDefaultPosition || !m_frameWindow || !event.Dragging() || !event.LeftIsDown())
        return;
    const wxPoint target = ClientToScreen(event.GetPosition()) - m_dragOffset;
    m_frameWindow->SetSize(target.x, target.y, -1, -1, wxSIZE_USE_EXISTING);
}

void bcCaptionPanel::OnLeftUp(wxMouseEvent&)
{
    if (m_dragOffset == wxDefaultPosition)
        return;
    if (HasCapture())
        ReleaseMouse();
    m_dragOffset = wxDefaultPosition;
}

void bcCaptionPanel::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    // The capture is already gone here, so only the drag state is reset and ReleaseMouse must not
    // be called.
    m_dragOffset = wxDefaultPosition;
}
