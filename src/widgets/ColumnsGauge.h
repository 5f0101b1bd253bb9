#pragma once

#include "widgets/QuorWidgetBase.h"

// The columns gauge (gauge type 13).
// So far a plain frame that keeps its value; the drawing comes with the gauges.
class ColumnsGauge : public QuorWidgetBase
{
public:
    ColumnsGauge(wxWindow* parent, wxWindowID id, GaugeGroupManagerIF* groupManager, GaugeDescManager* descManager,
                 GaugeProperties& properties);

    void SetValue(double value) override;
    void updateWidget() override;
    void refreshView() override {}
    wxRegion GetShape() override;
    wxRegion GetBorderRegion() override { return wxRegion(); }
};
