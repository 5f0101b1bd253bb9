#pragma once

#include "foundation/config/FirmwareConfigItem.h"

#include <wx/arrstr.h>
#include <wx/event.h>
#include <wx/stopwatch.h>

#include <memory>
#include <set>
#include <vector>

class CommunicationEvent;
class FirmwareData;
class FirmwareUploadEvent;
class FirmwareVerifyController;
class FirmwareVerifyEvent;
class Project;
class QuorDeviceController;
class bcProgressDialog;
class wxWindow;

// Writes a firmware image from an Intel HEX file with its patches into the ECU's flash and
// verifies it, or only verifies the flash. Each step runs through a FirmwareVerifyController
// (boot mode, then the boot loader's uploader or verifier); marker kinds get the marker image
// first. Listens to communication events only while a step runs. GUI thread only.
class FirmwareDirector : public wxEvtHandler
{
public:
    static constexpr long kVerifyUpdateIntervalMs = 100;

    FirmwareDirector(wxWindow* mainFrame, QuorDeviceController* device);
    ~FirmwareDirector() override;

    FirmwareDirector(const FirmwareDirector&) = delete;
    FirmwareDirector& operator=(const FirmwareDirector&) = delete;

    bool isUploading() const { return m_upload && m_controller; }
    // Chooses the package, checks it and uploads it.
    void uploadFirmware(const Project* project = nullptr);
    // The two halves of uploadFirmware, for a caller with work between them (a backup of the
    // configuration): the package chosen and checked whole (image, patches, marker image),
    // nothing sent; false (reported) when nothing is to be uploaded. Then the upload of what
    // was chosen; nothing without a choice. A choice not taken up is dropped.
    bool chooseUpload(const Project* project = nullptr);
    void uploadChosen();
    bool hasChosenUpload() const { return m_chosen != nullptr; }
    void dropChosenUpload();
    // The package of an upload that was cut off or failed before its verify passed: the ECU
    // may be left in its boot loader, which does not tell which firmware it held, so the next
    // upload's choice starts from this one. Empty texts when there is none.
    struct PackageChoice
    {
        wxString device;
        wxString version;
        wxString type;
        bool empty() const { return device.empty(); }
    };
    void verifyFirmware(const Project* project = nullptr);
    // Lays the readable active patches of the items over the image; returns how many of them
    // could not be read or are damaged (their paths in getMissingPatches).
    int addPatchFiles(const FirmwareConfigItemList& items, FirmwareData& image);

    static wxArrayString getPatchFiles(const FirmwareConfigItemList& items);
    static wxString getFirmwarePath(const FirmwareConfigItemList& items);
    // The marker image's file for a boot file kind; empty for kinds without one.
    static wxString markerFileName(int bootFileType);
    // The refusal of a HEX file with bad lines (IHexParser::describeErrors), for the user: what
    // the file is, where it is damaged, what was not done, and what to do.
    static wxString damagedFileText(const wxString& what, const wxString& path, const wxString& damage,
                                    const wxString& outcome);
    bool canVerify() const;

    wxWindow* getMainFrame() const { return m_mainFrame; }
    QuorDeviceController* getDevice() const { return m_device; }
    bcProgressDialog* getProgressDialog() const { return m_progressDialog; }
    bool isMarkerStep() const { return m_markerStep; }
    bool isBusy() const { return m_controller != nullptr; }
    const std::set<wxString>& getFoundPatches() const { return m_foundPatches; }
    const wxArrayString& getMissingPatches() const { return m_missingPatches; }

    void onUploadErasing(FirmwareUploadEvent& event);
    void onUploadProgress(FirmwareUploadEvent& event);
    void onUploadFinished(FirmwareUploadEvent& event);
    void onUploadIgnored(FirmwareUploadEvent& event);
    void onVerifyProgress(FirmwareVerifyEvent& event);
    void onVerifySucceeded(FirmwareVerifyEvent& event);
    void onVerifyFailed(FirmwareVerifyEvent& event);
    void onCommunicationEvent(CommunicationEvent& event);

private:
    // The dialog's selection parsed with its patches; null (reported) when nothing is to run.
    std::unique_ptr<FirmwareData> selectFirmware(const Project* project, bool upload);
    bool confirmMissingPatches(const wxString& caption);
    void showEcuNotDetected();
    void routeCommunicationEvents(bool on);
    void routeUploadEvents(bool on);
    void routeVerifyEvents(bool on);
    void endUpload();
    void endVerify();
    void createProgressDialog(bool upload, int pageCount);
    void destroyProgressDialog();
    // Updates or pulses the window; pending events run meanwhile and may end the step.
    void showProgress(int value, const wxString& text, bool pulse);
    void newController();
    void startUpload(FirmwareData* image);
    void startVerify(FirmwareData* image);
    // Out of the boot loader again: started afresh after an upload, detected after a verify.
    void restartDevice();
    // Tells the main window that the firmware it may offer a configuration for is in.
    void reportUploaded();

    wxWindow* m_mainFrame;
    QuorDeviceController* m_device;
    FirmwareVerifyController* m_controller = nullptr;
    std::unique_ptr<FirmwareData> m_firmware;
    // Chosen and checked, waiting for uploadChosen.
    std::unique_ptr<FirmwareData> m_chosen;
    std::unique_ptr<FirmwareData> m_chosenMarker;
    // The package of the last choice, and of the upload under way or left unfinished.
    PackageChoice m_lastChoice;
    PackageChoice m_uploadChoice;
    PackageChoice m_unfinishedUpload;
    std::unique_ptr<FirmwareData> m_marker;
    bcProgressDialog* m_progressDialog = nullptr;
    // Windows ended while an update of a window was still running; destroyed once none runs.
    std::vector<bcProgressDialog*> m_endedDialogs;
    int m_runningUpdates = 0;
    std::set<wxString> m_foundPatches;
    wxArrayString m_missingPatches;
    // Beside each missing patch: where it is damaged, or empty when it cannot be read.
    wxArrayString m_patchDamage;
    wxStopWatch m_stopWatch;
    bool m_upload = false;
    bool m_markerStep = false;
    bool m_communicationConnected = false;
    bool m_uploadConnected = false;
    bool m_verifyConnected = false;
};
