/*
 * Builds the page where found files are checked, summarised and saved, and shows what the dialog
 * reports back. The buttons that need the card are bound straight to the parent SDCardDialog; only
 * check-all and the time zone menu are handled here. The dialog fills the page through setFiles,
 * showSummary and setTimes, and reset empties it for another list. The GPS time is kept as stored,
 * so a new zone can be applied without another summary.
 */
#include "tools/sdcard/SDCardDownloadPanel.h"

#include "ecu/cardclients/SDCardFileDownloader.h"
#include "foundation/common/BuildVariant.h"
#include "foundation/common/DirHelper.h"
#include "shell/gui/ProgressBar.h"
#include "tools/sdcard/SDCardDialog.h"
#include "tools/sdcard/SDCardDownloadFormat.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/filefn.h>
#include <wx/grid.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

// Only the check-all button is in the table; bindParent connects the others to the dialog at run
// time.
wxBEGIN_EVENT_TABLE(SDCardDownloadPanel, wxPanel)
    EVT_BUTTON(SDCardDownloadPanel::ID_CHECK_ALL, SDCardDownloadPanel::OnCheckUncheckAll)
wxEND_EVENT_TABLE()

namespace
{
// A missing icon file gives an empty bitmap, so the panel is still built, just without that
// picture.
wxBitmap downloadPanelIcon(const wxString& name)
{
    wxBitmap bitmap;
    const wxString path = DirHelper::getDir(DirHelper::DIR_ICONS, true) + name;
    if (wxFileExists(path))
        bitmap.LoadFile(path, wxBITMAP_TYPE_PNG);
    return bitmap;
}

void boldDownloadLabel(wxWindow* window)
{
    wxFont font = window->GetFont();
    font.SetWeight(wxFONTWEIGHT_BOLD);
    window->SetFont(font);
}

// The controls put into this sizer are children of the panel and not of the static box, so the
// bold font stays on the title.
wxStaticBoxSizer* boldDownloadBox(wxWindow* parent, int orient, const wxString& title)
{
    auto* box = new wxStaticBoxSizer(orient, parent, title);
    boldDownloadLabel(box->GetStaticBox());
    return box;
}

ProgressBar* newDownloadBar(wxWindow* parent, long style = 0)
{
    auto* bar = new ProgressBar(parent, wxID_ANY, wxDefaultPosition, wxSize(-1, 20), style);
    bar->setFlags(ProgressBar::FLAG_CENTRE_TEXT);
    bar->SetValue(0, false);
    return bar;
}
}

SDCardDownloadPanel::SDCardDownloadPanel(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER),
      m_zone(SDCardDownloadFormat::kLocalZone)
{
    auto* main = new wxBoxSizer(wxVERTICAL);
    auto* top = new wxBoxSizer(wxHORIZONTAL);

    // Only the files box has a proportion of 1, so it takes the extra width when the window grows;
    // the right column keeps its own.
    top->Add(createFilesBox(), 1, wxEXPAND | wxALL, 3);
    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(createSummaryBox(), 0, wxEXPAND | wxALL, 3);
    right->Add(createSavingBox(), 0, wxEXPAND | wxALL, 3);
    top->Add(right, 0, wxEXPAND);
    main->Add(top, 1, wxEXPAND);

    auto* bottom = new wxGridSizer(1, 2, 0, 6);
    m_cancel = new wxButton(this, ID_CANCEL, "Cancel");
    m_close = new wxButton(this, ID_CLOSE, "Close");
    bottom->Add(m_cancel, 0, wxEXPAND);
    bottom->Add(m_close, 0, wxEXPAND);
    main->Add(bottom, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    SetSizer(main);
    main->Fit(this);
    // Makes the fitted size the smallest one, so the controls cannot be squeezed out of view.
    main->SetSizeHints(this);

    // Needs the two labels that createSavingBox made, so it has to follow the boxes. The -1 shows
    // the remaining time as unknown.
    setTimes(0, -1);
    bindParent();
}

// The files found, to be checked for saving.
wxSizer* SDCardDownloadPanel::createFilesBox()
{
    auto* files = boldDownloadBox(this, wxVERTICAL, "Files");
    auto* doneRow = new wxBoxSizer(wxHORIZONTAL);
    doneRow->Add(new wxStaticBitmap(this, wxID_ANY, downloadPanelIcon("ul-ok-m.png")), 0, wxALIGN_CENTER_VERTICAL | wxALL,
                 3);
    doneRow->Add(new wxStaticText(this, wxID_ANY, "Searching done. Select logs from below"), 0,
                 wxALIGN_CENTER_VERTICAL | wxALL, 3);
    files->Add(doneRow, 0, wxALL, 2);
    m_fileList = new wxCheckListBox(this, ID_FILE_LIST, wxDefaultPosition, wxSize(200, -1));
    m_fileList->SetMinSize(wxSize(200, 150));
    files->Add(m_fileList, 1, wxEXPAND | wxALL, 3);
    m_reverseOrder = new wxCheckBox(this, wxID_ANY, "Save newer files first (reverse order)");
    files->Add(m_reverseOrder, 0, wxALL, 3);
    return files;
}

// The summary's controls beside the grid of the chosen file's properties.
wxSizer* SDCardDownloadPanel::createSummaryBox()
{
    // A single & would mark a keyboard shortcut in the label, so it is doubled to show one.
    auto* summary = boldDownloadBox(this, wxHORIZONTAL, "Summary && control");
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* countRow = new wxBoxSizer(wxHORIZONTAL);
    auto* countLabel = new wxStaticText(this, wxID_ANY, "Read block count");
    boldDownloadLabel(countLabel);
    countRow->Add(countLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    // The validator filters what is typed and the length is limited to three characters, but the
    // field can still be left empty, so code that reads it has to cope with that. reset() puts the
    // same 5 back.
    m_blockCount = new wxTextCtrl(this, wxID_ANY, "5", wxDefaultPosition, wxSize(50, -1), 0,
                                  wxTextValidator(wxFILTER_NUMERIC));
    m_blockCount->SetMaxLength(3);
    countRow->Add(m_blockCount, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    column->Add(countRow, 0);
    m_createSummary = new wxButton(this, ID_CREATE_SUMMARY, "Create summary");
    column->Add(m_createSummary, 0, wxEXPAND | wxALL, 3);
    m_summaryProgress = newDownloadBar(this, wxBORDER_SUNKEN);
    column->Add(m_summaryProgress, 0, wxEXPAND | wxALL, 3);
    auto* refreshRow = new wxBoxSizer(wxHORIZONTAL);
    auto* refreshLabel = new wxStaticText(this, wxID_ANY, "Last refreshed:");
    boldDownloadLabel(refreshLabel);
    refreshRow->Add(refreshLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    m_lastRefreshed = new wxStaticText(this, wxID_ANY, wxString());
    refreshRow->Add(m_lastRefreshed, 1, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    m_rescan = new wxBitmapButton(this, ID_RESCAN, downloadPanelIcon("reload_sd.png"), wxDefaultPosition, wxSize(28, 28));
    m_rescan->SetToolTip("Rescan the SD Card");
    refreshRow->Add(m_rescan, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    column->Add(refreshRow, 0, wxEXPAND);
    column->Add(new wxStaticLine(this, wxID_ANY), 0, wxEXPAND | wxALL, 3);
    m_checkAll = new wxButton(this, ID_CHECK_ALL, "Check/uncheck all");
    column->Add(m_checkAll, 0, wxEXPAND | wxALL, 3);
    m_saveChecked = new wxButton(this, ID_SAVE_CHECKED, "Save checked files");
    column->Add(m_saveChecked, 0, wxEXPAND | wxALL, 3);
    summary->Add(column, 0, wxALL, 2);

    m_properties = new wxGrid(this, ID_PROPERTIES, wxDefaultPosition, wxSize(250, 165));
    // The grid starts without rows; showSummary fits their number to each summary.
    m_properties->CreateGrid(0, 2);
    m_properties->SetColLabelValue(0, "Prop.");
    m_properties->SetColLabelValue(1, "Value");
    m_properties->EnableEditing(false);
    m_properties->EnableDragRowSize(false);
    m_properties->SetRowLabelSize(0);
    // Cells and column headings send different events, so both are bound to make the zone menu
    // open anywhere on the grid's contents.
    m_properties->Bind(wxEVT_GRID_CELL_RIGHT_CLICK, &SDCardDownloadPanel::OnGridRightClick, this);
    m_properties->Bind(wxEVT_GRID_LABEL_RIGHT_CLICK, &SDCardDownloadPanel::OnGridRightClick, this);
    summary->Add(m_properties, 1, wxEXPAND | wxALL, 3);
    return summary;
}

// The progress of the current log and of all, with the times.
wxSizer* SDCardDownloadPanel::createSavingBox()
{
    auto* saving = boldDownloadBox(this, wxVERTICAL, "Saving progress");
    saving->Add(new wxStaticText(this, wxID_ANY, "Current log progress:"), 0, wxLEFT | wxTOP, 3);
    m_currentLogProgress = newDownloadBar(this);
    saving->Add(m_currentLogProgress, 0, wxEXPAND | wxALL, 3);
    saving->Add(new wxStaticText(this, wxID_ANY, "Overall progress"), 0, wxLEFT | wxTOP, 3);
    m_overallProgress = newDownloadBar(this);
    saving->Add(m_overallProgress, 0, wxEXPAND | wxALL, 3);
    auto* timeRow = new wxBoxSizer(wxHORIZONTAL);
    timeRow->Add(new wxStaticBitmap(this, wxID_ANY, downloadPanelIcon("sw.png")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    auto* times = new wxBoxSizer(wxVERTICAL);
    m_elapsed = new wxStaticText(this, wxID_ANY, wxString());
    m_eta = new wxStaticText(this, wxID_ANY, wxString());
    times->Add(m_elapsed, 0, wxALL, 1);
    times->Add(m_eta, 0, wxALL, 1);
    timeRow->Add(times, 1, wxALIGN_CENTER_VERTICAL);
    saving->Add(timeRow, 0, wxEXPAND | wxALL, 2);
    return saving;
}

// The menu is only ever popped up and never attached to a menu bar, so no window deletes it. It is
// null if the grid was never right-clicked.
SDCardDownloadPanel::~SDCardDownloadPanel()
{
    delete m_zoneMenu;
}

// The panel has to be a direct child of the dialog. Under another parent the cast gives null and
// these five buttons stay without a handler.
void SDCardDownloadPanel::bindParent()
{
    auto* dialog = dynamic_cast<SDCardDialog*>(GetParent());
    if (!dialog)
        return;
    Bind(wxEVT_BUTTON, &SDCardDialog::onCreateSummary, dialog, ID_CREATE_SUMMARY);
    Bind(wxEVT_BUTTON, &SDCardDialog::onRescan, dialog, ID_RESCAN);
    Bind(wxEVT_BUTTON, &SDCardDialog::onSaveChecked, dialog, ID_SAVE_CHECKED);
    Bind(wxEVT_BUTTON, &SDCardDialog::onCancel, dialog, ID_CANCEL);
    Bind(wxEVT_BUTTON, &SDCardDialog::onCloseButton, dialog, ID_CLOSE);
}

// Appends without clearing, so reset() has to come first for a new list; otherwise a line's
// position no longer equals its index in the array.
void SDCardDownloadPanel::setFiles(const SDFileEntryArray& files)
{
    m_lastRefreshed->SetLabel(SDCardFileDownloader::getListTimeText());
    const bool withKind = BuildVariant::isConsole();
    // Holds back repainting until Thaw(), so a long list is drawn once instead of line by line.
    Freeze();
    for (size_t i = 0; i < files.GetCount(); ++i)
    {
        const MMCFilesDesc& file = files[i];
        m_fileList->Append(SDCardDownloadFormat::fileLine(static_cast<int>(i), static_cast<unsigned>(file.m_duration),
                                                          file.m_durationApprox, file.m_kind, withKind));
    }
    Thaw();
    Layout();
}

// Runs over the properties twice, first to count the rows and then to fill them. Both passes must
// skip the same "#debug_" keys, or the second would write past the last row.
void SDCardDownloadPanel::showSummary(const wxVariantHash& properties)
{
    m_properties->ClearGrid();
    int shown = 0;
    for (const auto& item : properties)
        if (!item.first.StartsWith("#debug_"))
            ++shown;
    // Reuses the rows that are there: from 4 to 6 properties two rows are appended, from 8 to 6
    // the two from row 6 on are deleted.
    const int rows = m_properties->GetNumberRows();
    if (rows < shown)
        m_properties->AppendRows(shown - rows);
    else if (rows > shown)
        m_properties->DeleteRows(shown, rows - shown);

    // Forgets the last summary's row, so that a summary without a GPS time does not get one
    // written over another property when the zone changes.
    m_gpsRow = -1;
    int row = 0;
    for (const auto& item : properties)
    {
        if (item.first.StartsWith("#debug_"))
            continue;
        m_properties->SetCellValue(row, 0, item.first);
        const wxString value = SDCardDownloadFormat::valueText(item.first, item.second);
        if (item.first == "GPS DateTime")
        {
            // Keeps the UTC text and not the converted one; each zone choice then starts from the
            // same value and offsets do not add up.
            m_gpsDateTime = value;
            m_gpsRow = row;
            showGpsTime();
        }
        else
            m_properties->SetCellValue(row, 1, value);
        ++row;
    }
    m_properties->AutoSize();
    // Walks up to the nearest window with a sizer and fits it to the grid's new size. The grid is
    // a child of this panel, which has its own sizer, so the walk ends here.
    for (wxWindow* w = m_properties->GetParent(); w; w = w->GetParent())
    {
        if (w->GetSizer())
        {
            w->Layout();
            w->GetSizer()->SetSizeHints(w);
            break;
        }
    }
}

// Writes the stored time in the chosen zone, both after a summary and after a zone choice. For
// instance, 31/12/2023 23:30:00 with zone 1 shows as 01/01/2024 00:30:00. Without a GPS row it
// does nothing, and a text that cannot be read leaves the cell empty.
void SDCardDownloadPanel::showGpsTime()
{
    if (m_gpsRow < 0 || m_gpsRow >= m_properties->GetNumberRows())
        return;
    m_properties->SetCellValue(m_gpsRow, 1, SDCardDownloadFormat::gpsTime(m_gpsDateTime, m_zone));
}

// A negative estimate means that none is known yet: 75 and -1 give "Elapsed time: 01:15" and "ETA:
// unknown".
void SDCardDownloadPanel::setTimes(long elapsed, long estimated)
{
    m_elapsed->SetLabel("Elapsed time: " + SDCardDownloadFormat::duration(elapsed));
    m_eta->SetLabel("ETA: " + (estimated < 0 ? wxString("unknown") : SDCardDownloadFormat::duration(estimated)));
}

void SDCardDownloadPanel::reset()
{
    m_fileList->Clear();
    m_properties->ClearGrid();
    m_currentLogProgress->SetValue(0, false);
    m_overallProgress->SetValue(0, false);
    m_elapsed->SetLabel(wxString());
    m_eta->SetLabel(wxString());
    m_lastRefreshed->SetLabel(wxString());
    // The next list arrives unchecked, so the first press of the button has to check everything.
    m_checkAllState = false;
    // ChangeValue sets the text without sending a text event, unlike SetValue. The chosen time
    // zone is not reset.
    m_blockCount->ChangeValue("5");
}

// Leaves the Cancel button alone, so it stays usable while the other controls are locked during a
// run.
void SDCardDownloadPanel::enableControls(bool enable)
{
    m_saveChecked->Enable(enable);
    m_checkAll->Enable(enable);
    m_createSummary->Enable(enable);
    m_close->Enable(enable);
    m_reverseOrder->Enable(enable);
    // Both conditions must hold, so enabling the controls after a run does not bring back a rescan
    // that disableRescan() has ruled out.
    m_rescan->Enable(enable && m_rescanAllowed);
}

void SDCardDownloadPanel::disableRescan()
{
    // Kept as a flag because disabling the button alone would be undone by the next
    // enableControls(true).
    m_rescanAllowed = false;
    m_rescan->Disable();
}

void SDCardDownloadPanel::OnCheckUncheckAll(wxCommandEvent& event)
{
    if (event.GetId() != ID_CHECK_ALL)
    {
        event.Skip();
        return;
    }
    // Follows its own flag and not the boxes: if some were checked by hand, the first press still
    // checks all and the second clears all.
    m_checkAllState = !m_checkAllState;
    for (unsigned i = 0; i < m_fileList->GetCount(); ++i)
        m_fileList->Check(i, m_checkAllState);
}

// Built on first use and then kept, so the radio mark stays on the zone chosen last and the ids
// are bound only once.
wxMenu* SDCardDownloadPanel::zoneMenu()
{
    if (m_zoneMenu)
        return m_zoneMenu;
    m_zoneMenu = new wxMenu;
    m_zoneMenu->Append(wxID_ANY, "Select timezone")->Enable(false);
    m_zoneMenu->AppendSeparator();
    for (int position = 0; position < kZoneCount; ++position)
    {
        // Position 0 is the local zone and the rest run east from -12: position 1 is GMT-12, 13 is
        // UTC and 14 is GMT+1. OnTimeZoneSelected uses the same 13, so the two must change
        // together.
        const int offset = position - 13;
        const wxString label = position == 0 ? wxString("Local")
                               : offset == 0 ? wxString("GMT (UTC)")
                                             : wxString::Format("GMT%+d", offset);
        const int id = wxNewId();
        // Adjacent radio items form one group whose first item starts out marked, which agrees
        // with m_zone starting as the local zone.
        m_zoneMenu->AppendRadioItem(id, label);
        // The ids are stored in menu order, so an id's index in this list is its zone position.
        m_zoneIds.push_back(id);
        m_zoneMenu->Bind(wxEVT_MENU, &SDCardDownloadPanel::OnTimeZoneSelected, this, id);
    }
    return m_zoneMenu;
}

void SDCardDownloadPanel::OnGridRightClick(wxGridEvent&)
{
    PopupMenu(zoneMenu());
}

// Finds the position from the id and turns it back into an offset: position 15 gives zone 2. An id
// that is not in the list is passed on.
void SDCardDownloadPanel::OnTimeZoneSelected(wxCommandEvent& event)
{
    int position = -1;
    for (size_t i = 0; i < m_zoneIds.size(); ++i)
        if (m_zoneIds[i] == event.GetId())
            position = static_cast<int>(i);
    if (position < 0)
    {
        event.Skip();
        return;
    }
    m_zone = position == 0 ? SDCardDownloadFormat::kLocalZone : position - 13;
    showGpsTime();
}
