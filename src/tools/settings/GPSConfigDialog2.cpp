/*
 * Tests one port or searches for a GPS receiver through a GPSCommunicationController, which
 * reports to the dialog with wxEVT_GPS_COMMUNICATION events. startSearch frees the ports, locks
 * the controls and makes a new controller; the event handler turns what comes back into status,
 * progress and result. A find or the end of a search goes through endSearch, which unlocks and
 * deletes the controller. A single test that fails just unlocks, and its controller stays until
 * the next start or the destructor.
 */
#include "tools/settings/GPSConfigDialog2.h"

#include "foundation/common/DirHelper.h"
#include "foundation/config/ConfigFile.h"
#include "ecu/device/QUORLogBuffer.h"
#include "ecu/device/QuorTuneControllerIF.h"
#include "ecu/eculink/SerialPorts.h"
#include "ecu/gps/GPSCommunicationController.h"
#include "ecu/gps/GPSCommunicationEvent.h"
#include "ecu/gps/NMEAParse.h"
#include "shell/gui/ProgressBar.h"
#include "shell/toolbars/ProgramIcon.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/image.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <vector>

GPSConfigDialog2::GPSConfigDialog2(wxWindow* parent, QuorTuneControllerIF* controller)
    : GPSSettingsDialogBase(parent, controller)
{
    // The rates have to be listed before createControls, since addLinkRows fills the rate combo
    // from m_rateTexts.
    for (int rate : SerialPorts::getAllBaudRates())
        m_rateTexts.Add(wxString::Format("%d", rate));
    createControls();
    Bind(wxEVT_GPS_COMMUNICATION, &GPSConfigDialog2::OnGPSCommunicationEvent, this);
}

// The controller is deleted before the links come back, so the links do not start while it still
// exists and may be using one of their ports.
GPSConfigDialog2::~GPSConfigDialog2()
{
    delete m_search;
    m_search = nullptr;
    giveBackLinks(m_settingsSaved);
}

bool GPSConfigDialog2::comparePortNames(const wxString& first, const wxString& second)
{
    return SerialPorts::shorterNameFirst(first, second);
}

wxArrayString GPSConfigDialog2::listPorts()
{
    return SerialPorts::enumerate();
}

void GPSConfigDialog2::createControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, "GPS Settings");
    top->Add(box, 1, wxEXPAND | wxALL, 5);
    wxWindow* parent = box->GetStaticBox();

    const wxArrayString ports = sortedPorts(listPorts());
    // A stored rate of 0 or less becomes an empty text, and addLinkRows then selects no rate. A
    // stored 9600 is shown as "9600".
    const wxString storedRate = m_settings.getBaudRate() > 0 ? wxString::Format("%i", m_settings.getBaudRate())
                                                             : wxString();
    box->Add(addLinkRows(parent, ports, m_settings.getPortName(), storedRate), 5, wxEXPAND | wxALL, 5);

    auto* column = new wxBoxSizer(wxVERTICAL);
    box->Add(column, 0, wxEXPAND | wxALL, 5);
    addSearchRows(parent, column);
    // Plain text in a plain control: the rich-text library was loaded at every start for it alone.
    m_resultText = new wxTextCtrl(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(100, 70),
                                  wxTE_READONLY | wxTE_MULTILINE | wxBORDER_NONE);
    // The background of the window's face makes the read-only field look like a label rather than
    // an input.
    m_resultText->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    column->Add(addResultRow(parent, m_resultText), 1, wxEXPAND | wxALL, 5);
    addPauseNotice(parent, column);
    column->Add(addButtons(parent), 0, wxALIGN_CENTER | wxALL, 5);
    finishLayout(top);

    m_testButton->Bind(wxEVT_BUTTON, &GPSConfigDialog2::OnTest, this);
    m_detectButton->Bind(wxEVT_BUTTON, &GPSConfigDialog2::OnDetect, this);
    m_saveButton->Bind(wxEVT_BUTTON, &GPSConfigDialog2::OnSave, this);
    m_closeButton->Bind(wxEVT_BUTTON, &GPSConfigDialog2::OnClose, this);
    m_cancelButton->Bind(wxEVT_BUTTON, &GPSConfigDialog2::OnCancel, this);
}

// Common start of Test and Detect. The ports are listed again here, so the controller also gets a
// port that was plugged in after the dialog opened and that the combo does not offer. Deleting a
// null m_search does nothing, so the first start needs no check.
void GPSConfigDialog2::startSearch()
{
    freePorts();
    delete m_search;
    lock(true);
    m_search = new GPSCommunicationController(this, listPorts());
}

// The test runs on after this returns, and its result arrives as an event. With no rate selected,
// rateOf gives 0 and the controller is called with that.
void GPSConfigDialog2::OnTest(wxCommandEvent&)
{
    const wxString port = m_portCombo->GetValue();
    const wxString rateText = m_rateCombo->GetValue();
    const long rate = rateOf(rateText);
    m_resultText->Clear();
    m_resultBitmap->SetBitmap(wxNullBitmap);
    showStatus("Testing port " + port + ", baudrate = " + rateText);
    startSearch();
    m_search->testPort(port, static_cast<int>(rate));
}

void GPSConfigDialog2::OnDetect(wxCommandEvent&)
{
    m_progress->SetValue(0, true);
    m_resultText->Clear();
    m_resultBitmap->SetBitmap(wxNullBitmap);
    startSearch();
    m_search->detectGPS();
}

// Asks for the stop but neither deletes the controller nor unlocks. That happens in endSearch when
// the event that ends the search arrives, so the controls stay locked until then.
void GPSConfigDialog2::OnCancel(wxCommandEvent&)
{
    if (!m_search)
        return;
    // A search stops after the try under way; a single test runs to its own end.
    m_search->interrupt();
    m_resultText->SetValue("Waiting for abort...");
}

// Ends a search or a successful test. m_search is null afterwards, so a caller must not use the
// controller any more. The picture is cleared as well, so one for a find has to be set after this
// call.
void GPSConfigDialog2::endSearch()
{
    m_resultBitmap->SetBitmap(wxNullBitmap);
    lock(false);
    delete m_search;
    m_search = nullptr;
}

void GPSConfigDialog2::OnGPSCommunicationEvent(GPSCommunicationEvent& event)
{
    using Ev = GPSCommunicationEvent;
    // Events in this range of scan states tell about the search as a whole, and the test relies on
    // the order of the enumerators from GPS_SCAN_PROBING to GPS_SCAN_ABORTED. Other events carry
    // the result for one port and go to the switch below.
    if (event.scanning && event.scanState >= Ev::GPS_SCAN_PROBING && event.scanState <= Ev::GPS_SCAN_ABORTED)
    {
        // A probe just names the port and rate being tried; the search goes on and the controls
        // stay locked.
        if (event.scanState == Ev::GPS_SCAN_PROBING)
        {
            showStatus("Try to connect on port " + event.port +
                                   wxString::Format(" with baudrate %d", event.baudRate));
            return;
        }
        if (event.scanState == Ev::GPS_SCAN_FINISHED)
        {
            showStatus("Search finished");
            m_resultText->SetValue("GPS not found");
        }
        else if (event.code == Ev::GPS_DETECT_NO_PORT)
        {
            showStatus("No serial port found");
            m_resultText->Clear();
        }
        else
        {
            showStatus("Search aborted");
            m_resultText->SetValue("GPS not found");
        }
        m_progress->SetValue(event.progress, true);
        endSearch();
        return;
    }
    // The failures below set the status and move the bar, but leave the controller alone, because
    // in a search more tries may follow.
    switch (event.code)
    {
    case Ev::GPS_DETECT_NO_PORT:
    case Ev::GPS_DETECT_BAD_BAUD:
        showStatus("Portname and/or is invalid: " + event.port + wxString::Format(", %d", event.baudRate));
        m_progress->SetValue(event.progress, true);
        break;
    case Ev::GPS_DETECT_TIMEOUT:
        showStatus("Can not open port " + event.port);
        m_progress->SetValue(event.progress, true);
        break;
    case Ev::GPS_DETECT_NO_GGA:
        showStatus("No valid GPS data found on port " + event.port +
                               wxString::Format(" (baudrate = %d)", event.baudRate));
        m_progress->SetValue(event.progress, true);
        m_resultText->Clear();
        m_resultBitmap->SetBitmap(wxNullBitmap);
        break;
    case Ev::GPS_DETECT_FOUND:
        showFound(event);
        // The controller is gone; a single test's unlock below is already done.
        return;
    default:
        break;
    }
    // A failed single test is over with this event and unlocks here. In a search the lock stays
    // until its closing scan state arrives.
    if (event.singleTest)
        lock(false);
}

// Shows the find, selects its port and rate, keeps the position in decimal degrees and ends the
// search. A position is displayed only for a GGA sentence with at least 3 satellites; with 2 the
// message says there are too few.
void GPSConfigDialog2::showFound(const GPSCommunicationEvent& event)
{
    showFoundOn(event.port, wxString::Format("%d", event.baudRate));
    // The same reading of ddmm.mmmm as every other GPS position in the program.
    m_foundLatitude = QUORLogBuffer::toDecimalDegrees(event.nmea.latitude);
    // Degrees and minutes are split and the minutes divided by 60: 4807.038 means 48 degrees and
    // 7.038 minutes, which is 48.1173.
    m_foundLongitude = QUORLogBuffer::toDecimalDegrees(event.nmea.longnitude);
    wxString message;
    // A receiver heard without one whole GGA sentence has told nothing about its satellites.
    if (event.nmea.sentencetype != NMEAParse::kGGA)
        message = "GPS found, but no complete position was received";
    else if (event.nmea.noofsatellite > 2)
    {
        // An indicator that was not received is 0. Printed with %c it would put a null character
        // into the message, so a space takes its place.
        const char north = event.nmea.latitudeindicator ? event.nmea.latitudeindicator : ' ';
        const char east = event.nmea.longnitudeindicator ? event.nmea.longnitudeindicator : ' ';
        message = wxString::Format("GPS found.\n%c %.5f, %c %.5f", north, m_foundLatitude, east, m_foundLongitude);
        // The sign is applied after the message is made, because the text already names the
        // hemisphere. A latitude of 33.86 with 'S' is shown as "S 33.86000" and kept as -33.86.
        if (event.nmea.latitudeindicator == 'S')
            m_foundLatitude = -m_foundLatitude;
        if (event.nmea.longnitudeindicator == 'W')
            m_foundLongitude = -m_foundLongitude;
        // The position stays here: it is shown, never sent anywhere.
    }
    else
        message = "GPS found, but to few satellites in view";
    m_resultText->SetValue(message);
    m_progress->SetValue(event.progress, true);
    // endSearch clears the picture, so the satellite has to be set after it.
    endSearch();
    m_resultBitmap->SetBitmap(m_satelliteBitmap);
}

// m_settingsSaved matters to giveBackLinks when no test or search freed the ports: then it decides
// whether the GPS link restarts with the new settings.
void GPSConfigDialog2::OnSave(wxCommandEvent&)
{
    if (!saveSettings())
        return;
    m_settingsSaved = true;
    EndModal(0);
}

wxString GPSConfigDialog2::getResultText() const
{
    return m_resultText->GetValue();
}
