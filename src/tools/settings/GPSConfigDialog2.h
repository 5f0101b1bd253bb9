#pragma once

#include "tools/settings/GPSSettingsDialogBase.h"

#include <wx/arrstr.h>
#include <wx/bitmap.h>
#include <wx/dialog.h>

#include <functional>

class GPSCommunicationController;
class GPSCommunicationEvent;
class ProgressBar;
class QuorTuneControllerIF;
class wxButton;
class wxComboBox;
class wxCommandEvent;
class wxStaticBitmap;
class wxStaticText;
class wxTextCtrl;
class wxWindow;

// The "GPS Communication settings" dialog: GPS on or off, the receiver's port and rate, a
// test of one port at one rate, a search of every port at every rate, and Save into "/gps"
// of k5gui.cfg. Both links run on while it is open until a test or search needs every port
// free, which the dialog then says; when it goes, however it is closed, GPS starts again (if
// enabled) and the ECU link when it ran. A Save without a test restarts only the GPS link, on
// the saved settings.
// Modal, on the stack; Save and Close both end with 0.
class GPSConfigDialog2 : public GPSSettingsDialogBase
{
public:
    GPSConfigDialog2(wxWindow* parent, QuorTuneControllerIF* controller);
    ~GPSConfigDialog2() override;

    // Shorter names first, then case-insensitively: COM2 before COM10.
    static bool comparePortNames(const wxString& first, const wxString& second);
    // The ports to offer, in the order the machine (or a test) lists them.
    static wxArrayString listPorts();

    QuorTuneControllerIF* getController() const { return m_controller; }
    // The result message as shown.
    wxString getResultText() const;
    GPSCommunicationController* getSearch() const { return m_search; }
    double getFoundLatitude() const { return m_foundLatitude; }
    double getFoundLongitude() const { return m_foundLongitude; }
    const wxBitmap& getSatelliteBitmap() const { return m_satelliteBitmap; }

private:
    void OnTest(wxCommandEvent& event);
    void OnDetect(wxCommandEvent& event);
    void OnSave(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnGPSCommunicationEvent(GPSCommunicationEvent& event);

    void createControls();
    void endSearch();
    void showFound(const GPSCommunicationEvent& event);
    void startSearch();

    // Owned; null while no test or search runs.
    GPSCommunicationController* m_search = nullptr;
    wxTextCtrl* m_resultText = nullptr;
    // Decimal degrees of the last find, north and east positive once the fix is accepted.
    double m_foundLatitude = 0;
    double m_foundLongitude = 0;
    bool m_settingsSaved = false;
};
