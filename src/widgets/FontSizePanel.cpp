/*
 * Builds one slider per entry of a widget's font size table and writes each slider move straight
 * back into that table, then redraws the widget. The frame owns neither the widget nor the table,
 * so detach() must run before either goes; after it, moves and resets change nothing outside the
 * frame. The sliders are found by the entry's key.
 */
#include "widgets/FontSizePanel.h"

#include "widgets/QuorWidgetBase.h"

#include <wx/button.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/variant.h>

FontSizePanel::FontSizePanel(QuorWidgetBase* widget, FontSizeTable* sizes, int defaultSize)
    : wxFrame(widget, wxID_ANY, wxS("Set font sizes"))
    , m_widget(widget)
    , m_sizes(sizes)
    , m_defaultSize(defaultSize)
{
    auto* panel = new wxPanel(this);
    auto* rows = new wxFlexGridSizer(2, wxSize(6, 4));
    rows->AddGrowableCol(1);
    if (m_sizes != nullptr)
    {
        for (auto& entry : *m_sizes)
        {
            // The default stays in place when the entry has no value, or one that does not convert
            // to a number.
            long size = defaultSize;
            if (!entry.second[wxS("value")].IsNull())
                entry.second[wxS("value")].Convert(&size);
            // An entry without a title is labelled with its key.
            const wxString title =
                entry.second[wxS("title")].IsNull() ? entry.first : entry.second[wxS("title")].GetString();
            rows->Add(new wxStaticText(panel, wxID_ANY, title), 0, wxALIGN_CENTER_VERTICAL);
            auto* slider = new wxSlider(panel, wxID_ANY, static_cast<int>(size), 4, 72, wxDefaultPosition,
                                        wxSize(200, -1), wxSL_HORIZONTAL | wxSL_LABELS);
            slider->Bind(wxEVT_SLIDER, &FontSizePanel::OnSlider, this);
            // The map only points at the slider; the panel, as its parent, deletes it.
            m_sliders[entry.first] = slider;
            rows->Add(slider, 1, wxEXPAND);
        }
    }
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* reset = new wxButton(panel, wxID_ANY, wxS("Reset to default"));
    auto* close = new wxButton(panel, wxID_ANY, wxS("Close"));
    reset->Bind(wxEVT_BUTTON, &FontSizePanel::OnReset, this);
    close->Bind(wxEVT_BUTTON, &FontSizePanel::OnClose, this);
    buttons->Add(reset, 0, wxRIGHT, 6);
    buttons->Add(close);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(rows, 1, wxEXPAND | wxALL, 8);
    column->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 8);
    panel->SetSizer(column);
    column->SetSizeHints(this);
}

void FontSizePanel::detach()
{
    m_widget = nullptr;
    m_sizes = nullptr;
}

wxSlider* FontSizePanel::getSlider(const wxString& key) const
{
    const auto found = m_sliders.find(key);
    return found == m_sliders.end() ? nullptr : found->second;
}

// Changes the table but does not move the slider, and ignores an unknown key. The slider's limits
// of 4 and 72 are not applied here.
void FontSizePanel::setSize(const wxString& key, int size)
{
    if (m_sizes == nullptr)
        return;
    const auto found = m_sizes->find(key);
    if (found == m_sizes->end())
        return;
    found->second[wxS("value")] = wxVariant(static_cast<long>(size));
    if (m_widget != nullptr)
        m_widget->RedrawWidget();
}

void FontSizePanel::resetToDefault()
{
    for (auto& entry : m_sliders)
    {
        // SetValue() sends no slider event, so OnSlider() does not run and the table has to be
        // written here too. The widget is then redrawn once, after all entries.
        entry.second->SetValue(m_defaultSize);
        if (m_sizes != nullptr)
        {
            const auto found = m_sizes->find(entry.first);
            if (found != m_sizes->end())
                found->second[wxS("value")] = wxVariant(static_cast<long>(m_defaultSize));
        }
    }
    if (m_widget != nullptr)
        m_widget->RedrawWidget();
}

void FontSizePanel::OnSlider(wxCommandEvent& event)
{
    for (const auto& entry : m_sliders)
    {
        if (entry.second == event.GetEventObject())
        {
            setSize(entry.first, entry.second->GetValue());
            return;
        }
    }
}

void FontSizePanel::OnReset(wxCommandEvent& /*event*/)
{
    resetToDefault();
}

void FontSizePanel::OnClose(wxCommandEvent& /*event*/)
{
    Close(true);
}
