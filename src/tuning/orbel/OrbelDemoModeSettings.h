#pragma once

#include "tuning/editors/StaticViewersController.h"
#include "ecudata/staticdata/STDataViewerBase.h"

#include <wx/panel.h>

#include <vector>

class LedClickEvent;
class OrbelDemoModeLedDisplay;
class STDataMgrBase;
class SymbolMgr;
class UserDialogStepIF;
class wxCheckBox;

// The Orbel display's demo mode: which of its seven digits and its LEDs are forced, and to
// what. Every click is written to the ECU at once; the boxes and the drawn display show what
// the configuration image holds, not the clicks.
class OrbelDemoModeSettings : public wxPanel, public STDataViewerBase
{
public:
    static constexpr int DIGIT_COUNT = 7;
    static constexpr int LED_COUNT = 6;
    // Bit 7 of display_mask is the LEDs'.
    static constexpr int LED_MASK_BIT = 0x80;

    OrbelDemoModeSettings(wxWindow* parent, STDataMgrBase* dataMgr, SymbolMgr* symbolIndex, SymbolMgr* symbols,
                          UserDialogStepIF* dialogManager);
    ~OrbelDemoModeSettings() override;

    StaticViewersController* getViewersController() { return &m_controller; }

    void update() override;
    // Every change is written when it is clicked.
    void requestRead() override {}
    void storeValues() override {}
    void commitValues() override {}

    // The renderer's segment code of a segment byte as the digit is wired (even digits one
    // way, odd ones the other).
    static int codeFromWiring(int byte, bool evenDigit);
    // The byte bit of renderer segment 0..7 (a..g, point); 0 for another index.
    static int wiringBit(int segment, bool evenDigit);
    // The segment byte and its green and red bits of LED 0..5; false for another LED.
    static bool ledBits(int led, int& segment, int& greenBit, int& redBit);

    wxCheckBox* getCheckBox(int digit) const { return m_checkBoxes[size_t(digit)]; }
    OrbelDemoModeLedDisplay* getDisplay() const { return m_display; }
    int getMask() const { return m_mask; }

private:
    void createControls();
    void addConfigletPanel(wxSizer* sizer);
    // The cell's value truncated; false when the description lacks the symbol.
    bool readInt(const wxString& name, int& value) const;
    void setAndCommit(const wxString& name, int value);

    void OnCheckBox(wxCommandEvent& event);
    void OnLedClick(LedClickEvent& event);
    void OnDisableDemo(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);

    SymbolMgr* m_symbols = nullptr;
    SymbolMgr* m_symbolMgr = nullptr;
    StaticViewersController m_controller;
    OrbelDemoModeLedDisplay* m_display = nullptr;
    // display_mask as last read, bit 7 included: a box changes only its own bit.
    int m_mask = 0;
    std::vector<wxCheckBox*> m_checkBoxes;
    std::vector<int> m_checkBoxIds;

    wxDECLARE_EVENT_TABLE();
};
