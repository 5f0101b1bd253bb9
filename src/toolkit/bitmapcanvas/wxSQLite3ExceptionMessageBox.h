#pragma once

#include "toolkit/bitmapcanvas/bcParentDialog.h"

#include <wx/string.h>

class wxCommandEvent;
class wxSQLite3Exception;

// Reports a database exception that nothing else handled: its message, the database file and
// the statement, with Abort (answers wxYES), Ignore (wxNO) and a copy to the clipboard.
class wxSQLite3ExceptionMessageBox : public bcParentDialog
{
public:
    wxSQLite3ExceptionMessageBox(wxWindow* parent, const wxSQLite3Exception& exception);
    ~wxSQLite3ExceptionMessageBox() override;

    const wxString& getMessage() const { return m_message; }

    enum
    {
        ID_ABORT = 0,
        ID_IGNORE = 1,
        ID_COPY = 2
    };

private:
    void OnButton(wxCommandEvent& event);

    wxString m_message;

    wxDECLARE_EVENT_TABLE();
};
