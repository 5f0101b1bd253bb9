/*
 * Keeps a drawn widget's state in a map of numbered properties and its picture in a cached image.
 * A read takes the widget's own value first, then the caller's default or the theme. A change
 * stores the property, lets DrawWidget redraw where the picture depends on it, and hands the
 * parent a rectangle to repaint. One timer drives both fading and moving, with m_animFlags telling
 * which of them is running. An optional real window follows the widget's geometry, visibility and
 * enabling. One of the init calls has to run first, since it registers the widget with its parent.
 */
#include "toolkit/bitmapcanvas/BitmapCanvasWidgetBase.h"

#include "toolkit/bitmapcanvas/BitmapCanvasParentBase.h"
#include "toolkit/bitmapcanvas/bcThemeTables.h"
#include "toolkit/bitmapcanvas/bcToolTip.h"
#include "toolkit/drawing/DrawHelper.h"
#include "toolkit/drawing/VariantToString.h"
#include "toolkit/drawing/wxAgg.h"
#include "toolkit/drawing/wxAgg2.h"
#include "foundation/geometry/GeometryVariants.h"

#include <wx/utils.h>

#include <algorithm>
#include <cmath>
#include <cstring>

wxIMPLEMENT_ABSTRACT_CLASS(BitmapCanvasWidgetBase, wxEvtHandler);

wxBEGIN_EVENT_TABLE(BitmapCanvasWidgetBase, wxEvtHandler)
    EVT_TIMER(BitmapCanvasWidgetBase::TIMER_ID, BitmapCanvasWidgetBase::OnTimer)
    EVT_ENTER_WINDOW(BitmapCanvasWidgetBase::OnEnterWindow)
    EVT_LEAVE_WINDOW(BitmapCanvasWidgetBase::OnLeaveWindow)
wxEND_EVENT_TABLE()

namespace
{
wxRealPointEx realPoint(double x, double y)
{
    wxRealPointEx point(x, y);
    point.tolerance = 0.001;
    return point;
}

// Convert returns false for a type or text it cannot turn into T; the fallback then replaces
// whatever is in value.
template <typename T>
T convertOr(const wxVariant& variant, T fallback)
{
    T value{};
    return variant.Convert(&value) ? value : fallback;
}

// How a stored property reads back as each type the getters hand out.
template <typename T>
T fromVariant(const wxVariant& variant);
template <>
long fromVariant(const wxVariant& variant) { return convertOr<long>(variant, 0); }
template <>
bool fromVariant(const wxVariant& variant) { return convertOr<bool>(variant, false); }
template <>
double fromVariant(const wxVariant& variant) { return convertOr<double>(variant, 0.0); }
template <>
wxString fromVariant(const wxVariant& variant) { return convertOr<wxString>(variant, wxString()); }
template <>
wxColour fromVariant(const wxVariant& variant) { return wxColourFromVariant(variant); }
template <>
wxSize fromVariant(const wxVariant& variant) { return wxSize(wxSizeExFromVariant(variant)); }
template <>
wxPoint fromVariant(const wxVariant& variant) { return wxPoint(wxPointExFromVariant(variant)); }
template <>
wxRealSize fromVariant(const wxVariant& variant) { return wxRealSizeFromVariant(variant); }
template <>
wxRealPoint fromVariant(const wxVariant& variant) { return wxRealPoint(wxRealPointExFromVariant(variant)); }

// The fallback stands in for a missing property only. A stored value that does not convert gives
// the type's own zero value instead: the string "abc" read as a long with fallback 5 yields 0, not
// 5.
template <typename T>
T valueOr(const wxVariant* variant, const T& fallback)
{
    return variant ? fromVariant<T>(*variant) : fallback;
}

// The theme is asked only when the widget has no value of its own.
template <typename T>
T valueOrTheme(const wxVariant* variant, unsigned id, T (*theme)(unsigned))
{
    return variant ? fromVariant<T>(*variant) : theme(id);
}
}

BitmapCanvasWidgetBase::BitmapCanvasWidgetBase() : m_timer(this, TIMER_ID) {}

BitmapCanvasWidgetBase::BitmapCanvasWidgetBase(BitmapCanvasParentBase* parent, int id, const wxPoint& position,
                                               const wxSize& size, int zOrder, long style)
    : m_timer(this, TIMER_ID)
{
    init(parent, id, position, size, zOrder, style);
}

BitmapCanvasWidgetBase::BitmapCanvasWidgetBase(BitmapCanvasParentBase* parent, int id, long style)
    : m_timer(this, TIMER_ID)
{
    init(parent, id, wxDefaultPosition, wxDefaultSize, -1, style);
}

BitmapCanvasWidgetBase::BitmapCanvasWidgetBase(BitmapCanvasParentBase* parent, const PropertyMap& properties)
    : m_timer(this, TIMER_ID)
{
    init(parent, properties);
}

// The timer stops first so that no tick reaches a half-destroyed widget, and the parent drops its
// pointers before the memory goes. When the parent itself is deleting its children, its list is
// already empty and removeWidget finds nothing to erase. Windows go through Destroy, which lets wx
// put off the deletion of top-level ones until their pending events are done.
BitmapCanvasWidgetBase::~BitmapCanvasWidgetBase()
{
    m_timer.Stop();
    releaseImages();
    if (m_parent)
        m_parent->removeWidget(this);
    if (wxWindow* wrapper = m_wrapper.get())
        wrapper->Destroy();
    if (WindowTipperAgg* tip = m_tipWindow.get())
        tip->Destroy();
    if (wxWindow* window = m_window.get())
        window->Destroy();
}

void BitmapCanvasWidgetBase::init(BitmapCanvasParentBase* parent, int id, const wxPoint& position,
                                  const wxSize& size, int zOrder, long style)
{
    m_tipWindow = nullptr;
    releaseImages();
    m_wrapper = nullptr;
    m_eventHandler = nullptr;
    m_flags = static_cast<uint32_t>(style);
    m_style = style;

    if (id == -1)
        id = static_cast<int>(wxNewId());
    m_properties[PROP_ID] = static_cast<long>(id);
    m_properties[PROP_SHOWN] = true;
    m_properties[PROP_ENABLED] = true;

    // addWidget calls onWidgetAdded at once. An override finds the id, shown and enabled values of
    // this call, while position, size and z order are only written below.
    m_parent = parent;
    if (m_parent)
        m_parent->addWidget(this);

    m_properties[PROP_POSITION] = wxRealPointExToVariant(realPoint(position.x, position.y));
    m_properties[PROP_SIZE] = wxRealSizeToVariant(wxRealSize(size.GetWidth(), size.GetHeight(), 0.001));

    // -1 asks for the next number of the parent's counter, which puts the widget above those
    // numbered before it; without a parent it becomes 0.
    if (zOrder == -1)
        zOrder = m_parent ? m_parent->nextZOrder() : 0;
    m_properties[PROP_ZORDER] = static_cast<long>(zOrder);

    m_timerInterval = 20;
    m_animStep = 0;
    m_moveTarget = wxDefaultPosition;
    m_fadeTarget = 100;
    m_fadeLevel = 100;
    m_animFlags = 0;
}

// Runs the plain init first for the registration, an id and fresh animation state, then replaces
// the whole property map. The shown and enabled defaults do not survive this, so a map without
// PROP_SHOWN or PROP_ENABLED makes a widget that reads as hidden or disabled.
void BitmapCanvasWidgetBase::init(BitmapCanvasParentBase* parent, const PropertyMap& properties)
{
    const auto find = [&properties](unsigned id) -> const wxVariant*
    {
        const auto it = properties.find(id);
        return it == properties.end() ? nullptr : &it->second;
    };
    const wxVariant* size = find(PROP_SIZE);
    const wxVariant* position = find(PROP_POSITION);
    const wxVariant* id = find(PROP_ID);
    const wxRealSize s = size ? wxRealSizeFromVariant(*size) : wxRealSizeFromVariant(wxVariant());
    const wxRealPointEx p = position ? wxRealPointExFromVariant(*position) : wxRealPointEx();
    const int widgetId = id ? static_cast<int>(convertOr<long>(*id, -1)) : -1;
    init(parent, widgetId, wxPoint(static_cast<int>(p.x), static_cast<int>(p.y)),
         wxSize(static_cast<int>(s.width), static_cast<int>(s.height)), -1, 0);
    const long assignedId = getPropertyLong(PROP_ID, -1);
    m_properties = properties;
    // A map without an id keeps the fresh one: a widget without an id cannot be found.
    if (!id)
        m_properties[PROP_ID] = assignedId;
}

// The saved alpha goes with the images, as it belongs to the size and content of the one it was
// copied from.
void BitmapCanvasWidgetBase::releaseImages()
{
    m_image.reset();
    m_bitmap.reset();
    m_disabledBitmap.reset();
    m_savedAlpha.clear();
    m_hasSavedAlpha = false;
}

// Null means the widget has no value of its own, which is different from a stored zero. The
// pointer aims into m_properties and must not be kept across a replacement of the map.
const wxVariant* BitmapCanvasWidgetBase::findProperty(unsigned id) const
{
    const auto it = m_properties.find(id);
    return it == m_properties.end() ? nullptr : &it->second;
}

// Properties

void BitmapCanvasWidgetBase::setProperty(unsigned id, const wxVariant& value, bool refresh)
{
    m_properties[id] = value;
    if (refresh)
        this->refresh(true);
}

void BitmapCanvasWidgetBase::setPropertyBool(unsigned id, bool value, bool refresh)
{
    setProperty(id, wxVariant(value), refresh);
}

void BitmapCanvasWidgetBase::setPropertyLong(unsigned id, long value, bool refresh)
{
    setProperty(id, wxVariant(value), refresh);
}

void BitmapCanvasWidgetBase::setPropertyDouble(unsigned id, double value, bool refresh)
{
    setProperty(id, wxVariant(value), refresh);
}

void BitmapCanvasWidgetBase::setPropertyString(unsigned id, const wxString& value, bool refresh)
{
    setProperty(id, wxVariant(value), refresh);
}

void BitmapCanvasWidgetBase::setPropertyVariant(unsigned id, const wxColour& value, bool refresh)
{
    setProperty(id, wxColourToVariant(value), refresh);
}

void BitmapCanvasWidgetBase::setPropertyRealSize(unsigned id, const wxRealSize& value, bool refresh)
{
    setProperty(id, wxRealSizeToVariant(value), refresh);
}

void BitmapCanvasWidgetBase::setPropertyRealPoint(unsigned id, const wxRealPointEx& value, bool refresh)
{
    setProperty(id, wxRealPointExToVariant(value), refresh);
}

// Merges into the present map: entries not named stay as they are, and the whole set costs at most
// one redraw here.
void BitmapCanvasWidgetBase::setProperties(const PropertyMap& properties, bool refresh)
{
    for (const auto& entry : properties)
        m_properties[entry.first] = entry.second;
    if (refresh)
        this->refresh(true);
}

long BitmapCanvasWidgetBase::getPropertyLong(unsigned id, long defaultValue) const
{
    return valueOr(findProperty(id), defaultValue);
}

// Without a default argument the theme answers for a missing property; the overload above answers
// with the caller's value and never asks the theme. The other getter pairs split the work in the
// same way.
long BitmapCanvasWidgetBase::getPropertyLong(unsigned id) const
{
    return valueOrTheme(findProperty(id), id, &getThemeLong);
}

bool BitmapCanvasWidgetBase::getPropertyBool(unsigned id, bool defaultValue) const
{
    return valueOr(findProperty(id), defaultValue);
}

bool BitmapCanvasWidgetBase::getPropertyBool(unsigned id) const
{
    return valueOrTheme(findProperty(id), id, &getThemeBool);
}

double BitmapCanvasWidgetBase::getPropertyDoubleOr(unsigned id, double defaultValue) const
{
    return valueOr(findProperty(id), defaultValue);
}

double BitmapCanvasWidgetBase::getPropertyDouble(unsigned id) const
{
    return valueOrTheme(findProperty(id), id, &getThemeDouble);
}

wxColour BitmapCanvasWidgetBase::getPropertyColour(unsigned id, const wxColour& defaultValue) const
{
    return valueOr(findProperty(id), defaultValue);
}

wxColour BitmapCanvasWidgetBase::getPropertyColour(unsigned id) const
{
    return valueOrTheme(findProperty(id), id, &getThemeColour);
}

wxString BitmapCanvasWidgetBase::getPropertyString(unsigned id, const wxString& defaultValue) const
{
    return valueOr(findProperty(id), defaultValue);
}

// In spite of the Or in its name this one falls back on the theme, whereas getPropertyDoubleOr
// falls back on the caller's default.
wxString BitmapCanvasWidgetBase::getPropertyStringOr(unsigned id) const
{
    return valueOrTheme(findProperty(id), id, &getThemeString);
}

wxSize BitmapCanvasWidgetBase::getPropertySize(unsigned id, const wxSize& defaultValue) const
{
    return valueOr(findProperty(id), defaultValue);
}

wxSize BitmapCanvasWidgetBase::getPropertySize(unsigned id) const
{
    return valueOrTheme(findProperty(id), id, &getThemeSize);
}

wxPoint BitmapCanvasWidgetBase::getPropertyPoint(unsigned id, const wxPoint& defaultValue) const
{
    return valueOr(findProperty(id), defaultValue);
}

wxPoint BitmapCanvasWidgetBase::getPropertyPoint(unsigned id) const
{
    return valueOrTheme(findProperty(id), id, &getThemePoint);
}

wxRealSize BitmapCanvasWidgetBase::getPropertyRealSize(unsigned id, const wxRealSize& defaultValue) const
{
    return valueOr(findProperty(id), defaultValue);
}

wxRealSize BitmapCanvasWidgetBase::getPropertyRealSize(unsigned id) const
{
    return valueOrTheme(findProperty(id), id, &getThemeRealSize);
}

wxRealPoint BitmapCanvasWidgetBase::getPropertyRealPoint(unsigned id, const wxRealPoint& defaultValue) const
{
    return valueOr(findProperty(id), defaultValue);
}

wxRealPoint BitmapCanvasWidgetBase::getPropertyRealPoint(unsigned id) const
{
    return valueOrTheme(findProperty(id), id, &getThemeRealPoint);
}

// Flags and z order

void BitmapCanvasWidgetBase::setFlags(uint32_t flags)
{
    m_flags = flags;
    refresh(true);
}

// Redraws only if a bit is really new: with flags 5, adding 4 returns early, while adding 6 gives
// 7.
void BitmapCanvasWidgetBase::addFlags(long flags)
{
    const auto bits = static_cast<uint32_t>(flags);
    if ((m_flags & bits) == bits)
        return;
    m_flags |= bits;
    refresh(true);
}

// Returns early only if none of the bits is set: with flags 5, removing 2 does nothing and
// removing 6 leaves 1.
void BitmapCanvasWidgetBase::removeFlags(long flags)
{
    const auto bits = static_cast<uint32_t>(flags);
    if ((m_flags & bits) == 0)
        return;
    m_flags &= ~bits;
    refresh(true);
}

void BitmapCanvasWidgetBase::setZOrder(long zOrder, bool refresh)
{
    setPropertyLong(PROP_ZORDER, zOrder);
    if (refresh)
        refreshParent();
}

// Exchanges the numbers only. Both widgets keep their places in the parent's list, and paint sorts
// by the new values.
void BitmapCanvasWidgetBase::swapZOrder(BitmapCanvasWidgetBase* other)
{
    if (!other)
        return;
    const long mine = getPropertyLong(PROP_ZORDER, 0);
    setPropertyLong(PROP_ZORDER, other->getPropertyLong(PROP_ZORDER, 0));
    other->setPropertyLong(PROP_ZORDER, mine);
    refreshParent();
}

// Geometry

wxRealPoint BitmapCanvasWidgetBase::getPosition() const
{
    return getPropertyRealPoint(PROP_POSITION);
}

wxRealSize BitmapCanvasWidgetBase::getSize() const
{
    return getPropertyRealSize(PROP_SIZE);
}

// Cuts to whole pixels: a widget at x 10.6 with width 20.9 gives x 10 and width 20. The parent
// routes, paints and invalidates by this rectangle; getRealRect keeps the fractions.
wxRect BitmapCanvasWidgetBase::getRect() const
{
    const wxRealPoint p = getPosition();
    const wxRealSize s = getSize();
    return wxRect(static_cast<int>(p.x), static_cast<int>(p.y), static_cast<int>(s.width),
                  static_cast<int>(s.height));
}

wxRealRect BitmapCanvasWidgetBase::getRealRect() const
{
    const wxRealPoint p = getPosition();
    const wxRealSize s = getSize();
    return wxRealRect(p.x, p.y, s.width, s.height, 0.001);
}

void BitmapCanvasWidgetBase::setPosition(const wxRealPoint& position)
{
    // The old place has to be taken before the property changes. Joined with the new one, it makes
    // the host repaint the spot the widget has left.
    wxRect dirty = getRect();
    setPropertyRealPoint(PROP_POSITION, realPoint(position.x, position.y));
    dirty.Union(getRect());
    if (wxWindow* window = getWindow())
        window->Move(getRect().GetPosition());
    if (m_parent)
        m_parent->refreshRect(dirty);
}

// Growth is rounded up for the dirty area although getRect cuts: going from 100 to 120.4 wide
// makes dirty 121 wide while the widget's rectangle is 120, so a partly covered last pixel is
// repainted too. On shrinking, dirty keeps the old extent and the strip set free is repainted.
void BitmapCanvasWidgetBase::setSize(const wxRealSize& size)
{
    wxRect dirty = getRect();
    const wxRealSize old = getSize();
    if (size.width > old.width)
        dirty.width = static_cast<int>(std::ceil(size.width));
    if (size.height > old.height)
        dirty.height = static_cast<int>(std::ceil(size.height));
    setPropertyRealSize(PROP_SIZE, size);
    if (wxWindow* window = getWindow())
        window->SetSize(getRect().GetSize());
    DrawWidget();
    dirty.Union(getRect());
    if (m_parent)
        m_parent->refreshRect(dirty);
}

void BitmapCanvasWidgetBase::setGeometry(const wxPoint& position, const wxRealSize& size)
{
    wxRect dirty = getRect();
    setPropertyRealPoint(PROP_POSITION, realPoint(position.x, position.y));
    dirty.Union(getRect());
    const wxRealSize old = getSize();
    if (size.width > old.width)
        dirty.width = static_cast<int>(std::ceil(size.width));
    if (size.height > old.height)
        dirty.height = static_cast<int>(std::ceil(size.height));
    setPropertyRealSize(PROP_SIZE, size);
    if (wxWindow* window = getWindow())
        window->SetSize(getRect());
    DrawWidget();
    dirty.Union(getRect());
    if (m_parent)
        m_parent->refreshRect(dirty);
}

// The position loses its fraction in the wxPoint while the size keeps it: x 10.7 becomes 10, a
// width of 30.5 stays 30.5.
void BitmapCanvasWidgetBase::setRect(const wxRealRect& rect)
{
    setGeometry(wxPoint(static_cast<int>(rect.x), static_cast<int>(rect.y)),
                wxRealSize(rect.width, rect.height, 0.001));
}

// Halves are cut to integers: in a client area of 400 by 300 a widget of 101 by 50 goes to (149,
// 125). A widget larger than the client area gets a negative position and sticks out on both
// sides.
void BitmapCanvasWidgetBase::centreInParent()
{
    if (!m_parent)
        return;
    const wxSize own = getSize().GetCeil();
    const wxSize client = m_parent->getClientSize();
    setPosition(wxPoint((client.GetWidth() - own.GetWidth()) / 2, (client.GetHeight() - own.GetHeight()) / 2));
}

wxWindow* BitmapCanvasWidgetBase::getParentWindow() const
{
    // The host classes are windows themselves.
    return dynamic_cast<wxWindow*>(m_parent);
}

// Changes the cursor of the entire host, not just over this widget's rectangle, so it stays until
// someone sets another one.
void BitmapCanvasWidgetBase::setCursor(const wxCursor& cursor)
{
    if (wxWindow* window = getParentWindow())
        window->SetCursor(cursor);
}

void BitmapCanvasWidgetBase::setCursor(wxStockCursor cursor)
{
    if (wxWindow* window = getParentWindow())
        window->SetCursor(wxCursor(cursor));
}

// Visibility, enabling, focus

void BitmapCanvasWidgetBase::Show(bool show)
{
    setPropertyBool(PROP_SHOWN, show);
    if (wxWindow* window = getWindow())
        window->Show(show);
    // Needed in both directions: after hiding, the host has to paint over the place where the
    // widget was.
    if (m_parent)
        m_parent->refreshRect(getRect());
}

bool BitmapCanvasWidgetBase::IsShown() const
{
    return getPropertyBool(PROP_SHOWN, false);
}

void BitmapCanvasWidgetBase::Enable(bool enable)
{
    const bool was = getPropertyBool(PROP_ENABLED, false);
    setPropertyBool(PROP_ENABLED, enable);
    if (was == enable)
        return;
    if (wxWindow* window = getWindow())
        window->Enable(enable);
    // The grey picture is made from m_image, so the redraw that renews the image has to come
    // before it.
    DrawWidget();
    if (!enable)
        createDisabledBitmap();
    if (m_parent)
        m_parent->refreshRect(getRect());
}

bool BitmapCanvasWidgetBase::IsEnabled() const
{
    return getPropertyBool(PROP_ENABLED, false);
}

void BitmapCanvasWidgetBase::SetFocus()
{
    if (m_parent)
        m_parent->setFocusWidget(this);
}

bool BitmapCanvasWidgetBase::HasFocus() const
{
    return m_parent && m_parent->getFocusWidget() == this;
}

// Repainting and events

void BitmapCanvasWidgetBase::refresh(bool redraw)
{
    if (redraw)
        DrawWidget();
    if (wxWindow* window = getWindow())
        window->Refresh();
    if (m_parent)
        m_parent->refreshRect(getRect());
}

// Unlike refresh this invalidates nothing; it makes the host paint at once what is already
// invalid.
void BitmapCanvasWidgetBase::update(bool redraw)
{
    if (redraw)
        DrawWidget();
    if (m_parent)
        m_parent->updateHost();
}

void BitmapCanvasWidgetBase::refreshParent()
{
    if (m_parent)
        m_parent->refreshWidget(-1);
}

// The handler and the parent window both get the event. AddPendingEvent queues a clone for each,
// so the caller may pass a local event and neither receiver sees what the other changed.
void BitmapCanvasWidgetBase::postEvent(wxEvent& event)
{
    if (m_eventHandler)
        m_eventHandler->AddPendingEvent(event);
    if (wxWindow* window = getParentWindow())
        window->GetEventHandler()->AddPendingEvent(event);
}

// Image cache

wxBitmap* BitmapCanvasWidgetBase::cacheImage(wxAgg2& context)
{
    m_image.reset();
    if (!context.isValid())
        return nullptr;
    return cacheImage(std::unique_ptr<wxImage>(context.getImage(true)));
}

// saveAlpha has to run before setFadeLevel: it must copy the full-strength alpha of the new image,
// after which setFadeLevel applies the level still in force and rebuilds the bitmap. The returned
// bitmap remains the widget's and goes with the next updateBitmap.
wxBitmap* BitmapCanvasWidgetBase::cacheImage(std::unique_ptr<wxImage> image)
{
    m_image = std::move(image);
    if (!m_image)
        return nullptr;
    updateBitmap();
    saveAlpha();
    if (m_fadeLevel != 100)
        setFadeLevel(m_fadeLevel, false);
    return m_bitmap.get();
}

wxBitmap* BitmapCanvasWidgetBase::cacheImage(wxAgg& context)
{
    m_image.reset(context.getImage(wxDefaultRect));
    updateBitmap();
    saveAlpha();
    if (m_fadeLevel != 100)
        setFadeLevel(m_fadeLevel, false);
    return m_bitmap.get();
}

void BitmapCanvasWidgetBase::updateBitmap()
{
    m_bitmap.reset();
    if (m_image && m_image->IsOk())
        m_bitmap = std::make_unique<wxBitmap>(*m_image);
}

void BitmapCanvasWidgetBase::saveAlpha()
{
    if (!m_image || !m_image->IsOk() || !m_image->HasAlpha())
        return;
    const size_t count = static_cast<size_t>(m_image->GetWidth()) * static_cast<size_t>(m_image->GetHeight());
    const unsigned char* alpha = m_image->GetAlpha();
    m_savedAlpha.assign(alpha, alpha + count);
    m_hasSavedAlpha = true;
}

// Works on a converted copy, so m_image keeps its colours. The three factors are the usual luma
// weights and add up to 1: pure red of 255 turns into a grey of about 76 before the brightening.
void BitmapCanvasWidgetBase::createDisabledBitmap()
{
    if (!m_image || !m_image->IsOk())
        return;
    wxImage grey = m_image->ConvertToGreyscale(0.299, 0.587, 0.114);
    DrawHelper::scaleBrightness(grey, 1.3);
    m_disabledBitmap = std::make_unique<wxBitmap>(grey);
}

// Fading and moving

void BitmapCanvasWidgetBase::setFadeLevel(int percent, bool refresh)
{
    // Fading needs an alpha channel and its saved original; without them m_fadeLevel does not
    // change either.
    if (!m_image || !m_image->IsOk() || !m_image->HasAlpha() || !m_hasSavedAlpha)
        return;
    const size_t count = static_cast<size_t>(m_image->GetWidth()) * static_cast<size_t>(m_image->GetHeight());
    // A redraw to another size between saveAlpha and here must not read past the copy.
    if (m_savedAlpha.size() != count)
        return;
    const int level = std::clamp(percent, 0, 100);
    unsigned char* alpha = m_image->GetAlpha();
    // Levels are computed from the saved alpha, not from the current one, so they do not add up:
    // 200 at level 50 is 100, and a following level 25 gives 50 rather than 25. Level 100 copies
    // the original back without any arithmetic.
    if (level == 100)
        std::memcpy(alpha, m_savedAlpha.data(), count);
    else
        for (size_t i = 0; i < count; ++i)
        {
            const unsigned char a = m_savedAlpha[i];
            if (a >= 1)
                alpha[i] = static_cast<unsigned char>(std::clamp(a * level * 0.01, 0.0, 255.0));
        }
    m_fadeLevel = level;
    updateBitmap();
    if (refresh)
        refreshParent();
}

// Only sets the target; OnTimer does the steps. A hidden widget is left alone. A move that is
// already running goes on, as the flag is added to the others and the timer is shared.
void BitmapCanvasWidgetBase::startFade(bool fadeIn)
{
    if (!IsShown())
        return;
    m_fadeTarget = fadeIn ? 100 : 0;
    m_animStep = 0;
    m_animFlags |= ANIMATION_FADE;
    m_timer.Start(m_timerInterval);
}

void BitmapCanvasWidgetBase::startMoveTo(const wxPoint& target)
{
    m_moveTarget = target;
    m_animFlags |= ANIMATION_MOVE;
    m_animStep = 0;
    m_timer.Start(m_timerInterval);
}

void BitmapCanvasWidgetBase::startAnimation(unsigned bits)
{
    m_animStep = 0;
    m_animFlags |= bits;
    m_timer.Start(m_timerInterval);
}

// The widget stays at whatever position or level it has reached, and the timer goes on if another
// animation still needs it.
void BitmapCanvasWidgetBase::stopAnimation(unsigned bits)
{
    m_animFlags &= ~bits;
    stopIfIdle();
}

void BitmapCanvasWidgetBase::stopIfIdle()
{
    if (m_animFlags != 0)
        return;
    m_timer.Stop();
    m_animStep = 0;
}

double BitmapCanvasWidgetBase::animationFactor() const
{
    return getPropertyDoubleOr(PROP_ANIMATION_FACTOR, DEFAULT_ANIMATION_FACTOR);
}

void BitmapCanvasWidgetBase::OnTimer(wxTimerEvent& event)
{
    if (m_animFlags == 0)
    {
        m_timer.Stop();
        m_animStep = 0;
    }
    // Notes the old place without repainting yet. The next refreshRect joins it with the new one,
    // so a moving widget leaves no trail.
    if (m_parent)
        m_parent->addDirtyRect(getRect());

    if (m_animFlags & ANIMATION_MOVE)
    {
        const double f = animationFactor();
        const wxRealPoint p = getPosition();
        if (std::fabs(p.x - m_moveTarget.x) < 0.001 && std::fabs(p.y - m_moveTarget.y) < 0.001)
        {
            m_animFlags &= ~ANIMATION_MOVE;
            stopIfIdle();
            return;
        }
        const wxRect r = getRect();
        // Each step covers a fraction of what is left, so the movement slows down. With a factor
        // of 0.5 from x 0 to 40 it passes 20, 30, 35, 37.5 and 39; the next step of 0.5 is below
        // one pixel, and the widget jumps to the exact target.
        const double dx = (m_moveTarget.x - r.x) * f;
        const double dy = (m_moveTarget.y - r.y) * f;
        if (std::fabs(dx) < 1 && std::fabs(dy) < 1)
        {
            m_animFlags &= ~ANIMATION_MOVE;
            stopIfIdle();
            setPosition(m_moveTarget);
        }
        else
            setPropertyRealPoint(PROP_POSITION, realPoint(p.x + dx, p.y + dy));
    }

    if (m_animFlags & ANIMATION_FADE)
    {
        const double f = animationFactor();
        // ceil rounds upwards in both directions. With a factor of 0.2, fading in from 97 gives
        // ceil(0.6) = 1 and goes on to 100 in single steps. Fading out from 4 gives ceil(-0.8) =
        // 0, and a zero step is replaced by the target itself, as the level would otherwise stay
        // at 4.
        const int d = static_cast<int>(std::ceil(f * (m_fadeTarget - m_fadeLevel)));
        const int level = d == 0 ? m_fadeTarget : m_fadeLevel + d;
        setFadeLevel(level, false);
        // Without an image the level cannot move; the fade ends rather than tick for ever.
        if (m_fadeLevel == m_fadeTarget || !m_image)
        {
            m_animFlags &= ~ANIMATION_FADE;
            stopIfIdle();
        }
    }

    if (m_parent)
        m_parent->refreshRect(getRect());
    ++m_animStep;
}

// Tool tips

void BitmapCanvasWidgetBase::SetToolTip(const wxString& text, bool onCanvas)
{
    // Both kinds of tip are made on the first text and reused afterwards. The one on the canvas
    // needs a parent to live on; without one none is made.
    if (onCanvas)
    {
        if (!m_bcToolTip && m_parent)
            m_bcToolTip = new bcToolTip(m_parent, wxString());
        if (bcToolTip* tip = getBcToolTip())
            tip->setText(text);
        return;
    }
    if (!m_tipWindow)
        m_tipWindow = new WindowTipperAgg(getParentWindow(), -1, wxDefaultPosition);
    m_tipWindow->setText(text);
}

// Takes over the tip: the former one is destroyed here, the present one in the destructor. Passing
// the same pointer again leaves it alive.
void BitmapCanvasWidgetBase::setTipWindow(WindowTipperAgg* tipWindow)
{
    if (WindowTipperAgg* old = m_tipWindow.get(); old && old != tipWindow)
        old->Destroy();
    m_tipWindow = tipWindow;
}

void BitmapCanvasWidgetBase::setBcToolTip(bcToolTip* toolTip)
{
    // The old tip has to be read before the member is overwritten, and it is deleted only when the
    // member already refers to the new one.
    bcToolTip* old = getBcToolTip();
    m_bcToolTip = toolTip;
    if (old && old != toolTip)
        delete old;
}

bcToolTip* BitmapCanvasWidgetBase::getBcToolTip() const
{
    return static_cast<bcToolTip*>(m_bcToolTip.get());
}

// Reports the text of the tip window only; a widget with just a canvas tip gives an empty string.
wxString BitmapCanvasWidgetBase::GetToolTipText() const
{
    return m_tipWindow ? m_tipWindow->getText() : wxString();
}

WindowTipperAgg* BitmapCanvasWidgetBase::getTipWindow() const
{
    return m_tipWindow.get();
}

// A tip window takes precedence over a canvas tip. For a widget at (100, 50) entered at (10, 5)
// the host point is (110, 55), and a canvas tip goes 16 pixels below it, to (110, 71).
void BitmapCanvasWidgetBase::OnEnterWindow(wxMouseEvent& event)
{
    if (WindowTipperAgg* tip = m_tipWindow.get())
    {
        // The event is in the widget's coordinates; the tip goes on the screen.
        wxWindow* host = getParentWindow();
        const wxPoint pointer = host ? host->ClientToScreen(event.GetPosition() + getRect().GetPosition())
                                     : wxGetMousePosition();
        tip->showAt(pointer + wxPoint(0, 16), 5000, 500);
    }
    else if (bcToolTip* drawn = getBcToolTip())
    {
        // On the canvas: the pointer in the host's coordinates.
        drawn->showAt(event.GetPosition() + getRect().GetPosition() + wxPoint(0, 16), 5000, 500);
    }
    event.Skip();
}

void BitmapCanvasWidgetBase::OnLeaveWindow(wxMouseEvent& event)
{
    if (WindowTipperAgg* tip = m_tipWindow.get())
        tip->hideTip();
    else if (bcToolTip* drawn = getBcToolTip())
        drawn->hide();
    event.Skip();
}

// The stand-in control

void BitmapCanvasWidgetBase::setWindow(wxWindow* window)
{
    // The widget takes its geometry from the window, not the other way round. Null only detaches
    // the window and keeps the last position and size. The destructor destroys the window that is
    // set at that time, so the caller must not delete it as well.
    m_window = window;
    if (!window)
        return;
    const wxRect r = window->GetRect();
    setPropertyRealPoint(PROP_POSITION, realPoint(r.x, r.y));
    setPropertyRealSize(PROP_SIZE, wxRealSize(r.width, r.height, 0.001));
}

// A real window is asked for its own best size; a purely drawn widget answers with its current
// size.
wxSize BitmapCanvasWidgetBase::getBestSize() const
{
    const wxWindow* window = getWindow();
    if (window)
        return window->GetBestSize();
    return getSize().GetCeil();
}
