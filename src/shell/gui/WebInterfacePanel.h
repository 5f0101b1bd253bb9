#pragma once

#include "foundation/common/ObserverBase.h"
#include "foundation/common/ThreadProcess.h"
#include "foundation/common/ThreadProcessFunc.h"
#include "foundation/common/URLDesc.h"
#include "foundation/common/wxVariantHash.h"
#include "foundation/web/TransferAbort.h"
#include "foundation/web/WebPanelDesc.h"

#include <wx/arrstr.h>
#include <wx/frame.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>

#include <map>
#include <memory>
#include <vector>

class DataTransferMgr;
class bcProgressDialog;
class wxBoxSizer;
class wxButton;
class wxCheckBox;
class wxComboBox;
class wxListCtrl;
class wxListEvent;
class wxMenu;
class wxStaticText;

// A stand-alone window that lists the packages the update server offers for one kind of item
// beside the package files of a local folder, downloads them and installs them through the
// descriptor's install service. It knows nothing of what the packages are: the descriptor
// handed to init says what it offers, where it looks and how packages are judged.
class WebInterfacePanel : public wxFrame, public ObserverBase
{
public:
    enum Ids
    {
        ID_DOWNLOAD = 1001,
        ID_UPLOAD = 1002,
        ID_DEVICE_CHOICE = 1003,
        ID_WEB_LIST = 1004,
        ID_LOCAL_LIST = 1005,
        ID_INSTALL_MENU = 1006,
        ID_INSTALL = 1007,
        ID_CLOSE = 1008,
        ID_TIMEOUT_TIMER = 1009,
        ID_LIST_REPLY = 1010,
        ID_LIST_START = 1011,
        ID_AUTO_INSTALL = 1012,
        ID_TRANSFERS_DONE = 1013,
        ID_INSTALL_STEP = 1015,
        ID_INSTALL_DONE = 1016,
        ID_ADDRESS_REPLY = 1017,
        ID_CANCEL_TIMER = 1018
    };

    // How often the download dialog's Cancel is looked at.
    static constexpr int kCancelPollMs = 50;

    enum Columns
    {
        COL_NAME = 0,
        COL_DATE = 1,
        COL_SIZE = 2,
        COL_STATUS = 3
    };

    WebInterfacePanel(wxWindow* parent, wxWindowID id, const wxString& title,
                      const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                      long style = wxDEFAULT_FRAME_STYLE, const wxString& name = "WebInterfacePanel");
    ~WebInterfacePanel() override;

    // Once, right after construction. The panel owns the checker, install service and uploader
    // that the descriptor points to from here on, also when it rejects the descriptor.
    void init(const WebPanelDesc& desc);

    // Installs the packages selected in the local list; false without an install service.
    bool installSelected();
    void installNext();
    // One install step, on the install worker.
    bool installOne(wxVariantHash& parameters);

    void startListFetch();
    // One list request, on the list worker; always false, so each start makes one pass.
    bool fetchList();
    // The list worker's pass.
    bool threadProcess() { return fetchList(); }

    using ObserverBase::notify;
    void notify(int value) override;
    void notify(int value, int total) override {}
    void notify(const wxString& text) override;
    void notify(wxVariantHash& values) override;

    void parseListReply(const wxString& body);
    void parseHtmlListing(const wxString& body);
    static wxString formatSize(const wxString& sizeText);
    // 0 when the line made a row, -1 when it was refused.
    int addPackageRow(const wxString& line, wxListCtrl* list);
    void createColumns();
    void refreshLocalList();
    void addLocalFile(const wxString& path);
    void fitNameColumns();
    // Both ask the server for the address on a worker and return at once; the transfers start
    // when the answer comes.
    bool startDownload();
    bool startUpload();
    // Always true: a path that cannot be taken is skipped.
    bool OnDropFiles(const wxArrayString& files);
    bool importDroppedFiles(const wxArrayString& files) { return OnDropFiles(files); }
    bool installPackage(const wxString& name);
    bool installItem(long row);
    void showLoadingText(bool show);
    // Size by bytes, Date by time, Name as text ignoring case; other columns keep their order.
    static void sortList(wxListCtrl* list, int column, bool ascending);
    // The context-menu label for the first selected local row's status.
    wxString actionLabelForSelection() const;

    // One transfer of a batch: its address and the local file.
    struct TransferItem
    {
        URLDesc desc;
        wxString localPath;
    };
    // The transfers of the named packages once the server has given its address: a download
    // comes from below that address with the settings' proxy and credentials, an upload goes
    // to the address as it stands; the local files lie in the folder.
    static std::vector<TransferItem> transferItems(int direction, const wxString& address, const wxArrayString& names,
                                                   const URLDesc& settings, const wxString& localFolder);

    static wxString getItemText(wxListCtrl* list, long row, int column);
    static void setItemText(wxListCtrl* list, long row, int column, const wxString& text);
    static long findItem(wxListCtrl* list, int column, const wxString& text);
    static wxString getSelectedItemText(wxListCtrl* list, int column);
    static void setSelectedItemText(wxListCtrl* list, int column, const wxString& text);
    static void swapItems(wxListCtrl* list, long row, long distance);
    static long selectAllItems(wxListCtrl* list);

    const WebPanelDesc& getDesc() const { return m_desc; }
    wxComboBox* getDeviceChoice() const { return m_deviceChoice; }
    wxCheckBox* getAutoInstall() const { return m_autoInstall; }
    wxListCtrl* getWebList() const { return m_webList; }
    wxListCtrl* getLocalList() const { return m_localList; }
    wxButton* getDownloadButton() const { return m_downloadButton; }
    wxButton* getUploadButton() const { return m_uploadButton; }
    wxButton* getInstallButton() const { return m_installButton; }
    wxStaticText* getLoadingText() const { return m_loadingText; }
    DataTransferMgr* getTransferMgr() const { return m_transferMgr.get(); }
    bcProgressDialog* getDownloadProgress() const { return m_downloadProgress; }
    bcProgressDialog* getInstallProgress() const { return m_installProgress; }
    const wxArrayString& getDownloadedFiles() const { return m_downloadedFiles; }
    const wxArrayString& getInstallQueue() const { return m_installQueue; }
    bool isListFetchRunning() const { return m_fetchRunning; }
    // The server is being asked for a download or upload address.
    bool isAddressRequestRunning() const { return m_addressDirection != 0; }
    // Why each item of the running or last download batch failed, "name: reason".
    const wxArrayString& getTransferFailures() const { return m_failures; }
    // The values of the last download progress update: file and batch percentages.
    int getFilePercent() const { return m_filePercent; }
    int getBatchPercent() const { return m_batchPercent; }

private:
    // A descriptor that lacks something: says what, and owns what it was given.
    void refuseDescriptor(const WebPanelDesc& desc, const wxString& missing);
    void buildLayout();
    void OnCategorySelected(wxCommandEvent& event);
    void OnColumnClick(wxListEvent& event);
    void OnLocalListRightClick(wxListEvent& event);
    void OnButton(wxCommandEvent& event);
    void OnInstallMenu(wxCommandEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnListEvent(wxCommandEvent& event);
    void OnInstallStep(wxCommandEvent& event);
    void OnAutoInstallClick(wxCommandEvent& event);
    void OnTransfersDone(wxCommandEvent& event);
    void OnAddressReply(wxCommandEvent& event);
    void OnCancelTimer(wxTimerEvent& event);
    void OnSize(wxSizeEvent& event);

    wxString typeKey(const wxString& category) const;
    wxString currentTypeKey() const;
    // The request address with the proxy settings of the program settings file.
    static URLDesc serverDesc(const wxString& url);
    // A GET on a worker, limited to timeoutSec, whose body comes back as ID_ADDRESS_REPLY;
    // the direction says what the address is for.
    void requestAddress(const wxString& url, int direction);
    bool fetchRequestText(wxVariantHash& parameters);
    // Hands the pending names to the transfer manager below the address and starts it.
    bool beginTransfers(int direction, const wxString& address);
    void disableForTransfer();
    void postToSelf(int id, const wxString& text = wxString());
    static std::vector<long> selectedRows(wxListCtrl* list);
    // Waits for a worker to end, its transfer aborted; a pass that does not return is abandoned.
    static void finishWebWorker(ProcessBase* worker, TransferAbort* abort, int waitMs);

    wxComboBox* m_deviceChoice = nullptr;
    wxCheckBox* m_autoInstall = nullptr;
    wxListCtrl* m_webList = nullptr;
    wxListCtrl* m_localList = nullptr;
    wxBoxSizer* m_topSizer = nullptr;
    wxButton* m_downloadButton = nullptr;
    wxButton* m_uploadButton = nullptr;
    wxButton* m_installButton = nullptr;
    WebPanelDesc m_desc;
    std::unique_ptr<DataTransferMgr> m_transferMgr;
    std::unique_ptr<wxMenu> m_popupMenu;
    std::map<int, bool> m_localSortAscending;
    std::map<int, bool> m_webSortAscending;
    std::unique_ptr<ThreadProcess<WebInterfacePanel>> m_listFetcher;
    wxTimer m_timeoutTimer;
    wxStaticText* m_loadingText = nullptr;
    std::unique_ptr<ThreadProcessFunc<WebInterfacePanel>> m_installWorker;
    bcProgressDialog* m_installProgress = nullptr;
    bcProgressDialog* m_downloadProgress = nullptr;
    wxArrayString m_downloadedFiles;
    wxArrayString m_installQueue;
    wxStopWatch m_progressWatch;

    // The list request the worker makes; set on the GUI thread before it starts.
    URLDesc m_fetchDesc;
    TransferAbort m_listAbort;
    bool m_fetchRunning = false;
    std::unique_ptr<ThreadProcessFunc<WebInterfacePanel>> m_requestWorker;
    URLDesc m_requestDesc;
    TransferAbort m_requestAbort;
    // The transfer direction whose address is awaited; 0 when none is.
    int m_addressDirection = 0;
    // The direction of the running or last batch.
    int m_batchDirection = 0;
    // The package names of the batch that waits for its address.
    wxArrayString m_pendingNames;
    wxArrayString m_failures;
    wxTimer m_cancelTimer;
    bool m_cancelRequested = false;
    // A failed download hands over its path too; that file is not installed.
    bool m_lastItemFailed = false;
    int m_filePercent = 0;
    int m_batchPercent = 0;
    bool m_initialised = false;
    bool m_updatingProgress = false;
    // The end of the batch came during an update: posted once the update has returned.
    bool m_transfersDoneLater = false;
};
