#pragma once

#include "widgets/QuorWidgetBase.h"
#include "widgets/wxHotKeyManager.h"

#include <memory>
#include <vector>

class LogHistoryBase;

// The GPS route over the log history (gauge type 12).
// So far a plain frame that keeps its value; the drawing comes with the gauges.
class GPSRouteGauge : public QuorWidgetBase
{
public:
    GPSRouteGauge(wxWindow* parent, wxWindowID id, GaugeGroupManagerIF* groupManager, GaugeDescManager* descManager,
                  GaugeProperties& properties, LogHistoryBase* history);
    ~GPSRouteGauge() override;

    void SetValue(double value) override;
    void updateWidget() override;
    void refreshView() override {}
    wxRegion GetShape() override;
    wxRegion GetBorderRegion() override { return wxRegion(); }

    LogHistoryBase* getLogHistory() const { return m_history; }
    // The keys the gauge has until a hot-key profile of its own is loaded.
    static std::vector<wxHotKeyManager::Binding> defaultHotKeys();
    // The command the key event runs; "" for a key bound to none.
    wxString commandOf(const wxKeyEvent& event) const;

private:
    void OnKeyDown(wxKeyEvent& event);

    LogHistoryBase* m_history;
    std::unique_ptr<wxHotKeyManager> m_hotKeys;
};
