#pragma once

#include "foundation/config/SymbolTable.h"

#include <wx/bitmap.h>
#include <wx/panel.h>

#include <cstdint>
#include <map>

class STDataMgrBase;
class Symbol;
class TriggerGearPanel;
class wxButton;
class wxComboBox;
class wxCommandEvent;
class wxFlexGridSizer;
class wxFocusEvent;
class wxScrollEvent;
class wxSlider;
class wxStaticBitmap;
class wxStaticText;
class wxTextCtrl;
class wxSizer;
class wxWindow;

// The ECU's primary trigger settings beside the picture of the wheel, with the values they
// imply and the recommended reference tooth table. It reads the configuration and never
// writes it: a host that wants the edits stored listens to the "CONTROL_CHG" and
// "REF_TOOTH_TABLE" notifications and reads the panel's state back.
//
// Hosts that name these operations otherwise call them as follows:
//   loadFromModel -> loadFromConfig, applyControls -> updateControls,
//   computeCalculatedValues -> recalculate, postControlChanged -> notifyControlChanged,
//   OnApplyReferenceTable -> OnApply.
class TriggerSettingsPanel : public wxPanel
{
public:
    enum
    {
        ID_TDC_SLIDER = 8888,
        ID_FIRST_TOOTH_SLIDER = 8889,
        ID_APPLY_REF_TABLE = 8890
    };
    static const char* const kControlChanged;
    static const char* const kRefToothTable;

    // Without a data manager, or without the trigger settings in the configuration, only the
    // title and a note that there is no configuration are shown.
    TriggerSettingsPanel(wxWindow* parent, STDataMgrBase* dataMgr, const SymbolTable& symbols,
                         wxEvtHandler* listener);

    // False without a data manager or when a setting the panel needs is not in the symbols.
    bool loadFromConfig();
    // The values read into the controls; the wheel and the calculated values stay.
    void updateControls();
    // The controls' values into the wheel, checked quietly, repainted and recalculated.
    void updateGear();
    void recalculate();
    // Symbol name to message: each named row is marked and its icon tells the message.
    void showValidation(const std::map<wxString, wxString>& results);
    // A validation message as one plain text: no markup, single blanks, no trailing breaks.
    static wxString cleanMessage(const wxString& message);

    bool isSettingsBuilt() const { return m_settingsBuilt; }
    int getCylinders() const { return m_cylinders; }
    int getTriggerType() const { return m_triggerType; }
    int getMissingType() const { return m_missingType; }
    int getSpecialType() const { return m_specialType; }
    double getTdcAfterTrigger() const { return m_tdcAfterTrigger; }
    int getTeeth() const { return m_teeth; }
    int getFirstTriggerTooth() const { return m_firstTriggerTooth; }
    bool isCamDisplay() const { return m_camDisplay; }
    // The code of the special trigger type chosen; the one read while the text names none.
    int getSpecialTriggerCode() const;
    const std::map<wxString, int>& getSpecialCodes() const { return m_specialCodes; }

    TriggerGearPanel* getGear() const { return m_gear; }
    wxComboBox* getCylindersCombo() const { return m_cylindersCombo; }
    wxComboBox* getTriggerTypeCombo() const { return m_triggerTypeCombo; }
    wxComboBox* getMissingTypeCombo() const { return m_missingTypeCombo; }
    wxComboBox* getSpecialTypeCombo() const { return m_specialTypeCombo; }
    wxTextCtrl* getTdcText() const { return m_tdcText; }
    wxTextCtrl* getTeethText() const { return m_teethText; }
    wxTextCtrl* getFirstToothText() const { return m_firstToothText; }
    wxTextCtrl* getNextToothText() const { return m_nextToothText; }
    wxTextCtrl* getToothWidthText() const { return m_toothWidthText; }
    wxTextCtrl* getSequenceText() const { return m_sequenceText; }
    wxTextCtrl* getRefTableText() const { return m_refTableText; }
    wxStaticText* getRefTableRange() const { return m_refTableRange; }
    wxSlider* getTdcSlider() const { return m_tdcSlider; }
    wxSlider* getFirstToothSlider() const { return m_firstToothSlider; }
    wxStaticText* getTeethLabel() const { return m_teethLabel; }
    wxStaticText* getNextToothLabel() const { return m_nextToothLabel; }
    wxStaticText* getToothWidthLabel() const { return m_toothWidthLabel; }
    wxWindow* getLabel(const wxString& symbol) const;
    wxStaticBitmap* getStatusIcon(const wxString& symbol) const;

private:
    void createSettingsGrid(wxSizer* sizer);
    void addSettingRows(wxFlexGridSizer* grid);
    void addCalculatedRows(wxFlexGridSizer* grid);
    void createGearPanel();
    Symbol* symbol(const wxString& name) const;
    // The wheel as the settings now are, checked (telling the user only for a change of
    // theirs), repainted and recalculated.
    void refreshGear(bool report);
    void setFirstToothRange(int largest);
    void setTeethLabel(bool missingToothWheel);
    void setMismatch(wxStaticText* label, bool mismatch, const wxString& tooltip);

    void OnComboBox(wxCommandEvent& event);
    void OnTextKillFocus(wxFocusEvent& event);
    void OnTextEnter(wxCommandEvent& event);
    void processText(int id);
    void OnSlider(wxScrollEvent& event);
    void OnApply(wxCommandEvent& event);
    void notifyControlChanged();

    wxEvtHandler* m_listener;
    STDataMgrBase* m_dataMgr;
    const SymbolTable& m_symbols;
    bool m_settingsBuilt = false;

    int m_cylinders = 0;
    uint8_t m_triggerType = 0;
    uint8_t m_missingType = 0;
    uint8_t m_specialType = 0;
    double m_tdcAfterTrigger = 0.0;
    uint8_t m_teeth = 0;
    uint8_t m_firstTriggerTooth = 0;
    int m_storedNextTooth = -1;
    double m_storedToothWidth = -1.0;
    bool m_missingToothWheel = false;
    bool m_singleGap = false;
    bool m_camDisplay = false;

    TriggerGearPanel* m_gear = nullptr;
    std::map<wxString, wxWindow*> m_labels;
    std::map<wxString, wxStaticBitmap*> m_statusIcons;
    std::map<wxString, int> m_specialCodes;
    // What each editable field held when last taken in: leaving a field unchanged is no change.
    std::map<int, wxString> m_takenTexts;
    wxBitmap m_errorBitmap;
    wxBitmap m_warningBitmap;

    wxComboBox* m_cylindersCombo = nullptr;
    wxComboBox* m_triggerTypeCombo = nullptr;
    wxComboBox* m_missingTypeCombo = nullptr;
    wxComboBox* m_specialTypeCombo = nullptr;
    wxTextCtrl* m_tdcText = nullptr;
    wxTextCtrl* m_teethText = nullptr;
    wxTextCtrl* m_firstToothText = nullptr;
    wxTextCtrl* m_nextToothText = nullptr;
    wxTextCtrl* m_toothWidthText = nullptr;
    wxTextCtrl* m_sequenceText = nullptr;
    wxTextCtrl* m_refTableText = nullptr;
    wxStaticText* m_refTableRange = nullptr;
    wxSlider* m_tdcSlider = nullptr;
    wxSlider* m_firstToothSlider = nullptr;
    wxStaticText* m_teethLabel = nullptr;
    wxStaticText* m_nextToothLabel = nullptr;
    wxStaticText* m_toothWidthLabel = nullptr;

    wxDECLARE_EVENT_TABLE();
};
