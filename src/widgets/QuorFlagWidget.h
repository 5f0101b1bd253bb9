#pragma once

#include "widgets/QuorWidgetBase.h"

class SymbolNameSaverBase;

// The flag lamp (gauge type 4): on while its flag symbol is set.
// So far a plain frame that keeps its value; the drawing comes with the gauges.
class QuorFlagWidget : public QuorWidgetBase
{
public:
    QuorFlagWidget(wxWindow* parent, wxWindowID id, GaugeGroupManagerIF* groupManager, GaugeDescManager* descManager,
                   GaugeProperties& properties);

    void SetValue(double value) override;
    void updateWidget() override;
    void refreshView() override {}
    wxRegion GetShape() override;
    wxRegion GetBorderRegion() override { return wxRegion(); }

    // Told of a newly chosen flag symbol, with the gauge id; not owned.
    void setSymbolNameSaver(SymbolNameSaverBase* saver) { m_symbolNameSaver = saver; }
    SymbolNameSaverBase* getSymbolNameSaver() const { return m_symbolNameSaver; }

private:
    SymbolNameSaverBase* m_symbolNameSaver = nullptr;
};
