#pragma once

#include <wx/arrstr.h>
#include <wx/dialog.h>

#include <cstdint>
#include <memory>
#include <vector>

class GPSAnalyzer;
class GeneralEvent;
class ProgressBar;
class wxButton;
class wxCloseEvent;
class wxCommandEvent;
class wxTextCtrl;

// One log renamed after its GPS date.
struct GPSRenameRecord
{
    wxString oldPath;
    wxString oldName;
    wxString newPath;
    wxString newName;
    // Unix seconds of the GPS date as local time; -1 outside the 32-bit range.
    int32_t newDate = -1;
    // The log's own GPS date was found (not the trigger log renamed along with it).
    bool hasGPS = true;
};

// "Rename files by GPS data": the SD-card logs of one directory not checked before get the
// date of their first GPS packet with a plausible date in place of the 19-character stamp
// that ends their names. One worker per log reads it; renames and both databases (the
// directory's details, the recent files) are done here, on the GUI thread, once the run ends,
// is cancelled or the window is closed.
class FileOpenDlg_GPSSearch : public wxDialog
{
public:
    static constexpr unsigned kFirstSearchLimit = 150;
    static constexpr int kMostNumbers = 48;
    static constexpr const char* kStampFormat = "%Y.%m.%d-%H.%M.%S";

    // With the limited flag the first log of the run is read for its first packets only.
    FileOpenDlg_GPSSearch(wxWindow* parent, const wxString& directory, bool limited);
    ~FileOpenDlg_GPSSearch() override;

    // The name with its last 19 characters (the whole of a shorter one) replaced by the stamp,
    // numbered from 1 when the number is above 0; the extension, when there is one, after it.
    static wxString stampedName(const wxString& name, const wxString& extension, const wxString& stamp, int number);
    // The date text read back as a local date: the stamp and its Unix seconds (-1 outside
    // 32 bits); false for a text that is no valid date.
    static bool readStamp(const wxString& dateText, wxString& stamp, int32_t& seconds);

    ProgressBar* getProgressBar() const { return m_progress; }
    wxTextCtrl* getResultText() const { return m_resultText; }
    wxButton* getOkButton() const { return m_okButton; }
    wxButton* getCancelButton() const { return m_cancelButton; }
    const wxArrayString& getPending() const { return m_pending; }
    const std::vector<GPSRenameRecord>& getRenames() const { return m_renames; }
    const wxArrayString& getChecked() const { return m_checked; }
    unsigned getTotal() const { return m_total; }
    // True from the first search until the run ends, is cancelled or closed.
    bool isSearching() const { return m_searching; }

    static const int ID_OK;
    static const int ID_CANCEL;

private:
    void createControls();
    void loadCandidates();
    void startWorker(uint32_t packetLimit);
    void endWorker();
    void finish();
    void OnGPSResult(GeneralEvent& event);
    void OnButton(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    void renameFile(const wxString& oldPath, const wxString& dateText);
    // The first number from which the log's new name, and its trigger log's when it has one,
    // are both free; -1 when none is.
    int freeNumber(const wxString& directory, const wxString& name, const wxString& extension, const wxString& stamp,
                   bool withTriggerLog) const;
    void renameTriggerLog(const wxString& oldPath, const wxString& directory, const wxString& newName, int32_t seconds);
    void updateDatabases();
    wxString detailsDatabase() const;

    wxString m_directory;
    ProgressBar* m_progress = nullptr;
    wxTextCtrl* m_resultText = nullptr;
    wxButton* m_okButton = nullptr;
    wxButton* m_cancelButton = nullptr;
    unsigned m_total = 0;
    wxArrayString m_pending;
    std::unique_ptr<GPSAnalyzer> m_worker;
    uint32_t m_firstSearchLimit;
    std::vector<GPSRenameRecord> m_renames;
    wxArrayString m_checked;
    bool m_searching = false;
    bool m_databasesUpdated = false;
};
