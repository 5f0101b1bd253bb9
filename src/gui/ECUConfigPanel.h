#pragma once

#include <wx/dialog.h>

class QuorTuneController;
class wxWindow;

// The "ECU Communication" dialog; only its frame and buttons so far.
class ECUConfigPanel : public wxDialog
{
public:
    ECUConfigPanel(wxWindow* parent, QuorTuneController* controller);
    QuorTuneController* getController() const { return m_controller; }

private:
    QuorTuneController* m_controller;
};
