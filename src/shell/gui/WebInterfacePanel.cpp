// WebInterfacePanel, split by concern: construction, the server's and the local folder's package lists, list helpers.
#include "shell/gui/WebInterfacePanel.h"

#include "toolkit/bitmapcanvas/bcProgressDialog.h"
#include "foundation/common/DirHelper.h"
#include "foundation/common/Logger.h"
#include "foundation/common/UserLog.h"
#include "foundation/config/ConfigFile.h"
#include "foundation/config/ConfigMgrProxySettings.h"
#include "shell/gui/FileDropTarget.h"
#include "toolkit/bitmapcanvas/ProgramIcon.h"
#include "foundation/platform/AddressText.h"
#include "foundation/web/DataTransferMgr.h"
#include "foundation/web/FileUploaderProviderBase.h"
#include "foundation/web/HttpText.h"
#include "foundation/web/ItemStatusCheckerBase.h"
#include "foundation/web/PackageInstallServiceBase.h"
#include "foundation/web/PackageListReader.h"
#include "foundation/web/ServerAddressPolicy.h"
#include "foundation/web/WebTransferSetup.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/datetime.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <algorithm>
#include <climits>
#include <vector>

namespace
{
// The panel's own date forms first, then whatever the toolkit reads.
bool webPanelParseDate(const wxString& text, wxDateTime& date)
{
    for (const char* format : {"%Y.%m.%d. %H:%M", "%Y-%m-%d %H:%M:%S", "%Y-%m-%d"})
    {
        wxString::const_iterator end;
        if (date.ParseFormat(text, format, &end) && end == text.end())
            return true;
    }
    wxString::const_iterator end;
    if (date.ParseDateTime(text, &end) && end == text.end())
        return true;
    return date.ParseDate(text, &end) && end == text.end();
}

struct WebPanelRow
{
    wxString cells[4];
    long data = 0;
    bool hasDate = false;
    wxDateTime date;
};
}

void WebInterfacePanel::finishWebWorker(ProcessBase* worker, TransferAbort* abort, int waitMs)
{
    if (!worker || !worker->isRunning())
        return;
    if (abort)
        abort->abortAndWait(waitMs);
    wxStopWatch watch;
    while (worker->isRunning() && watch.Time() < waitMs)
        wxMilliSleep(1);
    if (worker->isRunning())
        worker->stop();
}

WebInterfacePanel::WebInterfacePanel(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                                     const wxSize& size, long style, const wxString& name)
    : wxFrame(parent, id, title, pos, size, style | wxSTAY_ON_TOP, name),
      m_timeoutTimer(this, ID_TIMEOUT_TIMER), m_cancelTimer(this, ID_CANCEL_TIMER)
{
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    ClearBackground();
    SetDropTarget(new FileDropTarget<WebInterfacePanel>(this));
    m_listFetcher = std::make_unique<ThreadProcess<WebInterfacePanel>>(this);
    ProgramIcon::apply(this);
    Bind(wxEVT_TEXT_ENTER, &WebInterfacePanel::OnTransfersDone, this, ID_TRANSFERS_DONE);

    Bind(wxEVT_COMBOBOX, &WebInterfacePanel::OnCategorySelected, this, ID_DEVICE_CHOICE);
    Bind(wxEVT_LIST_COL_CLICK, &WebInterfacePanel::OnColumnClick, this, ID_WEB_LIST);
    Bind(wxEVT_LIST_COL_CLICK, &WebInterfacePanel::OnColumnClick, this, ID_LOCAL_LIST);
    Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, &WebInterfacePanel::OnLocalListRightClick, this, ID_LOCAL_LIST);
    for (int button : {ID_DOWNLOAD, ID_UPLOAD, ID_INSTALL, ID_CLOSE})
        Bind(wxEVT_BUTTON, &WebInterfacePanel::OnButton, this, button);
    Bind(wxEVT_MENU, &WebInterfacePanel::OnInstallMenu, this, ID_INSTALL_MENU);
    Bind(wxEVT_TIMER, &WebInterfacePanel::OnTimer, this, ID_TIMEOUT_TIMER);
    Bind(wxEVT_TIMER, &WebInterfacePanel::OnCancelTimer, this, ID_CANCEL_TIMER);
    Bind(wxEVT_TEXT_ENTER, &WebInterfacePanel::OnAddressReply, this, ID_ADDRESS_REPLY);
    Bind(wxEVT_CLOSE_WINDOW, &WebInterfacePanel::OnClose, this);
    Bind(wxEVT_TEXT_ENTER, &WebInterfacePanel::OnListEvent, this, ID_LIST_REPLY, ID_LIST_START);
    Bind(wxEVT_TEXT_ENTER, &WebInterfacePanel::OnInstallStep, this, ID_INSTALL_STEP, ID_INSTALL_DONE);
    Bind(wxEVT_CHECKBOX, &WebInterfacePanel::OnAutoInstallClick, this, ID_AUTO_INSTALL);
    m_progressWatch.Start();
}

WebInterfacePanel::~WebInterfacePanel()
{
    m_timeoutTimer.Stop();
    m_cancelTimer.Stop();
    // No worker pass may outlive the members it reads.
    finishWebWorker(m_listFetcher.get(), &m_listAbort, 5000);
    finishWebWorker(m_requestWorker.get(), &m_requestAbort, 5000);
    finishWebWorker(m_installWorker.get(), nullptr, 60000);
    if (m_transferMgr)
        m_transferMgr->removeObserver(this);
    m_transferMgr.reset();
    for (bcProgressDialog** dialog : {&m_downloadProgress, &m_installProgress})
        if (*dialog)
        {
            (*dialog)->Destroy();
            *dialog = nullptr;
        }
    delete m_desc.statusChecker;
    delete m_desc.installService;
    delete m_desc.uploader;
}

void WebInterfacePanel::init(const WebPanelDesc& desc)
{
    const wxString missing = desc.whatIsMissing();
    if (!missing.empty())
    {
        refuseDescriptor(desc, missing);
        return;
    }
    m_desc = desc;
    m_initialised = true;
    SetTitle(m_desc.title);
    buildLayout();
    Show();

    startListFetch();
    refreshLocalList();
    m_transferMgr = std::make_unique<DataTransferMgr>();
    m_transferMgr->addObserver(this);
    fitNameColumns();
    Bind(wxEVT_SIZE, &WebInterfacePanel::OnSize, this);
}

void WebInterfacePanel::refuseDescriptor(const WebPanelDesc& desc, const wxString& missing)
{
    // The panel owns them either way; a rejected descriptor must not leak them.
    delete desc.statusChecker;
    delete desc.installService;
    delete desc.uploader;
    // An empty window and the bare verdict left the user no clue what to set.
    auto* why = new wxStaticText(this, wxID_ANY, missing);
    why->Wrap(400);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(why, 0, wxALL, 15);
    SetSizerAndFit(sizer);
    Show();
    wxMessageBox("Wrong panel descriptor!\n" + missing, "Error", wxOK | wxCENTRE, nullptr);
}

void WebInterfacePanel::buildLayout()
{
    auto* heading = new wxStaticText(this, wxID_ANY, m_desc.title, wxDefaultPosition, wxDefaultSize,
                                     wxALIGN_CENTRE_HORIZONTAL);
    wxFont headingFont = heading->GetFont();
    headingFont.SetPointSize(13);
    headingFont.SetWeight(wxFONTWEIGHT_BOLD);
    heading->SetFont(headingFont);
    auto* deviceLabel = new wxStaticText(this, wxID_ANY, "Device: ");
    m_deviceChoice = new wxComboBox(this, ID_DEVICE_CHOICE, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                                    nullptr, wxCB_READONLY);
    for (const auto& category : m_desc.categories)
        m_deviceChoice->Append(category.first);
    m_deviceChoice->SetSelection(0);
    m_autoInstall = new wxCheckBox(this, ID_AUTO_INSTALL, "Auto install after download");
    bool autoInstall = true;
    if (ConfigFile* settings = getConfigFile(SETTINGS_PROGRAM))
        settings->read("/webservice/auto_install", autoInstall, true);
    m_autoInstall->SetValue(autoInstall);
    auto* webHeading = new wxStaticText(this, wxID_ANY, "Web", wxDefaultPosition, wxDefaultSize,
                                        wxALIGN_CENTRE_HORIZONTAL);
    auto* localHeading = new wxStaticText(this, wxID_ANY, "Local", wxDefaultPosition, wxDefaultSize,
                                          wxALIGN_CENTRE_HORIZONTAL);
    webHeading->SetFont(headingFont);
    localHeading->SetFont(headingFont);
    auto* serverText = new wxStaticText(this, wxID_ANY, AddressText::withoutUserInfo(m_desc.baseServer),
                                        wxDefaultPosition, wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL);
    auto* folderText = new wxStaticText(this, wxID_ANY, m_desc.localPath(), wxDefaultPosition, wxDefaultSize,
                                        wxALIGN_CENTRE_HORIZONTAL);
    m_loadingText = new wxStaticText(this, wxID_ANY, "Loading from the server...", wxDefaultPosition,
                                     wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL);
    m_webList = new wxListCtrl(this, ID_WEB_LIST, wxDefaultPosition, wxSize(400, 300), wxLC_REPORT);
    m_localList = new wxListCtrl(this, ID_LOCAL_LIST, wxDefaultPosition, wxSize(400, 300), wxLC_REPORT);
    createColumns();
    if (m_desc.flags & WebPanelDesc::FLAG_DOWNLOAD)
        m_downloadButton = new wxButton(this, ID_DOWNLOAD, "Download");
    if (m_desc.flags & WebPanelDesc::FLAG_UPLOAD)
        m_uploadButton = new wxButton(this, ID_UPLOAD, "Upload");
    m_installButton = new wxButton(this, ID_INSTALL, m_desc.installLabel);
    m_popupMenu = std::make_unique<wxMenu>();
    m_popupMenu->Append(ID_INSTALL_MENU, "---", wxString());

    m_topSizer = new wxBoxSizer(wxVERTICAL);
    // The text centres itself; the sizer stretches it.
    m_topSizer->Add(heading, 0, wxEXPAND | wxALL, 5);
    auto* deviceRow = new wxBoxSizer(wxHORIZONTAL);
    deviceRow->Add(deviceLabel, 0, wxALIGN_CENTER_VERTICAL);
    deviceRow->Add(m_deviceChoice, 1, wxLEFT, 5);
    m_topSizer->Add(deviceRow, 0, wxALL, 5);
    m_topSizer->Add(new wxStaticLine(this, wxID_ANY), 0, wxEXPAND | wxALL, 5);
    auto* grid = new wxFlexGridSizer(2, 0, 0);
    grid->AddGrowableCol(0);
    grid->AddGrowableCol(1);
    grid->AddGrowableRow(2);
    grid->Add(webHeading, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 1);
    grid->Add(localHeading, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 1);
    grid->Add(serverText, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 1);
    grid->Add(folderText, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 1);
    auto* webBox = new wxBoxSizer(wxVERTICAL);
    webBox->Add(m_loadingText, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    webBox->Add(m_webList, 1, wxEXPAND | wxALL, 1);
    grid->Add(webBox, 1, wxEXPAND | wxALL, 1);
    grid->Add(m_localList, 1, wxEXPAND | wxALL, 1);
    grid->Add(m_autoInstall, 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 1);
    grid->Add(m_installButton, 0, wxALIGN_RIGHT | wxALL, 1);
    m_topSizer->Add(grid, 1, wxEXPAND | wxALL, 3);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    if (m_downloadButton)
        buttons->Add(m_downloadButton, 0, wxALL, 5);
    if (m_uploadButton)
        buttons->Add(m_uploadButton, 0, wxALL, 5);
    buttons->Add(new wxButton(this, ID_CLOSE, "Close dialog"), 0, wxALL, 5);
    m_topSizer->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL);
    SetSizer(m_topSizer);
    m_topSizer->Fit(this);
    m_topSizer->SetSizeHints(this);
}

wxString WebInterfacePanel::typeKey(const wxString& category) const
{
    const auto it = m_desc.categories.find(category);
    return it == m_desc.categories.end() ? wxString() : it->second;
}

wxString WebInterfacePanel::currentTypeKey() const
{
    return typeKey(m_deviceChoice ? m_deviceChoice->GetStringSelection() : wxString());
}

URLDesc WebInterfacePanel::serverDesc(const wxString& url)
{
    URLDesc desc(url);
    if (ConfigFile* settings = getConfigFile(SETTINGS_PROGRAM))
        ConfigMgrProxySettings(settings).load(&desc);
    return desc;
}

void WebInterfacePanel::postToSelf(int id, const wxString& text)
{
    wxCommandEvent event(wxEVT_TEXT_ENTER, id);
    // A deep copy: the text must not share a buffer with the posting thread.
    event.SetString(wxString(text.wc_str()));
    AddPendingEvent(event);
}

// --- list fetch ------------------------------------------------------------------------------

void WebInterfacePanel::startListFetch()
{
    if (!m_initialised)
        return;
    const wxString category = m_deviceChoice ? m_deviceChoice->GetStringSelection() : wxString();
    if (!ServerAddressPolicy::isAllowed(m_desc.baseServer))
    {
        const wxString why = ServerAddressPolicy::refusal(m_desc.baseServer);
        Logger::logMessage(0, "%s", "WebInterfacePanel " + why);
        wxMessageBox(why, "Error", wxOK | wxICON_ERROR);
        return;
    }
    m_timeoutTimer.StartOnce(m_desc.timeoutSec * 1000);
    showLoadingText(true);
    m_fetchRunning = true;
    // A fetch that timed out is ending already; let it go so that this start takes effect.
    if (m_listFetcher->isRunning() && m_listAbort.isRaised())
        finishWebWorker(m_listFetcher.get(), &m_listAbort, 3000);
    if (m_listFetcher->isRunning())
        return;
    const wxString url = m_desc.handler.empty()
                             ? m_desc.baseServer
                             : m_desc.baseServer + "/" + m_desc.handler + "?command=list&type=" + typeKey(category);
    m_fetchDesc = serverDesc(url);
    m_listAbort.clear();
    m_listFetcher->start(50);
}

bool WebInterfacePanel::fetchList()
{
    m_listAbort.passBegins();
    // What the log and the Log tab show; the request itself keeps the credentials.
    const wxString url = AddressText::withoutUserInfo(m_fetchDesc.m_host);
    postToSelf(ID_LIST_START, url);
    Logger::logMessage(0, "WebInterfacePanel download list from: %s", url);
    // The panel's own time-out speaks first; the limit ends the worker all the same.
    const wxString body = httpGetText(m_fetchDesc, m_listAbort.flag(), m_desc.timeoutSec + 5);
    // An aborted fetch delivers nothing: the time-out has spoken for it.
    if (!m_listAbort.isRaised())
        postToSelf(ID_LIST_REPLY, body);
    m_listAbort.passEnds();
    return false;
}

void WebInterfacePanel::OnListEvent(wxCommandEvent& event)
{
    if (event.GetId() == ID_LIST_START)
    {
        UserLog::log(UserLog::KIND_INFO, "Download firmware list from: " + event.GetString());
        return;
    }
    if (event.GetId() != ID_LIST_REPLY || !m_fetchRunning)
        return;
    m_fetchRunning = false;
    m_timeoutTimer.Stop();
    showLoadingText(false);
    const wxString body = event.GetString();
    if (body.empty())
    {
        wxMessageBox("The server (" + AddressText::withoutUserInfo(m_desc.baseServer) + "/" + m_desc.handler +
                         ") is not available.\nMaybe the server is offline, or this computer is not "
                         "connected to the internet.",
                     "Error", wxOK | wxICON_ERROR, nullptr);
        return;
    }
    m_webList->DeleteAllItems();
    parseListReply(body);
    m_webList->SetColumnWidth(COL_DATE, wxLIST_AUTOSIZE);
    m_webList->SetColumnWidth(COL_SIZE, wxLIST_AUTOSIZE);
    sortList(m_webList, COL_NAME, false);
    m_webSortAscending[COL_NAME] = true;
}

void WebInterfacePanel::OnTimer(wxTimerEvent&)
{
    if (!m_fetchRunning)
        return;
    m_fetchRunning = false;
    // The transfer sees the flag at its next progress call; the GUI does not wait for it.
    m_listAbort.abortAndWait(0);
    showLoadingText(false);
    wxMessageBox("The server (" + AddressText::withoutUserInfo(m_desc.baseServer) + "/" + m_desc.handler +
                     ") is timed out.",
                 "Error",
                 wxOK | wxICON_ERROR, nullptr);
}

void WebInterfacePanel::OnCategorySelected(wxCommandEvent&)
{
    startListFetch();
}

void WebInterfacePanel::parseListReply(const wxString& body)
{
    if (!m_desc.handler.empty())
    {
        for (const wxString& line : PackageListReader::splitBody(body))
            addPackageRow(line, m_webList);
    }
    else
    {
        parseHtmlListing(body);
    }
}

void WebInterfacePanel::parseHtmlListing(const wxString& body)
{
    for (const wxString& line : PackageListReader::splitBody(body))
    {
        wxString packageLine;
        if (PackageListReader::readHtmlIndexLine(line, packageLine))
            addPackageRow(packageLine, m_webList);
    }
}

wxString WebInterfacePanel::formatSize(const wxString& sizeText)
{
    return PackageListReader::formatSizeText(sizeText);
}

int WebInterfacePanel::addPackageRow(const wxString& line, wxListCtrl* list)
{
    PackageRow row;
    if (!list || !PackageListReader::readLine(line, m_desc.filePattern, row))
        return -1;
    const long index = list->InsertItem(list->GetItemCount(), row.name);
    list->SetItem(index, COL_DATE, row.date);
    list->SetItem(index, COL_SIZE, PackageListReader::formatSize(row.size));
    list->SetItemData(index, row.size);
    if (list == m_localList && m_desc.statusChecker)
        list->SetItem(index, COL_STATUS, m_desc.statusChecker->getStatus(row.name, m_desc));
    return 0;
}

// --- lists -----------------------------------------------------------------------------------

void WebInterfacePanel::createColumns()
{
    const int width = m_webList->GetClientSize().x;
    for (wxListCtrl* list : {m_webList, m_localList})
    {
        list->InsertColumn(COL_NAME, "Name", wxLIST_FORMAT_LEFT, (width - 4) / 2);
        list->InsertColumn(COL_DATE, "Date", wxLIST_FORMAT_LEFT, (width - 4) / 4);
        list->InsertColumn(COL_SIZE, "Size", wxLIST_FORMAT_RIGHT, (width - 4) / 4);
    }
    m_localList->InsertColumn(COL_STATUS, "Status", wxLIST_FORMAT_RIGHT, (width - 4) / 5);
    for (int column : {COL_NAME, COL_DATE, COL_SIZE})
    {
        m_webSortAscending[column] = false;
        m_localSortAscending[column] = false;
    }
}

void WebInterfacePanel::refreshLocalList()
{
    if (!m_localList)
        return;
    m_localList->DeleteAllItems();
    const wxString folder = m_desc.localPath();
    wxDir dir(folder);
    if (dir.IsOpened())
    {
        wxString name;
        for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES); more; more = dir.GetNext(&name))
            addLocalFile(folder + name);
    }
    m_localList->SetColumnWidth(COL_DATE, wxLIST_AUTOSIZE);
    m_localList->SetColumnWidth(COL_SIZE, wxLIST_AUTOSIZE);
    sortList(m_localList, COL_NAME, false);
}

void WebInterfacePanel::addLocalFile(const wxString& path)
{
    const wxFileName file(path);
    // The whole length, saturated when read back: the low 32 bits alone would show a large
    // package with a wrong, even negative, size.
    const wxULongLong length = file.GetSize();
    const wxULongLong limit(0, INT_MAX);
    const long size = length == wxInvalidSize ? 0 : static_cast<long>((length > limit ? limit : length).GetLo());
    const wxDateTime modified = file.GetModificationTime();
    const wxString date = modified.IsValid() ? modified.Format("%Y.%m.%d. %H:%M") : wxString();
    addPackageRow(file.GetFullName() + "|" + wxString::Format("%ld", size) + "|" + date, m_localList);
}

void WebInterfacePanel::fitNameColumns()
{
    if (!m_webList || !m_localList)
        return;
    Layout();
    const int webOthers = m_webList->GetColumnWidth(COL_DATE) + m_webList->GetColumnWidth(COL_SIZE);
    // The toolkit takes small negative widths for its automatic sizes.
    m_webList->SetColumnWidth(COL_NAME, std::max(10, m_webList->GetClientSize().x - webOthers));
    m_localList->SetColumnWidth(
        COL_NAME, std::max(10, m_localList->GetClientSize().x - webOthers - m_localList->GetColumnWidth(COL_STATUS)));
}

void WebInterfacePanel::OnSize(wxSizeEvent&)
{
    fitNameColumns();
}

void WebInterfacePanel::OnColumnClick(wxListEvent& event)
{
    wxListCtrl* list = nullptr;
    std::map<int, bool>* ascendingByColumn = nullptr;
    if (event.GetId() == ID_WEB_LIST)
    {
        list = m_webList;
        ascendingByColumn = &m_webSortAscending;
    }
    else if (event.GetId() == ID_LOCAL_LIST)
    {
        list = m_localList;
        ascendingByColumn = &m_localSortAscending;
    }
    if (!list)
        return;
    const int column = event.GetColumn();
    bool& flag = (*ascendingByColumn)[column];
    const bool ascending = flag;
    flag = !ascending;
    sortList(list, column, ascending);
}

void WebInterfacePanel::sortList(wxListCtrl* list, int column, bool ascending)
{
    if (!list)
        return;
    if (column < COL_NAME || column > COL_SIZE)
    {
        Logger::logMessage(0, "WebInterfacePanel::sortList() wrong col");
        return;
    }
    std::vector<WebPanelRow> rows(static_cast<size_t>(list->GetItemCount()));
    const int columns = std::min(4, list->GetColumnCount());
    for (size_t i = 0; i < rows.size(); ++i)
    {
        for (int c = 0; c < columns; ++c)
            rows[i].cells[c] = list->GetItemText(static_cast<long>(i), c);
        rows[i].data = static_cast<long>(list->GetItemData(static_cast<long>(i)));
        rows[i].hasDate = webPanelParseDate(rows[i].cells[COL_DATE], rows[i].date);
    }
    // Rows that cannot be told apart keep their order, in either direction.
    auto before = [column](const WebPanelRow& a, const WebPanelRow& b) {
        if (column == COL_SIZE)
            return a.data < b.data;
        if (column == COL_DATE)
        {
            if (a.hasDate != b.hasDate)
                return a.hasDate;
            if (a.hasDate && !a.date.IsEqualTo(b.date))
                return a.date.IsEarlierThan(b.date);
            return a.cells[COL_DATE].CmpNoCase(b.cells[COL_DATE]) < 0;
        }
        return a.cells[COL_NAME].CmpNoCase(b.cells[COL_NAME]) < 0;
    };
    if (ascending)
        std::stable_sort(rows.begin(), rows.end(), before);
    else
        std::stable_sort(rows.begin(), rows.end(),
                         [&before](const WebPanelRow& a, const WebPanelRow& b) { return before(b, a); });
    list->DeleteAllItems();
    for (size_t i = 0; i < rows.size(); ++i)
    {
        const long index = list->InsertItem(static_cast<long>(i), rows[i].cells[0]);
        for (int c = 1; c < columns; ++c)
            list->SetItem(index, c, rows[i].cells[c]);
        list->SetItemData(index, rows[i].data);
    }
}

wxString WebInterfacePanel::actionLabelForSelection() const
{
    if (!m_desc.statusChecker || !m_localList)
        return wxString();
    const int code = m_desc.statusChecker->getStatusCode(getSelectedItemText(m_localList, COL_STATUS));
    const auto it = m_desc.actionLabels.find(code);
    return it == m_desc.actionLabels.end() ? wxString() : it->second;
}

void WebInterfacePanel::OnLocalListRightClick(wxListEvent&)
{
    if (!m_desc.statusChecker || !m_desc.installService || !m_popupMenu)
        return;
    m_popupMenu->SetLabel(ID_INSTALL_MENU, actionLabelForSelection());
    PopupMenu(m_popupMenu.get());
}

std::vector<long> WebInterfacePanel::selectedRows(wxListCtrl* list)
{
    std::vector<long> rows;
    if (!list)
        return rows;
    for (long row = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row != -1;
         row = list->GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        rows.push_back(row);
    return rows;
}

void WebInterfacePanel::OnButton(wxCommandEvent& event)
{
    switch (event.GetId())
    {
    case ID_DOWNLOAD: startDownload(); break;
    case ID_UPLOAD: startUpload(); break;
    case ID_INSTALL: installSelected(); break;
    case ID_CLOSE: Close(false); break;
    default: break;
    }
}

void WebInterfacePanel::OnClose(wxCloseEvent& event)
{
    event.Skip();
}

void WebInterfacePanel::showLoadingText(bool show)
{
    if (!m_loadingText || !m_topSizer)
        return;
    m_loadingText->Show(show);
    Layout();
}

// --- list helpers ----------------------------------------------------------------------------

wxString WebInterfacePanel::getItemText(wxListCtrl* list, long row, int column)
{
    if (!list || row < 0 || row >= list->GetItemCount() || column < 0 || column >= list->GetColumnCount())
        return wxString();
    return list->GetItemText(row, column);
}

void WebInterfacePanel::setItemText(wxListCtrl* list, long row, int column, const wxString& text)
{
    if (!list || row < 0 || row >= list->GetItemCount() || column < 0 || column >= list->GetColumnCount())
        return;
    list->SetItem(row, column, text);
}

long WebInterfacePanel::findItem(wxListCtrl* list, int column, const wxString& text)
{
    if (!list)
        return -1;
    for (long row = 0; row < list->GetItemCount(); ++row)
        if (getItemText(list, row, column) == text)
            return row;
    return -1;
}

wxString WebInterfacePanel::getSelectedItemText(wxListCtrl* list, int column)
{
    const std::vector<long> rows = selectedRows(list);
    return rows.empty() ? wxString() : getItemText(list, rows.front(), column);
}

void WebInterfacePanel::setSelectedItemText(wxListCtrl* list, int column, const wxString& text)
{
    const std::vector<long> rows = selectedRows(list);
    if (!rows.empty())
        setItemText(list, rows.front(), column, text);
}

void WebInterfacePanel::swapItems(wxListCtrl* list, long row, long distance)
{
    const long other = row - distance;
    if (!list || other < 0 || row < 0 || row >= list->GetItemCount() || other >= list->GetItemCount())
        return;
    for (int column = 0; column < 4 && column < list->GetColumnCount(); ++column)
    {
        const wxString mine = getItemText(list, row, column);
        setItemText(list, row, column, getItemText(list, other, column));
        setItemText(list, other, column, mine);
    }
}

long WebInterfacePanel::selectAllItems(wxListCtrl* list)
{
    if (!list)
        return -1;
    for (long row = 0; row < list->GetItemCount(); ++row)
    {
        Logger::logMessage(0, "item = %i", static_cast<int>(row));
        list->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    }
    return -1;
}
