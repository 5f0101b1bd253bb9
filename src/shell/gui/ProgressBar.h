#pragma once

#include <wx/control.h>
#include <wx/string.h>

class wxDC;
class wxPaintEvent;

// An owner-drawn progress bar: a filled part for the value between the range's ends, and the
// value as text in a printf format of the caller's choice. Small changes can be held back, so
// a bar fed many close values repaints only when the move can be seen.
class ProgressBar : public wxControl
{
public:
    // Draws the value text centred in the bar.
    static constexpr long FLAG_CENTRE_TEXT = 0x20;

    ProgressBar(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0, const wxValidator& validator = wxDefaultValidator,
                const wxString& name = "ProgressBar");

    // printf format for the value, e.g. "%.1f"; an empty format draws no text.
    void setTitle(const wxString& format);
    void setFlags(long flags);
    // A range whose minimum is not below its maximum is refused and the old one kept.
    void setRange(double minimum, double maximum, double minimumStep);
    // Values outside the range are ignored. With skipSmallChanges, a value closer than the
    // minimum step to the one shown is not taken, unless it is one of the range's ends.
    void SetValue(double value, bool skipSmallChanges);

    double getValue() const { return m_value; }
    double getMinimum() const { return m_minimum; }
    double getMaximum() const { return m_maximum; }
    long getFlags() const { return m_flags; }
    // The text drawn for the value shown.
    wxString getText() const;
    // Draws the bar as it is painted, over an area of the given size.
    void draw(wxDC& dc, const wxSize& size) const;

protected:
    wxSize DoGetBestSize() const override;

private:
    void OnPaint(wxPaintEvent& event);

    wxString m_format;
    long m_flags = 0;
    double m_minimum = 0;
    double m_maximum = 100;
    double m_step = 0;
    double m_value = 0;
};
