#pragma once

#include <wx/dialog.h>

class QuorTuneController;
class wxWindow;

// The "GPS Communication settings" dialog; only its frame and buttons so far.
class GPSConfigDialog2 : public wxDialog
{
public:
    GPSConfigDialog2(wxWindow* parent, QuorTuneController* controller);
    QuorTuneController* getController() const { return m_controller; }

private:
    QuorTuneController* m_controller;
};
