/*
 * Shows one live number as text with a title and a unit, drawn into an off-screen bitmap that a
 * paint merely copies. SetValue passes a new number to takeText, and only a changed text leads on
 * to updateWidget, which renders and asks for a repaint. Off screen, just the number and a stale
 * flag are kept, and OnPaint catches up. Size and theme changes render again whether or not the
 * text changed.
 */
#include "viewers/gauges/QuorTextWidget.h"

#include "viewers/gauges/FramedShape.h"

#include "toolkit/drawing/WidgetThemeTable.h"

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/font.h>
#include <wx/gdicmn.h>

#include <algorithm>

wxBEGIN_EVENT_TABLE(QuorTextWidget, QuorWidgetBase)
    EVT_PAINT(QuorTextWidget::OnPaint)
wxEND_EVENT_TABLE()

QuorTextWidget::QuorTextWidget(wxWindow* parent, wxWindowID id, GaugeGroupManagerIF* groupManager,
                               GaugeDescManager* descManager, GaugeProperties& properties)
    : QuorWidgetBase(parent, id, groupManager, descManager, properties)
{
    // wxAutoBufferedPaintDC in OnPaint requires this style.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_aspectRatio = 10.0 / 3.0;
    Bind(wxEVT_SIZE, &QuorTextWidget::OnSize, this);
    SetWindowStyleFlag(wxBORDER_SUNKEN);
}

QuorTextWidget::~QuorTextWidget()
{
    delete m_rendered;
}

// The smaller of two limits wins: 200 by 60 gives min(19, 20) = 19. A width of 10 gives 0, and
// renderText then draws no text.
int QuorTextWidget::pointSizeFor(int width, int height)
{
    return std::min(static_cast<int>(width * 0.1 - 1), height / 3);
}

void QuorTextWidget::renderText()
{
    delete m_rendered;
    // Cleared at once, because the early return below would otherwise leave a dangling pointer for
    // OnPaint and the destructor.
    m_rendered = nullptr;
    int width = 0;
    int height = 0;
    GetClientSize(&width, &height);
    if (width <= 0 || height <= 0)
        return;
    auto* bitmap = new wxBitmap(width, height);
    wxMemoryDC dc(*bitmap);
    const WidgetThemeTable* theme = m_theme != nullptr ? m_theme : &builtInTheme();
    dc.SetBackground(wxBrush(theme->m_faceBackground, wxBRUSHSTYLE_SOLID));
    dc.Clear();

    m_pointSize = pointSizeFor(width, height);
    ++m_renderCount;
    // Too small a widget for any text: the background alone.
    if (m_pointSize > 0)
    {
        wxFont font = dc.GetFont().IsOk() ? dc.GetFont() : *wxNORMAL_FONT;
        font.SetPointSize(m_pointSize);
        dc.SetFont(font);
        const wxString unit = m_gd != nullptr ? m_gd->getUnit() : wxString();
        const wxSize unitExtent = unit.empty() ? wxSize(0, 0) : dc.GetTextExtent(unit);
        const wxSize valueExtent = dc.GetTextExtent(m_valueText);
        dc.SetTextForeground(theme->m_textTitle);
        dc.DrawText(getTitle(), 1, 1);
        dc.SetTextForeground(theme->m_textValue);
        // Right-aligned, with a pixel between value and unit: at width 200, a value 40 wide and a
        // unit 20 wide start at 138 and 179.
        dc.DrawText(m_valueText, width - valueExtent.GetWidth() - unitExtent.GetWidth() - 2,
                    height - valueExtent.GetHeight() - 1);
        if (!unit.empty())
        {
            dc.SetTextForeground(theme->m_textSuffix);
            dc.DrawText(unit, width - unitExtent.GetWidth() - 1, height - unitExtent.GetHeight() - 1);
        }
    }
    // The bitmap must leave the memory DC before another DC draws it.
    dc.SelectObject(wxNullBitmap);
    m_rendered = bitmap;
}

void QuorTextWidget::SetValue(double value)
{
    m_value = value;
    // Printing is most of a text widget's work per frame: a hidden one prints at its next paint.
    if (!IsShownOnScreen())
    {
        m_textStale = true;
        return;
    }
    if (takeText())
        updateWidget();
}

bool QuorTextWidget::takeText()
{
    m_textStale = false;
    if (m_valueValid && m_gd != nullptr)
    {
        const wxString& text = m_printed.format(*m_gd, m_value);
        // A new number that prints the same as the last one ends here, so it costs neither a
        // rendering nor a repaint.
        if (text == m_valueText)
            return false;
        m_valueText = text;
        return true;
    }
    if (m_valueText == wxS("N/A"))
        return false;
    m_valueText = wxS("N/A");
    return true;
}

void QuorTextWidget::updateWidget()
{
    // The sunken border comes back on every layout, but a border the owner switched off
    // ("showBorder" false) stays off.
    if ((GetWindowStyleFlag() & wxBORDER_MASK) != wxBORDER_NONE)
        SetWindowStyleFlag(wxBORDER_SUNKEN);
    renderText();
    Refresh(false);
}

void QuorTextWidget::OnPaint(wxPaintEvent& /*event*/)
{
    wxAutoBufferedPaintDC dc(this);
    // Calls renderText rather than updateWidget, whose Refresh would ask for another paint from
    // inside this one.
    if (m_textStale && takeText())
        renderText();
    if (m_rendered != nullptr && m_rendered->IsOk())
        dc.DrawBitmap(*m_rendered, 0, 0, false);
    drawBackground(dc);
}

void QuorTextWidget::OnSize(wxSizeEvent& event)
{
    updateWidget();
    event.Skip();
}

void QuorTextWidget::applyTheme(const WidgetThemeTable* theme)
{
    // Only the pointer is kept, so the table has to outlive its use here; null selects the
    // built-in theme in renderText.
    m_theme = theme;
    updateWidget();
}

wxRegion QuorTextWidget::GetShape()
{
    return framedShape(GetSize());
}

wxRegion QuorTextWidget::GetBorderRegion()
{
    return wxRegion();
}
