/*
 * Owns a list of tags, finds them by name and copies their finished bitmaps to a device context,
 * packed from both edges in list order. Adding or removing a tag refreshes the window. Changing a
 * tag's text or style, or calling relayout, only redraws bitmaps, so the caller has to trigger the
 * repaint.
 */
#include "toolkit/bitmapcanvas/AggTagBar.h"

#include <algorithm>

AggTagBar::~AggTagBar()
{
    for (AggTag* tag : m_tags)
        delete tag;
}

void AggTagBar::refreshWindow()
{
    if (m_window)
        m_window->Refresh(false);
}

AggTag* AggTagBar::addTag(const wxString& name, int alignment, const AggTagStyleMap& styles)
{
    return insertTag(static_cast<int>(m_tags.size()), name, alignment, styles);
}

AggTag* AggTagBar::insertTag(int index, const wxString& name, int alignment, const AggTagStyleMap& styles)
{
    // The margin is taken off at top and bottom: a bar 24 high with margin 1 makes tags of 22. The
    // tag is not rendered yet, so draw passes over it until a text, a style or relayout gives it a
    // bitmap.
    auto* tag = new AggTag(name, m_height - 2 * m_margin, alignment, this);
    tag->m_styles = styles;
    const int count = static_cast<int>(m_tags.size());
    // Out-of-range positions are clamped: among three tags, -1 inserts at the front and 9 at the
    // end.
    const int at = std::max(0, std::min(index, count));
    m_tags.insert(m_tags.begin() + at, tag);
    refreshWindow();
    return tag;
}

bool AggTagBar::removeTagAt(unsigned index)
{
    if (index >= m_tags.size())
        return false;
    // Pointers to this tag obtained from addTag or findTag are invalid from here on.
    delete m_tags[index];
    m_tags.erase(m_tags.begin() + index);
    refreshWindow();
    return true;
}

// Names need not be unique; the first match in list order wins.
AggTag* AggTagBar::findTag(const wxString& name) const
{
    for (AggTag* tag : m_tags)
        if (tag->m_name == name)
            return tag;
    return nullptr;
}

bool AggTagBar::removeTag(const wxString& name)
{
    for (size_t i = 0; i < m_tags.size(); ++i)
        if (m_tags[i]->m_name == name)
            return removeTagAt(static_cast<unsigned>(i));
    return false;
}

bool AggTagBar::setTagStyleAndText(const wxString& name, const wxString& styleName, const wxString& text,
                                   bool unused)
{
    AggTag* tag = findTag(name);
    if (!tag)
        return false;
    // The style's own result is not passed on: true means that the tag exists, even if it lacks
    // the style and stays unchanged.
    tag->setStyleAndText(styleName, text, unused);
    return true;
}

bool AggTagBar::setTagStyle(const wxString& name, const wxString& styleName, bool unused)
{
    AggTag* tag = findTag(name);
    if (!tag)
        return false;
    tag->setStyle(styleName, unused);
    return true;
}

bool AggTagBar::setTagText(const wxString& name, const wxString& text, bool)
{
    AggTag* tag = findTag(name);
    if (!tag)
        return false;
    tag->setText(text);
    return true;
}

// To be called after m_height or m_margin changes, as the tags keep their own copy of the height.
void AggTagBar::relayout()
{
    for (AggTag* tag : m_tags)
    {
        tag->m_height = m_height - 2 * m_margin;
        tag->render();
    }
}

void AggTagBar::draw(wxDC& dc)
{
    int left = m_x + m_margin;
    // With m_x 0, width 200 and margin 1, right starts at 198: a 40 pixel tag is drawn at 158 and
    // the next one ends at 156. Alignments other than 0 and wxALIGN_RIGHT draw at x 0 and move
    // neither edge.
    int right = m_x + m_width - 1 - m_margin;
    const int top = m_y + m_margin;
    for (AggTag* tag : m_tags)
    {
        // A tag without a bitmap takes up neither width nor spacing.
        if (!tag->m_bitmap)
            continue;
        if (tag->m_alignment == 0)
        {
            dc.DrawBitmap(*tag->m_bitmap, left, top, false);
            left += tag->m_width + m_spacing;
        }
        else if (tag->m_alignment == wxALIGN_RIGHT)
        {
            right -= tag->m_width;
            dc.DrawBitmap(*tag->m_bitmap, right, top, false);
            right -= m_spacing;
        }
        else
            dc.DrawBitmap(*tag->m_bitmap, 0, top, false);
    }
}
