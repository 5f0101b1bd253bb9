#pragma once

#include <wx/scrolwin.h>

// The scrolled area of a gauge page. A gauge that takes the keyboard is not scrolled into view
// unless the user moved the keyboard there with Tab: a click, or a gauge that takes the focus
// by itself, leaves the page where the user put it.
class GaugePageArea : public wxScrolledWindow
{
public:
    explicit GaugePageArea(wxWindow* parent);

protected:
    bool ShouldScrollToChildOnFocus(wxWindow* child) override;

private:
    void OnCharHook(wxKeyEvent& event);

    // Set from a Tab press until the toolkit has moved the focus for it.
    bool m_tabbing = false;
};
