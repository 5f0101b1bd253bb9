#pragma once

#include "tools/filebrowser/FileInfo.h"

#include <wx/dialog.h>

#include <cstdint>
#include <vector>

class wxChoice;
class wxCloseEvent;
class wxCommandEvent;
class wxDatePickerCtrl;
class wxDateTime;
class wxTextCtrl;

// "Search": ranges of the recorded details (size, date, firmware number, highest rpm and
// map, trigger errors, GPS data) searched over the details databases below QUOR_Files. Search
// ends with 1 and keeps what was found; Close and the close box end with -1.
class FileDialogSearchDialog : public wxDialog
{
public:
    explicit FileDialogSearchDialog(wxWindow* parent);

    // The records of the last search, handed over to the caller.
    FileInfoArray getResults();
    // The criteria the fields stand for now.
    FileSearchCriteria buildCriteria() const;

    // A field's text as a number: base 10 after leading blanks and a sign, up to the first
    // other character; 0 without digits; held to the 32-bit range.
    static int32_t readNumber(const wxString& text);
    // Local midnight of the date in Unix seconds; -1 for no date or one outside 0..2^31-2.
    static int32_t secondsOf(const wxDateTime& date);

    // The rows with two fields, in button order.
    enum Row
    {
        ROW_SIZE = 0,
        ROW_DATE = 1,
        ROW_FIRMWARE = 2,
        ROW_RPM = 3,
        ROW_MAP = 4,
        ROW_TRIGGER_ERRORS = 5
    };
    wxTextCtrl* getMinField(int row) const;
    wxTextCtrl* getMaxField(int row) const;
    wxDatePickerCtrl* getFromPicker() const { return m_from; }
    wxDatePickerCtrl* getToPicker() const { return m_to; }
    wxChoice* getGPSChoice() const { return m_gps; }
    // The six "=" buttons, then Search, then Close.
    const std::vector<int>& getButtonIds() const { return m_buttonIds; }

private:
    void OnButton(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    void doSearch();
    void endWith(int code);

    // Per text row, in row order without the date row.
    wxTextCtrl* m_min[6] = {};
    wxTextCtrl* m_max[6] = {};
    wxDatePickerCtrl* m_from = nullptr;
    wxDatePickerCtrl* m_to = nullptr;
    wxChoice* m_gps = nullptr;
    std::vector<int> m_buttonIds;
    FileInfoArray m_results;
};
