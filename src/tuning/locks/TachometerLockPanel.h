#pragma once

#include "tuning/locks/LockPanelBase.h"

class TxData;
class wxComboBox;

// Drives the tachometer output at a frequency chosen from a fixed list (-1 lets it go).
// Closing releases it.
class TachometerLockPanel : public LockPanelBase
{
public:
    TachometerLockPanel(wxWindow* parent, CommandRequestBase* requester);
    // Sends -1.
    ~TachometerLockPanel() override;

    // Frequencies outside -1 to 3900 are ignored; true when the command went out.
    bool commandRequest(int frequency);
    void OnEnter(wxCommandEvent& event) override;

    wxComboBox* getFrequencyChoice() const { return m_frequency; }

private:
    // The three bytes for the frequency, logged as they go out; false outside -1 to 3900.
    static bool frameFor(int frequency, TxData& frame);

    wxComboBox* m_frequency = nullptr;
};
