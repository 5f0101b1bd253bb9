/*
 * Collects minimum and maximum values for file properties, turns them into criteria and runs the
 * search. Each range row has an "=" button that makes both ends equal. All buttons share one
 * handler, which tells them apart by their position in m_buttonIds: the rows first, then Search,
 * then Close. Search stores its results before the dialog ends with 1, and the caller collects
 * them with getResults; closing ends with -1.
 */
#include "tools/filebrowser/FileDialogSearchDialog.h"

#include "tools/filebrowser/FileOpenSQL.h"
#include "shell/gui/DialogEnd.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include <algorithm>
#include <cctype>
#include <limits>

namespace
{
// Ties a numeric row's constant to its label and to the key its range is filed under in the
// criteria.
struct TextRow
{
    int row;
    const char* label;
    const char* key;
};
// In the order the rows are shown and the criteria are built.
const TextRow kTextRows[] = {{FileDialogSearchDialog::ROW_SIZE, "Size of file (in bytes)", "fsize"},
                             {FileDialogSearchDialog::ROW_FIRMWARE, "Firmware (don't use dots, eg. 1.0.73 = 1073)",
                              "firmware"},
                             {FileDialogSearchDialog::ROW_RPM, "RPM", "rpmmax"},
                             {FileDialogSearchDialog::ROW_MAP, "MAP", "mapmax"},
                             {FileDialogSearchDialog::ROW_TRIGGER_ERRORS, "# of trigger errors", "trigerr"}};
constexpr int kDaySeconds = 86400;
}

FileDialogSearchDialog::FileDialogSearchDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Search", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE)
{
    auto* grid = new wxFlexGridSizer(2, 0, 0);
    // Fills the label column's cell, so that the headings stand above the fields.
    grid->Add(30, 20);
    auto* header = new wxBoxSizer(wxHORIZONTAL);
    header->Add(new wxStaticText(this, wxID_ANY, "Min value", wxDefaultPosition, wxSize(120, 20)), 0,
                wxALL | wxEXPAND, 5);
    header->Add(new wxStaticText(this, wxID_ANY, "Max value"), 0, wxALL | wxEXPAND, 5);
    grid->Add(header, 1, wxEXPAND | wxALL, 3);

    // Digits, point, comma, signs and exponents only; nothing is ever validated.
    const wxTextValidator numeric(wxFILTER_NUMERIC);
    // Records each new id in creation order. OnButton uses that position as the row number, so the
    // rows must be added in the order of the ROW_ constants.
    const auto addEqualsButton = [this](wxSizer* box) {
        const int id = static_cast<int>(wxNewId());
        box->Add(new wxButton(this, id, "=", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT), 0, wxALL, 5);
        m_buttonIds.push_back(id);
    };
    const auto addTextRow = [&](int row, const char* label) {
        grid->Add(new wxStaticText(this, wxID_ANY, label), 0, wxALL | wxEXPAND, 5);
        auto* box = new wxBoxSizer(wxHORIZONTAL);
        // The date row has no text fields, so the arrays skip it: rows after ROW_DATE sit one slot
        // lower. getMinField and getMaxField apply the same shift and must change along with it.
        const int index = row > ROW_DATE ? row - 1 : row;
        m_min[index] = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, numeric);
        m_max[index] = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, numeric);
        box->Add(m_min[index], 0, wxALL | wxEXPAND, 5);
        box->Add(m_max[index], 0, wxALL | wxEXPAND, 5);
        addEqualsButton(box);
        grid->Add(box, 1, wxEXPAND | wxALL, 3);
    };

    // Added apart from the loop below because the date row has to come between the size and the
    // other numeric rows.
    addTextRow(ROW_SIZE, kTextRows[0].label);

    grid->Add(new wxStaticText(this, wxID_ANY, "Modification date"), 0, wxALL | wxEXPAND, 5);
    auto* dates = new wxBoxSizer(wxHORIZONTAL);
    const wxDateTime epoch(static_cast<time_t>(0));
    const wxDateTime now = wxDateTime::Now();
    // Both pickers may be set to "no date", which secondsOf turns into -1.
    m_from = new wxDatePickerCtrl(this, wxID_ANY, epoch, wxDefaultPosition, wxDefaultSize,
                                  wxDP_DROPDOWN | wxDP_ALLOWNONE, wxDefaultValidator, "datectrl");
    m_to = new wxDatePickerCtrl(this, wxID_ANY, now, wxDefaultPosition, wxDefaultSize,
                                wxDP_DROPDOWN | wxDP_ALLOWNONE, wxDefaultValidator, "datectrl");
    for (wxDatePickerCtrl* picker : {m_from, m_to})
    {
        // Limits the choice to the days from 1970 up to today.
        picker->SetRange(epoch, now);
        dates->Add(picker, 0, wxALL | wxEXPAND, 5);
    }
    addEqualsButton(dates);
    grid->Add(dates, 1, wxEXPAND | wxALL, 3);

    // Starts at 1 because entry 0, the size, is already in place.
    for (size_t i = 1; i < WXSIZEOF(kTextRows); ++i)
        addTextRow(kTextRows[i].row, kTextRows[i].label);

    grid->Add(new wxStaticText(this, wxID_ANY, "GPS data"), 0, wxALL | wxEXPAND, 5);
    const wxString gpsItems[] = {"?", "No", "Yes"};
    m_gps = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, WXSIZEOF(gpsItems), gpsItems);
    m_gps->SetSelection(0);
    grid->Add(m_gps, 0, wxALL, 5);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    // These must be the last two ids recorded, Search before Close: OnButton recognises them by
    // their distance from the end of the list.
    for (const char* label : {"Search", "Close"})
    {
        const int id = static_cast<int>(wxNewId());
        buttons->Add(new wxButton(this, id, label), 0, wxALL, 5);
        m_buttonIds.push_back(id);
    }
    grid->Add(buttons, 0, wxALL, 5);
    grid->Add(5, 5);

    // Runs once every id is known, so a button added after this loop would have no handler.
    for (int id : m_buttonIds)
        Connect(id, wxEVT_COMMAND_BUTTON_CLICKED, wxCommandEventHandler(FileDialogSearchDialog::OnButton));
    Bind(wxEVT_CLOSE_WINDOW, &FileDialogSearchDialog::OnClose, this);

    SetSizer(grid);
    grid->SetSizeHints(this);
    grid->Fit(this);
}

// Null for the date row and for numbers outside the rows, so a caller with an arbitrary row must
// test the result.
wxTextCtrl* FileDialogSearchDialog::getMinField(int row) const
{
    return row < 0 || row == ROW_DATE || row > ROW_TRIGGER_ERRORS ? nullptr : m_min[row > ROW_DATE ? row - 1 : row];
}

wxTextCtrl* FileDialogSearchDialog::getMaxField(int row) const
{
    return row < 0 || row == ROW_DATE || row > ROW_TRIGGER_ERRORS ? nullptr : m_max[row > ROW_DATE ? row - 1 : row];
}

// Reads leading blanks, one optional sign and then digits, stopping at the first other character;
// it never fails. "1.5" and "1e3" both give 1, and a text without digits gives 0.
int32_t FileDialogSearchDialog::readNumber(const wxString& text)
{
    // Over the characters themselves: a text that has no UTF-8 form still reads.
    auto p = text.begin();
    const auto end = text.end();
    const auto isBlank = [](wxUniChar c) { return c.IsAscii() && std::isspace(static_cast<int>(c.GetValue())); };
    while (p != end && isBlank(*p))
        ++p;
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-'))
    {
        negative = *p == '-';
        ++p;
    }
    // Kept one past the int32 range, enough to know where it is held.
    int64_t value = 0;
    // One past the maximum, because the negative side reaches 2147483648. Holding the value there
    // at each digit also keeps the multiplication by ten far from overflowing 64 bits.
    // "3000000000" is held at 2147483648 and returned as 2147483647; with a minus sign it gives
    // -2147483648.
    const int64_t cap = int64_t(std::numeric_limits<int32_t>::max()) + 1;
    for (; p != end && *p >= '0' && *p <= '9'; ++p)
        value = std::min(cap, value * 10 + static_cast<int64_t>((*p).GetValue() - '0'));
    if (negative)
        return static_cast<int32_t>(std::max<int64_t>(-value, std::numeric_limits<int32_t>::min()));
    return static_cast<int32_t>(std::min<int64_t>(value, std::numeric_limits<int32_t>::max()));
}

// Seconds since 1970 at local midnight of the day, or -1 for no date or one out of range. East of
// Greenwich, 1 January 1970 begins before the epoch: at UTC+1 it comes to -3600 and is returned as
// -1.
int32_t FileDialogSearchDialog::secondsOf(const wxDateTime& date)
{
    if (!date.IsValid())
        return -1;
    // The time of day is dropped and milliseconds become seconds.
    const wxLongLong seconds = date.GetDateOnly().GetValue() / 1000;
    if (seconds < 0 || seconds >= std::numeric_limits<int32_t>::max())
        return -1;
    return static_cast<int32_t>(seconds.GetValue());
}

// A numeric row with both fields empty gets no entry at all, while hasGPS and fdate are always
// present, with -1 where nothing was chosen.
FileSearchCriteria FileDialogSearchDialog::buildCriteria() const
{
    FileSearchCriteria criteria;
    for (const TextRow& row : kTextRows)
    {
        const wxString low = getMinField(row.row)->GetValue();
        const wxString high = getMaxField(row.row)->GetValue();
        if (low.empty() && high.empty())
            continue;
        // An empty side becomes -1: a minimum of "1000" without a maximum gives {1000, -1}. A
        // typed "-1" therefore reads the same as an empty field.
        criteria[row.key] = {low.empty() ? -1 : readNumber(low), high.empty() ? -1 : readNumber(high)};
    }
    // Shifts the choice down by one: "?" becomes -1, "No" 0 and "Yes" 1.
    const int gps = m_gps->GetSelection() - 1;
    criteria["hasGPS"] = {gps, gps};
    // With 2 January 1970 in UTC this is 86400 and the upper end below becomes 172800, the
    // following midnight. The sum is formed in 64 bits and held at the int32 maximum; without a
    // date the end stays -1.
    const int32_t to = secondsOf(m_to->GetValue());
    // The whole "to" day counts.
    const int32_t high =
        to < 0 ? -1 : static_cast<int32_t>(std::min<int64_t>(int64_t(to) + kDaySeconds, std::numeric_limits<int32_t>::max()));
    criteria["fdate"] = {secondsOf(m_from->GetValue()), high};
    return criteria;
}

void FileDialogSearchDialog::doSearch()
{
    m_results = FileOpenSQL::searchFiles(buildCriteria());
}

// Moves the results out, so read them once per search and do not count on m_results afterwards.
FileInfoArray FileDialogSearchDialog::getResults()
{
    return std::move(m_results);
}

void FileDialogSearchDialog::endWith(int code)
{
    DialogEnd::endOrHide(*this, code);
}

void FileDialogSearchDialog::OnButton(wxCommandEvent& event)
{
    const auto found = std::find(m_buttonIds.begin(), m_buttonIds.end(), event.GetId());
    // A button that is not in the list is left to the dialog's default handling.
    if (found == m_buttonIds.end())
    {
        event.Skip();
        return;
    }
    const size_t position = static_cast<size_t>(found - m_buttonIds.begin());
    // With six "=" buttons recorded first, Close is position 7 of 8 and Search position 6.
    if (position + 1 == m_buttonIds.size())
    {
        endWith(-1);
        return;
    }
    if (position + 2 == m_buttonIds.size())
    {
        // A failing search leaves the dialog open; the error is reported on the way out.
        doSearch();
        endWith(1);
        return;
    }
    const int row = static_cast<int>(position);
    // The date row copies in one direction only, from the end date to the start date.
    if (row == ROW_DATE)
    {
        m_from->SetValue(m_to->GetValue());
        return;
    }
    wxTextCtrl* low = getMinField(row);
    wxTextCtrl* high = getMaxField(row);
    // The minimum wins when both are filled: 100 and 200 become 100 and 100. The maximum is copied
    // down only when the minimum is empty, and two empty fields stay empty.
    if (low->IsEmpty() && !high->IsEmpty())
        low->SetValue(high->GetValue());
    else if (!low->IsEmpty())
        high->SetValue(low->GetValue());
}

void FileDialogSearchDialog::OnClose(wxCloseEvent& /*event*/)
{
    // The event is not skipped, so the window ends the same way as with the Close button.
    endWith(-1);
}
