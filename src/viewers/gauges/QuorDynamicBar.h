#pragma once

#include "viewers/widgets/QuorWidgetBase.h"

class wxPaintEvent;

// A live widget with the whole widget interface that shows nothing and ignores its values;
// no gauge type creates it.
class QuorDynamicBar : public QuorWidgetBase
{
public:
    QuorDynamicBar(wxWindow* parent, wxWindowID id, GaugeGroupManagerIF* groupManager, GaugeDescManager* descManager,
                   GaugeProperties& properties);
    ~QuorDynamicBar() override = default;

    void applyTheme(const WidgetThemeTable* /*theme*/) override {}
    void updateWidget() override {}
    void refreshView() override {}
    void SetValue(double /*value*/) override {}
    wxRegion GetShape() override;
    wxRegion GetBorderRegion() override { return wxRegion(); }

    void OnPaint(wxPaintEvent& event);

private:
    wxDECLARE_EVENT_TABLE();
};
