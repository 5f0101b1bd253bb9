#pragma once

#include "widgets/QuorWidgetBase.h"

class LogHistoryBase;

// The GPS route over the log history (gauge type 12).
// So far a plain frame that keeps its value; the drawing comes with the gauges.
class GPSRouteGauge : public QuorWidgetBase
{
public:
    GPSRouteGauge(wxWindow* parent, wxWindowID id, GaugeGroupManagerIF* groupManager, GaugeDescManager* descManager,
                  GaugeProperties& properties, LogHistoryBase* history);

    void SetValue(double value) override;
    void updateWidget() override;
    void refreshView() override {}
    wxRegion GetShape() override;
    wxRegion GetBorderRegion() override { return wxRegion(); }

    LogHistoryBase* getLogHistory() const { return m_history; }

private:
    LogHistoryBase* m_history;
};
