#pragma once

#include <wx/arrstr.h>
#include <wx/panel.h>

class wxCheckBox;
class wxComboBox;

// Which injector output and which ignition output drive each cylinder; the ignition outputs
// come from the output-channel database, single or in pairs.
class PhysicalOrderPanel : public wxPanel
{
public:
    static constexpr int kRows = 8;

    explicit PhysicalOrderPanel(wxWindow* parent);

    void setCylinderCount(int n);
    bool validate();
    void fillIgnitionOutputs();

    // The labels of the ignition outputs, single or paired, in the database's order.
    static wxArrayString ignitionOutputLabels(bool dual);

    int getCylinderCount() const { return m_cylinderCount; }
    wxComboBox* getInjectorCombo(int row) const { return m_injectorCombos[row]; }
    wxComboBox* getIgnitionCombo(int row) const { return m_ignitionCombos[row]; }
    wxCheckBox* getDualCheckBox() const { return m_dualCheckBox; }

    void OnDualClicked(wxCommandEvent& event);

private:
    void OnSwitchButton(wxCommandEvent& event);

    wxComboBox* m_injectorCombos[kRows];
    wxComboBox* m_ignitionCombos[kRows];
    int m_cylinderCount = 0;
    wxCheckBox* m_dualCheckBox;
};
