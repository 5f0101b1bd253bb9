#pragma once

#include "toolkit/bitmapcanvas/AggStatusStyle.h"

#include <wx/bitmap.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <map>
#include <memory>
#include <vector>

class wxDC;
class wxWindow;

// A status line drawn by its owner window: named text items stacked from the left
// (alignment 0) or from the right (alignment 512), each with its own table of named looks.
class AggStatusLine
{
public:
    enum
    {
        ALIGN_LEFT = 0,
        ALIGN_RIGHT = 512
    };
    using StyleTable = std::map<wxString, AggStatusStyle>;

    AggStatusLine() = default;
    AggStatusLine(const AggStatusLine&) = delete;
    AggStatusLine& operator=(const AggStatusLine&) = delete;

    // Refreshed when items change; not owned, may stay unset.
    void setOwner(wxWindow* owner) { m_owner = owner; }
    // The items are fitted to the new height.
    void setRect(const wxRect& rect);
    const wxRect& getRect() const { return m_rect; }
    void setMargin(int margin);
    int getMargin() const { return m_margin; }

    void addItem(const wxString& name, int alignment, const StyleTable& styles);
    // Only a style the item has; false for an unknown item or style. An item that shows that
    // text in that style already is left as it is.
    bool setItem(const wxString& item, const wxString& style, const wxString& text);
    bool setItemText(const wxString& item, const wxString& text);
    bool hasItem(const wxString& item) const { return find(item) != nullptr; }
    wxString getItemText(const wxString& item) const;
    wxString getItemStyle(const wxString& item) const;
    // Where the item stands, in the owner's coordinates; empty for an unknown item.
    wxRect getItemRect(const wxString& item) const;

    void paint(wxDC& dc) const;
    // How often an item's picture was drawn, for checks.
    unsigned renders() const { return m_renders; }

private:
    struct Item
    {
        wxString name;
        int alignment = ALIGN_LEFT;
        StyleTable styles;
        wxString style;
        wxString text;
        wxRect rect;
        std::unique_ptr<wxBitmap> bitmap;
    };

    Item* find(const wxString& name);
    const Item* find(const wxString& name) const;
    int itemHeight() const;
    void render(Item& item);
    void layout();
    void refreshOwner();

    wxWindow* m_owner = nullptr;
    wxRect m_rect;
    int m_margin = 1;
    AggStatusStyle m_defaultStyle;
    std::vector<std::unique_ptr<Item>> m_items;
    unsigned m_renders = 0;
};
