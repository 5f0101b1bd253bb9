/*
 * Keeps a drawn bar the size of its panel and sets it from any thread. Both notify overloads end
 * in SetValue, which queues itself on the GUI thread when it is called from another one. The flag
 * m_alive, shared with those queued calls, is cleared in the destructor.
 */
#include "tools/logtools/ProgressBarObserverWidget.h"

#include "toolkit/bitmapcanvas/bcProgressBar.h"
#include "toolkit/bitmapcanvas/bcThemeTables.h"

#include <wx/app.h>
#include <wx/thread.h>

ProgressBarObserverWidget::ProgressBarObserverWidget(wxWindow* parent, wxWindowID id, const wxPoint& position,
                                                     const wxSize& size, long style, const wxValidator& validator,
                                                     const wxString& name)
    : bcParentPanel(parent, id, position, size, style, name),
      m_bar(nullptr),
      m_alive(std::make_shared<std::atomic<bool>>(true))
{
    SetValidator(validator);
    // The program sets the theme up at start; a window made without it would draw with no
    // colours at all.
    const auto theme = bcThemeTables().find(bcCurrentThemeId());
    if (theme == bcThemeTables().end() || theme->second.count(BC_THEME_FACE_COLOUR) == 0)
        setDefaultTheme(-1);
    const wxSize client = GetClientSize();
    // A panel not laid out yet may have no client width; the requested size serves until OnSize
    // brings a real one.
    m_bar = new bcProgressBar(this, -1, wxPoint(0, 0), client.IsFullySpecified() && client.x > 0 ? client : size,
                              BCPB_SHOW_VALUE);
    m_bar->setPropertyString(bcProgressBar::PROP_FORMAT, "%.0f%%");
    m_bar->refresh(true);
    Bind(wxEVT_SIZE, &ProgressBarObserverWidget::OnSize, this);
}

ProgressBarObserverWidget::~ProgressBarObserverWidget()
{
    m_alive->store(false);
}

void ProgressBarObserverWidget::notify(int percent)
{
    SetValue(percent);
}

void ProgressBarObserverWidget::notify(int value, int total)
{
    if (total <= 0)
        return;
    // 50 of 200 gives 25. The factor 100.0 makes this a floating-point division, so 1 of 3 gives
    // 33.3 and not 33.
    SetValue(100.0 * value / total);
}

void ProgressBarObserverWidget::SetValue(double percent, bool refresh)
{
    if (!wxThread::IsMain())
    {
        if (wxTheApp == nullptr)
            return;
        std::shared_ptr<std::atomic<bool>> alive = m_alive;
        wxTheApp->CallAfter([this, alive, percent, refresh] {
            if (alive->load())
                SetValue(percent, refresh);
        });
        return;
    }
    // A value outside the bar's range is dropped, not clamped, so the bar keeps what it showed.
    if (percent < m_bar->getMinimum() || percent > m_bar->getMaximum())
        return;
    if (refresh)
        m_bar->setValue(percent);
    else
        m_bar->setPropertyDouble(bcProgressBar::PROP_VALUE, percent);
}

double ProgressBarObserverWidget::GetValue() const
{
    return m_bar->getValue();
}

void ProgressBarObserverWidget::OnSize(wxSizeEvent& event)
{
    const wxSize client = GetClientSize();
    // An empty area, as while the window is being laid out, leaves the bar at its last size.
    if (client.x > 0 && client.y > 0)
        m_bar->setSize(client);
    event.Skip();
}
