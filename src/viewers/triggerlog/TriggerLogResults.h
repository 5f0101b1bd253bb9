#pragma once

#include <wx/frame.h>
#include <wx/string.h>

#include <set>
#include <vector>

class TriggerLog;
class wxFont;
class wxGrid;
class wxStaticText;

// The primary and secondary trigger events of one trigger log on one time line, with the
// interval ratios that show missing teeth; exported as CSV, and the log file copied elsewhere.
// What it shows is copied from the log when the window is built, so the log may go first.
class TriggerLogResults : public wxFrame
{
public:
    static constexpr int ID_SAVE_CSV = 19000;
    static constexpr int ID_SAVE_TRIGGERLOG = 19001;
    static const char* const kTitle;

    // Not shown yet; the creator sets the file name and shows it.
    TriggerLogResults(wxWindow* parent, const TriggerLog* log);
    ~TriggerLogResults() override;

    // The full path of the trigger log file.
    void setFileName(const wxString& path) { m_fileName = path; }
    const wxString& getFileName() const { return m_fileName; }
    wxGrid* getGrid() const { return m_grid; }
    // The line telling that the log holds no events; null when it holds some.
    wxStaticText* getEmptyNotice() const { return m_emptyNotice; }

    // The table as CSV, replacing the file as a whole; false when it could not be written.
    bool writeCsv(const wxString& path) const;
    // The log file copied to path (not over itself); false when reading or writing failed.
    bool copyFileTo(const wxString& path) const;

    void OnSaveTableToCsv(wxCommandEvent& event);
    void OnSaveTriggerLogFile(wxCommandEvent& event);
    void OnCloseButton(wxCommandEvent& event);

private:
    void buildGUI();
    void addTimeLineGrid();
    // The column at least as wide as the widest of the texts.
    void fitColumn(int col, const std::set<wxString>& texts, const wxFont& font);

    wxGrid* m_grid = nullptr;
    wxStaticText* m_emptyNotice = nullptr;
    wxSizer* m_gridSizer = nullptr;
    wxString m_fileName;
    std::vector<double> m_primary;
    std::vector<double> m_secondary;
    wxString m_firmwareVersion;
    wxString m_creationTime;
    wxString m_serialNumber;

    wxDECLARE_EVENT_TABLE();
};
