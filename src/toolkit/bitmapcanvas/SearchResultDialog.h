#pragma once

#include "foundation/common/RangeList.h"

#include <wx/frame.h>

#include <map>

class wxListCtrl;
class wxListEvent;

// The ranges a log search found, one row each (start, end, length, a note for very short
// ones), sortable by the first three columns. Activating a row posts a GeneralEvent with the
// window's id and "start_idx"/"end_idx" to m_target.
class SearchResultDialog : public wxFrame
{
public:
    enum
    {
        COLUMN_START = 0,
        COLUMN_END,
        COLUMN_LENGTH,
        COLUMN_NOTE,
        COLUMN_COUNT
    };
    // Header images: none, sorted ascending, sorted descending.
    enum
    {
        IMAGE_NONE = 0,
        IMAGE_UP,
        IMAGE_DOWN
    };

    SearchResultDialog(wxWindow* parent, int id, const RangeList& ranges, const wxString& title);
    ~SearchResultDialog() override;

    // Receives activated ranges; not owned.
    wxEvtHandler* m_target = nullptr;

    wxListCtrl* getList() const { return m_list; }
    // The cell's text, "" outside the list.
    wxString getItemText(long row, int column) const;
    // The header image a column shows now.
    int getColumnImage(int column) const;

protected:
    void buildColumns();
    void addRange(const RangeList::Range& range);
    // The list high enough to show its first rows whole, up to its cap.
    void fitRows(long rows);
    void OnItemActivated(wxListEvent& event);
    void OnColumnClick(wxListEvent& event);

    wxListCtrl* m_list = nullptr;
    RangeList m_ranges;
    std::map<int, bool> m_sortAscending;
    int m_lastSortColumn = 0;
};
