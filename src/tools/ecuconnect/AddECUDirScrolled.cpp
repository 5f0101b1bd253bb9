/*
 * Lists the ECU directories found under the working-directory root and brings the database in line
 * with their check boxes. The constructor keeps the directory names that splitDirName accepts,
 * sorts them, and createRows adds one check box per name. The row number ties names, boxes,
 * warnings and the id map together, so m_names must not be reordered once the rows exist.
 * OnCheckBox keeps rows of one serial exclusive, and applyAndSave later compares the boxes with
 * the database row by row.
 */
#include "tools/ecuconnect/AddECUDirScrolled.h"

#include "foundation/common/DT.h"
#include "foundation/common/DirHelper.h"
#include "foundation/common/Logger.h"
#include "shell/gui/WorkingDirDb.h"

#include <wx/bitmap.h>
#include <wx/checkbox.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/wxcrt.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <wx/wxsqlite3.h>

namespace
{
// Only 0 to 9 count; digits of other scripts are refused, so a serial stays plain ASCII.
bool isAsciiDigit(wxUniChar c)
{
    return c >= '0' && c <= '9';
}

bool isAsciiLetter(wxUniChar c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// [[:alnum:]_.-]: letters and digits as the character classes know them.
bool isNameChar(wxUniChar c)
{
    // ASCII is decided here by an explicit list; characters beyond it are left to the runtime's
    // character classes.
    if (c < 128)
        return isAsciiDigit(c) || isAsciiLetter(c) || c == '_' || c == '.' || c == '-';
    return wxIsalnum(c) != 0;
}

// Blocks until the user closes the box, so a caller going through several rows may stop here
// several times.
void showDatabaseError(const wxSQLite3Exception& e)
{
    Logger::log(Logger::LEVEL_MESSAGE, "Database error. Check/delete workingdirs.db");
    wxMessageBox(e.GetMessage(), "Database error. Check workingdirs.db", wxOK | wxICON_ERROR);
}
}

AddECUDirScrolled::AddECUDirScrolled(wxWindow* parent)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL)
{
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    ClearBackground();

    const wxString root = DirHelper::getDir(DirHelper::DIR_ECU_ROOT, true);
    wxArrayString paths;
    // Without an existing root the path list stays empty and the window shows its headings with no
    // rows.
    if (!root.empty() && wxDir::Exists(root))
    {
        wxDir dir(root);
        DT walker(&paths, false);
        dir.Traverse(walker, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
    }
    for (const wxString& path : paths)
    {
        const wxString last = path.AfterLast(wxFileName::GetPathSeparator());
        wxString name;
        wxString serial;
        // Serves here purely as a filter; the parts are thrown away and split again from the
        // stored name when a row needs them.
        if (splitDirName(last, name, serial))
            m_names.Add(last);
    }
    // Must come before createRows, which fixes the row numbers.
    m_names.Sort();
    createRows();
    // Steps of 20 pixels, 50 each way, give a starting scroll area of 1000 by 1000 pixels.
    SetScrollbars(20, 20, 50, 50, 0, 0);
}

AddECUDirScrolled::~AddECUDirScrolled() = default;

bool AddECUDirScrolled::splitDirName(const wxString& dirName, wxString& name, wxString& serial)
{
    // "<name>-<serial>": the serial holds no "-", so the last one splits; the serial is an
    // optional letter and at least one digit, the name one or more name characters.
    const size_t dash = dirName.rfind('-');
    // No dash, or a dash in front with no name before it, as in "-123", is refused.
    if (dash == wxString::npos || dash == 0)
        return false;
    const wxString namePart = dirName.Left(dash);
    // "My-Unit-A123" splits into "My-Unit" and "A123"; the earlier dash stays in the name.
    const wxString serialPart = dirName.Mid(dash + 1);
    for (const wxUniChar c : namePart)
        if (!isNameChar(c))
            return false;
    const size_t first = !serialPart.empty() && isAsciiLetter(serialPart[0]) ? 1 : 0;
    // Refuses an empty serial ("Unit-", 0 <= 0) and a lone letter ("Unit-A", 1 <= 1), as neither
    // has a digit.
    if (serialPart.length() <= first)
        return false;
    for (size_t i = first; i < serialPart.length(); ++i)
        if (!isAsciiDigit(serialPart[i]))
            return false;
    // The outputs are written only after all checks have passed, so a refused name leaves the
    // caller's strings untouched.
    name = namePart;
    serial = serialPart;
    return true;
}

wxString AddECUDirScrolled::registeredName(const wxString& serial)
{
    try
    {
        return WorkingDirDb::getECUName(serial);
    }
    catch (const wxSQLite3Exception& e)
    {
        showDatabaseError(e);
        return wxString();
    }
}

void AddECUDirScrolled::createRows()
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, wxID_ANY,
                                "The following directories are found in the working directory. Select/unselect ECUs "
                                "to\nadd/remove to/from the database\n"
                                "The default state of the checkbox indicates wheter a directory already exists\n in "
                                "the database. If you uncheck it, it will be removed from the database."),
               0, wxEXPAND | wxALL, 5);

    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, wxString());
    auto* grid = new wxFlexGridSizer(2, 0, 0);
    auto* dbHeader = new wxStaticText(this, wxID_ANY, "Db");
    dbHeader->SetToolTip("Indicates that this directory should be included in the database");
    grid->Add(dbHeader, 0, wxEXPAND | wxALL, 5);
    auto* nameHeader = new wxStaticText(this, wxID_ANY, "ECU Name / Serial # / Other information");
    nameHeader->SetToolTip("List of directories. Check warning icon if any is shown");
    grid->Add(nameHeader, 0, wxEXPAND | wxALL, 5);

    const wxString icons = DirHelper::getDir(DirHelper::DIR_ICONS, true);
    // Sized up front so that the loop can store by row number.
    m_checkBoxes.assign(m_names.size(), nullptr);
    m_warnings.assign(m_names.size(), false);
    for (size_t row = 0; row < m_names.size(); ++row)
    {
        const int id = wxNewId();
        auto* check = new wxCheckBox(this, id, wxString());
        m_checkBoxes[row] = check;
        // SetValue raises no wxEVT_CHECKBOX, so the initial ticks below do not run OnCheckBox.
        check->Bind(wxEVT_CHECKBOX, &AddECUDirScrolled::OnCheckBox, this);
        grid->Add(check, 0, wxALIGN_CENTER | wxALL, 5);
        m_rowOfId[id] = static_cast<int>(row);

        wxString name;
        wxString serial;
        splitDirName(m_names[row], name, serial);
        // Three outcomes follow. If the database knows serial A12 as "Alpha", the row "Alpha-A12"
        // is ticked and "Beta-A12" stays unticked with a warning; if it does not know A12, both
        // are unticked without one.
        const wxString registered = registeredName(serial);

        auto* line = new wxBoxSizer(wxHORIZONTAL);
        line->Add(new wxStaticText(this, wxID_ANY, m_names[row]), 0, wxLEFT, 5);
        if (!registered.empty() && registered == name)
            check->SetValue(true);
        else if (!registered.empty())
        {
            m_warnings[row] = true;
            // If the icon cannot be loaded, a 16 by 16 bitmap takes its place, so the tooltip
            // still has an area to appear on.
            wxBitmap warning(icons + "ul-warning-m.png", wxBITMAP_TYPE_PNG);
            if (!warning.IsOk())
                warning = wxBitmap(16, 16);
            auto* icon = new wxStaticBitmap(this, wxID_ANY, warning);
            icon->SetToolTip("WARNING: An ECU with the same serial number already exists.\nSelecting this causes "
                             "removing the other record from the database.");
            line->Add(icon, 0, wxLEFT, 5);
        }
        grid->Add(line, 0, wxALL, 5);
    }
    box->Add(grid, 1, wxEXPAND | wxALL, 5);
    sizer->Add(box, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 20);
    SetSizer(sizer);
    sizer->Fit(this);
    sizer->SetSizeHints(this);
}

void AddECUDirScrolled::OnCheckBox(wxCommandEvent& event)
{
    event.Skip();
    const auto found = m_rowOfId.find(event.GetId());
    if (found == m_rowOfId.end())
        return;
    const size_t row = static_cast<size_t>(found->second);
    // Clearing a box needs no follow-up; only a new tick can clash with another row.
    if (row >= m_checkBoxes.size() || !m_checkBoxes[row]->GetValue())
        return;
    wxString name;
    wxString serial;
    splitDirName(m_names[row], name, serial);
    // One ECU, one directory: another row of the same serial can no longer be chosen.
    for (size_t other = 0; other < m_names.size(); ++other)
    {
        wxString otherName;
        wxString otherSerial;
        // Clearing by SetValue raises no event, so this handler does not call itself again.
        if (other != row && splitDirName(m_names[other], otherName, otherSerial) && otherSerial == serial)
            m_checkBoxes[other]->SetValue(false);
    }
}

AddECUDirScrolled::Outcome AddECUDirScrolled::applyAndSave()
{
    Outcome outcome;
    for (size_t row = 0; row < m_names.size(); ++row)
    {
        wxString name;
        wxString serial;
        if (!splitDirName(m_names[row], name, serial))
            continue;
        // Read afresh for every row, because earlier rows may have changed the record. Say A12 is
        // registered as "Zeta" and the user ticks "Beta-A12" instead: the Beta row replaces the
        // record, then the unticked Zeta row finds "Beta" and leaves it alone. A name read before
        // the loop would make the Zeta row delete the new record.
        const wxString registered = registeredName(serial);
        const bool checked = m_checkBoxes[row]->GetValue();
        try
        {
            // An unticked row whose serial is registered under another name matches no branch,
            // since that record belongs to a different directory.
            if (checked && registered.empty())
                outcome.added += WorkingDirDb::addECU(serial, name, 0) ? 1 : 0;
            else if (checked && registered != name)
            {
                // The old record goes first, so that the serial is free for the new name; a
                // replacement counts as one removed and one added.
                outcome.removed += WorkingDirDb::removeECU(serial) ? 1 : 0;
                outcome.added += WorkingDirDb::addECU(serial, name, 0) ? 1 : 0;
            }
            else if (!checked && !registered.empty() && registered == name)
                outcome.removed += WorkingDirDb::removeECU(serial) ? 1 : 0;
        }
        catch (const wxSQLite3Exception& e)
        {
            // This row is not counted; the others still go.
            showDatabaseError(e);
        }
    }
    wxMessageBox(wxString::Format("%d directory added, %d directory removed\nDo not forget to select the proper ECU "
                                  "from the database!",
                                  outcome.added, outcome.removed),
                 "Database updated", wxOK | wxICON_INFORMATION);
    return outcome;
}
