#pragma once

#include "widgets/QuorWidgetBase.h"

class LogHistoryBase;

// The graph of several values over the log history (gauge type 7).
// So far a plain frame that keeps its value; the drawing comes with the gauges.
class MultiValueGraph : public QuorWidgetBase
{
public:
    MultiValueGraph(wxWindow* parent, wxWindowID id, GaugeGroupManagerIF* groupManager, GaugeDescManager* descManager,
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
