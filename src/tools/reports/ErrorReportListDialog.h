#pragma once

#include "toolkit/bitmapcanvas/bcParentDialog.h"
#include "foundation/common/ThreadProcess.h"
#include "foundation/common/URLDesc.h"
#include "foundation/web/TransferAbort.h"

#include <wx/event.h>
#include <wx/string.h>

#include <map>
#include <memory>
#include <mutex>

class ErrorReportManagerIF;
class bcButton;
class bcLabel;
class wxFlexGridSizer;

// "Latest reports": every sent report of the store, newest first, with a link to its page on
// the report server and its date. "Update statuses" asks the server for the status, comment
// count and attachment count of every report on a worker thread; the reply is applied on the
// GUI thread, marking what changed since the last look and writing it to the store.
class ErrorReportListDialog : public bcParentDialog
{
public:
    enum
    {
        ID_UPDATE_STATUSES = 0,
        // The worker's reply, a text-enter event whose string is the reply body.
        ID_STATUSES_RECEIVED = 1
    };

    // The store may be null: the list is empty then and a fetch asks for no key.
    ErrorReportListDialog(wxWindow* parent, ErrorReportManagerIF* store);
    // A fetch under way is aborted and waited for; no reply reaches a dialog that is gone.
    ~ErrorReportListDialog() override;

    // Updates the cells and the store from a reply; false, changing nothing, unless it holds
    // "statusdesc" as an object and "statuses" as an array.
    bool applyStatuses(const wxString& reply);

    bool isFetching() const { return m_worker->isRunning(); }
    // The status, comments ("cc") and attachments ("ac") cells of a key's row; null for none.
    bcLabel* getCell(const wxString& key, const wxString& role) const;
    bcLabel* getStatusLine() const { return m_statusLine; }
    bcButton* getUpdateButton() const { return m_updateButton; }
    // The addresses a link of the list may open begin with this.
    const wxString& getServerBase() const { return m_serverBase; }

    // The worker's pass.
    bool threadProcess() { return fetchStatuses(); }

private:
    // What a fetch shares with its worker; a pass keeps it alive even if it outlives the
    // dialog, and then finds no target.
    struct Fetch
    {
        TransferAbort abort;
        std::mutex lock;
        wxEvtHandler* target = nullptr;
        URLDesc request;
        ErrorReportManagerIF* store = nullptr;
    };

    void createControls();
    void OnUpdateStatuses(wxCommandEvent& event);
    void OnStatusesReceived(wxCommandEvent& event);
    bool fetchStatuses();
    // Ends the pass under way, if any; whether none runs now.
    bool endFetch(int waitMs);
    bcLabel* addLabel(const wxString& text, int proportion, int flags, int border);

    std::map<wxString, std::map<wxString, bcLabel*>> m_rowCells;
    wxFlexGridSizer* m_grid = nullptr;
    ErrorReportManagerIF* m_store;
    std::unique_ptr<ThreadProcess<ErrorReportListDialog>> m_worker;
    bcLabel* m_statusLine = nullptr;
    bcButton* m_updateButton = nullptr;
    wxString m_serverBase;
    std::shared_ptr<Fetch> m_fetch;
};
