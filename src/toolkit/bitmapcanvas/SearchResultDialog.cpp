/*
 * Lists ranges in a sortable report and sends the start and end of an activated row to a target.
 * The constructor builds the columns, adds a row per range, sorts by start and fits the height
 * before it binds the list's events. Activation reads the numbers back from the row's cell text,
 * so it needs no link from a sorted row to its range. A column click sorts and moves the arrow to
 * that column.
 */
#include "toolkit/bitmapcanvas/SearchResultDialog.h"

#include "toolkit/bitmapcanvas/wxListCtrlHelper.h"
#include "toolkit/drawing/DrawHelper.h"
#include "foundation/events/GeneralEvent.h"

#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include <algorithm>

SearchResultDialog::SearchResultDialog(wxWindow* parent, int id, const RangeList& ranges, const wxString& title)
    : wxFrame(parent, id, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE | wxFRAME_FLOAT_ON_PARENT)
{
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    // The cap limits only the height estimate and the rows measured later; the loop below still
    // adds every range. Three ranges give 15 * 3 + 20 = 65, and from 26 on the height stays 400.
    const int count = static_cast<int>(std::min<size_t>(ranges.GetCount(), 1000));
    const int height = std::min(15 * count + 20, 400);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, "Result list");
    m_list = new wxListCtrl(box->GetStaticBox(), 0, wxDefaultPosition, wxSize(400, height),
                            wxLC_REPORT | wxLC_SINGLE_SEL);
    box->Add(m_list, 1, wxEXPAND | wxALL, 5);
    sizer->Add(box, 1, wxEXPAND | wxALL, 5);
    SetSizerAndFit(sizer);

    buildColumns();
    for (size_t i = 0; i < ranges.GetCount(); ++i)
    {
        addRange(ranges[i]);
        m_ranges.Add(ranges[i]);
    }
    m_lastSortColumn = 0;
    wxListCtrlHelper::SortColoumData(m_list, COLUMN_START, true, true);
    fitRows(std::min<long>(count, m_list->GetItemCount()));

    m_list->Bind(wxEVT_LIST_ITEM_ACTIVATED, &SearchResultDialog::OnItemActivated, this);
    m_list->Bind(wxEVT_LIST_COL_CLICK, &SearchResultDialog::OnColumnClick, this);
}

SearchResultDialog::~SearchResultDialog() = default;

void SearchResultDialog::fitRows(long rows)
{
    if (rows <= 0)
        return;
    // The rows as high as the toolkit draws them, under its header: a guessed row height cut
    // the last row in half. Beyond the cap the list scrolls.
    wxRect last;
    if (!m_list->GetItemRect(rows - 1, last))
        return;
    const int border = m_list->GetSize().y - m_list->GetClientSize().y;
    // The rectangle's bottom is inclusive, hence the + 1. A last row ending at 179 with a border
    // of 4 gives 184.
    const int height = std::min(last.GetBottom() + 1 + border, 400);
    if (height <= m_list->GetSize().y)
        return;
    // The minimum must be set first, because SetSizeHints and Fit both work from what the sizer's
    // items ask for.
    m_list->SetMinSize(wxSize(m_list->GetSize().x, height));
    GetSizer()->SetSizeHints(this);
    Fit();
}

void SearchResultDialog::buildColumns()
{
    auto* images = new wxImageList(16, 16, true);
    // Black masked by black gives a fully transparent picture. The order of adding sets the
    // indices, blank 0, up 1, down 2, and the IMAGE_ constants have to match it.
    wxImage blank(16, 16);
    blank.SetMaskColour(0, 0, 0);
    blank.SetMask(true);
    images->Add(wxBitmap(blank));
    for (const char* file : {"icon_up.png", "icon_down.png"})
    {
        wxBitmap icon = DrawHelper::loadIcon(file);
        if (icon.GetWidth() != 16 || icon.GetHeight() != 16)
            icon = wxBitmap(icon.ConvertToImage().Rescale(16, 16));
        images->Add(icon);
    }
    // Assigning hands ownership to the control, which deletes the image list itself.
    m_list->AssignImageList(images, wxIMAGE_LIST_SMALL);

    // A list 400 wide gives (400 - 20) / 4 = 95 for each column.
    const int width = std::max((m_list->GetSize().GetWidth() - 20) / 4, 0);
    const char* titles[COLUMN_COUNT] = {"Start", "End", "Length", "Note"};
    for (int c = 0; c < COLUMN_COUNT; ++c)
        m_list->InsertColumn(c, titles[c], c == COLUMN_NOTE ? wxLIST_FORMAT_CENTRE : wxLIST_FORMAT_LEFT, width);
}

void SearchResultDialog::addRange(const RangeList::Range& range)
{
    const long row = m_list->InsertItem(m_list->GetItemCount(), wxString::Format("%i", range.begin));
    m_list->SetItemData(row, row);
    // Computed wide: the ranges are anybody's, and their difference must not overflow.
    const long long length = static_cast<long long>(range.end) - range.begin;
    m_list->SetItem(row, COLUMN_END, wxString::Format("%i", range.end));
    m_list->SetItem(row, COLUMN_LENGTH, wxString::Format("%lld", length));
    // Unsigned subtraction wraps instead of overflowing: 10 to 12 gives 2 and is marked, 10 to 9
    // gives 4294967295 and is not.
    const bool veryShort = static_cast<unsigned>(range.end) - static_cast<unsigned>(range.begin) <= 2u;
    m_list->SetItem(row, COLUMN_NOTE, veryShort ? "very short!" : "");
}

wxString SearchResultDialog::getItemText(long row, int column) const
{
    return wxListCtrlHelper::GetCellText(m_list, row, column);
}

int SearchResultDialog::getColumnImage(int column) const
{
    wxListItem item;
    item.SetMask(wxLIST_MASK_IMAGE);
    if (!m_list->GetColumn(column, item))
        return -1;
    return item.GetImage();
}

void SearchResultDialog::OnItemActivated(wxListEvent& event)
{
    const long row = event.GetIndex();
    long start = 0;
    long end = 0;
    if (!getItemText(row, COLUMN_START).ToLong(&start) || !getItemText(row, COLUMN_END).ToLong(&end))
        return;
    if (m_target == nullptr)
        return;
    GeneralEvent hit(GetId());
    hit.setSender(this);
    hit.getValues()["start_idx"] = wxVariant(start);
    hit.getValues()["end_idx"] = wxVariant(end);
    // The event is queued as a copy, so the local one may go out of scope before the target
    // handles it.
    m_target->AddPendingEvent(hit);
}

void SearchResultDialog::OnColumnClick(wxListEvent& event)
{
    const int column = event.GetColumn();
    if (event.GetId() != 0 || column < COLUMN_START || column >= COLUMN_NOTE)
        return;
    // The flag holds the direction for this click and is flipped for the next one on the same
    // column; the other columns keep theirs.
    const bool ascending = m_sortAscending[column];
    m_sortAscending[column] = !ascending;
    wxListCtrlHelper::SortColoumData(m_list, column, ascending, true);
    if (column != m_lastSortColumn)
    {
        wxListItem item;
        // With only the image in the mask, the old column loses its arrow but keeps its title and
        // width.
        item.SetMask(wxLIST_MASK_IMAGE);
        item.SetImage(IMAGE_NONE);
        m_list->SetColumn(m_lastSortColumn, item);
    }
    wxListItem item;
    item.SetMask(wxLIST_MASK_IMAGE);
    item.SetImage(ascending ? IMAGE_UP : IMAGE_DOWN);
    m_list->SetColumn(column, item);
    m_lastSortColumn = column;
}
