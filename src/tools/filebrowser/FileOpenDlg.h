#pragma once

#include "tools/filebrowser/FileDialogColumn.h"
#include "foundation/common/ObserverBase.h"
#include "tools/filebrowser/FileInfo.h"
#include "shell/gui/FileDropTarget.h"
#include "tools/filebrowser/MountedVolumes.h"

#include <wx/arrstr.h>
#include <wx/dialog.h>
#include <wx/imaglist.h>
#include <wx/timer.h>

#include <cstdint>
#include <memory>
#include <vector>

class FileListCtrl;
class FileOpenArtProvider;
class GeneralEvent;
class LogHistoryMgr;
class QuickAnalyze;
class wxMenu;
class wxProgressDialog;
class OwnBitmapComboBox;
class wxButton;
class wxComboBox;
class wxListCtrl;
class wxListEvent;
class wxPanel;
class wxStaticBitmap;
class wxTextCtrl;
class wxToolBar;

// The file browser for the program's documents: the sub-folders of one folder first, then
// its logs, configurations and trigger logs with the details its own details database keeps,
// in the columns and sort of the browser's settings store. It ends with wxID_OK ("&Open" or
// an activated file), wxID_YES ("Open to separate frame") or wxID_CANCEL (Cancel, Escape,
// the close box, a drag out of the list); the caller asks GetPath and owns the dialog.
class FileOpenDlg : public wxDialog, public ObserverBase
{
public:
    // File kinds, combined as bits: 7 shows all three.
    enum Kind
    {
        KIND_LOGS = 1,
        KIND_CONFIGS = 2,
        KIND_TRIGGER_LOGS = 4,
        KIND_ALL = 7
    };
    // The list's images.
    enum Image
    {
        IMAGE_LOG = 0,
        IMAGE_SORT_DOWN = 1,
        IMAGE_SORT_UP = 2,
        IMAGE_NO_ARROW = 3,
        IMAGE_DOCUMENT = 4,
        IMAGE_FOLDER = 5
    };
    static constexpr int kDragEndTimerId = 9999;
    static constexpr int kDragEndMs = 500;
    static constexpr const char* kDefaultDirectoryEntry = "QUOR Default log directory";
    static constexpr const char* kSearchResultEntry = "Search result";
    static constexpr const char* kPleaseWaitTitle = "Please wait...";

    // The folder ends with a separator; a doubled one at the end loses one.
    explicit FileOpenDlg(wxWindow* parent, const wxString& title = wxEmptyString,
                         const wxString& folder = wxEmptyString, int kinds = KIND_ALL);
    ~FileOpenDlg() override;

    // The chosen file from the file-name field: with its folder when full is set.
    wxString GetPath(bool full) const;

    // The listing of the current folder, sorted by the column at that position.
    void fillList(unsigned sortColumn, bool ascending);
    // Rebuilds the columns from the settings store; lists the records when given, else the
    // current folder, sorted by the first column.
    void reloadColumns(FileInfoArray* records = nullptr);
    // Rows of a search over several folders; the look-in box then shows "Search result".
    void showSearchResults(FileInfoArray& records);
    void refillLookIn();
    void saveSettings();

    using ObserverBase::notify;
    // Scan progress: 0 to 100.
    void notify(int percent) override;
    // "qaFinished" of the analysis: the next log is taken up from the event queue.
    void notify(const wxString& text) override;

    // Analyse all: the queue of the run, the position in it, the analysis and its window.
    size_t getAnalysisQueueSize() const { return m_analysisQueue.size(); }
    int getAnalysisIndex() const { return m_analysisIndex; }
    QuickAnalyze* getAnalysisProcess() const { return m_analysis.get(); }
    wxProgressDialog* getAnalysisProgress() const { return m_analysisProgress; }
    wxProgressDialog* getCleanProgress() const { return m_cleanProgress; }
    // The GPS export's menu, made at its first use.
    wxMenu* getGPSExportMenu();

    const wxString& getFolder() const { return m_folder; }
    int getKinds() const { return m_kinds; }
    unsigned getSortColumn() const { return m_sortColumn; }
    bool isSortAscending() const { return m_sortAscending; }
    const std::vector<std::unique_ptr<FileDialogColumn>>& getColumns() const { return m_columns; }
    const wxArrayString& getLookInPaths() const { return m_lookInPaths; }
    // The names listed, in order (folders first).
    wxArrayString getFileNames() const;
    // Selects the row of that name as a user would; false when it is not listed.
    bool selectFile(const wxString& name);
    // Whether a symbol "course" was known when the dialog was made.
    bool hasCourse() const { return m_hasCourse; }
    // How many "Please wait..." windows have been shown; the one shown now, if any.
    int getPleaseWaitCount() const { return m_pleaseWaitCount; }
    wxDialog* getPleaseWait() const { return m_pleaseWait; }

    FileListCtrl* getList() const { return m_list; }
    OwnBitmapComboBox* getLookIn() const { return m_lookIn; }
    wxComboBox* getTypeBox() const { return m_typeBox; }
    wxTextCtrl* getFileNameField() const { return m_fileName; }
    wxToolBar* getToolBar() const { return m_toolBar; }
    wxStaticBitmap* getPreview() const { return m_preview; }
    wxPanel* getPreviewPanel() const { return m_previewPanel; }
    wxButton* getOpenButton() const { return m_openButton; }
    wxButton* getSeparateButton() const { return m_separateButton; }
    wxButton* getCancelButton() const { return m_cancelButton; }
    wxTimer& getDragEndTimer() { return m_dragEndTimer; }

    // Command ids of the controls and tools.
    static const int ID_LOOK_IN;
    static const int ID_LIST;
    static const int ID_OPEN;
    static const int ID_OPEN_SEPARATE;
    static const int ID_CANCEL_BUTTON;
    static const int ID_TYPE;
    static const int ID_GO_UP;
    static const int ID_ANALYZE;
    static const int ID_SEARCH;
    static const int ID_EXPORT_GPS;
    static const int ID_SHOW_ROUTE;
    static const int ID_RENAME;
    static const int ID_CLEAN;
    static const int ID_EXPORT_KML;
    static const int ID_EXPORT_GPX;

    // A drop on the dialog ends a drag of its own: the dialog stays; nothing is opened.
    bool OnDropFiles(const wxArrayString& filenames);
    // Starts the drag-end wait as after a drag out of the list returned.
    void dragReturned();
    const wxTimer& getDragEndTimer() const { return m_dragEndTimer; }

    // Set while a drag out of the list goes on or has ended outside the dialog.
    bool m_ownDrag = false;

private:
    void createControls(wxWindow* parent, const wxString& title);
    void createToolBar();
    wxSizer* createFileRows();
    void setupColumns();
    std::vector<int> computeColumnWidths(int width) const;
    void insertFolderRow(const wxString& name);
    void insertFileRow(const FileInfo& record);
    void setHeaderImage(unsigned column, int image);
    void endWith(int code);
    wxString rowLabel(long row) const;

    void OnSize(wxSizeEvent& event);
    void OnCloseWindow(wxCloseEvent& event);
    void OnLookInSelected(wxCommandEvent& event);
    void OnTypeSelected(wxCommandEvent& event);
    void OnGoUp(wxCommandEvent& event);
    void OnShowRoute(wxCommandEvent& event);
    void OnOpen(wxCommandEvent& event);
    void OnOpenSeparate(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnColumnClick(wxListEvent& event);
    void OnColumnRightClick(wxListEvent& event);
    void OnItemSelected(wxListEvent& event);
    void OnItemActivated(wxListEvent& event);
    void OnBeginDrag(wxListEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnAnalyzeAll(wxCommandEvent& event);
    void OnAnalysisFinished();
    void OnExportGPS(wxCommandEvent& event);
    void OnExportGPSMenu(wxCommandEvent& event);
    void OnRenameByGPS(wxCommandEvent& event);
    void OnCleanDatabase(wxCommandEvent& event);
    void OnGeneralEvent(GeneralEvent& event);
    void OnSearch(wxCommandEvent& event);
    // Loads the next log of the queue from the position on and starts its analysis; false
    // when none is left.
    bool analyseNextFrom(size_t position);
    void endAnalysisRun();
    // The current folder without its trailing separator.
    wxString folderPath() const;
    void openWith(wxCommandEvent& event, int code);
    void scanProgress(int percent);

    wxString m_folder;
    int m_kinds;
    std::vector<std::unique_ptr<FileDialogColumn>> m_columns;
    std::vector<float> m_relativeWidths;
    unsigned m_sortColumn = 0;
    bool m_sortAscending = true;
    std::vector<MountedVolumes::Volume> m_volumes;
    wxArrayString m_lookInPaths;
    bool m_hasCourse = false;
    bool m_columnsReady = false;
    wxDialog* m_pleaseWait = nullptr;
    class ProgressBar* m_pleaseWaitBar = nullptr;
    int m_pleaseWaitCount = 0;
    wxTimer m_dragEndTimer;
    wxImageList m_images;
    FileOpenArtProvider* m_artProvider = nullptr;

    OwnBitmapComboBox* m_lookIn = nullptr;
    wxToolBar* m_toolBar = nullptr;
    FileListCtrl* m_list = nullptr;
    wxTextCtrl* m_fileName = nullptr;
    wxButton* m_openButton = nullptr;
    wxButton* m_separateButton = nullptr;
    wxButton* m_cancelButton = nullptr;
    wxComboBox* m_typeBox = nullptr;
    wxPanel* m_previewPanel = nullptr;
    wxStaticBitmap* m_preview = nullptr;

    std::unique_ptr<wxMenu> m_gpsMenu;
    FileInfoArray m_analysisQueue;
    int m_analysisIndex = 0;
    // The logs of a run made while the program's history holds a live session go here.
    std::unique_ptr<LogHistoryMgr> m_analysisHistory;
    std::unique_ptr<QuickAnalyze> m_analysis;
    wxProgressDialog* m_analysisProgress = nullptr;
    wxProgressDialog* m_cleanProgress = nullptr;
};

template <>
inline bool FileDropTarget<FileOpenDlg>::OnDropFiles(wxCoord /*x*/, wxCoord /*y*/, const wxArrayString& filenames)
{
    return m_owner->OnDropFiles(filenames);
}
