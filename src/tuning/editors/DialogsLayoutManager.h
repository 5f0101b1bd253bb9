#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>
#include <wx/wxsqlite3.h>

// Where each user-dialog frame was and how big, by frame title, kept across runs in
// dialogLayout.db. Database errors leave as wxSQLite3Exception (with the file and the
// statement) for the caller to report; only the destructor swallows them.
class DialogsLayoutManager
{
public:
    DialogsLayoutManager() = default;
    DialogsLayoutManager(const DialogsLayoutManager&) = delete;
    DialogsLayoutManager& operator=(const DialogsLayoutManager&) = delete;
    virtual ~DialogsLayoutManager();

    // Opens (creating when missing, replacing when damaged) the file; an empty path means
    // dialogLayout.db in the configuration directory. Brings an older table up to date.
    void init(const wxString& path);
    // True when a row was inserted or changed. A maximized frame only records that fact, so
    // the row keeps the geometry of its last normal store.
    bool saveLayout(const wxString& name, int x, int y, int width, int height, bool maximized);
    // False, outputs untouched, without a row; otherwise the row corrected to fit the
    // primary display.
    bool loadLayout(const wxString& name, wxPoint& position, wxSize& size, bool& maximized);

    const wxString& getPath() const { return m_dbPath; }

private:
    wxString m_dbPath;
    wxSQLite3Database m_db;
};
