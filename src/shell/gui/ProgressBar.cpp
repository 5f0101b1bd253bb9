/*
 * Paints a value as a filled share of the control's width, with formatted text on top. The setters
 * check and store their input and ask for a repaint, and draw later works from the stored state
 * alone. They keep the value inside the range and the range wider than zero, which draw relies on.
 */
#include "shell/gui/ProgressBar.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>

#include <cmath>

ProgressBar::ProgressBar(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size, long style,
                         const wxValidator& validator, const wxString& name)
    : wxControl(parent, id, position, size, style, validator, name)
{
    // wxAutoBufferedPaintDC requires this style; it also stops a separate background erase that
    // would flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &ProgressBar::OnPaint, this);
}

void ProgressBar::setTitle(const wxString& format)
{
    m_format = format;
    Refresh();
}

void ProgressBar::setFlags(long flags)
{
    m_flags = flags;
    Refresh();
}

void ProgressBar::setRange(double minimum, double maximum, double minimumStep)
{
    // Keeps the divisor in draw from becoming zero.
    if (!(minimum < maximum) || !std::isfinite(minimum) || !std::isfinite(maximum))
        return;
    m_minimum = minimum;
    m_maximum = maximum;
    m_step = std::isfinite(minimumStep) && minimumStep > 0 ? minimumStep : 0;
    // A value the new range does not hold falls back to the minimum, so the filled share stays
    // between 0 and 1.
    if (m_value < m_minimum || m_value > m_maximum)
        m_value = m_minimum;
    Refresh();
}

void ProgressBar::SetValue(double value, bool skipSmallChanges)
{
    if (!std::isfinite(value) || value < m_minimum || value > m_maximum)
        return;
    // With a step of 0.5 and 40 shown, 40.3 is dropped and 40.5 is taken. The comparison is with
    // the value last taken, so slow drift still shows once it adds up to the step.
    if (skipSmallChanges && std::fabs(value - m_value) < m_step && value != m_minimum && value != m_maximum)
        return;
    m_value = value;
    Refresh();
}

wxString ProgressBar::getText() const
{
    // The value is passed as a double, so the format needs a floating-point conversion.
    return m_format.empty() ? wxString() : wxString::Format(m_format, m_value);
}

wxSize ProgressBar::DoGetBestSize() const
{
    return FromDIP(wxSize(100, 20));
}

void ProgressBar::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    draw(dc, GetClientSize());
}

void ProgressBar::draw(wxDC& dc, const wxSize& size) const
{
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)));
    dc.Clear();
    // In a range of 0 to 200, the value 50 gives 0.25, which fills 75 of 300 pixels.
    const double part = (m_value - m_minimum) / (m_maximum - m_minimum);
    const int filled = static_cast<int>(std::lround(part * size.x));
    if (filled > 0)
    {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT)));
        dc.DrawRectangle(0, 0, filled, size.y);
    }
    const wxString text = getText();
    if (text.empty())
        return;
    dc.SetFont(GetFont());
    dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
    const wxSize extent = dc.GetTextExtent(text);
    const int x = (m_flags & FLAG_CENTRE_TEXT) ? (size.x - extent.x) / 2 : 2;
    dc.DrawText(text, x, (size.y - extent.y) / 2);
}
