#pragma once

#include <wx/string.h>

// The verdict of the access password check, told once from the checker's finish on the
// exchange driver's worker thread. The serial is the one the ECU reported, empty when it
// did not answer the probe.
class PasswordCheckerListener
{
public:
    virtual ~PasswordCheckerListener() = default;

    // Not locked, or unlocked with the stored password.
    virtual void OnDeviceNotProtected(const wxString& serial) = 0;
    // Still locked: no password is stored for it, or it was refused.
    virtual void OnDeviceProtected(const wxString& serial) = 0;
};
