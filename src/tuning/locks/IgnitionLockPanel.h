#pragma once

#include "tuning/locks/LockPanelBase.h"

class wxTextCtrl;

// Holds the ignition advance at a typed value, 0 to 63.75 degrees, sent in quarter degrees.
// Closing releases it.
class IgnitionLockPanel : public LockPanelBase
{
public:
    IgnitionLockPanel(wxWindow* parent, CommandRequestBase* requester);
    // Sends 0.
    ~IgnitionLockPanel() override;

    // Quarter degrees; values outside 0 to 255 are ignored. True when the command went out.
    bool commandRequest(int value);
    void OnEnter(wxCommandEvent& event) override;

    wxTextCtrl* getValueText() const { return m_valueText; }

private:
    wxTextCtrl* m_valueText = nullptr;
};
