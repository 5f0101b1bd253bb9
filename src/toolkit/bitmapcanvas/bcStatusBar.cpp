#include "toolkit/bitmapcanvas/bcStatusBar.h"

#include "toolkit/bitmapcanvas/RaisedBorderDrawer.h"
#include "toolkit/bitmapcanvas/StatusBarEvent.h"
#include "toolkit/bitmapcanvas/SunkenBorderDrawer.h"
#include "toolkit/bitmapcanvas/bcCanvasPainter.h"
#include "toolkit/bitmapcanvas/bcLabel.h"
#include "toolkit/bitmapcanvas/bcStaticBitmap.h"

#include <wx/artprov.h>
#include <wx/bitmap.h>
#include <wx/filename.h>
#include <wx/image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
const StatusTextDesc kEmptyDesc;

// The toolkit's count-and-pointer form as its array form; no pointer gives an empty array.
wxArrayInt intArray(int count, const int* values)
{
    wxArrayInt array;
    if (values != nullptr)
        for (int i = 0; i < count; ++i)
            array.Add(values[i]);
    return array;
}

wxImage iconImage(const wxString& file)
{
    if (wxFileName::FileExists(file))
    {
        wxImage image(file, wxBITMAP_TYPE_ANY);
        if (image.IsOk())
            return image;
    }
    // A stock name stands for itself; anything else shows as missing.
    wxBitmap art = wxArtProvider::GetBitmap(file, wxART_OTHER, wxSize(16, 16));
    if (!art.IsOk())
        art = wxArtProvider::GetBitmap(wxART_MISSING_IMAGE, wxART_OTHER, wxSize(16, 16));
    return art.ConvertToImage();
}

constexpr long kFieldStyleBits = BCSB_DOWN_EVENT_ON_LEFT_UP | BCSB_DOWN_EVENT_ON_LEFT_DOWN | BCSB_UP_EVENT_ON_LEFT_UP |
                                 BCSB_UP_EVENT_ON_LEFT_DOWN | BCSB_TEXT_CHANGED_EVENT;

int weightOf(int width)
{
    return width == 0 ? 1 : std::abs(width);
}
}

bcStatusBar::bcStatusBar(wxWindow* parent, wxWindowID id, long style, const wxString& name)
    : m_fieldStyle(style & kFieldStyleBits)
{
    Create(parent, id, style & ~kFieldStyleBits, name);
    // Create gave the toolkit its one default pane; a new bar has no fields.
    setPaneCount(0);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    init(this);
    Bind(wxEVT_SIZE, &bcStatusBar::OnSize, this);
    Bind(wxEVT_PAINT, &bcStatusBar::OnPaint, this);
    m_ready = true;
}

bcStatusBar::~bcStatusBar()
{
    m_ready = false;
    m_fieldLabels.clear();
    Unbind(wxEVT_SIZE, &bcStatusBar::OnSize, this);
    Unbind(wxEVT_PAINT, &bcStatusBar::OnPaint, this);
    m_fieldDescs.clear();
}

void bcStatusBar::setPaneCount(size_t count)
{
    while (m_panes.GetCount() < count)
        m_panes.Add(wxStatusBarPane());
    if (m_panes.GetCount() > count)
        m_panes.RemoveAt(count, m_panes.GetCount() - count);
}

void bcStatusBar::syncPane(int field, const wxString& text)
{
    // The toolkit's own SetStatusText passes on only texts that differ from its pane's.
    if (field >= 0 && static_cast<size_t>(field) < m_panes.GetCount())
        m_panes[field].SetText(text);
}

// The toolkit's overloads

void bcStatusBar::SetFieldsCount(int number, const int* widths)
{
    if (!m_ready)
    {
        setPaneCount(number > 0 ? static_cast<size_t>(number) : 0);
        return;
    }
    SetFieldsCount(number, intArray(number, widths));
}

void bcStatusBar::SetStatusWidths(int n, const int widths[])
{
    if (!m_ready)
        return;
    SetStatusWidths(intArray(n, widths));
}

void bcStatusBar::SetStatusStyles(int n, const int styles[])
{
    if (!m_ready)
        return;
    SetStatusStyles(intArray(n, styles));
}

bool bcStatusBar::GetFieldRect(int field, wxRect& rect) const
{
    const bcLabel* label = getFieldLabel(field);
    if (label == nullptr)
        return false;
    rect = label->getRect();
    return true;
}

void bcStatusBar::SetMinHeight(int /*height*/) {}

void bcStatusBar::DoUpdateStatusText(int number)
{
    if (m_ready && number >= 0 && static_cast<size_t>(number) < m_panes.GetCount())
        SetStatusText(wxStatusBarBase::GetStatusText(number), number);
}

// Texts

void bcStatusBar::SetStatusText(const wxString& text, int field)
{
    if (field < 0)
        return;
    const unsigned key = static_cast<unsigned>(field);
    const auto stored = m_fieldDescs.find(key);
    if (stored == m_fieldDescs.end() || getFieldLabel(field) == nullptr)
    {
        setStatusTextDesc(StatusTextDesc(field, text, 0, wxNullColour, wxNullColour), true);
        return;
    }
    if (stored->second.m_textItem.m_text == text)
        return;
    const StatusTextDesc old = stored->second;
    stored->second.m_textItem.m_text = text;
    if (m_fieldStyle & BCSB_TEXT_CHANGED_EVENT)
        postTextChanged(stored->second, old);
    getFieldLabel(field)->setTextItem(labelItem(stored->second));
    syncPane(field, text);
}

wxString bcStatusBar::GetStatusText(int field) const
{
    const bcLabel* label = getFieldLabel(field);
    return label != nullptr ? label->getText(0) : wxString();
}

void bcStatusBar::postTextChanged(const StatusTextDesc& now, const StatusTextDesc& old)
{
    StatusBarEvent event(now, wxEVT_STATUS_BAR_TEXT_CHANGED);
    event.setOldDesc(old);
    AddPendingEvent(event);
}

TextItem bcStatusBar::labelItem(const StatusTextDesc& desc) const
{
    TextItem item = desc.m_textItem;
    item.m_level = 0;
    // The stored text keeps the place it was given, so a description read back and set
    // again lands where it did.
    if (desc.m_iconWidget != nullptr)
        item.m_position.x += desc.m_iconWidget->getSize().width;
    return item;
}

// Descriptions

void bcStatusBar::setStatusTextDesc(const StatusTextDesc& desc, bool relayout)
{
    if (desc.m_field < 0)
        return;
    const unsigned key = static_cast<unsigned>(desc.m_field);
    const long style = m_fieldStyle;

    bcStaticBitmap* oldIcon = nullptr;
    const auto found = m_fieldDescs.find(key);
    if (found != m_fieldDescs.end())
    {
        if ((style & BCSB_TEXT_CHANGED_EVENT) && found->second.m_textItem.m_text != desc.m_textItem.m_text)
            postTextChanged(desc, found->second);
        oldIcon = found->second.m_iconWidget;
    }

    StatusTextDesc& stored = m_fieldDescs[key];
    stored = desc;
    stored.m_textItem.m_level = 0;
    // The bar owns the icons it made; a caller's copy may name one that is gone already.
    stored.m_iconWidget = nullptr;
    if (oldIcon != nullptr)
        delete oldIcon;

    bcLabel* label = getFieldLabel(desc.m_field);
    if (label == nullptr)
    {
        // Made with the look it takes below and drawn once, with its text: each draw of a
        // new field's label (made, then made see-through) was thrown away.
        long look = bcLabel::BCL_STYLE_BORDER_DRAWER;
        if (!stored.m_fieldColour.IsOk())
            look |= bcLabel::BCL_STYLE_TRANSPARENT;
        label = new bcLabel(this, -1, stored.m_textItem, wxDefaultPosition, wxDefaultSize, look, false);
        const int labelId = label->getId();
        if (style & BCSB_DOWN_EVENT_ON_LEFT_UP)
            label->Bind(wxEVT_LEFT_UP, [this, labelId](wxMouseEvent& e) {
                e.SetId(labelId);
                postFieldEvent(e, wxEVT_STATUS_BAR, true, false);
            });
        if (style & BCSB_DOWN_EVENT_ON_LEFT_DOWN)
            label->Bind(wxEVT_LEFT_DOWN, [this, labelId](wxMouseEvent& e) {
                e.SetId(labelId);
                postFieldEvent(e, wxEVT_STATUS_BAR, true, true);
            });
        if (style & BCSB_UP_EVENT_ON_LEFT_UP)
            label->Bind(wxEVT_LEFT_UP, [this, labelId](wxMouseEvent& e) {
                e.SetId(labelId);
                postFieldEvent(e, wxEVT_STATUS_BAR_UP, false, true);
            });
        if (style & BCSB_UP_EVENT_ON_LEFT_DOWN)
            label->Bind(wxEVT_LEFT_DOWN, [this, labelId](wxMouseEvent& e) {
                e.SetId(labelId);
                postFieldEvent(e, wxEVT_STATUS_BAR_UP, false, false);
            });
        m_fieldLabels[key] = label;
    }

    if (stored.m_border == 0)
        label->setBorderDrawer(new SunkenBorderDrawer(0));
    else if (stored.m_border == 2)
        label->setBorderDrawer(new RaisedBorderDrawer());
    else
        label->setBorderDrawer(nullptr);

    if (!stored.m_fieldColour.IsOk())
    {
        label->addFlags(bcLabel::BCL_STYLE_TRANSPARENT);
    }
    else
    {
        label->removeFlags(bcLabel::BCL_STYLE_TRANSPARENT);
        label->setPropertyVariant(bcLabel::PROP_FILL, stored.m_fieldColour, false);
    }

    if (!stored.m_iconFile.empty())
    {
        stored.m_iconWidget = new bcStaticBitmap(this, -1, iconImage(stored.m_iconFile), wxPoint(2, 2),
                                                 wxDefaultSize, 0);
        stored.m_iconX = 1;
        stored.m_iconY = 3;
    }

    label->setTextItem(labelItem(stored));
    setPaneCount(m_fieldDescs.size());
    syncPane(desc.m_field, stored.m_textItem.m_text);
    if (relayout)
        layoutFields();
}

void bcStatusBar::setStatusTextDescs(const StatusTextDescArray& descs)
{
    for (const StatusTextDesc& desc : descs)
        setStatusTextDesc(desc, false);
    layoutFields();
}

StatusTextDesc bcStatusBar::getStatusTextDesc(int field) const
{
    return getStatusTextDescRef(field);
}

const StatusTextDesc& bcStatusBar::getStatusTextDescRef(int field) const
{
    if (field < 0)
        return kEmptyDesc;
    const auto found = m_fieldDescs.find(static_cast<unsigned>(field));
    return found != m_fieldDescs.end() ? found->second : kEmptyDesc;
}

// Counts, widths and styles

void bcStatusBar::SetFieldsCount(int count, const wxArrayInt& widths)
{
    if (count < 1)
        return;
    for (int i = 0; i < count; ++i)
    {
        const int width = static_cast<size_t>(i) < widths.GetCount() ? widths[i] : 0;
        setStatusTextDesc(StatusTextDesc(i, wxString(), width, wxNullColour, wxNullColour), false);
    }
    layoutFields();
}

void bcStatusBar::SetStatusWidths(const wxArrayInt& widths)
{
    for (size_t i = 0; i < widths.GetCount(); ++i)
    {
        const auto found = m_fieldDescs.find(static_cast<unsigned>(i));
        if (found != m_fieldDescs.end())
            found->second.m_width = widths[i];
        else
            setStatusTextDesc(StatusTextDesc(static_cast<int>(i), wxString(), widths[i], wxNullColour, wxNullColour),
                              false);
    }
    layoutFields();
}

void bcStatusBar::SetStatusStyles(const wxArrayInt& styles)
{
    for (size_t i = 0; i < styles.GetCount(); ++i)
        setStatusStyle(static_cast<int>(i), styles[i], false);
    layoutFields();
}

void bcStatusBar::setStatusStyle(int field, int style, bool relayout)
{
    if (field < 0 || getFieldLabel(field) == nullptr)
        return;
    const auto found = m_fieldDescs.find(static_cast<unsigned>(field));
    if (found == m_fieldDescs.end() || found->second.m_border == style)
        return;
    found->second.m_border = style;
    const StatusTextDesc desc = found->second;
    setStatusTextDesc(desc, relayout);
}

void bcStatusBar::refreshField(int field)
{
    if (bcLabel* label = getFieldLabel(field))
        label->refresh(true);
}

bcLabel* bcStatusBar::getFieldLabel(int field) const
{
    if (field < 0)
        return nullptr;
    const auto found = m_fieldLabels.find(static_cast<unsigned>(field));
    return found != m_fieldLabels.end() ? found->second : nullptr;
}

int bcStatusBar::findFieldByWidgetId(int id) const
{
    for (const auto& entry : m_fieldLabels)
        if (entry.second->getId() == id)
            return static_cast<int>(entry.first);
    return -1;
}

// Layout

void bcStatusBar::layoutFields()
{
    if (m_fieldDescs.empty())
        return;
    const wxSize client = GetClientSize();
    const int w = client.GetWidth();
    const int h = client.GetHeight();

    int fixed = 0;
    int weights = 0;
    for (const auto& entry : m_fieldDescs)
    {
        if (entry.second.m_width > 0)
            fixed += entry.second.m_width;
        else
            weights += weightOf(entry.second.m_width);
    }
    const unsigned last = m_fieldDescs.rbegin()->first;
    const int free = std::max(0, w - fixed - 2 * (static_cast<int>(m_fieldDescs.size()) + 1));

    int x = 0;
    for (const auto& entry : m_fieldDescs)
    {
        const auto labelIt = m_fieldLabels.find(entry.first);
        if (labelIt == m_fieldLabels.end())
            continue;
        const StatusTextDesc& desc = entry.second;
        int width = desc.m_width > 0
                        ? desc.m_width
                        : static_cast<int>(std::ceil(static_cast<double>(weightOf(desc.m_width)) / weights * free));
        // The last field takes what is left, and nothing when the others used it all.
        if (entry.first == last)
            width = std::max(0, w - x);
        labelIt->second->setGeometry(wxPoint(x, 2), wxRealSize(width, std::max(0, h - 2), 0.001));
        if (desc.m_iconWidget != nullptr)
            desc.m_iconWidget->setPosition(wxPoint(x + desc.m_iconX, desc.m_iconY));
        x += width + 2;
    }
}

// Events

void bcStatusBar::postFieldEvent(wxMouseEvent& event, wxEventType type, bool setDownFlag, bool flag)
{
    const int field = findFieldByWidgetId(event.GetId());
    if (field < 0)
        return;
    const auto found = m_fieldDescs.find(static_cast<unsigned>(field));
    if (found == m_fieldDescs.end())
        return;
    StatusBarEvent posted(found->second, type);
    if (setDownFlag)
        posted.setLeftDown(flag);
    else
        posted.setLeftUp(flag);
    AddPendingEvent(posted);
}

void bcStatusBar::OnSize(wxSizeEvent& /*event*/)
{
    layoutFields();
    Refresh(false);
}

void bcStatusBar::OnPaint(wxPaintEvent& /*event*/)
{
    bcCanvasPainter::paintHost(this, *this);
}
