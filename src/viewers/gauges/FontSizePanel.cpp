/*
 * Builds a frame of labelled sliders from a table of sizes and writes each change back to that
 * table. The constructor makes one slider per table entry and records its control id with the
 * entry's key. A scroll event is turned back into a key through that map, and the size goes into
 * the table before the widget is told to redraw. The frame owns neither widget nor table, so
 * detach has to be called before either goes away while the frame can still receive events.
 */
#include "viewers/gauges/FontSizePanel.h"

#include "viewers/widgets/QuorWidgetBase.h"

#include <wx/button.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/variant.h>

FontSizePanel::FontSizePanel(QuorWidgetBase* widget, FontSizeTable* sizes, int defaultSize)
    : wxFrame(widget, wxID_ANY, wxS("Set font sizes"), wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE)
    , m_widget(widget)
    , m_sizes(sizes)
    , m_defaultSize(defaultSize)
{
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    ClearBackground();

    auto* rows = new wxFlexGridSizer(2);
    rows->AddGrowableCol(1);
    if (m_sizes != nullptr)
    {
        for (auto& entry : *m_sizes)
        {
            // The default stands when the entry has no "value" or a null one.
            long size = defaultSize;
            const auto value = entry.second.find(wxS("value"));
            if (value != entry.second.end() && !value->second.IsNull())
                value->second.Convert(&size);
            const auto title = entry.second.find(wxS("title"));
            const wxString label =
                title == entry.second.end() || title->second.IsNull() ? wxString() : title->second.MakeString();
            rows->Add(new wxStaticText(this, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
            // NewControlId hands out negative ids, so a slider cannot collide with ID_CLOSE and
            // ID_RESET, which are 1 and 2.
            const int id = wxWindow::NewControlId();
            auto* slider = new wxSlider(this, id, static_cast<int>(size), kMinSize, kMaxSize, wxDefaultPosition,
                                        wxSize(300, -1), wxSL_HORIZONTAL | wxSL_AUTOTICKS | wxSL_LABELS);
            // Scroll events are command events and travel up to the parent, so the frame can bind
            // them by the slider's id. Thumb tracking is included, which makes the size follow
            // during a drag and not only on release.
            for (const wxEventTypeTag<wxScrollEvent>& type : {wxEVT_SCROLL_TOP, wxEVT_SCROLL_BOTTOM, wxEVT_SCROLL_LINEUP,
                                           wxEVT_SCROLL_LINEDOWN, wxEVT_SCROLL_PAGEUP, wxEVT_SCROLL_PAGEDOWN,
                                           wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLL_THUMBRELEASE})
                Bind(type, &FontSizePanel::OnSlider, this, id);
            m_sliderNames[id] = entry.first;
            rows->Add(slider, 0, wxEXPAND | wxALL, 5);
        }
    }

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, ID_RESET, wxS("Reset to default")), 0, wxALL, 5);
    buttons->Add(new wxButton(this, ID_CLOSE, wxS("Close")), 0, wxALL, 5);
    Bind(wxEVT_BUTTON, &FontSizePanel::OnButton, this, ID_RESET);
    Bind(wxEVT_BUTTON, &FontSizePanel::OnButton, this, ID_CLOSE);

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(rows, 1, wxEXPAND | wxALL, 5);
    column->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    SetSizer(column);
    column->SetSizeHints(this);
    // Centred last, because SetSizeHints has just changed the frame's size to fit its content.
    CentreOnParent(wxBOTH);
}

void FontSizePanel::detach()
{
    m_widget = nullptr;
    m_sizes = nullptr;
}

wxSlider* FontSizePanel::getSlider(const wxString& key) const
{
    for (const auto& entry : m_sliderNames)
    {
        if (entry.second == key)
            return wxDynamicCast(FindWindow(entry.first), wxSlider);
    }
    return nullptr;
}

// Changes existing entries only: an unknown key adds nothing and does not notify the widget. The
// slider is not moved, and the size is stored as given, since kMinSize and kMaxSize bound only the
// slider.
void FontSizePanel::setSize(const wxString& key, int size)
{
    if (m_sizes == nullptr)
        return;
    const auto found = m_sizes->find(key);
    if (found == m_sizes->end())
        return;
    found->second[wxS("value")] = wxVariant(static_cast<long>(size));
    if (m_widget != nullptr)
        m_widget->descriptorChanged();
}

void FontSizePanel::resetToDefault()
{
    for (const auto& entry : m_sliderNames)
    {
        auto* slider = wxDynamicCast(FindWindow(entry.first), wxSlider);
        if (slider == nullptr)
            continue;
        // SetValue sends no scroll event, so OnSlider does not run here. The table is therefore
        // written below, and the widget is notified once after the loop.
        slider->SetValue(m_defaultSize);
        if (m_sizes == nullptr)
            continue;
        const auto found = m_sizes->find(entry.second);
        if (found != m_sizes->end())
            found->second[wxS("value")] = wxVariant(static_cast<long>(m_defaultSize));
    }
    if (m_widget != nullptr)
        m_widget->descriptorChanged();
}

void FontSizePanel::OnSlider(wxScrollEvent& event)
{
    const auto found = m_sliderNames.find(event.GetId());
    if (found == m_sliderNames.end())
        return;
    setSize(found->second, event.GetPosition());
}

void FontSizePanel::OnButton(wxCommandEvent& event)
{
    if (event.GetId() == ID_CLOSE)
        Close(false);
    else if (event.GetId() == ID_RESET)
        resetToDefault();
}
