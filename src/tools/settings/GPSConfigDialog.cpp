/*
 * Finds a GPS receiver either with one blocking try on the GUI thread or with a search on a
 * worker. Detect starts a GPSDetectProcess that has the dialog as its observer. The two notify
 * methods run on the worker, copy what they get and queue it with CallAfter. handleRecord and
 * handleCount then run on the GUI thread and drop whatever does not carry the current m_serial. A
 * record updates the texts, while the count moves the bar and ends the search.
 */
#include "tools/settings/GPSConfigDialog.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/Logger.h"
#include "foundation/common/SerialException.h"
#include "foundation/common/wxVariantHash.h"
#include "foundation/config/ConfigFile.h"
#include "ecu/device/QuorTuneControllerIF.h"
#include "ecu/eculink/SerialPortHandler.h"
#include "ecu/gps/GPSDetectProcess.h"
#include "shell/gui/ProgressBar.h"
#include "shell/gui/WrappedLine.h"
#include "tools/settings/GPSConfigDialog2.h"
#include "shell/toolbars/ProgramIcon.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include <algorithm>
#include <memory>

GPSConfigDialog::GPSConfigDialog(wxWindow* parent, QuorTuneControllerIF* controller)
    : GPSSettingsDialogBase(parent, controller), m_sampleWaitMs(GPSDetectProcess::kSampleWaitMs)
{
    for (const char* rate : {"600", "1200", "2400", "4800", "9600", "14400", "19200", "38400", "57600", "115200"})
        m_rateTexts.Add(rate);
    // A stored rate outside the fixed list, say 250000, is added, so the combo can show it and
    // Detect tries it too. This has to happen before createControls, which fills the combo from
    // m_rateTexts.
    if (m_rateTexts.Index(m_settings.getBaudRateString(), true) == wxNOT_FOUND)
        m_rateTexts.Add(m_settings.getBaudRateString());
    createControls();
}

GPSConfigDialog::~GPSConfigDialog()
{
    Logger::logMessage(0, "virtual GPSConfigDialog::~GPSConfigDialog() in line:%d ", __LINE__);
    // Its worker ends before anything it hands over could reach this dialog.
    delete m_process;
    m_process = nullptr;
    // Whatever was found or saved, the receiver the program had is given back: a compass
    // that stopped with the dialog would show a stale heading as if it were live.
    giveBackLinks(m_saved);
}

// Gives the ports found now plus the stored one. The stored port is added before createControls
// sorts the list, so a port that is unplugged at the moment still stands in its usual place.
void GPSConfigDialog::getComports(wxArrayString& ports)
{
    ports = GPSConfigDialog2::listPorts();
    if (ports.Index(m_settings.getPortName(), true) == wxNOT_FOUND)
    {
        ports.Add(m_settings.getPortName());
        Logger::logMessage(0, "GPSConfigDialog::getComports() port name: %s", m_settings.getPortName());
    }
}

void GPSConfigDialog::createControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, "GPS Settings");
    top->Add(box, 1, wxEXPAND | wxALL, 5);
    wxWindow* parent = box->GetStaticBox();

    wxArrayString listed;
    getComports(listed);
    box->Add(addLinkRows(parent, sortedPorts(listed), m_settings.getPortName(), m_settings.getBaudRateString()), 0,
             wxEXPAND | wxALL, 5);
    addSearchRows(parent, box);
    // Its verdicts take up to two lines; the room for them is kept from the start.
    m_resultText = new WrappedLine(parent, 2);
    box->Add(addResultRow(parent, m_resultText), 1, wxEXPAND | wxALL, 5);
    addPauseNotice(parent, box);
    box->Add(addButtons(parent), 0, wxALIGN_CENTER | wxALL, 5);
    finishLayout(top);

    // The handlers can be bound only now: the buttons are made by addLinkRows, addSearchRows and
    // addButtons above, and the pointers are not usable before that.
    m_detectButton->Bind(wxEVT_BUTTON, &GPSConfigDialog::OnDetect, this);
    m_saveButton->Bind(wxEVT_BUTTON, &GPSConfigDialog::OnSave, this);
    m_testButton->Bind(wxEVT_BUTTON, &GPSConfigDialog::OnTest, this);
    m_closeButton->Bind(wxEVT_BUTTON, &GPSConfigDialog::OnClose, this);
    m_cancelButton->Bind(wxEVT_BUTTON, &GPSConfigDialog::OnCancel, this);
    Bind(wxEVT_CLOSE_WINDOW, &GPSConfigDialog::OnCloseBox, this);
}

// Tries the chosen port at the chosen rate and blocks the GUI thread until the sample is read or a
// SerialException ends the try. A receiver counts as found when the sample contains "$GPGGA"; a
// port that opens but sends no such sentence gets the same messages as one that cannot be opened.
void GPSConfigDialog::OnTest(wxCommandEvent&)
{
    freePorts();
    const long rate = rateOf(m_rateCombo->GetValue());
    SerialConfig settings;
    // A typed name goes through the port-name rule like any other.
    settings.setPortName(m_portCombo->GetValue());
    settings.setBaudRate(static_cast<int>(rate));
    m_found = false;
    m_saved = false;
    const wxString port = settings.getPortName();
    wxBusyCursor busy;
    // The handler gets the address of settings, which is declared before it and therefore
    // destroyed after it. Keep that order.
    auto handler = std::make_unique<SerialPortHandler>(&settings);
    bool found = false;
    try
    {
        handler->open();
        const wxString sample = GPSDetectProcess::readSample(*handler, m_sampleWaitMs);
        if (sample.Contains("$GPGGA"))
        {
            found = true;
            showStatus("GPS found on " + port + wxString::Format(", baudrate = %d", static_cast<int>(rate)));
            showResult("GPS found. " + GPSDetectProcess::getPositionText(sample));
            m_resultBitmap->SetBitmap(m_satelliteBitmap);
            m_found = true;
        }
        handler->purge();
        handler->close();
    }
    catch (const SerialException&)
    {
        found = false;
    }
    if (!found)
    {
        showStatus(port + " is unavailable");
        showResult("No GPS found");
        m_resultBitmap->SetBitmap(wxNullBitmap);
    }
    m_progress->SetValue(100, true);
    Layout();
}

// Starts a search of the offered ports at all rates in m_rateTexts. The old process is deleted
// before the number changes, because notify reads m_serial on the worker without a lock.
void GPSConfigDialog::OnDetect(wxCommandEvent&)
{
    freePorts();
    // Its worker is over before the new search's number is drawn.
    delete m_process;
    m_process = nullptr;
    ++m_serial;
    m_found = false;
    m_saved = false;
    m_process = new GPSDetectProcess(m_portCombo->GetStrings(), m_rateTexts);
    m_process->setSampleWait(m_sampleWaitMs);
    m_process->addObserver(this);
    m_searching = true;
    lock(true);
    // Starting comes last: from here on the worker may call notify, so the observer, the sample
    // wait and m_serial have to be set already.
    m_process->start(50);
}

void GPSConfigDialog::notify(wxVariantHash& values)
{
    // Worker thread: only copies go over.
    const unsigned serial = m_serial;
    void* sender = nullptr;
    long status = 0;
    long rate = 0;
    bool hasStatus = false;
    bool hasRate = false;
    wxString port;
    wxString position;
    // The type is checked first because GetVoidPtr is valid only for a variant that holds a void
    // pointer. Without a usable sender the pointer stays null, and handleRecord drops the record.
    auto found = values.find("sender");
    if (found != values.end() && found->second.GetType() == "void*")
        sender = found->second.GetVoidPtr();
    found = values.find("status");
    if (found != values.end())
        hasStatus = found->second.Convert(&status);
    found = values.find("comport");
    if (found != values.end())
        port = found->second.GetString();
    found = values.find("baudrate");
    if (found != values.end())
        hasRate = found->second.Convert(&rate);
    found = values.find("position");
    if (found != values.end())
        position = found->second.GetString();
    // A record without a status that converts to a number is ignored. The other entries may be
    // missing and then keep their empty or zero defaults.
    if (!hasStatus)
        return;
    // The lambda captures the locals by value. It must not use the values map, which may be gone
    // or changed by the time the GUI thread gets to it.
    CallAfter([=] { handleRecord(serial, sender, status, port, rate, hasRate, position); });
}

void GPSConfigDialog::notify(int value)
{
    const unsigned serial = m_serial;
    CallAfter([this, serial, value] { handleCount(serial, value); });
}

void GPSConfigDialog::handleRecord(unsigned serial, void* sender, long status, const wxString& port, long rate,
                                   bool hasRate, const wxString& position)
{
    // Calls queued before a cancel still arrive after it. If Detect made the number 1 and Cancel
    // made it 2, a record carrying 1 is dropped here. The sender must also be the process now
    // owned.
    if (!m_searching || serial != m_serial || m_process == nullptr || sender != static_cast<void*>(m_process))
        return;
    m_handled.push_back(wxString::Format("record %ld %s %ld", status, port, hasRate ? rate : 0L));
    const wxString rateText = wxString::Format("%d", static_cast<int>(rate));
    switch (status)
    {
    case GPSDetectProcess::STATUS_CANNOT_OPEN: showStatus(port + " is unavailable"); break;
    case GPSDetectProcess::STATUS_NO_GGA:
        showStatus("GPS not found on " + port + ", baudrate = " + rateText);
        break;
    // A find does not end the search here. The controls stay locked until handleCount sees the
    // last count.
    case GPSDetectProcess::STATUS_FOUND:
        m_found = true;
        showResult("GPS found. " + position);
        showFoundOn(port, rateText);
        break;
    default: break;
    }
}

// Moves the bar and ends the search when the count reaches ports times rates. With 3 ports and 10
// rates the total is 30, so a count of 12 shows 40 percent and a count of 30 unlocks the dialog.
// With no ports the total is 0: the bar goes to 100 and a count of 0 already ends the search.
void GPSConfigDialog::handleCount(unsigned serial, int count)
{
    if (!m_searching || serial != m_serial || m_process == nullptr)
        return;
    m_handled.push_back(wxString::Format("count %d", count));
    const double total = static_cast<double>(m_portCombo->GetCount()) * m_rateTexts.size();
    if (total > 0)
        m_progress->SetValue(count * 100.0 / total, true);
    else
        m_progress->SetValue(100, true);
    if (count < static_cast<int>(total))
        return;
    // The search is over; the process stays, inert, until the next Detect, Cancel or the
    // dialog's end. It is not detached here: its worker may still be reading its list.
    m_searching = false;
    lock(false);
    // Calls queued with CallAfter run in order, so a find handed over before the last count has
    // set m_found by now.
    if (m_found)
        m_resultBitmap->SetBitmap(m_satelliteBitmap);
    else
    {
        m_resultBitmap->SetBitmap(wxNullBitmap);
        showResult("GPS not found");
    }
    Layout();
}

// Does nothing without a process, so the close box may call it at any time. A process left over
// from a finished search is deleted here as well.
void GPSConfigDialog::cancelSearch()
{
    if (m_process == nullptr)
        return;
    // Waits for the try under way; what it handed over is dropped by its number.
    m_process->stop();
    delete m_process;
    m_process = nullptr;
    // The number changes after the worker is gone, so no notify reads it meanwhile, and what is
    // still queued no longer matches.
    ++m_serial;
    m_searching = false;
    m_progress->SetValue(100, true);
    showStatus("Cancelled");
    showResult("GPS not found");
    m_resultBitmap->SetBitmap(wxNullBitmap);
    lock(false);
}

void GPSConfigDialog::OnCancel(wxCommandEvent&)
{
    cancelSearch();
}

// The cancel has to come before Skip: its lock(false) enables the Close button again, and the
// default handling closes the dialog through that button as its escape id.
void GPSConfigDialog::OnCloseBox(wxCloseEvent& event)
{
    // A search is cancelled as Cancel does, then the dialog closes as usual.
    cancelSearch();
    event.Skip();
}

// When saving fails the dialog stays open. m_saved is set before the end of the dialog because the
// destructor passes it to giveBackLinks.
void GPSConfigDialog::OnSave(wxCommandEvent&)
{
    if (!saveSettings())
        return;
    m_saved = true;
    EndModal(0);
}

void GPSConfigDialog::showResult(const wxString& text)
{
    if (m_resultText->setText(text))
        growToFit();
}

wxString GPSConfigDialog::getResultText() const
{
    return m_resultText->getText();
}
