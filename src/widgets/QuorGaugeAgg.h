#pragma once

#include "widgets/QuorWidgetBase.h"

// The round pointer gauge (gauge type 0).
// So far a plain frame that keeps its value; the drawing comes with the gauges.
class QuorGaugeAgg : public QuorWidgetBase
{
public:
    QuorGaugeAgg(wxWindow* parent, wxWindowID id, GaugeGroupManagerIF* groupManager, GaugeDescManager* descManager,
                 GaugeProperties& properties);

    void SetValue(double value) override;
    void updateWidget() override;
    void refreshView() override {}
    wxRegion GetShape() override;
    wxRegion GetBorderRegion() override { return wxRegion(); }
};
