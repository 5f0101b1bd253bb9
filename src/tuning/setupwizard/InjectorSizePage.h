#pragma once

#include "tuning/setupwizard/ECUSetupWizardPageBase.h"

#include <wx/event.h>
#include <wx/string.h>

#include <vector>

class Symbol;
class wxComboBox;
class wxMouseEvent;
class wxStaticText;
class wxTextCtrl;

// Calculates the required fuel from the engine's displacement, cylinders, injector flow and
// fuel, and writes cylinders, injector size and required fuel into the configuration.
class InjectorSizePage : public ECUSetupWizardPageBase
{
public:
    static constexpr int kIndex = 1;
    // What the configuration can hold of req_fuel; the wizard sends nothing outside it.
    static constexpr double kMaxReqFuel = 25.5;

    // The counts offered where the firmware names none of its own.
    static constexpr int kPlainCountMax = 16;

    // A cylinder count the list offers and the value the firmware's field stores for it.
    struct CylinderChoice
    {
        wxString label;
        int count;
        int stored;
    };

    InjectorSizePage(wxWizard* parent, STDataMgrFacade* dataMgr);

    // The counts the firmware's nCylinders names, each stored as its place among the names;
    // without names 1 to kPlainCountMax, stored as count - 1.
    static std::vector<CylinderChoice> cylinderChoices(const Symbol* symbol);

    bool validatePage() override;
    void sendData() override;
    void burnData() override;
    void loadFromConfig() override;
    void applyParameters() override {}

    void calculate();
    void resetResult();
    // False, with nothing written, when the result cannot be stored or no symbol takes it.
    bool writeToConfig();
    void postDone();

    static double requiredFuel(long displacement, int cylinders, long flow, bool e85);

    int getCylinders() const { return m_cylinders; }
    double getReqFuel() const { return m_reqFuel; }
    bool isCalculated() const { return m_calculated; }
    wxComboBox* getCylindersCombo() const { return m_cylindersCombo; }
    wxTextCtrl* getDisplacementText() const { return m_displacementText; }
    wxTextCtrl* getInjectorFlowText() const { return m_injectorFlowText; }
    wxComboBox* getFuelTypeCombo() const { return m_fuelTypeCombo; }
    wxStaticText* getCurrentReqFuelLabel() const { return m_currentReqFuelLabel; }
    wxStaticText* getResultLabel() const { return m_resultLabel; }

private:
    bool isResultInRange() const;
    const CylinderChoice* chosenCylinders() const;
    bool isOnline() const;
    // A written value for the user, as the working image or the ECU's mirror holds it.
    wxString describe(const Symbol& symbol, bool asTheEcuHoldsIt) const;
    wxString writtenValues() const;
    // After an online write: false when the link refused a value. sent names the values on
    // the ECU; whenever one is not, the user hears which and why.
    bool reachedTheEcu(bool burning, wxString& sent);

    void OnValueChanged(wxCommandEvent& event);
    void OnHelpLinkClick(wxMouseEvent& event);
    void OnHelpLinkHover(wxMouseEvent& event);

    wxComboBox* m_cylindersCombo;
    wxTextCtrl* m_displacementText;
    wxTextCtrl* m_injectorFlowText;
    wxComboBox* m_fuelTypeCombo;
    int m_cylinders = 0;
    wxStaticText* m_currentReqFuelLabel;
    wxStaticText* m_resultLabel;
    double m_reqFuel = -1.0;
    bool m_calculated = false;
    // Beside the entries of m_cylindersCombo, in its order.
    std::vector<CylinderChoice> m_cylinderChoices;
    // The symbols the last write set, in the order written.
    std::vector<const Symbol*> m_written;
};
