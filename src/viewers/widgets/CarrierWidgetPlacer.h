#pragma once

class GaugeCarrierBaseDesc;
class wxWindow;

// Puts a newly made widget into its carrier: a carrier of one widget gives the widget (and the
// button row under it, when there is one) its whole window; otherwise the widget just gets its
// recorded size.
class CarrierWidgetPlacer
{
public:
    static void place(GaugeCarrierBaseDesc& carrier, wxWindow* widget, wxWindow* panel, int width, int height);

    CarrierWidgetPlacer() = delete;
};
