#include "viewers/widgets/GaugePageArea.h"

GaugePageArea::GaugePageArea(wxWindow* parent)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL | wxHSCROLL | wxWANTS_CHARS)
{
    // The press reaches the area before the toolkit moves the focus for it.
    Bind(wxEVT_CHAR_HOOK, &GaugePageArea::OnCharHook, this);
}

void GaugePageArea::OnCharHook(wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_TAB && !m_tabbing)
    {
        m_tabbing = true;
        // The focus moves within the dispatch of this press; the call runs after it.
        CallAfter([this] { m_tabbing = false; });
    }
    event.Skip();
}

bool GaugePageArea::ShouldScrollToChildOnFocus(wxWindow* /*child*/)
{
    return m_tabbing;
}
