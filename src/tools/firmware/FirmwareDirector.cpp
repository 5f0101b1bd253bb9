#include "tools/firmware/FirmwareDirector.h"

#include "toolkit/bitmapcanvas/bcProgressDialog.h"
#include "foundation/common/DirHelper.h"
#include "foundation/common/Logger.h"
#include "foundation/common/UserLog.h"
#include "foundation/config/BootFileType.h"
#include "foundation/config/FirmwareInfo.h"
#include "ecu/device/FirmwareVerifyController.h"
#include "ecu/device/QuorDeviceController.h"
#include "ecu/eculink/CommunicationEvent.h"
#include "ecu/eculink/ECUInfo.h"
#include "foundation/events/FirmwareUploadEvent.h"
#include "foundation/events/FirmwareUploadedEvent.h"
#include "foundation/events/FirmwareVerifyEvent.h"
#include "formats/filereaders/FirmwareData.h"
#include "formats/filereaders/IHexParser.h"
#include "tools/firmware/SimpleFwDlg.h"
#include "tools/firmware/SimpleFwPanel.h"
#include "shell/gui/EventRoute.h"

#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/progdlg.h>
#include <wx/window.h>

namespace
{
enum UploadCode
{
    UPLOAD_ERASING = 2,
    UPLOAD_PAGE_ACCEPTED = 6,
    UPLOAD_FINISHED = 7,
    UPLOAD_IGNORED = 8
};

enum VerifyCode
{
    VERIFY_PAGE = 1,
    VERIFY_PATCH_PAGE = 2,
    VERIFY_FAILED = 3,
    VERIFY_SUCCEEDED = 4
};

const int kFirmwareProgressStyle = wxPD_APP_MODAL | wxPD_ELAPSED_TIME | wxPD_ESTIMATED_TIME | wxPD_REMAINING_TIME |
                                   wxPD_SMOOTH;

// The image of a HEX file; null when it cannot be read, or when a line of it is bad or lies
// outside the device's flash (damage then names the first one): such an image is neither
// flashed nor compared.
std::unique_ptr<FirmwareData> parseHexFile(const wxString& path, int deviceType, wxString* damage = nullptr)
{
    IHexParser parser(deviceType);
    const int result = parser.parseFile(path, true);
    std::unique_ptr<FirmwareData> image(parser.getFirmwareData());
    if (result != 0)
        return nullptr;
    // Against the device's own page range: a record beyond it would be found only mid-upload.
    parser.checkAddresses();
    if (parser.isDamaged())
    {
        Logger::logMessage(0, "Error: hex file " + path + " is damaged at " + parser.describeErrors());
        if (damage)
            *damage = parser.describeErrors();
        return nullptr;
    }
    return image;
}

// Which pages the flash holds otherwise than the image, for the user.
wxString differingPagesText(const FirmwareVerifyEvent& event)
{
    const std::vector<unsigned>& pages = event.getDifferingPages();
    if (pages.empty())
    {
        if (event.getDifferences() <= 0)
            return wxString();
        return wxString::Format("\n\n%d pages of the flash differ from the image.", event.getDifferences());
    }
    wxString list;
    for (unsigned page : pages)
        list += (list.empty() ? "" : ", ") + wxString::Format("%u", page);
    wxString text = pages.size() == 1 ? "\n\nThis page of the flash differs from the image: "
                                      : "\n\nThese pages of the flash differ from the image: ";
    text += list + ".";
    if (event.GetId() == VERIFY_FAILED)
        text += "\nThe verify stopped there; more pages may differ.";
    return text;
}
}

FirmwareDirector::FirmwareDirector(wxWindow* mainFrame, QuorDeviceController* device)
    : m_mainFrame(mainFrame), m_device(device)
{
    m_stopWatch.Start();
}

FirmwareDirector::~FirmwareDirector()
{
    routeCommunicationEvents(false);
    routeUploadEvents(false);
    routeVerifyEvents(false);
    destroyProgressDialog();
    for (bcProgressDialog* dialog : m_endedDialogs)
        dialog->Destroy();
    delete m_controller;
}

wxArrayString FirmwareDirector::getPatchFiles(const FirmwareConfigItemList& items)
{
    wxArrayString paths;
    for (const auto& item : items)
        if (item && item->type == "firmware_patch" && item->active)
            paths.Add(item->getAbsolutePath());
    return paths;
}

wxString FirmwareDirector::getFirmwarePath(const FirmwareConfigItemList& items)
{
    for (const auto& item : items)
        if (item && item->type == "firmware")
            return item->getAbsolutePath();
    return wxString();
}

wxString FirmwareDirector::markerFileName(int bootFileType)
{
    switch (bootFileType)
    {
    case BOOT_CHEX: return "markerword_erase.chex";
    case BOOT_CHEX2: return "markerword_erase.chex2";
    case BOOT_UHEX:
    case BOOT_VHEX: return "markerword_erase.uhex";
    default: return wxString();
    }
}

wxString FirmwareDirector::damagedFileText(const wxString& what, const wxString& path, const wxString& damage,
                                           const wxString& outcome)
{
    return "The " + what + " is damaged at " + damage + ":\n" + path + "\n\n" + outcome +
           " Install the firmware package again, or choose another file.";
}

bool FirmwareDirector::canVerify() const
{
    if (!m_device || !(m_device->isConnected() || m_device->isBootMode()))
        return false;
    return m_device->isK5Device() || m_device->isOrbelDevice();
}

void FirmwareDirector::showEcuNotDetected()
{
    UserLog::logById("ecu_not_found_1", 5, 0);
    wxMessageBox("ECU is not detected!", wxMessageBoxCaptionStr, wxOK | wxCENTRE, m_mainFrame);
}

int FirmwareDirector::addPatchFiles(const FirmwareConfigItemList& items, FirmwareData& image)
{
    m_missingPatches.Clear();
    m_patchDamage.Clear();
    const int bootFileType = m_device ? static_cast<int>(m_device->getFirmwareInfo()->getBootFileType()) : -1;
    const int deviceType = m_device ? m_device->getDeviceType() : 1;
    for (wxString path : getPatchFiles(items))
    {
        if (bootFileType == BOOT_UHEX)
        {
            wxFileName name(path);
            name.SetExt("u" + name.GetExt());
            path = name.GetFullPath();
        }
        Logger::logMessage(0, "Patch file: " + path);
        wxString damage;
        std::unique_ptr<FirmwareData> patch = parseHexFile(path, deviceType, &damage);
        if (!patch)
        {
            if (damage.empty())
                Logger::logMessage(0, "Warning: Patch File not found:" + path + "!");
            m_missingPatches.Add(path);
            m_patchDamage.Add(damage);
            continue;
        }
        image.addPatch(*patch);
    }
    return static_cast<int>(m_missingPatches.size());
}

bool FirmwareDirector::confirmMissingPatches(const wxString& caption)
{
    if (m_missingPatches.empty())
        return true;
    wxString text = "These patch files cannot be read:\n";
    for (size_t i = 0; i < m_missingPatches.size(); ++i)
        text += m_missingPatches[i] + (m_patchDamage[i].empty() ? "" : ": damaged at " + m_patchDamage[i]) + "\n";
    text += "\nGo on without them?";
    return wxMessageBox(text, caption, wxYES_NO | wxICON_WARNING | wxCENTRE, m_mainFrame) == wxYES;
}

std::unique_ptr<FirmwareData> FirmwareDirector::selectFirmware(const Project* project, bool upload)
{
    const FirmwareInfo identity = m_device ? *m_device->getFirmwareInfo() : FirmwareInfo();
    FirmwareConfigItemList items;
    {
        SimpleFwDlg dialog(m_mainFrame, upload, identity);
        if (project)
            dialog.FillDlg(project);
        else
            dialog.setDeviceInfo(identity);
        // A boot loader names no firmware version: the package of the upload it was left in
        // stands preselected, so the recovery writes what was being written.
        if (!project && identity.getVersionString().empty() && !m_unfinishedUpload.empty() && dialog.getPanel())
            dialog.getPanel()->SelectPackage(m_unfinishedUpload.device, m_unfinishedUpload.version,
                                             m_unfinishedUpload.type);
        if (dialog.ShowModal() != wxID_OK)
            return nullptr;
        dialog.getFirmwareItems(items);
        if (SimpleFwPanel* panel = dialog.getPanel())
            m_lastChoice = {panel->getDeviceCombo()->GetValue(), panel->getVersionCombo()->GetValue(),
                            panel->getTypeCombo()->GetValue()};
    }
    const wxString path = getFirmwarePath(items);
    Logger::logMessage(0, "hexfile: " + path);
    const int deviceType = m_device ? m_device->getDeviceType() : 1;
    wxString damage;
    std::unique_ptr<FirmwareData> image = parseHexFile(path, deviceType, &damage);
    const wxString caption = upload ? "Upload Firmware" : "Verify Firmware";
    if (!image && !damage.empty())
    {
        wxMessageBox(damagedFileText("firmware file", path, damage,
                                     upload ? "Nothing was sent to the ECU." : "The flash was not compared with it."),
                     caption, wxOK | wxICON_ERROR | wxCENTRE, m_mainFrame);
        return nullptr;
    }
    if (!image)
    {
        Logger::logMessage(0, "Error: hex File does not exist!");
        wxMessageBox("File not found!\n" + path, caption, wxOK | wxICON_ERROR | wxCENTRE, m_mainFrame);
        return nullptr;
    }
    addPatchFiles(items, *image);
    // What is flashed or compared never changes behind the user's back.
    if (!confirmMissingPatches(caption))
        return nullptr;
    return image;
}

void FirmwareDirector::uploadFirmware(const Project* project)
{
    Logger::logMessage(0, "void FirmwareDirector::uploadFirmware() project: %d", project ? 1 : 0);
    if (chooseUpload(project))
        uploadChosen();
}

bool FirmwareDirector::chooseUpload(const Project* project)
{
    dropChosenUpload();
    if (m_controller)
        return false;
    std::unique_ptr<FirmwareData> image = selectFirmware(project, true);
    if (!image)
        return false;

    // The marker image is part of the package: it is read and checked here, with the image,
    // so that a refusal comes before anything else of the upload.
    const int bootFileType = m_device ? static_cast<int>(m_device->getFirmwareInfo()->getBootFileType()) : -1;
    const wxString markerName = markerFileName(bootFileType);
    wxString markerPath = DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "fw" + DirHelper::getSeparator() +
                          markerName;
    // A fresh writable tree has none of its own: the one that ships with the program serves.
    const wxString shippedMarker = FirmwareInfo::shippedConfigDir() + "fw" + DirHelper::getSeparator() + markerName;
    if (!markerName.empty() && !wxFileName::FileExists(markerPath) && wxFileName::FileExists(shippedMarker))
        markerPath = shippedMarker;
    Logger::logMessage(0, "Boot file type: " + ECUInfo::bootFileTypeToString(bootFileType));
    std::unique_ptr<FirmwareData> marker;
    if (!markerName.empty())
    {
        wxString damage;
        marker = parseHexFile(markerPath, m_device ? m_device->getDeviceType() : 1, &damage);
        if (marker)
        {
            Logger::logMessage(0, "Marker file: " + markerPath);
            marker->logPages();
        }
        else
        {
            if (damage.empty())
                Logger::logMessage(0, "Error: hex File does not exist: " + markerPath);
            const wxString problem = damage.empty() ? wxString("cannot be read") : "is damaged at " + damage;
            // The boot loader would keep the old marker word: the user decides.
            if (wxMessageBox("The marker file " + problem + ":\n" + markerPath + "\n\nUpload the firmware without it?",
                             "Upload Firmware", wxYES_NO | wxICON_WARNING | wxCENTRE, m_mainFrame) != wxYES)
                return false;
        }
    }
    m_chosen = std::move(image);
    m_chosenMarker = std::move(marker);
    m_uploadChoice = m_lastChoice;
    return true;
}

void FirmwareDirector::dropChosenUpload()
{
    m_chosen.reset();
    m_chosenMarker.reset();
}

void FirmwareDirector::uploadChosen()
{
    if (m_controller || !m_chosen)
        return;
    m_upload = true;
    m_foundPatches.clear();
    m_firmware = std::move(m_chosen);
    m_marker = std::move(m_chosenMarker);
    // Unfinished until its verify passes.
    m_unfinishedUpload = m_uploadChoice;
    if (m_marker)
    {
        m_markerStep = true;
        startUpload(m_marker.get());
        return;
    }
    m_markerStep = false;
    startUpload(m_firmware.get());
}

void FirmwareDirector::verifyFirmware(const Project* project)
{
    if (m_controller)
        return;
    m_upload = false;
    m_foundPatches.clear();
    if (!canVerify())
    {
        showEcuNotDetected();
        return;
    }
    std::unique_ptr<FirmwareData> image = selectFirmware(project, false);
    if (!image)
        return;
    m_firmware = std::move(image);
    startVerify(m_firmware.get());
}

void FirmwareDirector::createProgressDialog(bool upload, int pageCount)
{
    destroyProgressDialog();
    const wxString device = ECUInfo::deviceTypeToString(m_device ? m_device->getDeviceType() : 1);
    const wxString title =
        "ECU ( " + device + (upload ? " ) flash upload progress!" : " ) flash verify progress!");
    m_progressDialog = new bcProgressDialog(title, "Page index: ", pageCount, m_mainFrame, kFirmwareProgressStyle, 200);
}

void FirmwareDirector::destroyProgressDialog()
{
    if (!m_progressDialog)
        return;
    bcProgressDialog* dialog = m_progressDialog;
    m_progressDialog = nullptr;
    // An update that let this event run is still inside the window: it goes when that returns.
    if (m_runningUpdates > 0)
    {
        dialog->Show(false);
        m_endedDialogs.push_back(dialog);
        return;
    }
    dialog->Destroy();
}

void FirmwareDirector::showProgress(int value, const wxString& text, bool pulse)
{
    if (!m_progressDialog)
        return;
    ++m_runningUpdates;
    if (pulse)
        m_progressDialog->Pulse(text);
    else
        m_progressDialog->Update(value, text);
    if (--m_runningUpdates > 0)
        return;
    for (bcProgressDialog* dialog : m_endedDialogs)
        dialog->Destroy();
    m_endedDialogs.clear();
}

void FirmwareDirector::newController()
{
    delete m_controller;
    m_controller = new FirmwareVerifyController(m_device, this);
}

void FirmwareDirector::startUpload(FirmwareData* image)
{
    if (m_device)
        m_device->stopDevice(true);
    newController();
    routeCommunicationEvents(true);
    routeUploadEvents(true);
    if (m_mainFrame)
    {
        FirmwareUploadEvent started(0);
        m_mainFrame->GetEventHandler()->AddPendingEvent(started);
    }
    if (!m_markerStep)
        createProgressDialog(true, static_cast<int>(image->getPageCount()));
    m_controller->upload(image);
}

void FirmwareDirector::startVerify(FirmwareData* image)
{
    if (m_device)
        m_device->stopDevice(true);
    newController();
    routeCommunicationEvents(true);
    routeVerifyEvents(true);
    createProgressDialog(false, static_cast<int>(image->getPageCount()));
    m_stopWatch.Start();
    m_controller->verify(image);
    if (m_mainFrame)
    {
        FirmwareVerifyEvent started(0);
        started.setMessage(wxString());
        m_mainFrame->GetEventHandler()->AddPendingEvent(started);
    }
}

void FirmwareDirector::onUploadErasing(FirmwareUploadEvent&)
{
    showProgress(0, "Erasing pages... ", true);
}

void FirmwareDirector::onUploadProgress(FirmwareUploadEvent& event)
{
    showProgress(event.getPageIndex(),
                 wxString::Format("Page index: %d / %d", event.getPageIndex(), event.getPageCount()), false);
}

void FirmwareDirector::onUploadFinished(FirmwareUploadEvent&)
{
    if (m_progressDialog)
    {
        destroyProgressDialog();
        endUpload();
        startVerify(m_firmware.get());
        return;
    }
    if (m_markerStep)
    {
        m_markerStep = false;
        endUpload();
        startUpload(m_firmware.get());
    }
}

void FirmwareDirector::onUploadIgnored(FirmwareUploadEvent&)
{
}

void FirmwareDirector::onVerifyProgress(FirmwareVerifyEvent& event)
{
    if (event.GetId() == VERIFY_PATCH_PAGE)
        m_foundPatches.insert(event.getMessage());
    if (m_stopWatch.Time() < kVerifyUpdateIntervalMs && event.getPageIndex() != 0)
        return;
    m_stopWatch.Start();
    showProgress(event.getPageIndex(),
                 wxString::Format("Page index: %d / %d", event.getPageIndex(), event.getPageCount()), false);
}

void FirmwareDirector::onVerifySucceeded(FirmwareVerifyEvent& event)
{
    // Pages the verifier passed over make it no clean verify.
    if (event.getDifferences() > 0)
    {
        Logger::logMessage(0, "void FirmwareDirector::onVerifySucceeded() %d pages differ", event.getDifferences());
        m_foundPatches.clear();
        onVerifyFailed(event);
        return;
    }
    destroyProgressDialog();
    wxString text = "Firmware verify was successful!";
    if (!m_foundPatches.empty())
    {
        text += "\n\nFound patches:\n";
        for (const wxString& name : m_foundPatches)
            text += name + "\n";
    }
    m_foundPatches.clear();
    if (m_upload)
        m_unfinishedUpload = PackageChoice();
    // The flash is checked: the ECU leaves its boot loader and its live data flow while the
    // box waits. What follows an upload comes once the box is read.
    const bool uploaded = m_upload;
    endVerify();
    restartDevice();
    wxMessageDialog box(m_mainFrame, text, "Firmware verify", wxOK | wxICON_INFORMATION);
    box.ShowModal();
    if (uploaded)
        reportUploaded();
}

void FirmwareDirector::onVerifyFailed(FirmwareVerifyEvent& event)
{
    destroyProgressDialog();
    m_foundPatches.clear();
    const wxString text = "Firmware verify was failed!" + differingPagesText(event) +
                          (m_upload ? "\n\nThe firmware in the ECU is not the one chosen: upload it again."
                                    : "\n\nUpload the firmware to the ECU if it should hold this one.");
    endVerify();
    restartDevice();
    wxMessageDialog box(m_mainFrame, text, "Firmware verify", wxOK | wxICON_ERROR);
    box.ShowModal();
}

void FirmwareDirector::restartDevice()
{
    if (!m_device)
        return;
    if (!m_upload)
    {
        m_device->restartDetection();
        return;
    }
    m_device->startDevice(QuorDeviceController::FLAG_LEAVE_BOOT_MODE |
                          QuorDeviceController::FLAG_NOT_RECONNECTED);
}

void FirmwareDirector::reportUploaded()
{
    if (!m_mainFrame)
        return;
    FirmwareUploadedEvent done;
    m_mainFrame->GetEventHandler()->AddPendingEvent(done);
}

void FirmwareDirector::onCommunicationEvent(CommunicationEvent& event)
{
    event.Skip();
    if (!m_communicationConnected)
        return;
    Logger::logMessage(0, "void FirmwareDirector::onCommunicationEvent() %s", event.getTypeName());
    routeCommunicationEvents(false);
    routeVerifyEvents(false);
    routeUploadEvents(false);
    delete m_controller;
    m_controller = nullptr;
    m_firmware.reset();
    m_markerStep = false;
    destroyProgressDialog();
    // The flash may be erased already: the user learns that, and the way back.
    const wxString text = m_upload ? wxString("Firmware upload failed.\n\nThe ECU may be left in its boot loader "
                                              "without a working firmware. Once it answers again, choose Tools > "
                                              "Firmware > Firmware upload: the same package is offered, and "
                                              "uploading it brings the ECU back.")
                                   : wxString("Firmware verify failed.");
    // The device was stopped for the upload: whichever way the link failed (a TCP peer that
    // is gone fails to redial), detection starts again before the box waits, so the ECU is
    // found once it answers.
    if (m_device)
    {
        if (event.GetId() == CommunicationEvent::TIMEOUT)
            m_device->onConnectionLost();
        else
            m_device->restartDetection();
    }
    wxMessageBox(text, "Communication Error", wxOK | wxICON_ERROR, m_mainFrame);
}

void FirmwareDirector::endUpload()
{
    routeCommunicationEvents(false);
    routeUploadEvents(false);
}

void FirmwareDirector::endVerify()
{
    routeCommunicationEvents(false);
    routeVerifyEvents(false);
    delete m_controller;
    m_controller = nullptr;
    m_firmware.reset();
}

void FirmwareDirector::routeCommunicationEvents(bool on)
{
    if (m_communicationConnected == on)
        return;
    m_communicationConnected = on;
    routeEvent(this, on, wxEVT_COMMUNICATION, &FirmwareDirector::onCommunicationEvent);
}

void FirmwareDirector::routeUploadEvents(bool on)
{
    if (m_uploadConnected == on)
        return;
    m_uploadConnected = on;
    routeEvent(this, on, wxEVT_FIRMWARE_UPLOAD, &FirmwareDirector::onUploadErasing, UPLOAD_ERASING);
    routeEvent(this, on, wxEVT_FIRMWARE_UPLOAD, &FirmwareDirector::onUploadProgress, UPLOAD_PAGE_ACCEPTED);
    routeEvent(this, on, wxEVT_FIRMWARE_UPLOAD, &FirmwareDirector::onUploadFinished, UPLOAD_FINISHED);
    routeEvent(this, on, wxEVT_FIRMWARE_UPLOAD, &FirmwareDirector::onUploadIgnored, UPLOAD_IGNORED);
}

void FirmwareDirector::routeVerifyEvents(bool on)
{
    if (m_verifyConnected == on)
        return;
    m_verifyConnected = on;
    routeEvent(this, on, wxEVT_FIRMWARE_VERIFY, &FirmwareDirector::onVerifyProgress, VERIFY_PAGE);
    routeEvent(this, on, wxEVT_FIRMWARE_VERIFY, &FirmwareDirector::onVerifyProgress, VERIFY_PATCH_PAGE);
    routeEvent(this, on, wxEVT_FIRMWARE_VERIFY, &FirmwareDirector::onVerifySucceeded, VERIFY_SUCCEEDED);
    routeEvent(this, on, wxEVT_FIRMWARE_VERIFY, &FirmwareDirector::onVerifyFailed, VERIFY_FAILED);
}
