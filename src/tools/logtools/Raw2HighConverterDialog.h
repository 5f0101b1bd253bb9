#pragma once

#include "foundation/common/DoubleHash.h"
#include "foundation/common/ObserverBase.h"
#include "foundation/config/CSVConfig.h"

#include <wx/arrstr.h>
#include <wx/frame.h>

#include <atomic>
#include <memory>

class LogHistoryMgr;
class LogHistoryProcessFilterThread;
class MTConfigData;
class ProgressBarObserverWidget;
class QuorLogReader;
class RTDataCSVWriter;
class RTDataInputVORU;
class RTDataMgrFacade;
class STDataMgrFacade;
class STDataModelSerial;
class wxButton;
class wxCheckBox;
class wxCloseEvent;
class wxSizeEvent;
class wxCommandEvent;
class wxDirDialog;
class wxFileDialog;
class wxListBox;
class wxTextCtrl;

// Converts raw logs into tab text files, one queued log after another, through a decoding
// chain of its own (description, configuration image, live-data manager, history and filter
// worker), so that neither the main window's pipeline nor the ECU link is touched. Each
// file's record pass runs on the worker; its end reaches the window on the GUI thread.
class Raw2HighConverterDialog : public wxFrame, public ObserverBase
{
public:
    explicit Raw2HighConverterDialog(wxWindow* parent);
    ~Raw2HighConverterDialog() override;

    void addInputFile(const wxString& path);
    const wxArrayString& getInputFiles() const { return m_inputFiles; }

    using ObserverBase::notify;
    // The filter worker's end, on its thread.
    void notify(const wxString& text) override;

    void OnChooseInputFiles(wxCommandEvent& event);
    void OnClearInputFiles(wxCommandEvent& event);
    void OnChooseOutputDir(wxCommandEvent& event);
    void OnConvert(wxCommandEvent& event);
    // Ends the batch: the running pass stops, its output is dropped, the file stays first.
    void OnStop(wxCommandEvent& event);
    // Suspends the running pass, or resumes it.
    void OnPause(wxCommandEvent& event);
    void OnAutoClose(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);

    // The output of an input, as Convert would name it.
    wxString getOutputPath(const wxString& input) const;
    bool isConverting() const { return m_converting; }
    bool isPaused() const;
    const wxString& getPlaceholder() const { return m_placeholder; }
    const CSVConfig& getSettings() const { return m_settings; }

    wxCheckBox* getAutoCloseBox() const { return m_autoClose; }
    wxTextCtrl* getIniField() const { return m_iniField; }
    wxListBox* getInputList() const { return m_inputList; }
    wxTextCtrl* getExtensionField() const { return m_extension; }
    wxTextCtrl* getOutputDirField() const { return m_outputDir; }
    wxButton* getConvertButton() const { return m_btnConvert; }
    wxButton* getStopButton() const { return m_btnStop; }
    wxButton* getPauseButton() const { return m_btnPause; }
    // Each chooser is made when it is first used, so null before.
    wxFileDialog* getFileDialog() const { return m_fileDialog; }
    wxDirDialog* getDirDialog() const { return m_dirDialog; }
    ProgressBarObserverWidget* getProgress() const { return m_progress; }

    static const int ID_CHOOSE_INPUT;
    static const int ID_CLEAR_INPUT;
    static const int ID_CHOOSE_OUTPUT;
    static const int ID_CONVERT;
    static const int ID_STOP;
    static const int ID_PAUSE;
    static const int ID_AUTO_CLOSE;

private:
    void initModules();
    void initSTModule();
    void setIniFieldNormal(bool normal);
    bool ConvertFirstItem();
    bool DoConvert(const wxString& input, const wxString& output);
    void initSTViewers();
    void startNext();
    // Detaches the file's viewers and closes its output: kept when complete, else removed.
    void endFile(bool keep);
    void onPassEnded(unsigned pass);
    void saveSettings(bool withExtension);
    void setPaused(bool paused);

    wxCheckBox* m_autoClose;
    wxTextCtrl* m_iniField;
    wxListBox* m_inputList;
    wxTextCtrl* m_extension;
    wxTextCtrl* m_outputDir;
    wxButton* m_btnConvert;
    wxButton* m_btnStop;
    wxButton* m_btnPause;
    wxFileDialog* m_fileDialog;
    ProgressBarObserverWidget* m_progress;
    wxArrayString m_inputFiles;
    wxString m_placeholder;
    wxString m_lastInputDir;
    DoubleHash m_values;
    CSVConfig m_settings;
    wxDirDialog* m_dirDialog;

    std::unique_ptr<MTConfigData> m_mtConfig;
    std::unique_ptr<RTDataMgrFacade> m_rtDataMgr;
    std::unique_ptr<RTDataInputVORU> m_voruInput;
    std::unique_ptr<QuorLogReader> m_reader;
    std::unique_ptr<RTDataCSVWriter> m_writer;
    std::unique_ptr<STDataMgrFacade> m_stDataMgr;
    std::unique_ptr<LogHistoryMgr> m_history;
    std::unique_ptr<LogHistoryProcessFilterThread> m_filterThread;
    std::unique_ptr<STDataModelSerial> m_configModel;

    bool m_converting = false;
    // The file being written and where it goes once complete.
    wxString m_partPath;
    wxString m_targetPath;
    // Counts the passes, so that the end of a stopped one is not taken for the next one's.
    std::atomic<unsigned> m_pass{0};
    // Cleared at destruction: notices still queued for a window that is gone are dropped.
    std::shared_ptr<std::atomic<bool>> m_alive;

    wxDECLARE_EVENT_TABLE();
};
