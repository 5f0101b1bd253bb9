#pragma once

#include "tuning/tables/FocusParentSinkerClientIF.h"
#include "tuning/tables/TableEditorIF.h"

#include <wx/control.h>

class FocusParentSinkerBase;
class SelectableWidgetBase;
class wxDC;

// The window base of the table editor controls, which the table editor window holds whichever
// control it shows.
class TableEditorControlBase : public wxControl, public TableEditorIF, public FocusParentSinkerClientIF
{
public:
    TableEditorControlBase(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);

    // The value and axis limits, kept as they are given; the controls read them where they
    // clamp or scale.
    double getMinValue() override { return m_minValue; }
    double getMaxValue() override { return m_maxValue; }
    void setColAxisMin(double value) override { m_colAxisMin = value; }
    double getColAxisMin() override { return m_colAxisMin; }
    void setColAxisMax(double value) override { m_colAxisMax = value; }
    double getColAxisMax() override { return m_colAxisMax; }
    void setRowAxisMin(double value) override { m_rowAxisMin = value; }
    double getRowAxisMin() override { return m_rowAxisMin; }
    void setRowAxisMax(double value) override { m_rowAxisMax = value; }
    double getRowAxisMax() override { return m_rowAxisMax; }

    void setFocusParentSink(FocusParentSinkerBase* sink) override { m_focusSink = sink; }

protected:
    // For dynamic creation: no window yet.
    TableEditorControlBase() = default;

    // The carrier's selection part when the parent is a panel that has one.
    SelectableWidgetBase* getSelectableParent() const;
    // The selection frame follows the control's new size.
    void reshapeSelection();
    // The carrier's selection frame over what the control drew, while it is selected.
    void drawSelectionShape(wxDC& dc, bool useMask);
    // The hosting panel colours its title by the control's focus.
    void OnSetFocus(wxFocusEvent& event);
    void OnKillFocus(wxFocusEvent& event);

    FocusParentSinkerBase* m_focusSink = nullptr;

    // Each limit beside its partner.
    double m_minValue = 0.0, m_maxValue = 0.0;
    double m_rowAxisMin = 0.0, m_rowAxisMax = 0.0;
    double m_colAxisMin = 0.0, m_colAxisMax = 0.0;
};
