/*
 * Keeps a ready-drawn bitmap for each text item and copies these bitmaps when the owner paints. A
 * change of text, style or height runs render, which makes the bitmap and sets the item's size,
 * and then layout, which needs those sizes to set the positions. Item changes then refresh the
 * owner; setRect and setMargin do not.
 */
#include "toolkit/bitmapcanvas/AggStatusLine.h"

#include "foundation/common/DirHelper.h"
#include "toolkit/drawing/wxAgg2.h"

#include <wx/dc.h>
#include <wx/window.h>

#include <algorithm>
#include <cmath>

namespace
{
// Free pixels on each side of the text, inside the item.
constexpr int kStatusTextPadding = 4;
constexpr int kStatusItemGap = 4;
} // namespace

void AggStatusLine::setRect(const wxRect& rect)
{
    // Compared before m_rect is overwritten. The bitmaps depend on the height alone, so a move or
    // a new width needs only a new layout.
    const bool heightChanged = rect.GetHeight() != m_rect.GetHeight();
    m_rect = rect;
    if (heightChanged)
    {
        for (auto& item : m_items)
            render(*item);
    }
    layout();
}

void AggStatusLine::setMargin(int margin)
{
    if (margin == m_margin)
        return;
    m_margin = margin;
    // The margin takes part in the item height as well as in the positions, so the bitmaps must be
    // drawn again.
    for (auto& item : m_items)
        render(*item);
    layout();
}

AggStatusLine::Item* AggStatusLine::find(const wxString& name)
{
    for (auto& item : m_items)
    {
        if (item->name == name)
            return item.get();
    }
    return nullptr;
}

const AggStatusLine::Item* AggStatusLine::find(const wxString& name) const
{
    // The cast is harmless because the other find changes nothing; the result becomes const again
    // on return.
    return const_cast<AggStatusLine*>(this)->find(name);
}

int AggStatusLine::itemHeight() const
{
    return std::max(0, m_rect.GetHeight() - 2 * m_margin);
}

void AggStatusLine::addItem(const wxString& name, int alignment, const StyleTable& styles)
{
    auto item = std::make_unique<Item>();
    item->name = name;
    item->alignment = alignment;
    item->styles = styles;
    // The item has no text yet, so it starts as an empty frame 8 pixels wide, the padding alone.
    // Names are not checked for duplicates; find returns the item added first.
    render(*item);
    m_items.push_back(std::move(item));
    layout();
    refreshOwner();
}

bool AggStatusLine::setItem(const wxString& name, const wxString& style, const wxString& text)
{
    Item* item = find(name);
    if (item == nullptr || item->styles.count(style) == 0)
        return false;
    // The graph sets its selection item at every cursor move, mostly to what it shows.
    if (item->bitmap != nullptr && item->style == style && item->text == text)
        return true;
    item->style = style;
    item->text = text;
    render(*item);
    layout();
    refreshOwner();
    return true;
}

bool AggStatusLine::setItemText(const wxString& name, const wxString& text)
{
    Item* item = find(name);
    if (item == nullptr)
        return false;
    // Unlike setItem, this draws again even when the text is the same.
    item->text = text;
    render(*item);
    layout();
    refreshOwner();
    return true;
}

wxString AggStatusLine::getItemText(const wxString& name) const
{
    const Item* item = find(name);
    return item != nullptr ? item->text : wxString();
}

wxString AggStatusLine::getItemStyle(const wxString& name) const
{
    const Item* item = find(name);
    return item != nullptr ? item->style : wxString();
}

wxRect AggStatusLine::getItemRect(const wxString& name) const
{
    const Item* item = find(name);
    return item != nullptr ? item->rect : wxRect();
}

void AggStatusLine::render(Item& item)
{
    // Counted before the height check, so a pass that ends without a bitmap counts too.
    ++m_renders;
    item.bitmap.reset();
    const int height = itemHeight();
    // With no height there is no bitmap and the width is 0. paint skips the item, though layout
    // still adds its gap.
    if (height <= 0)
    {
        item.rect.SetSize(wxSize(0, 0));
        return;
    }
    const auto styleFound = item.styles.find(item.style);
    const AggStatusStyle& style = styleFound != item.styles.end() ? styleFound->second : m_defaultStyle;
    const wxString font = DirHelper::getDir(DirHelper::DIR_FONTS, true) + "arial.ttf";
    // A height of 20 gives a font height of 13; very low lines are held at 1.
    const double fontHeight = std::max(1.0, height * 0.65);
    // Measured on a scratch context first: the item is as wide as its text.
    wxAgg2 measure(1, 1, wxColour(0, 0, 0, 0));
    double textWidth = 0.0;
    if (!item.text.empty() && measure.setFont(font, fontHeight, 0.0, 0.0))
        textWidth = measure.getTextExtent(item.text, 0.0, 0.0, 0.0).width;
    // A text 30.2 wide gives 31 + 8 = 39 pixels. If the font cannot be set the text counts as 0
    // wide and is not drawn.
    const int width = static_cast<int>(std::ceil(textWidth)) + 2 * kStatusTextPadding;
    wxAgg2 canvas(width, height, wxColour(0, 0, 0, 0));
    canvas.setBrushColour(style.fillColour);
    canvas.getBrush()->setStyle(style.fillColour.Alpha() == 0 ? 1 : 0);
    canvas.setPenColour(style.borderColour);
    canvas.setPenWidth(style.borderWidth);
    // Shifting by half the border and shrinking by a whole one keeps the frame within the bitmap:
    // with width 1 it starts at 0.5.
    const double inset = style.borderWidth * 0.5;
    canvas.drawRoundedRect(inset, inset, width - style.borderWidth, height - style.borderWidth, style.cornerRadius);
    if (!item.text.empty() && canvas.setFont(font, fontHeight, 0.0, 0.0))
    {
        canvas.setPenColour(style.textColour);
        canvas.drawText(kStatusTextPadding, height * 0.5 + fontHeight * 0.35, item.text, 0.0);
    }
    item.bitmap.reset(canvas.getBitmap(wxDefaultRect));
    // Only the size is set here; the position stays stale until layout runs.
    item.rect.SetSize(wxSize(width, height));
}

void AggStatusLine::layout()
{
    int left = m_rect.GetLeft() + m_margin;
    // GetRight is the last pixel inside the rectangle, hence the + 1. For a line at x 0, 200 wide
    // with margin 1, right starts at 199: a 40 pixel item stands at 159 and the next one ends at
    // 155. The first right-aligned item is thus the outermost.
    int right = m_rect.GetRight() + 1 - m_margin;
    const int top = m_rect.GetTop() + m_margin;
    for (auto& item : m_items)
    {
        if (item->alignment == ALIGN_RIGHT)
        {
            right -= item->rect.GetWidth();
            item->rect.SetPosition(wxPoint(right, top));
            right -= kStatusItemGap;
        }
        else
        {
            item->rect.SetPosition(wxPoint(left, top));
            left += item->rect.GetWidth() + kStatusItemGap;
        }
    }
}

void AggStatusLine::refreshOwner()
{
    // Only the line's own rectangle is invalidated, without erasing the background.
    if (m_owner != nullptr)
        m_owner->RefreshRect(m_rect, false);
}

void AggStatusLine::paint(wxDC& dc) const
{
    for (const auto& item : m_items)
    {
        if (item->bitmap != nullptr && item->bitmap->IsOk())
            dc.DrawBitmap(*item->bitmap, item->rect.GetPosition(), true);
    }
}
