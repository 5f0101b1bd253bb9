#pragma once

#include "ecu/cardclients/SDFileEntry.h"
#include "foundation/common/wxVariantHash.h"

#include <wx/datetime.h>
#include <wx/panel.h>

#include <vector>

class ProgressBar;
class wxBitmapButton;
class wxButton;
class wxCheckBox;
class wxCheckListBox;
class wxGrid;
class wxGridEvent;
class wxMenu;
class wxSizer;
class wxStaticText;
class wxTextCtrl;

// The SD-card overview's file list, summary grid, buttons and save progress. The overview
// decides; the panel shows what it is told. Its own are the check/uncheck toggle, the grid's
// time-zone menu and the GPS time shown in that zone.
class SDCardDownloadPanel : public wxPanel
{
public:
    enum
    {
        ID_FILE_LIST = 0,
        ID_PROPERTIES = 1,
        ID_SAVE_CHECKED = 2,
        ID_CREATE_SUMMARY = 4,
        ID_CHECK_ALL = 5,
        ID_CANCEL = 6,
        ID_CLOSE = 7,
        ID_RESCAN = 8
    };
    static constexpr int kZoneCount = 26;

    explicit SDCardDownloadPanel(wxWindow* parent);
    ~SDCardDownloadPanel() override;

    // Appends one line per record; the list is not emptied first.
    void setFiles(const SDFileEntryArray& files);
    void showSummary(const wxVariantHash& properties);
    // Seconds; a negative estimate is shown as unknown.
    void setTimes(long elapsed, long estimated);
    void reset();
    void enableControls(bool enable);
    // For the panel's life.
    void disableRescan();

    wxCheckListBox* getFileList() const { return m_fileList; }
    wxCheckBox* getReverseOrder() const { return m_reverseOrder; }
    wxTextCtrl* getBlockCount() const { return m_blockCount; }
    wxButton* getCreateSummary() const { return m_createSummary; }
    wxButton* getCheckAll() const { return m_checkAll; }
    wxButton* getSaveChecked() const { return m_saveChecked; }
    wxButton* getClose() const { return m_close; }
    wxButton* getCancel() const { return m_cancel; }
    wxBitmapButton* getRescan() const { return m_rescan; }
    ProgressBar* getSummaryProgress() const { return m_summaryProgress; }
    ProgressBar* getCurrentLogProgress() const { return m_currentLogProgress; }
    ProgressBar* getOverallProgress() const { return m_overallProgress; }
    wxStaticText* getLastRefreshed() const { return m_lastRefreshed; }
    wxStaticText* getElapsed() const { return m_elapsed; }
    wxStaticText* getEta() const { return m_eta; }
    wxGrid* getProperties() const { return m_properties; }
    bool isRescanAllowed() const { return m_rescanAllowed; }
    // Built on the first right click on the grid.
    wxMenu* getZoneMenu() const { return m_zoneMenu; }
    const std::vector<int>& getZoneIds() const { return m_zoneIds; }
    // SDCardDownloadFormat's zone of the choice.
    int getZone() const { return m_zone; }
    int getGpsRow() const { return m_gpsRow; }

    // The menu, built on first use; what a right click pops up.
    wxMenu* zoneMenu();

private:
    void OnCheckUncheckAll(wxCommandEvent& event);
    void OnGridRightClick(wxGridEvent& event);
    void OnTimeZoneSelected(wxCommandEvent& event);
    void showGpsTime();
    void bindParent();
    wxSizer* createFilesBox();
    wxSizer* createSummaryBox();
    wxSizer* createSavingBox();

    wxCheckListBox* m_fileList = nullptr;
    wxCheckBox* m_reverseOrder = nullptr;
    wxTextCtrl* m_blockCount = nullptr;
    wxButton* m_createSummary = nullptr;
    wxButton* m_checkAll = nullptr;
    wxButton* m_saveChecked = nullptr;
    wxButton* m_close = nullptr;
    wxButton* m_cancel = nullptr;
    wxBitmapButton* m_rescan = nullptr;
    ProgressBar* m_summaryProgress = nullptr;
    ProgressBar* m_currentLogProgress = nullptr;
    ProgressBar* m_overallProgress = nullptr;
    wxStaticText* m_lastRefreshed = nullptr;
    wxStaticText* m_elapsed = nullptr;
    wxStaticText* m_eta = nullptr;
    wxGrid* m_properties = nullptr;
    bool m_checkAllState = false;
    bool m_rescanAllowed = true;
    wxMenu* m_zoneMenu = nullptr;
    std::vector<int> m_zoneIds;
    // wxDateTime::TimeZone cannot tell "Local" from a fixed zone of the same offset.
    int m_zone;
    wxString m_gpsDateTime;
    int m_gpsRow = -1;

    wxDECLARE_EVENT_TABLE();
};
