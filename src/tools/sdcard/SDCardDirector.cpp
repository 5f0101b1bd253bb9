/*
 * Turns three commands, start, stop and erase, into calls on the SD-card controller, and turns the
 * events that come back into progress, message boxes and a resumed ECU detection. Each command
 * stops the device controller first, and the event that ends it restarts detection, mostly through
 * endCommand. Starting takes two rounds: the card's version is read and compared, and only then is
 * logging started. m_pending links the rounds, as it tells the version event whether a start is
 * still wanted.
 */
#include "tools/sdcard/SDCardDirector.h"

#include "ecu/cardclients/SDCardEvent.h"
#include "foundation/common/Logger.h"
#include "foundation/common/QuorContextHelper.h"
#include "foundation/config/FirmwareInfo.h"
#include "foundation/config/FirmwareVersion.h"
#include "ecu/device/QuorDeviceControllerBase.h"
#include "ecu/device/SDCardController.h"

#include <wx/msgdlg.h>
#include <wx/progdlg.h>

#include <cstdint>

// The SD-card controller is created with this object as its second argument and is owned here
// through a raw pointer, which the destructor deletes.
SDCardDirector::SDCardDirector(wxWindow* mainFrame, QuorDeviceControllerBase* device)
    : m_device(device), m_controller(new SDCardController(device, this)), m_mainFrame(mainFrame)
{
    Bind(wxEVT_SD_CARD, &SDCardDirector::onSDCardEvent, this);
}

// The handler is unbound first, so no SD-card event can open a progress window or a box while the
// members are being torn down.
SDCardDirector::~SDCardDirector()
{
    Unbind(wxEVT_SD_CARD, &SDCardDirector::onSDCardEvent, this);
    hideProgress();
    delete m_controller;
}

// Each command calls this before it uses the SD-card controller. Every path that ends a command
// must call restart() in turn, or detection stays off.
void SDCardDirector::stopDevice()
{
    if (m_device)
        m_device->stopDevice(true);
}

void SDCardDirector::restart()
{
    if (m_device)
        m_device->restartDetection();
}

// Only begins the start: logging itself is started in the kSdCardVersion case of onSDCardEvent,
// once the versions are accepted. PENDING_START is what lets that case go on.
void SDCardDirector::startLog()
{
    stopDevice();
    m_pending = PENDING_START;
    // Reads block 0 first: the firmware version that wrote the card.
    m_controller->checkCardVersion();
}

void SDCardDirector::stopLog()
{
    // Overwrites a pending start, so a version answer that arrives afterwards no longer starts
    // logging.
    m_pending = PENDING_STOP_OR_ERASE;
    stopDevice();
    m_controller->stopLog();
}

// Erases without asking; the question is the separate confirmErase(), which the caller has to put
// first.
void SDCardDirector::eraseCard()
{
    m_pending = PENDING_STOP_OR_ERASE;
    stopDevice();
    m_controller->eraseCard();
}

// The window exists only while a command waits: an application-modal progress window
// keeps every other window disabled for as long as it exists, shown or not.
void SDCardDirector::showProgress(int value, const wxString& message)
{
    if (!m_progress)
    {
        m_progress = new wxProgressDialog(wxEmptyString, wxEmptyString, 100, m_mainFrame,
                                          wxPD_APP_MODAL | wxPD_AUTO_HIDE);
        m_progress->SetSize(wxSize(250, 140));
    }
    // wxPD_AUTO_HIDE hides the window once it reaches 100, so a later event of the same command
    // has to show it again.
    if (!m_progress->IsShown())
        m_progress->Show();
    // The window was made with a maximum of 100, so the value is held within 0 to 100: -5 shows as
    // 0 and 130 as 100.
    m_progress->Update(value < 0 ? 0 : (value > 100 ? 100 : value), message);
}

void SDCardDirector::hideProgress()
{
    if (!m_progress)
        return;
    m_progress->Hide();
    // Destroy() is the wxWidgets way to delete a top-level window, as its pending events are dealt
    // with first. Clearing the pointer makes a second call harmless and lets showProgress build a
    // new window.
    m_progress->Destroy();
    m_progress = nullptr;
}

void SDCardDirector::endCommand(const wxString& message, const wxString& caption, long style, const wxString& advice)
{
    // Must come before the box: while the application-modal progress window exists, the user could
    // not work with the other windows.
    hideProgress();
    // The command is over: the ECU is live again while its box waits for the user.
    restart();
    wxMessageDialog box(nullptr, message, caption, style);
    if (!advice.empty())
        box.SetExtendedMessage(advice);
    box.ShowModal();
}

bool SDCardDirector::confirmErase()
{
    // No is the default button, so a hasty Enter keeps the logs; closing the box also counts as
    // No, because only wxID_YES gives true.
    wxMessageDialog ask(m_mainFrame, "Erase the SD card?", "Erase SD card", wxYES_NO | wxNO_DEFAULT | wxICON_WARNING);
    ask.SetExtendedMessage("Every log on the card is lost. To keep them, save them first with "
                           "Tools > SD Card log > Search SD files.");
    return ask.ShowModal() == wxID_YES;
}

// Lets the start through without a question when the ECU is older than 1.1.87, when the card gives
// a zero version, or when the versions match as packed numbers or as three-part versions.
// Otherwise the user decides, also when the ECU's version is not known.
bool SDCardDirector::checkFirmwareVersion(const wxString& cardVersion, int cardPackedVersion)
{
    const auto* info = dynamic_cast<FirmwareInfo*>(QuorContextHelper::getObject("FirmwareInfo"));
    if (!info)
        return wxMessageBox("Could not obtain firmware version. Continue?", "Warning", wxYES_NO | wxICON_ERROR,
                            nullptr) == wxYES;
    const wxString& ecuText = info->getVersionString();
    // By number: as text "1.1.100" sorts before "1.1.87".
    if (!(FirmwareVersion(ecuText) >= FirmwareVersion(1, 1, 87)))
        return true;
    // Starts at 0 so that the comparison and the warning have a defined value even if the call
    // does not fill it in.
    uint32_t ecuPacked = 0;
    info->getPackedVersion(ecuPacked);
    // The card writes its version as decimal digits, the ECU's packed word is bit fields:
    // the same firmware also shows as the same three numbers.
    if (cardPackedVersion == 0 || cardVersion == "0.0.0" || static_cast<uint32_t>(cardPackedVersion) == ecuPacked ||
        FirmwareVersion(cardVersion) == info->getVersion())
        return true;
    const wxString warning =
        "SD Card firmware version (" + cardVersion + wxString::Format(", %d)", cardPackedVersion) +
        " and K5 firmware version (" + ecuText + wxString::Format(", %d)", static_cast<int>(ecuPacked)) +
        " are different\n\nStart logging may corrupt your existing data on the SD Card!\n\n" +
        "It is recommended to save all data from SD Card first and then erase the card\n" +
        "NOTE: saving data from SD Card before firmware upgrade is always recommended\n\n" +
        "Would you like to continue and start logging?";
    return wxMessageBox(warning, "Warning", wxYES_NO | wxICON_WARNING, nullptr) == wxYES;
}

// Events fall into three groups: the busy ones only move the progress window, the outcomes end the
// command, and the card version decides whether a start goes on.
void SDCardDirector::onSDCardEvent(SDCardEvent& event)
{
    switch (event.getResult())
    {
    case kSdTimeout:
        endCommand("SDCard - Timeout", "Timeout!", wxOK | wxICON_ERROR,
                   "The ECU did not answer in time. Check the cable and the ECU's power, then try again.");
        break;
    case kSdCommFailed:
        endCommand("SDCard - Communication failed", "ERROR!", wxOK | wxICON_ERROR,
                   "The ECU did not answer as its SD card should. Check that a card is in the ECU and the "
                   "cable is fitted, then try again.");
        break;
    case kSdStartLogFailed:
        endCommand("SDCard - Startlog failed", "Error", wxOK | wxICON_ERROR,
                   "The card stayed busy. Wait a moment and start the logging again; if it keeps failing, "
                   "save the logs on the card and erase it.");
        break;
    case kSdStartLogBusy:
        showProgress(event.getIntValue(), "SDCard startlog. Waiting...");
        break;
    case kSdLogStarted:
        endCommand("SDCard - Logging started", "Info", wxOK | wxICON_INFORMATION);
        break;
    case kSdStopLogFailed:
        endCommand("SDCard - Stoplog failed", "Error", wxOK | wxICON_ERROR,
                   "The ECU did not stop the logging. Try Stop again.");
        break;
    case kSdLogStopped:
        // Detection resumes before the modal box opens, as in endCommand, so the ECU does not wait
        // for the user's click.
        restart();
        wxMessageBox("SDCard - Logging stopped", "Info", wxOK | wxICON_INFORMATION, nullptr);
        break;
    case kSdEraseStarted:
        showProgress(event.getIntValue(), "Checking SD card");
        break;
    case kSdErased:
        endCommand("SDCard - SDCard empty", "Info", wxOK | wxICON_INFORMATION);
        break;
    case kSdEraseFailed:
        endCommand("SDCard - Erase failed", "Error", wxOK | wxICON_ERROR,
                   "The card still holds data after repeated erases. Try Erase again; if it keeps failing, "
                   "the card may need replacing.");
        break;
    case kSdCardVersion:
        stopDevice();
        if (!checkFirmwareVersion(event.getText(), event.getIntValue()) || m_pending != PENDING_START)
        {
            // No further event will end this command, so the link has to be given back here.
            restart();
            break;
        }
        Logger::logMessage(0, "%s in line:%d ", __PRETTY_FUNCTION__, __LINE__);
        // Detection stays stopped from here on; the event that reports the start's outcome resumes
        // it through endCommand.
        m_controller->startLog();
        break;
    default:
        break;
    }
}
