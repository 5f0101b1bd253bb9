#pragma once

#include <wx/panel.h>

class wxComboBox;

// Which cylinder fires at each position, and which comes first after sync.
class FiringOrderPanel : public wxPanel
{
public:
    static constexpr int kRows = 8;

    explicit FiringOrderPanel(wxWindow* parent);

    // Refills the lists for n cylinders: every choice made before is dropped.
    void setCylinderCount(int n);
    // Shows what is wrong in a box and returns false at the first fault.
    bool validate();

    int getCylinderCount() const { return m_cylinderCount; }
    wxComboBox* getOrderCombo(int row) const { return m_orderCombos[row]; }
    wxComboBox* getFirstCylinderCombo() const { return m_firstCylinderCombo; }

private:
    void OnSwitchButton(wxCommandEvent& event);

    wxComboBox* m_orderCombos[kRows];
    wxComboBox* m_firstCylinderCombo;
    int m_cylinderCount = 0;
};
