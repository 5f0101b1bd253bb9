#pragma once

#include "foundation/config/OutputType.h"
#include "foundation/config/dbsymbol.h"
#include "tuning/ecusetup/OutputAssignment.h"
#include "tuning/editors/StaticViewersController.h"
#include "ecudata/staticdata/STDataViewerBase.h"

#include <wx/arrstr.h>
#include <wx/bitmap.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include <array>
#include <memory>
#include <vector>

class CommandRequestBase;
class EconosealPanel;
class STDataMgrBase;
class StaticControlPanel;
class Symbol;
class SymbolMgr;
class UserDialogStepIF;
class wxCheckBox;
class wxCloseEvent;
class wxComboBox;
class wxCommandEvent;
class wxRadioButton;
class wxScrolledWindow;
class wxStaticBitmap;
class wxStaticText;
class wxTextCtrl;
class wxToggleButton;

// "Assign output channels": one row per output function that the output-channel database
// lists and the firmware description defines, in which the user picks the ECU output that
// drives the function, sees its connector pins, and in testing mode switches single outputs
// on and off. Every change is written to the configuration image (and a connected ECU) at
// once; outputs reserved by other settings or taken by another row are not offered, and a
// stored output that cannot be shown is marked "INVALID" or "CONFLICT".
class OutputChannelsCfg : public wxPanel, public STDataViewerBase
{
public:
    // Nothing passed in is owned. The parent's close is watched: it is refused in testing mode,
    // and asks what becomes of changes the ECU holds unburned. The Close button closes the
    // panel, which closes the parent the same way.
    OutputChannelsCfg(wxWindow* parent, STDataMgrBase* dataMgr, CommandRequestBase* commandTarget,
                      SymbolMgr* symbolIndex, const wxArrayString* dialogParams, UserDialogStepIF* dialogManager);
    ~OutputChannelsCfg() override;

    void update() override;
    void requestRead() override;
    void storeValues() override;
    void commitValues() override;
    wxString getName() override { return "OutputChannelsCfg"; }

    // A new copy of the output-type record of the code; null above 255 or without a record.
    std::unique_ptr<OutputType> copyOutputType(int code) const;
    void showOutputPin(int code);
    void showDualOutputPins(int code);
    void showPinList(int connector, const wxString& pins);
    // The pins of the eight injector-group outputs from the h00..h07 settings.
    void buildInjectorPinLists();

    StaticViewersController* getViewersController() { return &m_controller; }
    const wxArrayString& getDialogParams() const { return m_dialogParams; }
    const OutputAssignment::Labels& getLabels() const { return m_labels; }
    size_t getRowCount() const { return m_rows.size(); }
    const dbsymbol& getRow(size_t row) const { return *m_rows[row]; }
    wxRadioButton* getRowRadio(size_t row) const { return m_rowRadios[row]; }
    wxStaticText* getNameLabel(size_t row) const { return m_nameLabels[row]; }
    wxComboBox* getOutputChoice(size_t row) const { return m_outputChoices[row]; }
    wxStaticBitmap* getStatusBitmap(size_t row) const { return m_statusBitmaps[row]; }
    wxCheckBox* getDualCheck(size_t row) const { return m_dualChecks[row]; }
    wxCheckBox* getInvertCheck(size_t row) const { return m_invertChecks[row]; }
    wxTextCtrl* getHexField(size_t row) const { return m_hexFields[row]; }
    wxToggleButton* getSignalButton(size_t row) const { return m_signalButtons[row]; }
    wxCheckBox* getTestCheck(size_t row) const { return m_testChecks[row]; }
    wxComboBox* getTestingChoice() const { return m_testingChoice; }
    EconosealPanel* getPinout18() const { return m_pinout18; }
    EconosealPanel* getPinout36() const { return m_pinout36; }
    StaticControlPanel* getControlPanel() const { return m_controlPanel; }
    const wxArrayString& getInjectorPinLists() const { return m_injectorPinLists; }
    bool hasConflict() const { return m_hasConflict; }
    bool hasInvalid() const { return m_hasInvalid; }
    bool isTesting() const;
    // Whether any panel is in testing mode. Each such window is asked to close, which it
    // refuses with a word why: the program must not go while outputs are under test.
    static bool refuseCloseWhileTesting();
    // For a program that must end without a choice: every panel in testing mode leaves it,
    // switching its outputs off and giving their functions back; whether any was testing.
    static bool leaveTestingEverywhere();

    void OnRowSelected(wxCommandEvent& event);
    void OnOutputSelected(wxCommandEvent& event);
    void OnInvert(wxCommandEvent& event);
    void OnTestModeSelected(wxCommandEvent& event);
    void OnTestCheck(wxCommandEvent& event);
    void OnSignalToggle(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);

private:
    // One row's list, value and marks after the rows were checked against each other.
    void showRowState(size_t row, const OutputAssignment::RowState& state, const wxColour& text);
    void loadOutputTypes();
    void buildOutputLabels();
    void buildGUI();
    wxFlexGridSizer* buildRowGrid();
    void enterTesting();
    void leaveTesting();
    void relayout();
    // Every pressed Signal button released, its output switched off in the ECU.
    void switchOffSignals();
    void sendTest(int code);
    // A row restored to the code it had when testing began: when the ECU held that code
    // burned then, no burn is owed for the test's writes.
    void forgetRestoredWrites(size_t row);
    // False when the user keeps the window open; a Yes burns first.
    bool settleUnburnedChanges();
    void showRowPins(size_t row, int code);
    void paintOutputPin(int code);
    void resetAllPins();
    int rowCode(size_t row) const;
    void setRowCode(size_t row, int code);
    // The low byte of the symbol's value; false when the description lacks the symbol.
    bool readValue(const wxString& name, int& value) const;
    int readValue(const Symbol& symbol) const;
    Symbol* rowSymbol(size_t row) const;
    void refreshLater();

    StaticViewersController m_controller;
    wxArrayString m_dialogParams;
    CommandRequestBase* m_commandTarget;
    SymbolMgr* m_symbols;
    wxWindow* m_parentWindow;

    std::array<std::unique_ptr<OutputType>, 256> m_outputTypes;
    OutputAssignment::Labels m_labels;
    std::vector<int> m_outputCodes;
    std::vector<std::unique_ptr<dbsymbol>> m_rows;
    OutputAssignment::SpecialRows m_specialRows;

    std::vector<wxRadioButton*> m_rowRadios;
    std::vector<wxStaticText*> m_nameLabels;
    std::vector<wxComboBox*> m_outputChoices;
    std::vector<wxStaticBitmap*> m_statusBitmaps;
    std::vector<wxCheckBox*> m_dualChecks;
    std::vector<wxCheckBox*> m_invertChecks;
    std::vector<wxTextCtrl*> m_hexFields;
    std::vector<wxToggleButton*> m_signalButtons;
    std::vector<wxCheckBox*> m_testChecks;
    std::vector<int> m_signalIds;
    std::vector<int> m_testIds;
    std::array<wxStaticText*, 3> m_testHeaders{};
    wxComboBox* m_testingChoice = nullptr;
    std::vector<int> m_savedCodes;
    // Per row: its cell was neither changed nor sent unburned when testing began.
    std::vector<bool> m_burnedAtStart;

    bool m_injectorPinTextRead = false;
    wxString m_injectorPinText;
    wxArrayString m_injectorPinLists;
    wxBitmap m_warningBitmap;
    wxScrolledWindow* m_scrolled = nullptr;
    EconosealPanel* m_pinout36 = nullptr;
    EconosealPanel* m_pinout18 = nullptr;
    StaticControlPanel* m_controlPanel = nullptr;
    bool m_hasConflict = false;
    bool m_hasInvalid = false;
    // The parent's close that the Close button started: already asked, so it only goes on.
    bool m_closingParent = false;

    wxDECLARE_EVENT_TABLE();
};
