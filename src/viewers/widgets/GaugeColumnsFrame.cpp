/*
 * Lays out a floating frame as a grid whose first column stacks panels and whose further columns
 * each take one gauge. The constructor fixes the column count, and addCarriedGauge then fills the
 * grid from left to right, wrapping each gauge in a carrier panel of its own.
 */
#include "viewers/widgets/GaugeColumnsFrame.h"

#include "foundation/common/QuorContext.h"
#include "viewers/widgets/GaugeCarrierPanel.h"
#include "viewers/widgets/GaugeProperties.h"
#include "viewers/widgets/QuorControlBase.h"

#include <wx/sizer.h>

GaugeColumnsFrame::GaugeColumnsFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                                     int gaugeColumns, long style)
    : wxFrame(parent, id, title, position, wxDefaultSize, style | wxFRAME_FLOAT_ON_PARENT)
{
    // With gaugeColumns 2 the grid has 3 columns. Zero rows lets the row count follow the items,
    // so a third gauge would wrap into a second row, which does not grow.
    auto* grid = new wxFlexGridSizer(0, gaugeColumns + 1, 0, 0);
    grid->AddGrowableCol(0);
    grid->AddGrowableRow(0);
    SetSizer(grid);
    m_panelColumn = new wxBoxSizer(wxVERTICAL);
    grid->Add(m_panelColumn, 0, wxEXPAND, 0);
}

QuorControlBase* GaugeColumnsFrame::addCarriedGauge(GaugeProperties& properties)
{
    auto* carrier = new GaugeCarrierPanel(this, QuorContext::getInstance(), wxID_ANY, "Text");
    carrier->setGroupStored(true);
    carrier->setShowWidgets(true);
    // Overrides the true that the panel's constructor sets, before the gauge is built.
    carrier->setCarrierOptionA(false);
    QuorControlBase* widget = carrier->AddGauge(properties);
    if (widget == nullptr)
    {
        // An empty carrier would only hide in the frame.
        carrier->Destroy();
        return nullptr;
    }
    // The carrier joins the sizer only once it has a gauge, so a failed build uses up no column.
    GetSizer()->Add(carrier, 1, wxEXPAND, 0);
    return widget;
}
