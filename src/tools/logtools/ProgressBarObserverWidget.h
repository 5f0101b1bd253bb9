#pragma once

#include "toolkit/bitmapcanvas/bcParentPanel.h"
#include "foundation/common/ObserverBase.h"

#include <wx/validate.h>

#include <atomic>
#include <memory>

class bcProgressBar;
class wxSizeEvent;

// A drawn progress bar that workers can tell their progress: a percentage, or a value out of
// a total. Told on another thread, the value reaches the bar on the GUI thread, through the
// application's queue, so it keeps its place among the other notices handed over that way.
class ProgressBarObserverWidget : public bcParentPanel, public ObserverBase
{
public:
    ProgressBarObserverWidget(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
                              const wxSize& size = wxDefaultSize, long style = 0,
                              const wxValidator& validator = wxDefaultValidator,
                              const wxString& name = "ProgressBarObserverWidget");
    ~ProgressBarObserverWidget() override;

    using ObserverBase::notify;
    void notify(int percent) override;
    // A total of 0 or less leaves the bar as it is.
    void notify(int value, int total) override;

    // Percent; a change below the bar's smallest step is dropped.
    void SetValue(double percent, bool refresh = true);
    double GetValue() const;
    bcProgressBar* getBar() const { return m_bar; }

private:
    void OnSize(wxSizeEvent& event);

    bcProgressBar* m_bar;
    // Cleared at destruction: values still queued for a bar that is gone are dropped.
    std::shared_ptr<std::atomic<bool>> m_alive;
};
