#pragma once

#include <wx/bitmap.h>
#include <wx/odcombo.h>

#include <vector>

// A read-only combo box whose items show a bitmap before their text; in the drop-down list
// the items named in the indent list are drawn one step (8 pixels) deeper per place there.
class OwnBitmapComboBox : public wxOwnerDrawnComboBox
{
public:
    static constexpr int kIndentStep = 8;
    static constexpr int kItemHeight = 20;

    OwnBitmapComboBox(wxWindow* parent, wxWindowID id, const wxString& value = wxEmptyString,
                      const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize, int count = 0,
                      const wxString choices[] = nullptr, long style = 0,
                      const wxValidator& validator = wxDefaultValidator, const wxString& name = "comboBox");

    // An item with its bitmap, so the two lists stay in step.
    int appendItem(const wxString& text, const wxBitmap& bitmap);
    // Every item, bitmap and indent.
    void clearItems();
    // Item indices: the one at place p of the list is drawn 8 x p pixels deeper.
    void setIndents(const std::vector<int>& items) { m_indents = items; }
    const std::vector<int>& getIndents() const { return m_indents; }
    const std::vector<wxBitmap>& getBitmaps() const { return m_bitmaps; }

    void OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const override;
    wxCoord OnMeasureItem(size_t item) const override;
    wxCoord OnMeasureItemWidth(size_t item) const override;

private:
    std::vector<wxBitmap> m_bitmaps;
    std::vector<int> m_indents;
};
