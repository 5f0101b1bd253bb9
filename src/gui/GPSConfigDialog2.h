#pragma once

#include <wx/dialog.h>

class QuorTuneControllerIF;
class wxWindow;

// The "GPS Communication settings" dialog; only its frame and buttons so far.
class GPSConfigDialog2 : public wxDialog
{
public:
    GPSConfigDialog2(wxWindow* parent, QuorTuneControllerIF* controller);
    QuorTuneControllerIF* getController() const { return m_controller; }

private:
    QuorTuneControllerIF* m_controller;
};
