#pragma once

#include "tuning/locks/LockPanelBase.h"

#include <memory>

class IACControl;
class wxTextCtrl;

// Holds the idle-air valve at a typed position (1 to 255; 0 lets it go) and sets the target
// speed of the idle-speed controller beside it. The controller starts with the first
// position sent, not when the window opens, and stops when 0 is sent. Closing releases the
// lock.
class IACLockPanel : public LockPanelBase
{
public:
    IACLockPanel(wxWindow* parent, CommandRequestBase* requester);
    // Stops the controller, then sends 0.
    ~IACLockPanel() override;

    // Owned from now on; when it stops for live values the description lacks, the panel
    // names them.
    void setIACControl(IACControl* control);
    IACControl* getIACControl() const { return m_control.get(); }

    // Values outside 0 to 255 are ignored; true when the command went out.
    bool commandRequest(int value);
    void OnEnter(wxCommandEvent& event) override;

    wxTextCtrl* getValueText() const { return m_valueText; }
    wxTextCtrl* getTargetRpmText() const { return m_targetRpmText; }

private:
    wxTextCtrl* m_valueText = nullptr;
    wxTextCtrl* m_targetRpmText = nullptr;
    int m_targetRpmId;
    std::unique_ptr<IACControl> m_control;
};
