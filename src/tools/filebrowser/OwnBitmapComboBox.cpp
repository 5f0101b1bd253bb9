#include "tools/filebrowser/OwnBitmapComboBox.h"

#include <wx/dc.h>

#include <algorithm>

OwnBitmapComboBox::OwnBitmapComboBox(wxWindow* parent, wxWindowID id, const wxString& value,
                                     const wxPoint& position, const wxSize& size, int count,
                                     const wxString choices[], long style, const wxValidator& validator,
                                     const wxString& name)
    : wxOwnerDrawnComboBox(parent, id, value, position, size, count, choices, style, validator, name)
{
}

int OwnBitmapComboBox::appendItem(const wxString& text, const wxBitmap& bitmap)
{
    m_bitmaps.push_back(bitmap);
    return Append(text);
}

void OwnBitmapComboBox::clearItems()
{
    Clear();
    m_bitmaps.clear();
    m_indents.clear();
}

void OwnBitmapComboBox::OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const
{
    if (item < 0 || static_cast<unsigned>(item) >= GetCount())
        return;
    int indent = 0;
    // The closed box shows its item without the depth it has in the list.
    if (!(flags & wxODCB_PAINTING_CONTROL))
    {
        const auto place = std::find(m_indents.begin(), m_indents.end(), item);
        if (place != m_indents.end())
            indent = kIndentStep * static_cast<int>(place - m_indents.begin());
    }
    const size_t index = static_cast<size_t>(item);
    if (index < m_bitmaps.size() && m_bitmaps[index].IsOk())
        dc.DrawBitmap(m_bitmaps[index], rect.x + indent + 2, rect.y, true);
    dc.DrawText(GetString(index), rect.x + indent + 20, rect.y + (rect.height / 2 - dc.GetCharHeight()) / 2 + 2);
}

wxCoord OwnBitmapComboBox::OnMeasureItem(size_t /*item*/) const
{
    return kItemHeight;
}

wxCoord OwnBitmapComboBox::OnMeasureItemWidth(size_t /*item*/) const
{
    return -1;
}
