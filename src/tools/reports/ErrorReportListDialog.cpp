#include "tools/reports/ErrorReportListDialog.h"

#include "toolkit/bitmapcanvas/bcButton.h"
#include "toolkit/bitmapcanvas/bcLabel.h"
#include "toolkit/bitmapcanvas/bcLinkInfo.h"
#include "toolkit/bitmapcanvas/bcLinkLabel.h"
#include "toolkit/bitmapcanvas/bcWrapper.h"
#include "toolkit/drawing/DrawHelper.h"
#include "tools/reports/ErrorReportManagerIF.h"
#include "tools/reports/ErrorReportServer.h"
#include "shell/gui/IconHelper.h"
#include "tools/reports/ReportStatusReply.h"
#include "foundation/web/HttpText.h"
#include "foundation/web/ServerAddressPolicy.h"
#include "foundation/web/WebUpdateRequest.h"

#include <wx/datetime.h>
#include <wx/sizer.h>
#include <wx/utils.h>

namespace
{
const int kButtonFlags = 0x3000;
// A pass sees the abort within a fraction of a second; this is for a server that holds on.
const int kFetchEndWaitMs = 5000;
const char* const kNoServerAnswer =
    "No answer from the report server: check the internet connection and try again.";

bool storedLong(const wxVariantHash& record, const char* column, long& value)
{
    const auto found = record.find(column);
    if (found == record.end() || found->second.IsNull())
        return false;
    wxVariant copy = found->second;
    return copy.Convert(&value);
}

// A count as its cell shows it, with how many came since the stored one; a rise goes into
// `changed` for the store.
wxString countText(const wxVariantHash& record, const char* column, long count, wxVariantHash& changed)
{
    long stored = 0;
    storedLong(record, column, stored);
    wxString text = wxString::Format("%i", static_cast<int>(count));
    if (stored < count)
    {
        text += wxString::Format(" (%i new)", static_cast<int>(count - stored));
        changed[column] = count;
    }
    return text;
}
}

ErrorReportListDialog::ErrorReportListDialog(wxWindow* parent, ErrorReportManagerIF* store)
    : bcParentDialog(parent, -1, "Latest reports", wxDefaultPosition, wxDefaultSize,
                     wxDEFAULT_DIALOG_STYLE | wxWANTS_CHARS, "dialogBox"),
      m_store(store),
      m_worker(std::make_unique<ThreadProcess<ErrorReportListDialog>>(this)),
      m_serverBase(errorReportServerBase()),
      m_fetch(std::make_shared<Fetch>())
{
    createControls();
    Bind(wxEVT_BUTTON, &ErrorReportListDialog::OnUpdateStatuses, this, ID_UPDATE_STATUSES);
    Bind(wxEVT_TEXT_ENTER, &ErrorReportListDialog::OnStatusesReceived, this, ID_STATUSES_RECEIVED);
    // Its buttons and links are drawn, so no native control would take the keys and Escape
    // would reach nothing: the dialog takes the focus itself once it is on the screen.
    SetCanFocus(true);
    Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
        if (event.IsShown())
            SetFocus();
        event.Skip();
    });
}

ErrorReportListDialog::~ErrorReportListDialog()
{
    {
        std::lock_guard<std::mutex> hold(m_fetch->lock);
        m_fetch->target = nullptr;
    }
    endFetch(kFetchEndWaitMs);
    m_worker.reset();
}

bcLabel* ErrorReportListDialog::addLabel(const wxString& text, int proportion, int flags, int border)
{
    auto* label = new bcLabel(this, -1, text, wxDefaultPosition, wxDefaultSize, bcLabel::kDialogStyle, true);
    m_grid->Add(new bcWrapper(label), proportion, flags, border);
    return label;
}

void ErrorReportListDialog::createControls()
{
    auto* box = new wxBoxSizer(wxVERTICAL);
    m_grid = new wxFlexGridSizer(5, 0, 0);
    m_grid->AddGrowableCol(1);
    box->Add(m_grid, 1, wxEXPAND | wxALL, 5);
    for (const char* title : {"Link", "Status", "Comments", "Attachments", "Date"})
        addLabel(title, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 3);

    wxVariantHashArray records;
    if (m_store)
        m_store->GetReportList(records, "time", false);
    for (size_t row = 0; row < records.size(); ++row)
    {
        wxVariantHash& record = records[row];
        wxString url = record["url"].IsNull() ? wxString() : record["url"].MakeString();
        url.Trim(true);
        // Only pages of our own report server open in the browser; anything else, from a
        // reply or a changed store, is shown and never opened.
        const bool ours = !m_serverBase.empty() && url.StartsWith(m_serverBase);
        bcLinkInfo link(ours ? url : wxString(), "Open url...", url, wxString());
        link.m_maxLength = 0;
        auto* linkLabel = new bcLinkLabel(this, link);
        m_grid->Add(new bcWrapper(linkLabel), 0, wxALL, 3);

        std::map<wxString, bcLabel*> cells;
        cells["status"] = addLabel("  unknown  ", 1, wxEXPAND | wxALL, 3);
        cells["cc"] = addLabel("n/a", 1, wxEXPAND | wxALL, 3);
        cells["ac"] = addLabel("n/a", 1, wxEXPAND | wxALL, 3);
        long seconds = 0;
        storedLong(record, "time", seconds);
        addLabel(wxDateTime(static_cast<time_t>(seconds)).Format("%Y-%m-%d %H:%M:%S"), 1, wxALL, 3);
        // Newest first: of several rows of one key the oldest is the one a fetch updates.
        const wxString key = record["key"].IsNull() ? wxString() : record["key"].MakeString();
        m_rowCells[key] = cells;
    }

    m_statusLine = new bcLabel(this, -1, " ", wxDefaultPosition, wxDefaultSize, bcLabel::kDialogStyle, true);
    box->Add(new bcWrapper(m_statusLine), 0, 0, 0);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* ok = new bcButton(this, wxID_OK, "OK", wxDefaultPosition, wxDefaultSize, 0x0405);
    ok->addFlags(kButtonFlags);
    buttons->Add(new bcWrapper(ok), 0, wxALIGN_CENTER, 0);
    m_updateButton =
        new bcButton(this, ID_UPDATE_STATUSES, "Update statuses",
                     IconHelper::getImageOfSet(IconHelper::ICON_SET_GRAVEN_BLACK, IconHelper::ICON_REFRESH, 16),
                     wxDefaultPosition, wxDefaultSize, 0x0C14);
    m_updateButton->addFlags(kButtonFlags);
    m_updateButton->setImage(
        IconHelper::getImageOfSet(IconHelper::ICON_SET_RAISED_WHITE, IconHelper::ICON_REFRESH, 16), bcButton::BCB_PRESSED);
    buttons->Add(new bcWrapper(m_updateButton), 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 10);
    box->Add(buttons, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 10);
    ok->SetFocus();

    SetSizer(box);
    box->Fit(this);
    Centre(wxBOTH);
}

bcLabel* ErrorReportListDialog::getCell(const wxString& key, const wxString& role) const
{
    const auto row = m_rowCells.find(key);
    if (row == m_rowCells.end())
        return nullptr;
    const auto cell = row->second.find(role);
    return cell == row->second.end() ? nullptr : cell->second;
}

bool ErrorReportListDialog::endFetch(int waitMs)
{
    if (!m_worker || !m_worker->isRunning())
        return true;
    m_fetch->abort.abortAndWait(0);
    for (int waited = 0; m_worker->isRunning() && waited < waitMs; ++waited)
        wxMilliSleep(1);
    if (m_worker->isRunning())
        m_worker->kill();
    return !m_worker->isRunning();
}

void ErrorReportListDialog::OnUpdateStatuses(wxCommandEvent&)
{
    if (m_worker->isRunning())
    {
        // The pass under way is ended; whatever it queued already is still applied.
        std::lock_guard<std::mutex> hold(m_fetch->lock);
        m_fetch->target = nullptr;
    }
    endFetch(kFetchEndWaitMs);
    if (!ServerAddressPolicy::isAllowed(m_serverBase + ERROR_REPORT_STATUS_PAGE))
    {
        // Nothing goes out: the report keys are sent in the request.
        m_statusLine->setText(ServerAddressPolicy::refusal(m_serverBase + ERROR_REPORT_STATUS_PAGE));
        return;
    }
    // Every pass has its own: one that was abandoned keeps the old and finds no target.
    auto fetch = std::make_shared<Fetch>();
    fetch->target = this;
    fetch->store = m_store;
    // The settings file belongs to the GUI thread: the request is made up here.
    URLDesc request(m_serverBase + ERROR_REPORT_STATUS_PAGE);
    loadProxySettings(request);
    fetch->request = request;
    m_fetch = fetch;
    m_worker->start(50);
    m_statusLine->setText("Loading, please wait...");
}

bool ErrorReportListDialog::fetchStatuses()
{
    const std::shared_ptr<Fetch> fetch = m_fetch;
    wxVariantHashHash records;
    if (fetch->store)
        fetch->store->GetReportList(records, "time", false);
    wxVariantHash fields;
    int index = 0;
    for (const auto& record : records)
        fields[wxString::Format("keys[%i]", index++)] = wxVariant(wxString(record.first.wc_str()));
    bool answered = false;
    const wxString body = httpPostForm(fetch->request, fields, fetch->abort.flag(), &answered);
    std::lock_guard<std::mutex> hold(fetch->lock);
    if (fetch->target && !fetch->abort.isRaised())
    {
        auto* event = new wxCommandEvent(wxEVT_TEXT_ENTER, ID_STATUSES_RECEIVED);
        // A deep copy: the text must not share a buffer with this thread.
        event->SetString(wxString(body.wc_str()));
        event->SetInt(answered ? 1 : 0);
        fetch->target->QueueEvent(event);
    }
    return false;
}

void ErrorReportListDialog::OnStatusesReceived(wxCommandEvent& event)
{
    if (event.GetInt() == 0)
    {
        // Offline the list would look checked while nothing was asked.
        m_statusLine->setText(kNoServerAnswer);
        return;
    }
    applyStatuses(event.GetString());
    m_statusLine->setText(wxString());
}

bool ErrorReportListDialog::applyStatuses(const wxString& reply)
{
    ReportStatusReply parsed;
    if (!parsed.parse(reply))
        return false;
    wxVariantHashHash stored;
    if (m_store)
        m_store->GetReportList(stored, "time", false);
    Int2wxVariantHashHash changes;
    for (const ReportStatusReply::Status& status : parsed.getStatuses())
    {
        bcLabel* statusCell = getCell(status.key, "status");
        bcLabel* commentsCell = getCell(status.key, "cc");
        bcLabel* attachmentsCell = getCell(status.key, "ac");
        const auto found = stored.find(status.key);
        const wxVariantHash record = found == stored.end() ? wxVariantHash() : found->second;

        // A code the reply does not describe shows as itself, in the label's own colour.
        ReportStatusReply::Description description;
        const bool described = parsed.describe(status.statusText, description);
        wxString title = described && !description.title.empty() ? description.title : status.statusText;
        const wxColour colour = described ? DrawHelper::parseRgba(description.colour) : wxColour();

        wxVariantHash changed;
        long storedStatus = 0;
        if (!storedLong(record, "status", storedStatus) || storedStatus != status.status)
        {
            title += "!";
            if (statusCell)
                statusCell->SetToolTip("New status!", true);
            changed["status"] = status.status;
        }
        if (statusCell)
        {
            TextItem item = statusCell->getTextItem(0);
            item.m_text = title;
            item.m_level = 0;
            if (colour.IsOk())
                item.m_colour = colour;
            item.m_fontFile = "arial.ttf";
            item.m_height = 12;
            statusCell->setTextItem(item);
        }

        const wxString commentsText = countText(record, "comments", status.comments, changed);
        const wxString attachmentsText = countText(record, "attachments", status.attachments, changed);
        if (commentsCell && attachmentsCell)
        {
            commentsCell->setText(commentsText);
            attachmentsCell->setText(attachmentsText);
        }

        long id = 0;
        if (!changed.empty() && storedLong(record, "id", id))
            changes[static_cast<int>(id)] = changed;
    }
    if (!changes.empty() && m_store)
        m_store->UpdateReports(changes);
    return true;
}
