/*
 * Lays out a colour preview beside four labelled sliders and binds their scroll events to one
 * handler. The handler ignores which slider moved: it reads all four and hands the preview a
 * complete colour.
 */
#include "toolkit/drawing/wxAggColorTestFrame.h"

#include "toolkit/drawing/ColorWindow.h"

#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <utility>

wxAggColorTestFrame::wxAggColorTestFrame(wxWindow* parent)
    : wxFrame(parent, wxID_ANY, "agg color test frame")
{
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    ClearBackground();
    // The ids need only lie within 0 to 3, the range bound below; their order does not matter, as
    // the handler reads the sliders through the members.
    m_redSlider = new wxSlider(this, 0, 128, 0, 255);
    m_greenSlider = new wxSlider(this, 2, 128, 0, 255);
    m_blueSlider = new wxSlider(this, 1, 128, 0, 255);
    m_alphaSlider = new wxSlider(this, 3, 128, 0, 255);
    m_colorWindow = new ColorWindow(this);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // Proportion 1 gives the preview all the extra width when the frame grows; the slider column
    // keeps its own.
    row->Add(m_colorWindow, 1, wxEXPAND | wxALL, 5);
    auto* column = new wxBoxSizer(wxVERTICAL);
    const std::pair<const char*, wxSlider*> sliders[] = {
        {"Red:", m_redSlider}, {"Green:", m_greenSlider}, {"Blue:", m_blueSlider}, {"Alpha:", m_alphaSlider}};
    for (const auto& [label, slider] : sliders)
    {
        column->Add(new wxStaticText(this, wxID_ANY, label), 0, wxALL, 5);
        column->Add(slider, 0, wxALL, 5);
    }
    row->Add(column, 0, wxALL, 5);
    SetSizer(row);
    row->Fit(this);
    // Also makes the fitted size the minimum, so the sliders cannot be cut off.
    row->SetSizeHints(this);

    const wxEventTypeTag<wxScrollEvent> kinds[] = {
        wxEVT_SCROLL_TOP,      wxEVT_SCROLL_BOTTOM,     wxEVT_SCROLL_LINEUP,
        wxEVT_SCROLL_LINEDOWN, wxEVT_SCROLL_PAGEUP,     wxEVT_SCROLL_PAGEDOWN,
        wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLL_THUMBRELEASE, wxEVT_SCROLL_CHANGED};
    for (int id = 0; id <= 3; ++id)
        for (const auto& kind : kinds)
            Bind(kind, &wxAggColorTestFrame::OnSliderScroll, this, id);
}

void wxAggColorTestFrame::OnSliderScroll(wxScrollEvent&)
{
    // The sliders run from 0 to 255, so the cast loses nothing.
    auto byte = [](const wxSlider* s) { return static_cast<unsigned char>(s->GetValue()); };
    m_colorWindow->setColour(
        wxColour(byte(m_redSlider), byte(m_greenSlider), byte(m_blueSlider), byte(m_alphaSlider)));
}
