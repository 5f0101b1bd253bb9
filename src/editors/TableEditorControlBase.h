#pragma once

#include "editors/FocusParentSinkerClientIF.h"
#include "editors/TableEditorIF.h"

#include <wx/control.h>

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

protected:
    // For dynamic creation: no window yet.
    TableEditorControlBase() = default;

    // Each limit beside its partner.
    double m_minValue = 0.0, m_maxValue = 0.0;
    double m_rowAxisMin = 0.0, m_rowAxisMax = 0.0;
    double m_colAxisMin = 0.0, m_colAxisMax = 0.0;
};
