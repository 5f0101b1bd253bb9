#pragma once

#include <wx/bitmap.h>
#include <wx/event.h>
#include <wx/frame.h>
#include <wx/region.h>

class AggToolTip;

// A borderless frame cut to the shape of the bubble it shows.
class AggToolTipFrame : public wxFrame
{
public:
    AggToolTipFrame(wxWindow* parent, const wxPoint& position, const wxSize& size);
    ~AggToolTipFrame() override;

    void setText(const wxString& text);
    AggToolTip* getToolTip() const { return m_tooltip; }
    // The drawn pixels, by alpha: near-black text and borders stay inside.
    static wxRegion shapeOf(const wxBitmap& bitmap);
    // The shape the last paint gave the window.
    const wxRegion& getShape() const { return m_shape; }

    void OnPaint(wxPaintEvent& event);
    void OnSetFocus(wxFocusEvent& event);

private:
    AggToolTip* m_tooltip = nullptr;
    wxString m_text;
    wxRegion m_shape;

    wxDECLARE_EVENT_TABLE();
};
