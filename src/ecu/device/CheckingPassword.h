#pragma once

#include "ecu/device/QuorDeviceControllerState.h"

#include <wx/string.h>

// The password checker runs. A locked device stays here with no client running.
class CheckingPassword : public QuorDeviceControllerState
{
public:
    explicit CheckingPassword(QuorDeviceControllerFSM* fsm);

    void OnDeviceProtected(const wxString& serial) override;
    void OnDeviceNotProtected(const wxString& serial) override;
};
