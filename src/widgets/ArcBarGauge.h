#pragma once

#include "widgets/QuorWidgetBase.h"

// The arc bar gauge (gauge type 5).
// So far a plain frame that keeps its value; the drawing comes with the gauges.
class ArcBarGauge : public QuorWidgetBase
{
public:
    ArcBarGauge(wxWindow* parent, wxWindowID id, GaugeGroupManagerIF* groupManager, GaugeDescManager* descManager,
                GaugeProperties& properties);

    void SetValue(double value) override;
    void updateWidget() override;
    void refreshView() override {}
    wxRegion GetShape() override;
    wxRegion GetBorderRegion() override { return wxRegion(); }
};
