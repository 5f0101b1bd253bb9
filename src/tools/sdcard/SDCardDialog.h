#pragma once

#include "ecu/cardclients/SDFileEntry.h"

#include <wx/arrstr.h>
#include <wx/datetime.h>
#include <wx/dialog.h>
#include <wx/dynarray.h>
#include <wx/stopwatch.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CommunicationEvent;
class FirmwareInfo;
class MTConfigData;
class QuorTuneEventDispatcher;
class QuorDeviceControllerBase;
class SDCardController;
class SDCardDownloadPanel;
class SDCardEvent;
class SDCardLogFileWriter;
class SDCardSearchPanel;
class SDImageHandler;
class STDataModelBase;
class wxCloseEvent;
class wxCommandEvent;

// "SD Card overview": finds the logs on the ECU's SD card (through the connected ECU) or in
// a saved image of the card, downloads the chosen ones one after the other into the
// program's log files, sums up one on request and tells what was written. One handler of
// the SD-card events drives both sources.
//
// Shown modally from the heap; it destroys itself when it closes.
class SDCardDialog : public wxDialog
{
public:
    enum Stage
    {
        STAGE_SEARCHING = 0,
        STAGE_DOWNLOADING = 1,
        STAGE_SUMMARISING = 2,
        STAGE_IDLE = 3
    };

    // Device mode: the device controller is not owned.
    SDCardDialog(wxWindow* parent, FirmwareInfo* info, STDataModelBase* image, MTConfigData* description,
                 QuorDeviceControllerBase* device);
    // Image mode: the handler is taken over.
    SDCardDialog(wxWindow* parent, FirmwareInfo* info, STDataModelBase* image, MTConfigData* description,
                 SDImageHandler* imageHandler);
    ~SDCardDialog() override;

    // However the modal run ends, the dialog ends with it and gives the link back.
    int ShowModal() override;

    void onSDCardEvent(SDCardEvent& event);
    void OnClose(wxCloseEvent& event);
    void onSaveChecked(wxCommandEvent& event);
    void onCreateSummary(wxCommandEvent& event);
    void onCancel(wxCommandEvent& event);
    void onCloseButton(wxCommandEvent& event);
    void onRescan(wxCommandEvent& event);
    // The link's failures as the device controller reports them; a lost link ends what runs.
    void onCommunicationEvent(CommunicationEvent& event);

    // Writes one downloaded file as log files; true when they were written whole. Why a
    // save failed is kept for the run's outcome.
    bool saveBlockLog(const uint8_t* data, size_t length);
    bool saveFramedLog(const uint8_t* data, size_t length);

    SDCardSearchPanel* getSearchPanel() const { return m_searchPanel; }
    SDCardDownloadPanel* getDownloadPanel() const { return m_downloadPanel; }
    int getStage() const { return m_stage; }
    const SDFileEntryArray& getFiles() const { return m_files; }
    const wxArrayInt& getSelection() const { return m_selection; }
    int getSavedCount() const { return m_savedCount; }
    int getSelectedCount() const { return m_selectedCount; }
    int getRestoreBaudRate() const { return m_restoreBaudRate; }
    bool isDeviceMode() const { return m_device != nullptr; }
    // Device mode: the dialog holds the ECU link (from its search until it closes or the link
    // is lost).
    bool holdsLink() const { return m_linkHeld; }
    SDCardController* getController() const { return m_controllers.empty() ? nullptr : m_controllers.back().get(); }
    FirmwareInfo* getFirmwareInfo() const { return m_info; }

private:
    void init(FirmwareInfo* info);
    void createControls();
    void startSearch();
    // The ECU went away: what runs ends as failed, the link goes back to the device controller.
    void linkLost();
    // The held link goes back to the device controller, which looks for the ECU again.
    void giveLinkBack();
    // The run's files from the one being saved on, all named as not saved for the reason.
    void endRunUnsaved(const wxString& reason);
    // Only what can work without the ECU: closing, and a rescan that takes the link again.
    void enableCloseAndRescan();
    void listenToLink(bool on);
    void startSaving();
    void saveNext();
    void fileDownloaded(const SDCardEvent& event);
    void showProgress(const SDCardEvent& event);
    void showOverallProgress(double percent);
    // The bars once a file of the run is done with: the overall one at what is saved so far.
    void showFileDone(bool saved);
    // The run's outcome: the result dialog while something was saved, else an error box.
    void tellRunOutcome();
    // Counts the files the writer left on disk and keeps why it failed; gives saved back.
    bool keepSaveOutcome(bool saved, const SDCardLogFileWriter& writer);
    void summarise(int index);
    void resetPanel();
    void relayout();
    void post(int code, int value = 0);
    void closeDialog();
    void releaseImageHandler();
    // wxSafeYield for the progress displays.
    void yieldToDialog();
    void destroyIfPending();
    void imageCallDone();

    SDCardSearchPanel* m_searchPanel = nullptr;
    SDCardDownloadPanel* m_downloadPanel = nullptr;
    int m_stage = STAGE_IDLE;
    SDFileEntryArray m_files;
    QuorDeviceControllerBase* m_device = nullptr;
    // One a search; the clients and the device controller's queue may still point at an
    // earlier one, so they all live as long as the dialog.
    std::vector<std::unique_ptr<SDCardController>> m_controllers;
    SDImageHandler* m_imageHandler = nullptr;
    FirmwareInfo* m_info = nullptr;
    STDataModelBase* m_image = nullptr;
    MTConfigData* m_description = nullptr;
    wxArrayInt m_selection;
    int m_selectedCount = 0;
    long m_selectedDuration = 0;
    int m_savedCount = 0;
    long m_savedDuration = 0;
    // Files of the run handled so far, saved or not.
    int m_doneCount = 0;
    // Files of the run on disk: packet logs and trigger logs.
    int m_logFilesWritten = 0;
    int m_triggerLogsWritten = 0;
    // One line per file of the run that was not saved: its place in the list and why.
    wxArrayString m_failures;
    // One line per file of the run that was saved: its place in the list and its log file.
    wxArrayString m_savedLogs;
    // The run ended because the ECU went away rather than file by file.
    bool m_runCut = false;
    // A run of "Save checked files" is under way.
    bool m_saving = false;
    // Device mode: the link was taken from the device controller and not yet given back.
    bool m_linkHeld = false;
    QuorTuneEventDispatcher* m_dispatcher = nullptr;
    wxString m_lastError;
    // The packet log the last save wrote.
    wxString m_lastLogPath;
    int m_savePosition = 0;
    // List position of the file being written; its names carry it.
    int m_position = 0;
    wxDateTime m_fileStart;
    wxDateTime m_runStart;
    wxStopWatch m_stopWatch;
    // The link's rate before the search switched it, for the close box; 0 unknown.
    int m_restoreBaudRate = 0;
    bool m_closing = false;
    // An extraction or summary of the image handler is on the stack (its progress yields).
    bool m_imageRunning = false;
    bool m_releaseImage = false;
    int m_yielding = 0;
    bool m_destroyPending = false;
    // While ShowModal runs: idle time inside its loop would delete a destroyed dialog under it.
    bool m_inShowModal = false;

    wxDECLARE_EVENT_TABLE();
};
