#pragma once

#include "foundation/common/StringSet.h"
#include "foundation/config/FirmwareInfo.h"
#include "ecu/eculink/SerialConfig.h"

#include <wx/arrstr.h>
#include <wx/event.h>
#include <wx/string.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class bcProgressDialog;
class CommunicationEvent;
class FirmwareConfigCreator;
class InputEvent;
class ObserverBase;
class QuorCommand;
class QuorDeviceControllerBase;
class QuorDeviceControllerEvent;
class STDataMgrBase;
class STDataModelBase;
class StringCommand;
class UserDialogManager;
class wxWindow;

// Posted to the main window (id 0) when a verify-only run has shown its verdict.
wxDECLARE_EVENT(wxEVT_CONFIG_VERIFY_FINISHED, wxCommandEvent);

// One byte of the configuration image.
struct PageOffset
{
    int32_t page;
    int32_t offset;
};
using PageOffsetArray = std::vector<PageOffset>;

// Puts configuration files into the connected device: the creator turns them into an image,
// every byte that has to change is written with one command, the device stores its working
// configuration, every page is read back and the written bytes are compared with what the
// device now holds (once more written where they differ). Also verifies a file against the
// device without writing, and uploads only the keys a filter file names.
//
// GUI thread only: an operation starts from a main-window command and then advances on the
// packets the controller receives, until a message box ends it.
class FirmwareConfigManager : public wxEvtHandler
{
public:
    enum Mode
    {
        MODE_IDLE = 0,
        MODE_UPLOAD = 1,
        MODE_VERIFY = 2
    };
    // One write command carries the offset in a single byte.
    static constexpr int kMaxWritableOffset = 0xFF;
    static constexpr long kProgressStyle = 126;

    // Asks for one file: title, start directory, wildcard; empty when the user cancels.
    using FileChooser = std::function<wxString(const wxString& title, const wxString& dir, const wxString& wildcard)>;
    // The project dialog: fills the ticked configuration files, false when not confirmed.
    using ProjectFilesChooser = std::function<bool(wxWindow* parent, wxArrayString& files)>;

    // None is owned. The main window gets wxEVT_CONFIG_VERIFY_FINISHED; the ECU image is
    // the mirror the normal input path keeps current; the debug sink takes the HTML reports.
    FirmwareConfigManager(wxWindow* mainFrame, QuorDeviceControllerBase* controller, STDataModelBase* ecuImage,
                          ObserverBase* debugSink, UserDialogManager* dialogs);
    ~FirmwareConfigManager() override;

    FirmwareConfigManager(const FirmwareConfigManager&) = delete;
    FirmwareConfigManager& operator=(const FirmwareConfigManager&) = delete;

    void uploadConfig(int currentConfigType, int uploadConfigType);
    void uploadConfigFile(const wxString& path, int currentConfigType, int uploadConfigType);
    void uploadProjectConfigs(int currentConfigType, int uploadConfigType);
    void filteredUpload(int currentConfigType, int uploadConfigType);
    // An empty path asks for the file.
    void verifyConfigFile(const wxString& path);
    // The current project's configuration files, as the project verify dialog chooses them.
    void verifyProjectConfigs();
    wxString getFirstConfigFile() const;

    // Inserts the keys of the filter file; turns the filter mode on whether or not the file
    // could be read. False when it could not.
    bool parseConfigFilterFile(const wxString& path, StringSet& keys);

    // The file dialogs by default; tests answer them here.
    void setFileChooser(FileChooser chooser) { m_fileChooser = std::move(chooser); }
    void setProjectFilesChooser(ProjectFilesChooser chooser) { m_projectChooser = std::move(chooser); }
    void setProjectVerifyChooser(ProjectFilesChooser chooser) { m_projectVerifyChooser = std::move(chooser); }
    // Told when an upload leaves written bytes unburned in the ECU, and when a burn stored them.
    void setDataManager(STDataMgrBase* dataMgr) { m_dataMgr = dataMgr; }

    int getMode() const { return m_mode; }
    bool isBusy() const { return m_eventsConnected; }
    int getCurrentConfigType() const { return currentConfigType; }
    int getUploadConfigType() const { return uploadConfigType; }
    const PageOffsetArray& getUploadList() const { return m_uploadList; }
    // Changed bytes beyond the one-byte offset: never requested, checked at the verdict.
    const PageOffsetArray& getUnwritableList() const { return m_unwritable; }
    int getAckCount() const { return m_ackCount; }
    int getBurnSteps() const { return m_burnSteps; }
    int getTotalSteps() const { return m_totalSteps; }
    int getConfigByteCount() const { return m_configByteCount; }
    bool isRetried() const { return m_retried; }
    // The last upload's store step went out whole and the ECU was heard after it: what it
    // wrote is burned.
    bool isBurned() const { return m_burned; }
    // Bytes the operation's writes put into the ECU's working pages.
    int getWrittenBytes() const { return m_writtenBytes; }
    bool isFilterMode() const { return m_filterMode; }
    bool hasPendingCommand() const { return m_pendingCommand != nullptr; }
    FirmwareConfigCreator& getCreator() { return *m_creator; }
    bcProgressDialog* getProgressDialog() const { return m_progressDialog; }
    ObserverBase* getDebugSink() const { return m_debugSink; }
    wxWindow* getMainFrame() const { return m_mainFrame; }
    QuorDeviceControllerBase* getController() const { return m_controller; }
    STDataModelBase* getEcuImage() const { return m_ecuImage; }

    // The texts of the boxes and reports, built apart so each can be checked.
    wxString uploadReportHtml() const;
    wxString k5CreationSummary(bool createResult) const;
    wxString orbelCreationSummary() const;
    wxString descriptorMissingText() const;
    // What the store step did, for the line beside the verdict; cut, for the line of a run the
    // link ended, when the ECU may have lost what it was sent.
    wxString burnReport(bool cut = false) const;

private:
    enum Phase
    {
        PHASE_WRITING,
        PHASE_STORING,
        PHASE_READING
    };

    void reset();
    // What every operation checks first: the ECU's identity is taken afresh and it must be
    // connected and described; false, the user told, when it may not go on.
    bool prepare(int mode);
    // Reads the ECU back and compares it with the chosen files.
    void verifyChosenFiles();
    void upload();
    // True, after telling the user why and ending the run, when the creator refused the files.
    bool refusedFiles(const wxString& title, const wxString& outcome);
    void createUploadData();
    int getBurnStepCount() const;
    void prepareLoadCommand(int current, int target);
    void writePages();
    void burn();
    void requestAdvancedBurn();
    // Hands a store command over; a refused one expects no acknowledgement.
    bool requestStore(QuorCommand* command);
    bool readAllPages(bool connect);
    // Writes and store commands are out: reads back at once when none will be acknowledged.
    void startSteps();
    void connectEvents();
    void disconnectEvents();
    void createProgressDialog(const wxString& title, const wxString& message);
    void destroyProgressDialog();
    void setProgressMessage(const wxString& message);
    bool isDeviceReady() const;
    bool hasDescriptor() const;
    bool selectConfigFile();
    bool selectFilterFile();
    wxString chooseFile(const wxString& title, unsigned dirId, const wxString& wildcard);

    void OnInputEvent(InputEvent& event);
    void OnCommunicationError(CommunicationEvent& event);
    void OnDeviceDisconnected(QuorDeviceControllerEvent& event);
    void onAcknowledge();
    void endWithError(const wxString& title);
    void withdrawQueuedCommands();
    wxString phaseText() const;

    void verifyUploadedData();
    void showVerifyResult();
    // The verdict of an upload: closes the operation and sends the pending command.
    void showUploadVerdict(bool success);

    // False when the user cancelled the upload at its summary.
    bool showUploadReport(bool createResult);
    bool showK5CreationSummary(bool createResult);
    bool showOrbelCreationSummary();
    bool askToUpload(const wxString& summary);
    // Each table of the file beside the ECU's table of the same name.
    wxString tableSizeLines() const;
    // A page of the read-back arrived: the ECU took the store commands sent before it.
    void storesHeard();
    // "table A and table B", "table A" or "table B" for the K5; the ECU's memory otherwise.
    wxString storedTablesText() const;
    void markUnburned(bool unburned);
    void showDescriptorMissing();
    void showEcuNotDetected();
    void toDebugSink(const wxString& html);

    std::unique_ptr<FirmwareConfigCreator> m_creator;
    bcProgressDialog* m_progressDialog;
    ObserverBase* m_debugSink;
    wxWindow* m_mainFrame;
    bool m_filterMode;
    wxString m_filterFilePath;
    int32_t m_deviceType;
    int32_t m_deviceMode;
    FirmwareInfo m_identity;
    SerialConfig m_serialConfig;
    QuorDeviceControllerBase* m_controller;
    int32_t m_ackCount;
    int32_t m_burnSteps;
    STDataModelBase* m_ecuImage;
    std::unique_ptr<StringCommand> m_pendingCommand;
    bool m_retried;
    int32_t currentConfigType;
    int32_t uploadConfigType;
    wxArrayString m_configFiles;
    PageOffsetArray m_uploadList;
    int32_t m_totalSteps;
    int32_t m_configByteCount;
    int32_t m_mode;

    PageOffsetArray m_unwritable;
    // The device refused a store command: nothing may be reported as stored.
    bool m_storeRefused;
    // The files gave nothing to load, or no scalar could be loaded.
    bool m_loadFailed;
    bool m_eventsConnected;
    int m_writtenBytes;
    bool m_burned;
    // Bit 0 table A, bit 1 table B: the K5 stores sent in the last pass.
    int m_storedTables;
    // Every store command of the pass went to the link; burned once the ECU is heard after them.
    bool m_storesSent = false;
    // What left for the ECU, as the acknowledgements tell: the writes of the run, the store
    // commands of the pass.
    int m_writesSent = 0;
    int m_storesLeft = 0;
    STDataMgrBase* m_dataMgr;
    Phase m_phase;
    FileChooser m_fileChooser;
    ProjectFilesChooser m_projectChooser;
    ProjectFilesChooser m_projectVerifyChooser;
};
